#include "platform/files/magasin_reglages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/files/fichier_temporaire.h"
#include "platform/files/fichier_verrou.h"
#include "platform/files/format_ini.h"
#include "platform/files/proprietaire_herite.h"
#include "platform/interface_utilisateur.h"
#include "platform/files/remplacement_fichier.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/text/texte_cp1252.h"
#include "platform/text/valeurs_reglages.h"

namespace plateforme {

namespace {

constexpr const char* kFabricant = "Torvendalique";
constexpr const char* kNomFichier = "Reglages.ini";

std::mutex& Verrou() {
    static std::mutex verrou;
    return verrou;
}

std::string Variable(const char* nom) {
    const char* v = std::getenv(nom);
    return v != nullptr ? std::string(v) : std::string();
}

std::string Dossier(EPorteeReglages portee) {
    if (portee == EPorteeReglages::Machine) {
        const std::string v = Variable(kVariableReglagesMachine);
        if (!v.empty()) return v;
        return std::string("/etc/") + kFabricant;
    }
    const std::string v = Variable(kVariableReglagesUtilisateur);
    if (!v.empty()) return v;
    std::string base = Variable("XDG_CONFIG_HOME");
    if (base.empty()) base = Variable("HOME") + "/.config";
    return base + "/" + kFabricant;
}

std::string DossierDuFichier(const std::string& nom) {
    const std::size_t barre = nom.rfind('/');
    if (barre == std::string::npos) return ".";
    return barre == 0 ? std::string("/") : nom.substr(0, barre);
}

std::string Raison(int erreur) {
    return std::error_code(erreur, std::generic_category()).message();
}

// The path of a value: the key's segments (separated by "\" or "/"), then the value's name, in which
// neither stands as a separator.
TFichierIni::TChemin Chemin(std::string_view cle, std::string_view nom) {
    TFichierIni::TChemin chemin;
    std::size_t debut = 0;
    while (debut <= cle.size()) {
        std::size_t fin = cle.find_first_of("\\/", debut);
        if (fin == std::string_view::npos) fin = cle.size();
        if (fin > debut) chemin.push_back(Cp1252VersUtf16(cle.substr(debut, fin - debut)));
        debut = fin + 1;
    }
    std::u16string n = Cp1252VersUtf16(nom);
    for (char16_t& c : n)
        if (c == u'/' || c == u'\\') c = u'_';
    chemin.push_back(std::move(n));
    return chemin;
}

// Per lock file, where its waits stand: after a wait that ended without the lock, the next operations try
// it once without waiting, until one gets it again (a copy of the program stopped while it holds the lock
// costs one wait, not one per value); the notice last said in that run of failures.
struct TEtatVerrouReglages {
    bool SansAttente = false;
    std::string Dit;
};

std::map<std::string, TEtatVerrouReglages>& EtatsVerrous() {
    static auto* etats = new std::map<std::string, TEtatVerrouReglages>;
    return *etats;
}

// The lock between processes of the settings file: "<file>.verrou" beside the file the settings live in
// (the end of its links), a lock file only the accounts that may write the folder can open
// (fichier_verrou.h); shared while a file is read, exclusive while it is read, changed and replaced, so that
// two copies of the program never merge their writes. Its wait is bounded and ends on a stop request; where
// it ends without the lock, or where the lock file cannot be trusted, the notice is said once per run of such
// failures (JournaliserLigne: the error journal and stderr) and the operation goes on without the lock, which
// keeps the file whole (each write replaces it: the old content or the new one, whole). Where the lock file
// cannot be made or opened (a folder this account may not write, a missing folder), the read or write goes on
// without it, unsaid. Under the store's mutex.
class TVerrouReglages {
  public:
    TVerrouReglages(const std::string& fichier, bool exclusif) {
        const std::string verrou = CibleLiens(fichier) + ".verrou";
        TEtatVerrouReglages& etat = EtatsVerrous()[verrou];
        std::string mefiance, avis;
        fd_ = OuvrirFichierVerrou(verrou, &mefiance);
        if (fd_ < 0) {
            if (!mefiance.empty()) avis = "n'est pas sûr (" + mefiance + ")";
        } else {
            const EPriseVerrou prise = PrendreVerrou(fd_, exclusif, !etat.SansAttente);
            if (prise == EPriseVerrou::Tenu) {
                etat = TEtatVerrouReglages();
                return;
            }
            ::close(fd_);
            fd_ = -1;
            if (prise == EPriseVerrou::Occupe) {
                etat.SansAttente = true;
                avis = "est tenu par un autre processus au-delà de " +
                       std::to_string(kBorneAttenteVerrouMs / 1000) + " s d'attente";
            }
        }
        if (avis.empty() || avis == etat.Dit) return;
        etat.Dit = avis;
        JournaliserLigne("Réglages : le verrou \"" + verrou + "\" " + avis + " ; \"" + fichier +
                         "\" est lu et écrit sans lui (chaque écriture le remplace entier : il "
                         "garde l'ancien contenu ou le nouveau, entier)");
    }
    ~TVerrouReglages() {
        if (fd_ >= 0) ::close(fd_);
    }
    TVerrouReglages(const TVerrouReglages&) = delete;
    TVerrouReglages& operator=(const TVerrouReglages&) = delete;

