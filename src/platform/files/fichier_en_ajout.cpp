#include "platform/files/fichier_en_ajout.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plateforme {

TFichierEnAjout::~TFichierEnAjout() {
    Fermer();
}

void TFichierEnAjout::Fermer() {
    if (descripteur_ >= 0) ::close(descripteur_);
    descripteur_ = -1;
    nom_.clear();
}

int TFichierEnAjout::Ouvrir(const std::string& Nom, bool& Vide) {
    Vide = false;
    if (descripteur_ >= 0 && Nom == nom_) {
        struct stat chemin {};
        if (::stat(Nom.c_str(), &chemin) == 0 && chemin.st_dev == peripherique_ && chemin.st_ino == inode_) {
            Vide = chemin.st_size == 0;
            return 0;
        }
    }
    Fermer();
    const int d = ::open(Nom.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (d < 0) return errno;
    struct stat ouvert {};
    if (::fstat(d, &ouvert) != 0) {
        const int e = errno;
        ::close(d);
        return e;
    }
    if (!S_ISREG(ouvert.st_mode)) {
        ::close(d);
        return EISDIR;
    }
    descripteur_ = d;
    nom_ = Nom;
    peripherique_ = ouvert.st_dev;
    inode_ = ouvert.st_ino;
    Vide = ouvert.st_size == 0;
    return 0;
}

int TFichierEnAjout::Ecrire(std::string_view Octets) {
    if (descripteur_ < 0) return EBADF;
    while (!Octets.empty()) {
        const ssize_t n = ::write(descripteur_, Octets.data(), Octets.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        Octets.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

}  // namespace plateforme
