#include "platform/files/fichier_en_ajout.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files/chemin_fiable.h"
#include "platform/files/place_disque.h"
#include "platform/files/proprietaire_herite.h"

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
    // Read access too, to look at the last byte; a file that cannot be read is still written. The path is
    // walked through trusted links only, the file opened without following a link (chemin_fiable.h). A
    // missing file is created in one step, so that only a file made here is given its folder's owner
    // (proprietaire_herite.h); past a trusted link that leads nowhere, the file it names.
    // Nothing at the name is waited on: a fifo, a socket or a block device is refused and said (Refus); a
    // character device is written, and the process's own pipe (chemin_fiable.h).
    int d = -1;
    TPlaceFichier place;
    for (int essai = 0; essai < 2; ++essai) {
        d = OuvrirParChemin(Nom, O_RDWR | O_APPEND, 0, place, refus_, true);
        if (d < 0 && errno == EACCES && refus_.empty())
            d = OuvrirParChemin(Nom, O_WRONLY | O_APPEND, 0, place, refus_, true);
        if (d >= 0 || errno != ENOENT || place.Dossier < 0) break;
        d = CreerParChemin(Nom, O_RDWR | O_APPEND, 0644, place, refus_);
        if (d >= 0) {
            DonnerProprietaireDuDossierOuvert(d, place.Dossier);
            break;
        }
        if (errno != EEXIST) break;  // else made meanwhile by another: opened as it is
    }
    if (d < 0) {
        const int erreur = errno;
        // Made by another, then gone again, at each try: said as such, not as a name taken.
        if (erreur == EEXIST) refus_ = TexteNomChange(place.Chemin);
        return erreur;
    }
    struct stat ouvert {};
    if (::fstat(d, &ouvert) != 0) {
        const int e = errno;
        ::close(d);
        return e;
    }
    if (S_ISFIFO(ouvert.st_mode) && place.LienDuSysteme) {
        // The pipe the process writes to (/dev/stderr): written as the process writes it, never read from
        // here (a reader's descriptor would keep it open once its reader is gone, and writes would wait for
        // good); opened without waiting for a reader (a named pipe's open would).
        ::close(d);
        d = OuvrirParChemin(Nom, O_WRONLY | O_APPEND | O_NONBLOCK, 0, place, refus_, true);
        if (d < 0) return errno;
        if (::fcntl(d, F_SETFL, ::fcntl(d, F_GETFL) & ~O_NONBLOCK) != 0 || ::fstat(d, &ouvert) != 0) {
            const int e = errno;
            ::close(d);
            return e;
        }
    }
    // A plain file, or a character device an administrator named (/dev/null, /dev/full), or the process's
    // own pipe.
    if (!S_ISREG(ouvert.st_mode) && !S_ISCHR(ouvert.st_mode) &&
        !(S_ISFIFO(ouvert.st_mode) && place.LienDuSysteme)) {
        ::close(d);
        return EISDIR;
    }
    descripteur_ = d;
    nom_ = Nom;
    peripherique_ = ouvert.st_dev;
    inode_ = ouvert.st_ino;
    Vide = ouvert.st_size == 0;
    char dernier = '\n';
    ligneCoupee_ = !Vide && ::pread(d, &dernier, 1, ouvert.st_size - 1) == 1 && dernier != '\n';
    return 0;
}

int TFichierEnAjout::Ecrire(std::string_view Octets) {
    if (descripteur_ < 0) return EBADF;
    std::string fin;
    if (ligneCoupee_ && !Octets.empty()) {
        fin.reserve(Octets.size() + 2);
        fin.append("\r\n").append(Octets);
        Octets = fin;
    }
    while (!Octets.empty()) {
        const std::size_t permis = PlaceDisque(Octets.size());
        const ssize_t n = permis == 0 ? -1 : ::write(descripteur_, Octets.data(), permis);
        const int erreur = permis == 0 ? ENOSPC : errno;
        if (n < 0 && erreur == EINTR) continue;
        if (n <= 0) return n < 0 ? erreur : EIO;
        // Stopped here, the file would end with this byte.
        ligneCoupee_ = Octets[static_cast<std::size_t>(n) - 1] != '\n';
        Octets.remove_prefix(static_cast<std::size_t>(n));
    }
    ligneCoupee_ = false;
    return 0;
}

}  // namespace plateforme