  private:
    int fd_ = -1;
};

// Creates the folder and the folders on its way that are missing, each under the rule of the files the
// superuser makes (proprietaire_herite.h). Answers 0 or the system's error number.
int CreerDossiersReglages(const std::string& dossier) {
    std::string chemin;
    std::size_t debut = 0;
    while (debut <= dossier.size()) {
        std::size_t fin = dossier.find('/', debut);
        if (fin == std::string::npos) fin = dossier.size();
        chemin = dossier.substr(0, fin);
        if (fin > debut) {
            if (const int erreur = CreerDossierHerite(chemin)) return erreur;
        }
        debut = fin + 1;
    }
    return 0;
}

// The file's bytes, read itself (through its links). Answers false when it is missing (a dangling link
// too); Erreur then empty. Another failure answers false with Erreur the reason.
bool LireOctets(const std::string& nom, std::string& octets, std::string& erreur) {
    octets.clear();
    erreur.clear();
    int fd = -1;
    do {
        fd = ::open(nom.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno != ENOENT) erreur = Raison(errno);
        return false;
    }
    struct stat etat {};
    if (::fstat(fd, &etat) != 0) {
        erreur = Raison(errno);
    } else if (!S_ISREG(etat.st_mode)) {
        erreur = S_ISDIR(etat.st_mode) ? Raison(EISDIR) : "ce n'est pas un fichier ordinaire";
    } else {
        char tampon[65536];
        for (;;) {
            const ssize_t n = ::read(fd, tampon, sizeof tampon);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) erreur = Raison(errno);
            if (n <= 0) break;
            octets.append(tampon, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return erreur.empty();
}

std::optional<std::string> Lire(EPorteeReglages portee, std::string_view cle, std::string_view nom) {
    std::lock_guard<std::mutex> v(Verrou());
    const std::string fichier = FichierReglages(portee);
    const TVerrouReglages verrou(fichier, false);
    std::string octets, erreur;
    if (!LireOctets(fichier, octets, erreur)) return std::nullopt;
    const std::optional<std::u16string> valeur = TFichierIni(octets).Valeur(Chemin(cle, nom));
    if (!valeur) return std::nullopt;
    return Utf16VersCp1252(*valeur);
}

// The message of this thread's last write that answered False.
thread_local std::string messageEchec;

bool Echouer(const std::string& fichier, const std::string& raison) {
    messageEchec =
        "Impossible d'écrire le fichier \"" + fichier + "\" : " + raison + " ; l'ancien contenu est gardé";
    return false;
}

// Per settings file, the failure last said in its run of failures (EchecReglagesADire); a successful write
// ends the run.
std::map<std::string, std::string>& EchecsDits() {
    static auto* dits = new std::map<std::string, std::string>;
    return *dits;
}

// The write: the file's bytes read, the value set or removed, the whole text written again through
// RemplacerFichier (whole or not at all, every step checked, links, owner, group and mode kept), under the
// folder's lock.
bool Ecrire(EPorteeReglages portee, std::string_view cle, std::string_view nom,
            const std::optional<std::u16string>& valeur) {
    std::lock_guard<std::mutex> v(Verrou());
    messageEchec.clear();
    const std::string chemin = FichierReglages(portee);
    struct stat etat {};
    if (!valeur && ::stat(chemin.c_str(), &etat) != 0) return false;
    if (const int erreur = CreerDossiersReglages(DossierDuFichier(chemin)))
        return Echouer(chemin, "son dossier ne peut pas être créé (" + Raison(erreur) + ")");
    const TVerrouReglages verrou(chemin, true);
    std::string octets, erreur;
    if (!LireOctets(chemin, octets, erreur) && !erreur.empty())
        return Echouer(chemin, "lecture impossible (" + erreur + ")");
    TFichierIni ini(octets);
    if (valeur)
        ini.Definir(Chemin(cle, nom), *valeur);
    else if (!ini.Supprimer(Chemin(cle, nom)))
        return false;
    try {
        RemplacerFichier(chemin, ini.Octets());
    } catch (const EStreamError& e) {
        messageEchec = e.what();
        return false;
    }
    EchecsDits().erase(chemin);
    return true;
}

// The copies of the settings that an earlier version made in the temporary folder for each read and write,
// "tv-reglages-XXXXXX.ini" (six letters and digits), left there when it was killed meanwhile.
bool CopieAncienneVersion(const std::string& nom) {
    constexpr std::string_view debut = "tv-reglages-", fin = ".ini";
    if (nom.size() != debut.size() + 6 + fin.size() || nom.compare(0, debut.size(), debut) != 0 ||
        nom.compare(nom.size() - fin.size(), fin.size(), fin) != 0)
        return false;
    for (std::size_t i = debut.size(); i < debut.size() + 6; ++i) {
        const char c = nom[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

}  // namespace

std::string FichierReglages(EPorteeReglages Portee) {
    return Dossier(Portee) + "/" + kNomFichier;
}

std::int64_t LireEntierReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom,
                               std::int64_t Defaut) {
    const std::optional<std::string> texte = Lire(Portee, Cle, Nom);
    if (!texte || texte->empty()) return Defaut;
    std::int64_t valeur = 0;
    const char* fin = texte->data() + texte->size();
    const auto [p, erreur] = std::from_chars(texte->data(), fin, valeur);
    return erreur == std::errc() && p == fin ? valeur : Defaut;
}

std::string LireTexteReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom,
                             std::string_view Defaut) {
    std::optional<std::string> texte = Lire(Portee, Cle, Nom);
    return texte ? std::move(*texte) : std::string(Defaut);
}

bool LireBooleenReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom, bool Defaut,
                        std::string& Refus) {
    Refus.clear();
    const std::optional<std::string> texte = Lire(Portee, Cle, Nom);
    if (!texte) return Defaut;
    bool valeur = Defaut;
    if (BooleenReglage(*texte, valeur)) return valeur;
    Refus = FichierReglages(Portee) + " : " + std::string(Cle) + "\\" + std::string(Nom) + " " +
            CitationValeurReglage(*texte) +
            " n'est ni oui ni non (1, oui, true, vrai / 0, non, false, faux) ; valeur par d\xe9"
            "faut " +
            (Defaut ? "1" : "0") +
            " gard\xe9"
            "e";
    return Defaut;
}

std::int64_t LireEntierBorneReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom,
                                    std::int64_t Min, std::int64_t Max, std::int64_t Defaut,
                                    std::string& Refus) {
    Refus.clear();
    const std::optional<std::string> texte = Lire(Portee, Cle, Nom);
    if (!texte) return Defaut;
    std::int64_t valeur = Defaut;
    if (EntierReglage(*texte, Min, Max, valeur)) return valeur;
    Refus =
        AvisRefusReglage(FichierReglages(Portee) + " : " + std::string(Cle) + "\\" + std::string(Nom), *texte,
                         "pas un nombre de " + std::to_string(Min) + " \xe0 " + std::to_string(Max),
                         "valeur par d\xe9"
                         "faut " +
                             std::to_string(Defaut));
    return Defaut;
}

bool ReglageExiste(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom) {
    return Lire(Portee, Cle, Nom).has_value();
}

bool EcrireEntierReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom,
                         std::int64_t Valeur) {
    return Ecrire(Portee, Cle, Nom, Cp1252VersUtf16(std::to_string(Valeur)));
}

bool EcrireTexteReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom,
                        std::string_view Valeur) {
    return Ecrire(Portee, Cle, Nom, Cp1252VersUtf16(Valeur));
}

