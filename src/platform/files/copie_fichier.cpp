#include "platform/files/copie_fichier.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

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

bool CopierFichier(const std::string& Source, const std::string& Destination, bool Ecraser) {
    if (Source.empty() || Destination.empty()) return false;
    Descripteur source(::open(Source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!source.valide()) return false;
    struct stat etat {};
    if (::fstat(source.fd(), &etat) != 0 || !S_ISREG(etat.st_mode)) return false;
    const mode_t droits = etat.st_mode & 0777;

    if (!Ecraser) {
        Descripteur cible(::open(Destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, droits));
        if (!cible.valide()) return false;
        // The creation mode went through the umask; the copy takes the source's bits as they are.
        if (::fchmod(cible.fd(), droits) == 0 && CopierEtFermer(source.fd(), cible)) return true;
        ::unlink(Destination.c_str());
        return false;
    }

    // A new file in Destination's folder, so that the rename that puts it in place stays on one file system.
    const std::filesystem::path destination(Destination);
    const std::filesystem::path dossier = destination.parent_path();
    std::string temporaire(1, '.');
    temporaire.append(destination.filename().string()).append(".XXXXXX");
    std::string modele = (dossier / temporaire).string();
    Descripteur cible(::mkostemp(modele.data(), O_CLOEXEC));
    if (!cible.valide()) return false;
    const bool ok = ::fchmod(cible.fd(), droits) == 0 && CopierEtFermer(source.fd(), cible) &&
                    ::rename(modele.c_str(), Destination.c_str()) == 0;
    if (!ok) ::unlink(modele.c_str());
    return ok;
}

}  // namespace plateforme
