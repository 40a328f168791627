#include "platform/files/proprietaire_herite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/chemin_fiable.h"

namespace plateforme {

namespace {

// Tries of a folder's creation that found a link put at its name after the path was judged.
constexpr int kEssaisDossier = 8;

// The folder that holds Nom ("." for a bare name), trailing slashes of Nom left aside.
std::string DossierParent(const std::string& Nom) {
    std::string::size_type fin = Nom.find_last_not_of('/');
    if (fin == std::string::npos) return "/";
    const std::string::size_type barre = Nom.rfind('/', fin);
    if (barre == std::string::npos) return ".";
    return barre == 0 ? "/" : Nom.substr(0, barre);
}

// Gives what was made (Descripteur) the owner, group and group rights of the folder Dossier (its stat).
int DonnerProprietaire(int Descripteur, const struct stat& dossier) {
    struct stat fait {};
    if (::fstat(Descripteur, &fait) != 0) return errno;
    // A file another name leads to is never given away: what was made here has no other link.
    if (!S_ISDIR(fait.st_mode) && fait.st_nlink > 1) return EMLINK;
    if ((fait.st_uid != dossier.st_uid || fait.st_gid != dossier.st_gid) &&
        ::fchown(Descripteur, dossier.st_uid, dossier.st_gid) != 0)
        return errno;
    if ((dossier.st_mode & S_IWGRP) == 0) return 0;
    // The owner's change may have cleared bits: the mode as it is now, with the group's rights.
    if (::fstat(Descripteur, &fait) != 0) return errno;
    const mode_t groupe = S_IRGRP | S_IWGRP | (S_ISDIR(fait.st_mode) ? S_IXGRP : 0);
    if ((fait.st_mode & groupe) == groupe) return 0;
    return ::fchmod(Descripteur, (fait.st_mode & 07777) | groupe) == 0 ? 0 : errno;
}

}  // namespace

int DonnerProprietaireDuDossier(int Descripteur, const std::string& Nom) {
    if (::geteuid() != 0) return 0;
    struct stat dossier {};
    if (::stat(DossierParent(Nom).c_str(), &dossier) != 0) return errno;
    return DonnerProprietaire(Descripteur, dossier);
}

int DonnerProprietaireDuDossierOuvert(int Descripteur, int Dossier) {
    if (::geteuid() != 0) return 0;
    struct stat dossier {};
    if (::fstat(Dossier, &dossier) != 0) return errno;
    return DonnerProprietaire(Descripteur, dossier);
}

int CreerDossierHerite(const std::string& Nom, std::string* Refus) {
    // The folder that holds it is reached without another account's link (chemin_fiable.h): the folder is
    // made where the name leads through trusted links only. A folder's name may end with "/" or "/.".
    std::string nom = Nom;
    while (nom.size() > 1 && (nom.back() == '/' || nom.compare(nom.size() - 2, 2, "/.") == 0))
        nom.pop_back();
    TPlaceFichier place;
    std::string refus;
    for (int essai = 0;; ++essai) {
        if (const int erreur = ResoudreChemin(nom, place, refus)) {
            if (Refus != nullptr) *Refus = refus;
            return erreur == EISDIR ? 0 : erreur;
        }
        PointDeCourseChemin(place);
        if (::mkdirat(place.Dossier, place.Nom.c_str(), 0777) == 0) break;
        const int erreur = errno;
        struct stat etat {};
        if (erreur != EEXIST || ::fstatat(place.Dossier, place.Nom.c_str(), &etat, AT_SYMLINK_NOFOLLOW) != 0)
            return erreur;
        if (S_ISDIR(etat.st_mode)) return 0;
        // A link put at the name since it was judged (a trusted one is followed, another refused): judged
        // again; one that keeps coming back is said as such.
        if (!S_ISLNK(etat.st_mode)) return erreur;
        if (essai + 1 >= kEssaisDossier) {
            if (Refus != nullptr) *Refus = TexteNomChange(place.Chemin);
            return erreur;
        }
    }
    if (::geteuid() != 0) return 0;
    const int d = ::openat(place.Dossier, place.Nom.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Made, and kept even when it cannot be given (no descriptor left, replaced meanwhile by a link).
    if (d < 0) return 0;
    DonnerProprietaireDuDossierOuvert(d, place.Dossier);
    ::close(d);
    return 0;
}

int CreerDossiersHerites(const std::string& Nom, std::string* Refus) {
    std::string::size_type fin = 0;
    for (;;) {
        fin = Nom.find('/', fin + 1);
        const std::string chemin = Nom.substr(0, fin);
        if (!chemin.empty() && chemin.back() != '/') {
            if (const int erreur = CreerDossierHerite(chemin, Refus)) return erreur;
        }
        if (fin == std::string::npos) return 0;
    }
}

int CreerFichierHerite(const std::string& Nom, std::string* Refus) {
    TPlaceFichier place;
    std::string refus;
    const int d = OuvrirParChemin(Nom, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0666, place, refus);
    if (d < 0) {
        const int erreur = errno;
        if (Refus != nullptr) *Refus = refus;
        return erreur;
    }
    DonnerProprietaireDuDossierOuvert(d, place.Dossier);
    ::close(d);
    return 0;
}

}  // namespace plateforme