bool SupprimerReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom) {
    return Ecrire(Portee, Cle, Nom, std::nullopt);
}

std::string MessageEchecReglages() {
    return messageEchec;
}

bool EchecReglagesADire(const std::string& Fichier, const std::string& Message) {
    std::lock_guard<std::mutex> v(Verrou());
    std::string& dit = EchecsDits()[Fichier];
    if (dit == Message) return false;
    dit = Message;
    return true;
}

void SupprimerRestesReglages() {
    namespace fs = std::filesystem;
    std::lock_guard<std::mutex> v(Verrou());
    for (const EPorteeReglages portee : {EPorteeReglages::Machine, EPorteeReglages::Utilisateur})
        SupprimerRestesRemplacement(FichierReglages(portee));
    // An earlier version's copies: this account's own plain files only.
    std::error_code ec;
    for (fs::directory_iterator i(DossierTemporaire(), ec), fin; !ec && i != fin; i.increment(ec)) {
        struct stat etat {};
        if (CopieAncienneVersion(i->path().filename().string()) && ::lstat(i->path().c_str(), &etat) == 0 &&
            S_ISREG(etat.st_mode) && etat.st_uid == ::geteuid()) {
            std::error_code e;
            fs::remove(i->path(), e);
        }
    }
}

}  // namespace plateforme
