#include "platform/files/fichier_verrou.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files/chemin_fiable.h"
#include "platform/files/proprietaire_herite.h"
#include "platform/signal_arret.h"

namespace plateforme {

namespace {

std::atomic<int> borneVerrouMs{kBorneAttenteVerrouMs};

constexpr int kCommun = O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// The group may read and write the lock file only where the folder gives its group write, and only the
// folder's group.
bool GroupeDuVerrouPermis(const struct stat& dossier, const struct stat& fichier) {
    return (dossier.st_mode & S_IWGRP) != 0 && fichier.st_gid == dossier.st_gid;
}

// The mode the lock file is given, and the bits beyond which it is not trusted.
mode_t ModeDuVerrou(const struct stat& dossier, const struct stat& fichier) {
    return GroupeDuVerrouPermis(dossier, fichier) ? 0660 : 0600;
}

// Whether the account Uid is of the group Gid (its main group or another).
bool MembreDuGroupe(uid_t uid, gid_t gid) {
    struct passwd compte {};
    struct passwd* trouve = nullptr;
    std::vector<char> tampon(16384);
    if (::getpwuid_r(uid, &compte, tampon.data(), tampon.size(), &trouve) != 0 || trouve == nullptr)
        return false;
    if (compte.pw_gid == gid) return true;
    int nombre = 64;
    std::vector<gid_t> groupes(static_cast<std::size_t>(nombre));
    if (::getgrouplist(compte.pw_name, compte.pw_gid, groupes.data(), &nombre) < 0) {
        groupes.resize(static_cast<std::size_t>(nombre));
        if (::getgrouplist(compte.pw_name, compte.pw_gid, groupes.data(), &nombre) < 0) return false;
    }
    groupes.resize(static_cast<std::size_t>(nombre));
    return std::find(groupes.begin(), groupes.end(), gid) != groupes.end();
}

// The accounts whose lock file is trusted: those who may write the folder anyway (the superuser, its owner,
// the members of its group where it gives its group write), and this account.
bool CompteDuDossier(uid_t uid, const struct stat& dossier) {
    return uid == 0 || uid == dossier.st_uid || uid == ::geteuid() ||
           ((dossier.st_mode & S_IWGRP) != 0 && MembreDuGroupe(uid, dossier.st_gid));
}

// Why the open file is not to be trusted; empty when it is.
std::string MefianceVerrou(const struct stat& dossier, const struct stat& fichier) {
    if (!S_ISREG(fichier.st_mode)) return "ce n'est pas un fichier ordinaire";
    if (fichier.st_nlink == 0)
        return "il a perdu son nom pendant son ouverture (un autre processus l'a retir\xC3\xA9 ou "
               "remplac\xC3\xA9)";
    if (fichier.st_nlink != 1)
        return "il a " + std::to_string(fichier.st_nlink) +
               " liens : un autre nom m\xC3\xA8ne au m\xC3\xAAme fichier";
    if (!CompteDuDossier(fichier.st_uid, dossier))
        return "il est d'un autre compte (uid " + std::to_string(fichier.st_uid) + ")";
    const mode_t hors = fichier.st_mode & 0077 & ~ModeDuVerrou(dossier, fichier);
    if ((hors & 0007) != 0) return "d'autres comptes peuvent l'ouvrir";
    if (hors != 0)
        return "son groupe peut l'ouvrir sans pouvoir \xC3\xA9"
               "crire dans son dossier";
    return {};
}

// Gives the lock file this process holds open its owner, group and mode: the folder's owner and group when
// the superuser makes it or finds his own among another account's (proprietaire_herite.h), the folder's group
// when another account makes it and belongs to that group; then the mode of the rule.
void MettreALaRegle(int fd, const TPlaceFichier& place, const struct stat& dossier) {
    struct stat fichier {};
    if (::fstat(fd, &fichier) != 0) return;
    if (::geteuid() == 0) {
        if (fichier.st_uid == 0 && (dossier.st_uid != 0 || fichier.st_gid != dossier.st_gid))
            DonnerProprietaireDuDossierOuvert(fd, place.Dossier);
    } else if ((dossier.st_mode & S_IWGRP) != 0 && fichier.st_gid != dossier.st_gid) {
        // The folder's group when this account belongs to it; else the file keeps its own.
        const int retour = ::fchown(fd, static_cast<uid_t>(-1), dossier.st_gid);
        static_cast<void>(retour);
    }
    if (::fstat(fd, &fichier) != 0 || (fichier.st_mode & 07777) == ModeDuVerrou(dossier, fichier)) return;
    const int retour = ::fchmod(fd, ModeDuVerrou(dossier, fichier));
    static_cast<void>(retour);
}

// Makes the lock file whole before it has its name: an unnamed file of the folder, given its owner, group and
// mode, then linked at the name, so that a process killed meanwhile leaves nothing (never a file of the
// superuser's that the folder's account cannot open). Where the file system has no unnamed files, it is made
// at its name in one step (O_EXCL) and given them then. Answers the descriptor, or -1 with errno (EEXIST:
// made meanwhile by another).
int CreerVerrou(const TPlaceFichier& place) {
    struct stat dossier {};
    int fd = -1;
    do {
        fd = ::openat(place.Dossier, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        if (::fstat(place.Dossier, &dossier) == 0) MettreALaRegle(fd, place, dossier);
        if (::linkat(fd, "", place.Dossier, place.Nom.c_str(), AT_EMPTY_PATH) == 0) return fd;
        if (errno != EEXIST) {
            const std::string chemin = "/proc/self/fd/" + std::to_string(fd);
            if (::linkat(AT_FDCWD, chemin.c_str(), place.Dossier, place.Nom.c_str(), AT_SYMLINK_FOLLOW) == 0)
                return fd;
        }
        const int erreur = errno;
        ::close(fd);
        if (erreur == EEXIST) {
            errno = EEXIST;
            return -1;
        }
        // No way to name it (no /proc): made at its name below.
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return -1;
    }
    do {
        fd = ::openat(place.Dossier, place.Nom.c_str(), O_RDWR | kCommun | O_CREAT | O_EXCL, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0 && ::fstat(place.Dossier, &dossier) == 0) MettreALaRegle(fd, place, dossier);
    return fd;
}

// What stands at the name when it could not be opened (Erreur, the open's errno), said as the reason not to
// use it; empty where nothing is there, and where this account may not write the folder (it takes no part).
std::string RaisonRefus(const TPlaceFichier& place, int erreur) {
    struct stat etat {};
    // ELOOP without a link there now, EEXIST at every try: the name changed while it was opened.
    const bool change = erreur == EEXIST || erreur == ELOOP;
    if (::fstatat(place.Dossier, place.Nom.c_str(), &etat, AT_SYMLINK_NOFOLLOW) != 0)
        return change ? TexteNomChange(place.Chemin) : std::string();
    if (S_ISLNK(etat.st_mode)) return "c'est un lien symbolique";
    if (change) return TexteNomChange(place.Chemin);
    if (S_ISDIR(etat.st_mode)) return "c'est un dossier";
    if (!S_ISREG(etat.st_mode)) return "ce n'est pas un fichier ordinaire";
    if (erreur != EACCES && erreur != EPERM)
        return "ouverture impossible (" + std::string(std::strerror(erreur)) + ")";
    if (::faccessat(place.Dossier, ".", W_OK | X_OK, AT_EACCESS) != 0) return {};
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(etat.st_mode & 07777));
    return "ce compte ne peut pas l'ouvrir (uid " + std::to_string(etat.st_uid) + ", mode " + mode + ")";
}

}  // namespace

int OuvrirFichierVerrou(const std::string& Nom, std::string* Mefiance) {
    if (Mefiance != nullptr) Mefiance->clear();
    // Its folder reached through trusted links only (chemin_fiable.h); the file itself is never a link.
    TPlaceFichier place;
    {
        std::string refus;
        const int erreur = ResoudreChemin(Nom, place, refus);
        if (erreur != 0 || place.LienAuBout) {
            if (Mefiance != nullptr)
                *Mefiance = !refus.empty() ? refus
                            : erreur == 0  ? std::string("c'est un lien symbolique")
                                           : std::string();
            errno = erreur != 0 ? erreur : ELOOP;
            return -1;
        }
    }
    int fd = -1;
    struct stat dossier {
    }, fichier{};
    for (int essai = 0; essai < 3; ++essai) {
        do {
            fd = ::openat(place.Dossier, place.Nom.c_str(), O_RDWR | kCommun);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno == ENOENT) {
            fd = CreerVerrou(place);
            if (fd < 0 && errno == EEXIST) continue;  // made meanwhile by another: opened as it is
        }
        if (fd < 0) break;
        PointDeCourseChemin(place);
        if (::fstat(place.Dossier, &dossier) != 0 || ::fstat(fd, &fichier) != 0) {
            const int erreur = errno;
            ::close(fd);
            errno = erreur;
            return -1;
        }
        if (fichier.st_nlink != 0) break;
        // Removed, or replaced, since it was opened: a lock nobody else would take; opened again.
        ::close(fd);
        fd = -1;
        errno = EEXIST;
    }
    if (fd < 0) {
        const int erreur = errno;
        if (Mefiance != nullptr) *Mefiance = RaisonRefus(place, erreur);
        errno = erreur;
        return -1;
    }
    std::string mefiance = MefianceVerrou(dossier, fichier);
    // A file this account owns (any, for the superuser) that the others who take part may trust is brought to
    // the rule (an older lock file of mode 0644; one the superuser left as his own in another account's
    // folder). Never another account's file that is refused, nor one reached through another link.
    const bool aLaRegle = (fichier.st_mode & 07777) == ModeDuVerrou(dossier, fichier) &&
                          (::geteuid() != 0 || fichier.st_uid != 0 ||
                           (dossier.st_uid == 0 && fichier.st_gid == dossier.st_gid));
    if (S_ISREG(fichier.st_mode) && fichier.st_nlink == 1 && CompteDuDossier(fichier.st_uid, dossier) &&
        (::geteuid() == 0 || fichier.st_uid == ::geteuid()) && !aLaRegle) {
        MettreALaRegle(fd, place, dossier);
        if (::fstat(fd, &fichier) == 0) mefiance = MefianceVerrou(dossier, fichier);
    }
    if (!mefiance.empty()) {
        ::close(fd);
        if (Mefiance != nullptr) *Mefiance = mefiance;
        errno = EPERM;
        return -1;
    }
    return fd;
}

EPriseVerrou PrendreVerrou(int Descripteur, bool Exclusif, bool Attendre) {
    const auto debut = std::chrono::steady_clock::now();
    const auto borne = std::chrono::milliseconds(borneVerrouMs.load());
    for (;;) {
        if (::flock(Descripteur, (Exclusif ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return EPriseVerrou::Tenu;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return EPriseVerrou::Impossible;
        if (ArretDemande()) return EPriseVerrou::Arret;
        if (!Attendre || std::chrono::steady_clock::now() - debut >= borne) return EPriseVerrou::Occupe;
        // A signal cuts the sleep short: the stop it may bring is seen at the next try.
        const struct timespec pas = {0, 20 * 1000 * 1000};
        ::nanosleep(&pas, nullptr);
    }
}

EPriseVerrou AttendreVerrou(int Descripteur) {
    for (;;) {
        if (::flock(Descripteur, LOCK_EX) == 0) return EPriseVerrou::Tenu;
        if (errno != EINTR) return EPriseVerrou::Impossible;
    }
}

std::chrono::milliseconds BorneAttenteVerrou() {
    return std::chrono::milliseconds(borneVerrouMs.load());
}

TBorneVerrouEssai::TBorneVerrouEssai(int Ms) : ancienne_(borneVerrouMs.exchange(Ms)) {}

TBorneVerrouEssai::~TBorneVerrouEssai() {
    borneVerrouMs.store(ancienne_);
}

}  // namespace plateforme
