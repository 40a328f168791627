#include "platform/files/fichier_verrou.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>

#include "platform/files/proprietaire_herite.h"
#include "platform/signal_arret.h"

namespace plateforme {

namespace {

std::atomic<int> borneVerrouMs{kBorneAttenteVerrouMs};

std::string DossierDuVerrou(const std::string& nom) {
    const std::size_t barre = nom.rfind('/');
    if (barre == std::string::npos) return ".";
    return barre == 0 ? std::string("/") : nom.substr(0, barre);
}

// The group may open the lock file only where the folder gives its group write, and only the folder's group.
bool GroupeDuVerrouPermis(const struct stat& dossier, const struct stat& fichier) {
    return (dossier.st_mode & S_IWGRP) != 0 && fichier.st_gid == dossier.st_gid;
}

mode_t ModeDuVerrou(const struct stat& dossier, const struct stat& fichier) {
    return GroupeDuVerrouPermis(dossier, fichier) ? 0660 : 0600;
}

// Why the open file is not to be trusted; empty when it is.
std::string MefianceVerrou(const struct stat& dossier, const struct stat& fichier) {
    if (!S_ISREG(fichier.st_mode)) return "ce n'est pas un fichier ordinaire";
    if (fichier.st_uid != ::geteuid() && fichier.st_uid != 0 && fichier.st_uid != dossier.st_uid)
        return "il est d'un autre compte (uid " + std::to_string(fichier.st_uid) + ")";
    if ((fichier.st_mode & 0007) != 0) return "d'autres comptes peuvent l'ouvrir";
    if ((fichier.st_mode & 0070) != 0 && !GroupeDuVerrouPermis(dossier, fichier))
        return "son groupe peut l'ouvrir sans pouvoir écrire dans son dossier";
    return {};
}

}  // namespace

int OuvrirFichierVerrou(const std::string& Nom, std::string* Mefiance) {
    if (Mefiance != nullptr) Mefiance->clear();
    constexpr int kCommun = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = -1;
    for (int essai = 0; essai < 2; ++essai) {
        do {
            fd = ::open(Nom.c_str(), kCommun);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != ENOENT) break;
        do {
            fd = ::open(Nom.c_str(), kCommun | O_CREAT | O_EXCL, 0600);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            struct stat dossier {}, fichier {};
            if (::geteuid() == 0) {
                DonnerProprietaireDuDossier(fd, Nom);
            } else if (::stat(DossierDuVerrou(Nom).c_str(), &dossier) == 0 && (dossier.st_mode & S_IWGRP) != 0 &&
                       ::fstat(fd, &fichier) == 0 && fichier.st_gid != dossier.st_gid) {
                // The folder's group when this account belongs to it; else the file stays 0600.
                const int retour = ::fchown(fd, static_cast<uid_t>(-1), dossier.st_gid);
                static_cast<void>(retour);
            }
            break;
        }
        if (errno != EEXIST) break;  // else made meanwhile by another: opened as it is
    }
    if (fd < 0) return -1;
    struct stat dossier {}, fichier {};
    if (::stat(DossierDuVerrou(Nom).c_str(), &dossier) != 0 || ::fstat(fd, &fichier) != 0) {
        const int erreur = errno;
        ::close(fd);
        errno = erreur;
        return -1;
    }
    std::string mefiance = MefianceVerrou(dossier, fichier);
    const bool proprietaire = ::geteuid() == 0 || fichier.st_uid == ::geteuid();
    if (S_ISREG(fichier.st_mode) && proprietaire &&
        (!mefiance.empty() || (fichier.st_mode & 07777) != ModeDuVerrou(dossier, fichier))) {
        // Made now, or an older file: brought to the rule.
        if (::geteuid() == 0 && fichier.st_uid == 0 &&
            (dossier.st_uid != 0 || fichier.st_gid != dossier.st_gid))
            DonnerProprietaireDuDossier(fd, Nom);
        if (::fstat(fd, &fichier) == 0) {
            const int retour = ::fchmod(fd, ModeDuVerrou(dossier, fichier));
            static_cast<void>(retour);
        }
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
