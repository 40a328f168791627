#include "platform/files/copie_fichier.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/files/chemin_fiable.h"
#include "platform/files/lecture_fiable.h"

namespace plateforme {

namespace {

// Closes the descriptor it holds when it goes.
class Descripteur {
  public:
    explicit Descripteur(int fd) noexcept : fd_(fd) {}
    ~Descripteur() { Fermer(); }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;

    int fd() const noexcept { return fd_; }
    bool valide() const noexcept { return fd_ >= 0; }
    // False when the close reports an error (data may not have reached the file).
    bool Fermer() noexcept {
        if (fd_ < 0) return true;
        const int r = ::close(fd_);
        fd_ = -1;
        return r == 0;
    }

  private:
    int fd_;
};

bool EcrireTout(int fd, const char* octets, std::size_t n) {
    while (n > 0) {
        const ssize_t ecrits = ::write(fd, octets, n);
        if (ecrits < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        octets += ecrits;
        n -= static_cast<std::size_t>(ecrits);
    }
    return true;
}

bool CopierOctets(int source, int cible) {
    std::vector<char> tampon(64 * 1024);
    for (;;) {
        const ssize_t lus = ::read(source, tampon.data(), tampon.size());
        if (lus < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (lus == 0) return true;
        if (!EcrireTout(cible, tampon.data(), static_cast<std::size_t>(lus))) return false;
    }
}

// Copies into the descriptor cible, closes it and answers whether all went well.
bool CopierEtFermer(int source, Descripteur& cible) {
    const bool copie = CopierOctets(source, cible.fd());
    return cible.Fermer() && copie;
}

}  // namespace

bool CopierFichier(const std::string& Source, const std::string& Destination, bool Ecraser,
                   std::string* Refus) {
    if (Refus != nullptr) Refus->clear();
    if (Source.empty() || Destination.empty()) return false;
    // Source read as every file read by name (lecture_fiable.h): through trusted links only, a regular file
    // only, never waited on.
    std::string refusSource;
    Descripteur source(OuvrirEnLecture(Source, refusSource));
    if (!source.valide()) {
        if (Refus != nullptr) *Refus = refusSource;
        return false;
    }
    struct stat etat {};
    if (::fstat(source.fd(), &etat) != 0 || !S_ISREG(etat.st_mode)) return false;
    const mode_t droits = etat.st_mode & 0777;

    // Destination's folder reached through trusted links only (chemin_fiable.h): nothing is made through
    // another account's link; a link at the name is a name taken (no overwrite), or replaced by the rename.
    TPlaceFichier place;
    std::string refus;
    if (ResoudreChemin(Destination, place, refus, false) != 0) return false;

    if (!Ecraser) {
        Descripteur cible(::openat(place.Dossier, place.Nom.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, droits));
        if (!cible.valide()) return false;
        // The creation mode went through the umask; the copy takes the source's bits as they are.
        if (::fchmod(cible.fd(), droits) == 0 && CopierEtFermer(source.fd(), cible)) return true;
        ::unlinkat(place.Dossier, place.Nom.c_str(), 0);
        return false;
    }

    // A new file in Destination's folder, so that the rename that puts it in place stays on one file system.
    static std::atomic<unsigned> compteur{0};
    std::string temporaire;
    int fd = -1;
    for (int essai = 0; essai < 100 && fd < 0; ++essai) {
        temporaire = "." + place.Nom + "." + std::to_string(::getpid()) + "-" + std::to_string(compteur++);
        fd = ::openat(place.Dossier, temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600);
        if (fd < 0 && errno != EEXIST) return false;
    }
    Descripteur cible(fd);
    if (!cible.valide()) return false;
    const bool ok = ::fchmod(cible.fd(), droits) == 0 && CopierEtFermer(source.fd(), cible) &&
                    ::renameat(place.Dossier, temporaire.c_str(), place.Dossier, place.Nom.c_str()) == 0;
    if (!ok) ::unlinkat(place.Dossier, temporaire.c_str(), 0);
    return ok;
}

}  // namespace plateforme
