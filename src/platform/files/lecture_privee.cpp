/*
 * Reads a private file whole only after checks on it: the path is resolved through trusted links
 * only, its last name opened without following a link and without waiting, then the open
 * descriptor is checked to be a regular file with one name, neither writable nor readable by its
 * group or other accounts, of at most TailleMax bytes. A missing file gives nothing with Refus
 * empty. Every refusal goes through one lambda that sets Refus and gives nothing.
 */
#include "platform/files/lecture_privee.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/files/chemin_fiable.h"
#include "platform/files/fichier_ordinaire.h"

namespace plateforme {

namespace {

std::string RaisonSysteme(int Erreur) {
    return std::error_code(Erreur, std::generic_category()).message();
}

}  // namespace

std::optional<std::string> LireFichierPrive(const std::string& Nom, std::size_t TailleMax,
                                            std::string& Refus) {
    Refus.clear();
    const auto refus = [&](std::string Raison) -> std::optional<std::string> {
        Refus = std::move(Raison);
        return std::nullopt;
    };
    // The folders on the way reached through trusted links only (chemin_fiable.h); the file itself is no
    // link at all.
    int fd = -1;
    {
        TPlaceFichier place;
        std::string lien;
        // ENOENT here means the file or a folder on its way is missing, which is no refusal.
        const int resolution = ResoudreChemin(Nom, place, lien, false);
        if (resolution == ENOENT) return std::nullopt;
        // When set, lien already says which account's link was refused.
        if (resolution != 0) return refus(lien.empty() ? RaisonSysteme(resolution) : lien);
        if (place.LienAuBout) return refus("c'est un lien symbolique");
        // An open interrupted by a signal is tried again.
        do {
            fd = ::openat(place.Dossier, place.Nom.c_str(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            const int erreur = errno;
            if (erreur == ENOENT) return std::nullopt;
            if (erreur == ELOOP) return refus("c'est un lien symbolique");
            // A socket cannot be opened: what it is is said.
            struct stat nature {};
            // Opening a socket fails with ENXIO, so fstatat without following links tells what the
            // name holds instead of the bare system text.
            if (erreur == ENXIO &&
                ::fstatat(place.Dossier, place.Nom.c_str(), &nature, AT_SYMLINK_NOFOLLOW) == 0 &&
                !S_ISREG(nature.st_mode))
                return refus("ce n'est pas un fichier ordinaire : c'est " + NatureFichier(nature.st_mode));
            return refus(RaisonSysteme(erreur));
        }
    }
    // Closes the descriptor on every return after a successful open.
    struct TFermeture {
        int Fd;
        ~TFermeture() { ::close(Fd); }
    } fermeture{fd};
    struct stat etat {};
    // Checked on the descriptor, so the checks hold for the file actually opened even if the name
    // changed since.
    if (::fstat(fd, &etat) != 0) return refus(RaisonSysteme(errno));
    if (!S_ISREG(etat.st_mode))
        return refus("ce n'est pas un fichier ordinaire : c'est " + NatureFichier(etat.st_mode));
    if (etat.st_nlink > 1) return refus("un autre nom m\xE8ne au m\xEAme fichier");
    if ((etat.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return refus("son groupe ou les autres comptes peuvent le modifier");
    if ((etat.st_mode & (S_IRGRP | S_IROTH)) != 0)
        return refus("son groupe ou les autres comptes peuvent le lire");
    if (static_cast<std::size_t>(etat.st_size) > TailleMax) return refus("il est trop grand");
    std::string texte;
    char tampon[4096];
    for (;;) {
        const ssize_t n = ::read(fd, tampon, sizeof tampon);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refus(RaisonSysteme(errno));
        if (n == 0) break;
        texte.append(tampon, static_cast<std::size_t>(n));
        // The size is checked again while reading, since the file may have grown after fstat.
        if (texte.size() > TailleMax) return refus("il est trop grand");
    }
    return texte;
}

}  // namespace plateforme
