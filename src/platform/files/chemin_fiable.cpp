#include "platform/files/chemin_fiable.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/magic.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <vector>

#include "platform/files/fichier_ordinaire.h"

namespace plateforme {

namespace {

// Tries of an open that found a link put at the name after the path was judged.
constexpr int kEssaisOuverture = 8;

// The action a test runs at the moment a path has been judged (TCourseCheminEssai), on the thread that set
// it; null when none.
thread_local const std::function<void(const TPlaceFichier&)>* courseEssai = nullptr;

// Whether a path's text names a folder: it ends with "/" or "/." (or is "."), as the system reads it.
bool FinitEnDossier(const std::string& texte) {
    return texte == "." || (!texte.empty() && texte.back() == '/') ||
           (texte.size() >= 2 && texte.compare(texte.size() - 2, 2, "/.") == 0);
}

// Whether the link (opened O_PATH | O_NOFOLLOW) is one of the system's process files (/proc).
bool LienDeProc(int lien) {
    struct statfs systeme {};
    return ::fstatfs(lien, &systeme) == 0 && systeme.f_type == PROC_SUPER_MAGIC;
}

int OuvrirChemin(int dossier, const char* nom, int drapeaux) {
    int fd = -1;
    do {
        fd = ::openat(dossier, nom, drapeaux);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The components of a path, in order ("" and "." left out).
void Decouper(const std::string& texte, std::deque<std::string>& sortie, bool devant) {
    std::vector<std::string> parties;
    std::size_t debut = 0;
    while (debut <= texte.size()) {
        std::size_t fin = texte.find('/', debut);
        if (fin == std::string::npos) fin = texte.size();
        std::string partie = texte.substr(debut, fin - debut);
        if (!partie.empty() && partie != ".") parties.push_back(std::move(partie));
        debut = fin + 1;
    }
    if (devant)
        sortie.insert(sortie.begin(), parties.begin(), parties.end());
    else
        sortie.insert(sortie.end(), parties.begin(), parties.end());
}

std::string NomDuCompte(uid_t uid) {
    struct passwd compte {};
    struct passwd* trouve = nullptr;
    std::vector<char> tampon(16384);
    if (::getpwuid_r(uid, &compte, tampon.data(), tampon.size(), &trouve) != 0 || trouve == nullptr)
        return {};
    return compte.pw_name;
}

// The path as text while it is walked: absolute or from the current folder, its components.
struct TTexte {
    bool Absolu = false;
    std::vector<std::string> Parties;

    void Entrer(const std::string& partie) {
        if (partie != "..") {
            Parties.push_back(partie);
        } else if (!Parties.empty() && Parties.back() != "..") {
            Parties.pop_back();
        } else if (!Absolu) {
            Parties.push_back(partie);
        }
    }
    std::string Avec(const std::string& nom) const {
        std::string texte = Absolu ? "/" : "";
        for (const std::string& partie : Parties)
            texte += partie + "/";
        if (!Absolu && Parties.empty()) texte = "./";
        return texte + nom;
    }
};

}  // namespace

TPlaceFichier::~TPlaceFichier() {
    if (Dossier >= 0) ::close(Dossier);
}

TPlaceFichier::TPlaceFichier(TPlaceFichier&& Autre) noexcept
    : Dossier(Autre.Dossier),
      Nom(std::move(Autre.Nom)),
      Chemin(std::move(Autre.Chemin)),
      LienAuBout(Autre.LienAuBout),
      LienDuSysteme(Autre.LienDuSysteme) {
    Autre.Dossier = -1;
}

TPlaceFichier& TPlaceFichier::operator=(TPlaceFichier&& Autre) noexcept {
    if (this != &Autre) {
        if (Dossier >= 0) ::close(Dossier);
        Dossier = Autre.Dossier;
        Nom = std::move(Autre.Nom);
        Chemin = std::move(Autre.Chemin);
        LienAuBout = Autre.LienAuBout;
        LienDuSysteme = Autre.LienDuSysteme;
        Autre.Dossier = -1;
    }
    return *this;
}

bool LienFiable(uid_t Proprietaire) {
    return Proprietaire == 0 || Proprietaire == ::geteuid();
}

int ResoudreChemin(const std::string& Nom, TPlaceFichier& Place, std::string& Refus, bool SuivreLeBout) {
    Refus.clear();
    Place = TPlaceFichier();
    if (Nom.empty()) return ENOENT;
    TTexte texte;
    texte.Absolu = Nom[0] == '/';
    bool lienSuivi = false;
    // "f/": the last name must be a folder (the system refuses a file there, and creates no file).
    bool dossierExige = FinitEnDossier(Nom);
    int dossier = OuvrirChemin(AT_FDCWD, texte.Absolu ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dossier < 0) return errno;
    const auto changerDossier = [&](int nouveau) {
        ::close(dossier);
        dossier = nouveau;
    };
    std::deque<std::string> reste;
    Decouper(Nom, reste, false);
    if (reste.empty()) {
        ::close(dossier);
        return EISDIR;
    }
    int liens = 0;
    for (;;) {
        const std::string partie = std::move(reste.front());
        reste.pop_front();
        const bool dernier = reste.empty();
        if (partie == "..") {
            // ".." is never a link: the folder above the one reached.
            const int haut = dernier ? -1 : OuvrirChemin(dossier, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (haut < 0) {
                const int erreur = dernier ? EISDIR : errno;
                ::close(dossier);
                return erreur;
            }
            changerDossier(haut);
            texte.Entrer(partie);
            continue;
        }
        // The component itself, never followed: what it is (a link, a folder, a file) is read from it.
        const int element = OuvrirChemin(dossier, partie.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat etat {};
        if (element < 0 || ::fstat(element, &etat) != 0) {
            const int erreur = errno;
            if (element >= 0) ::close(element);
            if (erreur == ENOENT && dernier && dossierExige) {
                ::close(dossier);
                return EISDIR;
            }
            if (erreur == ENOENT && dernier) {
                // A missing file: its place is known.
                Place.Dossier = dossier;
                Place.Nom = partie;
                Place.Chemin = lienSuivi ? texte.Avec(partie) : Nom;
                return 0;
            }
            ::close(dossier);
            return erreur;
        }
        if (S_ISLNK(etat.st_mode) && dernier && !SuivreLeBout && !dossierExige) {
            ::close(element);
            Place.Dossier = dossier;
            Place.Nom = partie;
            Place.Chemin = lienSuivi ? texte.Avec(partie) : Nom;
            Place.LienAuBout = true;
            return 0;
        }
        if (S_ISLNK(etat.st_mode)) {
            const std::string lien = lienSuivi ? texte.Avec(partie) : dernier ? Nom : texte.Avec(partie);
            if (!LienFiable(etat.st_uid)) {
                ::close(element);
                ::close(dossier);
                const std::string compte = NomDuCompte(etat.st_uid);
                Refus = "le lien symbolique \"" + lien + "\" est d'un autre compte (" +
                        (compte.empty() ? std::string() : compte + ", ") + "uid " +
                        std::to_string(etat.st_uid) + ") : il n'est pas suivi";
                Place.Chemin = lien;
                return EACCES;
            }
            if (dernier && !dossierExige && LienDeProc(element)) {
                // /proc/self/fd/2 and its kin: what it stands for is known to the system alone.
                ::close(element);
                Place.Dossier = dossier;
                Place.Nom = partie;
                Place.Chemin = texte.Avec(partie);
                Place.LienAuBout = true;
                Place.LienDuSysteme = true;
                return 0;
            }
            char cible[PATH_MAX];
            const ssize_t n = ++liens > kLiensMax ? -2 : ::readlinkat(element, "", cible, sizeof cible);
            const int erreur = n == -2 ? ELOOP : n < 0 ? errno : ENAMETOOLONG;
            ::close(element);
            if (n < 0 || static_cast<std::size_t>(n) >= sizeof cible) {
                ::close(dossier);
                return erreur;
            }
            const std::string vers(cible, static_cast<std::size_t>(n));
            lienSuivi = true;
            if (dernier) {
                Place.LienAuBout = true;
                dossierExige = dossierExige || FinitEnDossier(vers);
            }
            if (!vers.empty() && vers[0] == '/') {
                const int racine = OuvrirChemin(AT_FDCWD, "/", O_PATH | O_DIRECTORY | O_CLOEXEC);
                if (racine < 0) {
                    const int e = errno;
                    ::close(dossier);
                    return e;
                }
                changerDossier(racine);
                texte = TTexte{true, {}};
            }
            Decouper(vers, reste, true);
            // An empty link, or one to "." or "/" alone at the end: no file is named.
            if (reste.empty()) {
                ::close(dossier);
                return vers.empty() ? ENOENT : EISDIR;
            }
            continue;
        }
        if (dernier && dossierExige) {
            ::close(element);
            ::close(dossier);
            return S_ISDIR(etat.st_mode) ? EISDIR : ENOTDIR;
        }
        if (dernier) {
            ::close(element);
            Place.Dossier = dossier;
            Place.Nom = partie;
            Place.Chemin = lienSuivi ? texte.Avec(partie) : Nom;
            return 0;
        }
        if (!S_ISDIR(etat.st_mode)) {
            ::close(element);
            ::close(dossier);
            return ENOTDIR;
        }
        changerDossier(element);
        texte.Entrer(partie);
    }
}

int OuvrirParChemin(const std::string& Nom, int Drapeaux, unsigned Mode, TPlaceFichier& Place,
                    std::string& Refus, bool Peripheriques) {
    for (int essai = 0;; ++essai) {
        if (const int erreur = ResoudreChemin(Nom, Place, Refus)) {
            errno = erreur;
            return -1;
        }
        // O_EXCL: a link at the name is a name taken, as the system has it.
        if ((Drapeaux & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL) && Place.LienAuBout) {
            errno = EEXIST;
            return -1;
        }
        PointDeCourseChemin(Place);
        int fd = -1;
        do {
            fd = ::openat(Place.Dossier, Place.Nom.c_str(),
                          Drapeaux | O_NONBLOCK | (Place.LienDuSysteme ? 0 : O_NOFOLLOW) | O_CLOEXEC,
                          static_cast<mode_t>(Mode));
        } while (fd < 0 && errno == EINTR);
        // ELOOP: a link put at the name since it was judged; judged again.
        if (fd < 0 && errno == ELOOP) {
            if (essai + 1 < kEssaisOuverture) continue;
            Refus = TexteNomChange(Place.Chemin);
            errno = ELOOP;
            return -1;
        }
        // Nothing an open or a read waits on: a regular file only (fichier_ordinaire.h).
        return GarderFichierOrdinaire(fd, Drapeaux, Peripheriques, Place, Refus);
    }
}

int CreerParChemin(const std::string& Nom, int Drapeaux, unsigned Mode, TPlaceFichier& Place,
                   std::string& Refus) {
    if (const int erreur = ResoudreChemin(Nom, Place, Refus)) {
        errno = erreur;
        return -1;
    }
    // Place: the name, or, past a trusted link that leads nowhere, the file that link names; made there,
    // never over anything that stands there meanwhile.
    PointDeCourseChemin(Place);
    int fd = -1;
    do {
        fd = ::openat(Place.Dossier, Place.Nom.c_str(), Drapeaux | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      static_cast<mode_t>(Mode));
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int SupprimerParChemin(const std::string& Nom, std::string& Refus) {
    TPlaceFichier place;
    if (const int erreur = ResoudreChemin(Nom, place, Refus, false)) return erreur;
    PointDeCourseChemin(place);
    return ::unlinkat(place.Dossier, place.Nom.c_str(), 0) == 0 ? 0 : errno;
}

std::string TexteNomChange(const std::string& Chemin) {
    return "le nom \"" + Chemin +
           "\" a chang\xC3\xA9 pendant son ouverture (un autre processus l'a remplac\xC3\xA9 ou "
           "retir\xC3\xA9)";
}

void PointDeCourseChemin(const TPlaceFichier& Place) {
    if (courseEssai != nullptr) (*courseEssai)(Place);
}

TCourseCheminEssai::TCourseCheminEssai(std::function<void(const TPlaceFichier&)> Action)
    : action_(std::move(Action)) {
    courseEssai = &action_;
}

TCourseCheminEssai::~TCourseCheminEssai() {
    courseEssai = nullptr;
}

}  // namespace plateforme
