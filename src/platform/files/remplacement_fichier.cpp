#include "platform/files/remplacement_fichier.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/files/chemin_fiable.h"
#include "platform/files/fichier_ordinaire.h"
#include "platform/files/place_disque.h"
#include "platform/files/proprietaire_herite.h"
#include "platform/streams/flux_erreurs.h"

namespace plateforme {

namespace {

// The failure a test injects: the step (as its number) and the error number; no step: none.
std::atomic<int> etapePanne{-1};
std::atomic<int> erreurPanne{0};

// The error a test injects at this step, 0 when none.
int Panne(EEtapeRemplacement etape) {
    return etapePanne.load() == static_cast<int>(etape) ? erreurPanne.load() : 0;
}

std::string TexteRaison(int erreur) {
    return std::error_code(erreur, std::generic_category()).message();
}

std::string DossierDe(const std::string& nom) {
    const std::size_t barre = nom.rfind('/');
    if (barre == std::string::npos) return ".";
    if (barre == 0) return "/";
    return nom.substr(0, barre);
}

std::string NomDe(const std::string& nom) {
    const std::size_t barre = nom.rfind('/');
    return barre == std::string::npos ? nom : nom.substr(barre + 1);
}

// Creates the new file beside the file, in the folder reached (never through a link); answers its
// descriptor, or -1 with errno set. Temporaire: its name in that folder.
int CreerTemporaire(const TPlaceFichier& place, std::string& temporaire) {
    static std::atomic<unsigned> compteur{0};
    for (int essai = 0; essai < 100; ++essai) {
        temporaire = "." + place.Nom + "." + std::to_string(::getpid()) + "-" +
                     std::to_string(compteur.fetch_add(1)) + ".tmp";
        if (const int panne = Panne(EEtapeRemplacement::Creation)) {
            errno = panne;
            return -1;
        }
        int fd = -1;
        do {
            fd = ::openat(place.Dossier, temporaire.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes every byte from the current offset; answers 0 or the errno of the failure. With placeDisque, each
// write first asks the room the disk gives (place_disque.h); a write into reserved room does not.
int EcrireContenu(int fd, std::string_view octets, bool placeDisque) {
    while (!octets.empty()) {
        const std::size_t permis = placeDisque ? PlaceDisque(octets.size()) : octets.size();
        if (permis == 0) return ENOSPC;
        if (const int panne = Panne(EEtapeRemplacement::Ecriture)) return panne;
        const ssize_t n = ::write(fd, octets.data(), permis);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        octets.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// One system call of a step: the injected error, else the call's own (0 when it succeeds).
template <typename Appel>
int Etape(EEtapeRemplacement etape, Appel appel) {
    if (const int panne = Panne(etape)) return panne;
    return appel() == 0 ? 0 : errno;
}

void SynchroniserDossier(const TPlaceFichier& place) {
    const int fd = ::openat(place.Dossier, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Gives the new file the owner, group and mode of the old one, as far as this process may: a user who may
// not give the file away keeps the group when he belongs to it, and the mode. Answers 0 or the errno of a
// failure that is not a refusal of the owner.
int GarderProprietaireEtDroits(int fd, const struct stat& ancien) {
    struct stat nouveau {};
    if (::fstat(fd, &nouveau) != 0) return errno;
    if (nouveau.st_uid != ancien.st_uid || nouveau.st_gid != ancien.st_gid) {
        int erreur = Etape(EEtapeRemplacement::Proprietaire,
                           [&] { return ::fchown(fd, ancien.st_uid, ancien.st_gid); });
        if (erreur == EPERM && nouveau.st_gid != ancien.st_gid)
            erreur = Etape(EEtapeRemplacement::Proprietaire,
                           [&] { return ::fchown(fd, static_cast<uid_t>(-1), ancien.st_gid); });
        if (erreur != 0 && erreur != EPERM) return erreur;
    }
    return Etape(EEtapeRemplacement::Droits, [&] { return ::fchmod(fd, ancien.st_mode & 07777); });
}

std::mutex& VerrouSurPlace() {
    static std::mutex verrou;
    return verrou;
}

// Writes the file in place through fd (open for writing), which it closes: the room reserved first, then
// the bytes, the size, the sync.
void EcrireSurPlace(const std::string& nom, int fd, const struct stat& ancien, std::string_view contenu) {
    std::lock_guard<std::mutex> verrou(VerrouSurPlace());
    const off_t taille = static_cast<off_t>(contenu.size());
    int erreur = 0;
    if (!contenu.empty()) {
        if (PlaceDisque(contenu.size()) < contenu.size()) erreur = ENOSPC;
        if (erreur == 0) erreur = Panne(EEtapeRemplacement::Reservation);
        if (erreur == 0) erreur = ::posix_fallocate(fd, 0, taille);
    }
    if (erreur != 0) {
        // A reservation that failed may still have grown the file: its old size back (what this cannot
        // undo is said by the reason already given).
        struct stat etat {};
        if (::fstat(fd, &etat) == 0 && etat.st_size != ancien.st_size) {
            const int retour = ::ftruncate(fd, ancien.st_size);
            static_cast<void>(retour);
        }
        ::close(fd);
        throw EWriteError("Impossible d'écrire le fichier \"" + nom + "\" : " + TexteRaison(erreur) +
                          " ; l'ancien contenu est gardé");
    }
    if (::lseek(fd, 0, SEEK_SET) != 0) erreur = errno;
    if (erreur == 0) erreur = EcrireContenu(fd, contenu, false);
    if (erreur == 0) erreur = Etape(EEtapeRemplacement::Troncature, [&] { return ::ftruncate(fd, taille); });
    if (erreur == 0) erreur = Etape(EEtapeRemplacement::Synchronisation, [&] { return ::fsync(fd); });
    const int fermeture = Etape(EEtapeRemplacement::Fermeture, [&] { return ::close(fd); });
    if (erreur == 0) erreur = fermeture;
    if (erreur != 0)
        throw EWriteError("Impossible d'écrire le fichier \"" + nom + "\" : " + TexteRaison(erreur) +
                          " ; écrit sur place (son dossier n'est pas modifiable), il peut être incomplet");
}

}  // namespace

std::string CibleLiens(const std::string& Nom) {
    TPlaceFichier place;
    std::string refus;
    ResoudreChemin(Nom, place, refus);
    return place.Chemin.empty() ? Nom : place.Chemin;
}

void RemplacerFichier(const std::string& Nom, std::string_view Contenu) {
    const std::string garde = " ; l'ancien contenu est gardé";
    // The file Nom leads to through trusted links only (chemin_fiable.h), and the existing file, opened for
    // writing without emptying it and without following a link: the check of the right to write it, and
    // the descriptor of a write in place.
    TPlaceFichier place;
    std::string refus;
    int existant = -1;
    struct stat ancien {};
    {
        int erreur = Panne(EEtapeRemplacement::Ouverture);
        if (erreur == 0) {
            existant = OuvrirParChemin(Nom, O_WRONLY | O_NOCTTY | O_NONBLOCK, 0, place, refus);
            if (existant < 0) erreur = errno;
        } else if (const int resolution = ResoudreChemin(Nom, place, refus)) {
            erreur = resolution;
        }
        if (!refus.empty())
            throw EFCreateError("Impossible d'écrire le fichier \"" + Nom + "\" : " + refus + garde);
        // Missing: created below; a folder in the way: the rename below refuses it.
        if ((erreur != 0 && erreur != ENOENT && erreur != EISDIR) || place.Dossier < 0)
            throw EFCreateError((place.Dossier < 0 && erreur == ENOENT
                                     ? "Impossible de créer le fichier \""
                                     : "Impossible d'écrire le fichier \"") +
                                Nom + "\" : " + TexteRaison(erreur != 0 ? erreur : ENOENT) + garde);
        if (existant >= 0 && (::fstat(existant, &ancien) != 0 || !S_ISREG(ancien.st_mode))) {
            ::close(existant);
            existant = -1;
        }
    }
    const auto fermerExistant = [&] {
        if (existant >= 0) ::close(existant);
        existant = -1;
    };

    std::string temporaire;
    const int fd = CreerTemporaire(place, temporaire);
    if (fd < 0) {
        const int erreur = errno;
        if (existant >= 0 && (erreur == EACCES || erreur == EPERM))
            return EcrireSurPlace(Nom, existant, ancien, Contenu);
        fermerExistant();
        throw EFCreateError("Impossible de créer le fichier \"" + Nom + "\" : " + TexteRaison(erreur) +
                            garde);
    }
    int erreur = 0;
    if (existant >= 0)
        erreur = GarderProprietaireEtDroits(fd, ancien);
    else
        // A new file made by the superuser: the folder's owner and group (a failure leaves it his own).
        DonnerProprietaireDuDossierOuvert(fd, place.Dossier);
    if (erreur == 0) erreur = EcrireContenu(fd, Contenu, true);
    if (erreur == 0) erreur = Etape(EEtapeRemplacement::Synchronisation, [&] { return ::fsync(fd); });
    const int fermeture = Etape(EEtapeRemplacement::Fermeture, [&] { return ::close(fd); });
    if (erreur == 0) erreur = fermeture;
    bool renommage = false;
    if (erreur == 0) {
        renommage = true;
        // In the folder reached: a link put at the name meanwhile is replaced, never followed.
        erreur = Etape(EEtapeRemplacement::Renommage, [&] {
            return ::renameat(place.Dossier, temporaire.c_str(), place.Dossier, place.Nom.c_str());
        });
    }
    if (erreur != 0) {
        ::unlinkat(place.Dossier, temporaire.c_str(), 0);
        // A folder that lets files be created there but not this one be replaced (sticky, the file another
        // user's): in place, as the file may be written.
        if (renommage && existant >= 0 && (erreur == EACCES || erreur == EPERM))
            return EcrireSurPlace(Nom, existant, ancien, Contenu);
        fermerExistant();
        throw EWriteError("Impossible d'écrire le fichier \"" + Nom + "\" : " + TexteRaison(erreur) + garde);
    }
    fermerExistant();
    SynchroniserDossier(place);
}

void RemplacerFichierPrive(const std::string& Nom, std::string_view Contenu) {
    const std::string garde = " ; l'ancien contenu est gardé";
    // Its folder reached through trusted links only (chemin_fiable.h); the file itself is never a link.
    TPlaceFichier place;
    std::string refus;
    const int resolution = ResoudreChemin(Nom, place, refus);
    if (resolution != 0 || place.LienAuBout) {
        if (refus.empty())
            refus = resolution != 0 ? TexteRaison(resolution) : std::string("c'est un lien symbolique");
        throw EFCreateError("Impossible d'écrire le fichier \"" + Nom + "\" : " + refus + garde);
    }
    struct stat ancien {};
    if (::fstatat(place.Dossier, place.Nom.c_str(), &ancien, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(ancien.st_mode))
            refus = "c'est un lien symbolique";
        else if (!S_ISREG(ancien.st_mode))
            refus = "ce n'est pas un fichier ordinaire : c'est " + NatureFichier(ancien.st_mode);
        else if (ancien.st_nlink > 1)
            refus = "un autre nom mène au même fichier (" + std::to_string(ancien.st_nlink) + " liens)";
        if (!refus.empty())
            throw EFCreateError("Impossible d'écrire le fichier \"" + Nom + "\" : " + refus + garde);
    } else if (errno != ENOENT) {
        throw EFCreateError("Impossible d'écrire le fichier \"" + Nom + "\" : " + TexteRaison(errno) + garde);
    }
    std::string temporaire;
    const int fd = CreerTemporaire(place, temporaire);
    if (fd < 0)
        throw EFCreateError("Impossible de créer le fichier \"" + Nom + "\" : " + TexteRaison(errno) + garde);
    // The folder's owner and group when the superuser makes it; never its group's rights.
    DonnerProprietaireDuDossierOuvert(fd, place.Dossier);
    int erreur = Etape(EEtapeRemplacement::Droits, [&] { return ::fchmod(fd, S_IRUSR | S_IWUSR); });
    if (erreur == 0) erreur = EcrireContenu(fd, Contenu, true);
    if (erreur == 0) erreur = Etape(EEtapeRemplacement::Synchronisation, [&] { return ::fsync(fd); });
    const int fermeture = Etape(EEtapeRemplacement::Fermeture, [&] { return ::close(fd); });
    if (erreur == 0) erreur = fermeture;
    if (erreur == 0)
        erreur = Etape(EEtapeRemplacement::Renommage, [&] {
            return ::renameat(place.Dossier, temporaire.c_str(), place.Dossier, place.Nom.c_str());
        });
    if (erreur != 0) {
        ::unlinkat(place.Dossier, temporaire.c_str(), 0);
        throw EWriteError("Impossible d'écrire le fichier \"" + Nom + "\" : " + TexteRaison(erreur) + garde);
    }
    SynchroniserDossier(place);
}

void SupprimerRestesRemplacement(const std::string& Nom) {
    namespace fs = std::filesystem;
    std::vector<std::string> fichiers = {Nom};
    if (const std::string cible = CibleLiens(Nom); cible != Nom) fichiers.push_back(cible);
    for (const std::string& fichier : fichiers) {
        const std::string debut = "." + NomDe(fichier) + ".";
        std::error_code ec;
        for (fs::directory_iterator i(DossierDe(fichier), ec), fin; !ec && i != fin; i.increment(ec)) {
            // "<pid>-<n>" between the name and ".tmp".
            const std::string nom = i->path().filename().string();
            if (nom.size() <= debut.size() + 4 || nom.compare(0, debut.size(), debut) != 0 ||
                nom.compare(nom.size() - 4, 4, ".tmp") != 0)
                continue;
            const std::string milieu = nom.substr(debut.size(), nom.size() - debut.size() - 4);
            const std::size_t tiret = milieu.find('-');
            if (tiret == 0 || tiret > 9 || tiret + 1 >= milieu.size() ||
                milieu.find_first_not_of("0123456789-") != std::string::npos ||
                milieu.find('-', tiret + 1) != std::string::npos)
                continue;
            const pid_t pid = static_cast<pid_t>(std::stol(milieu.substr(0, tiret)));
            if (pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
            // Removed in its folder reached through trusted links only (chemin_fiable.h).
            std::error_code e;
            std::string refus;
            if (fs::is_regular_file(fs::symlink_status(i->path(), e)))
                SupprimerParChemin(i->path().string(), refus);
        }
    }
}

TPanneRemplacementEssai::TPanneRemplacementEssai(EEtapeRemplacement Etape, int Erreur) {
    erreurPanne.store(Erreur);
    etapePanne.store(static_cast<int>(Etape));
}

TPanneRemplacementEssai::~TPanneRemplacementEssai() {
    etapePanne.store(-1);
    erreurPanne.store(0);
}

}  // namespace plateforme
