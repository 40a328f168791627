/*
 * Opens a file by path through OuvrirParChemin and reads it whole into a string, up to a byte
 * limit, closing the descriptor on every return. Failures come back as errno values, and
 * RaisonLecture turns one into text, preferring the refusal text the opening filled in.
 */
#include "platform/files/lecture_fiable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/files/chemin_fiable.h"

namespace plateforme {

int OuvrirEnLecture(const std::string& Nom, std::string& Refus) {
    int fd = -1;
    int erreur = 0;
    {
        // The folder reached is let go at once: the file's descriptor is all the reader keeps.
        TPlaceFichier place;
        fd = OuvrirParChemin(Nom, O_RDONLY | O_NOCTTY, 0, place, Refus);
        // errno is saved before the block ends, so the destructor of place cannot change what the
        // caller sees.
        erreur = errno;
    }
    errno = erreur;
    return fd;
}

int LireFichierParChemin(const std::string& Nom, std::string& Octets, std::string& Refus,
                         std::size_t TailleMax) {
    Octets.clear();
    const int fd = OuvrirEnLecture(Nom, Refus);
    if (fd < 0) return errno;
    struct TFermeture {
        int Fd;
        ~TFermeture() { ::close(Fd); }
    } fermeture{fd};
    struct stat etat {};
    if (::fstat(fd, &etat) == 0 && etat.st_size > 0)
        Octets.reserve(std::min(static_cast<std::size_t>(etat.st_size), TailleMax));
    char tampon[65536];
    for (;;) {
        // Example: with TailleMax 10 and 10 bytes read, place is 0, so one byte is tried: 0 bytes
        // means exactly 10 (success), more means EFBIG.
        const std::size_t place = std::min(sizeof tampon, TailleMax - Octets.size());
        // Full: one byte more tells whether the file goes on.
        const ssize_t n = ::read(fd, tampon, place == 0 ? 1 : place);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int erreur = errno;
            Octets.clear();
            return erreur;
        }
        if (n == 0) return 0;
        // The first TailleMax bytes stay in Octets here, unlike on a read error.
        if (place == 0) return EFBIG;
        Octets.append(tampon, static_cast<std::size_t>(n));
    }
}

std::string RaisonLecture(int Erreur, const std::string& Refus) {
    if (!Refus.empty()) return Refus;
    return std::error_code(Erreur, std::generic_category()).message();
}

}  // namespace plateforme
