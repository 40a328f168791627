#include "platform/files/fichier_ordinaire.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/chemin_fiable.h"

namespace plateforme {

std::string NatureFichier(mode_t Mode) {
    switch (Mode & S_IFMT) {
        case S_IFREG:
            return "un fichier ordinaire";
        case S_IFIFO:
            return "un tube nommé (fifo)";
        case S_IFSOCK:
            return "une socket";
        case S_IFCHR:
            return "un périphérique (caractère)";
        case S_IFBLK:
            return "un périphérique (bloc)";
        case S_IFDIR:
            return "un dossier";
        case S_IFLNK:
            return "un lien symbolique";
        default:
            return "un fichier d'un type inconnu";
    }
}

int GarderFichierOrdinaire(int Fd, int Drapeaux, bool Peripheriques, const TPlaceFichier& Place,
                           std::string& Refus) {
    const auto refuser = [&](mode_t mode) {
        if (S_ISDIR(mode)) {
            errno = EISDIR;
            return -1;
        }
        Refus = "\"" + Place.Chemin + "\" n'est pas un fichier ordinaire : c'est " + NatureFichier(mode);
        errno = EACCES;
        return -1;
    };
    struct stat etat {};
    if (Fd < 0) {
        // A fifo opened for writing that nobody reads, or a socket: what is at the name is said.
        const int erreur = errno;
        if (erreur == ENXIO && Place.Dossier >= 0 &&
            ::fstatat(Place.Dossier, Place.Nom.c_str(), &etat, AT_SYMLINK_NOFOLLOW) == 0 &&
            (S_ISFIFO(etat.st_mode) || S_ISSOCK(etat.st_mode)))
            return refuser(etat.st_mode);
        errno = erreur;
        return -1;
    }
    if (::fstat(Fd, &etat) != 0) {
        const int erreur = errno;
        ::close(Fd);
        errno = erreur;
        return -1;
    }
    // The process's own pipe (/dev/stderr through the system's trusted link) is written as the process
    // writes it: never a name another account could have put there.
    const bool proprePipe = Peripheriques && Place.LienDuSysteme && S_ISFIFO(etat.st_mode);
    if (!S_ISREG(etat.st_mode) && !(Peripheriques && S_ISCHR(etat.st_mode)) && !proprePipe) {
        ::close(Fd);
        return refuser(etat.st_mode);
    }
    if ((Drapeaux & O_NONBLOCK) == 0) {
        const int etatOuverture = ::fcntl(Fd, F_GETFL);
        if (etatOuverture < 0 || ::fcntl(Fd, F_SETFL, etatOuverture & ~O_NONBLOCK) != 0) {
            const int erreur = errno;
            ::close(Fd);
            errno = erreur;
            return -1;
        }
    }
    return Fd;
}

}  // namespace plateforme
