#include "platform/files/magasin_reglages.h"

#include <fcntl.h>
#include <sys/file.h>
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
#include "platform/files/format_ini.h"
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

// A lock between processes on the folder of the file the settings live in (the end of its links): shared
// while a file is read, exclusive while it is read, changed and replaced, so that two processes never
// merge their writes, nor does one read a file another writes in place. A flock on the folder's
// descriptor: the system drops it when the process ends, however it ends, and it leaves nothing on disk.
// Where the folder cannot be opened or locked (a folder the user may not read, a file system without
// locks), the read or write goes on without it.
class TVerrouDossier {
  public:
    TVerrouDossier(const std::string& fichier, bool exclusif) {
        fd_ = ::open(DossierDuFichier(CibleLiens(fichier)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return;
        while (::flock(fd_, exclusif ? LOCK_EX : LOCK_SH) != 0)
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
    }
    ~TVerrouDossier() {
        if (fd_ >= 0) ::close(fd_);
    }
    TVerrouDossier(const TVerrouDossier&) = delete;
    TVerrouDossier& operator=(const TVerrouDossier&) = delete;

  private:
    int fd_ = -1;
};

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
    const TVerrouDossier verrou(fichier, false);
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
    {
        std::error_code ec;
        std::filesystem::create_directories(DossierDuFichier(chemin), ec);
        if (ec) return Echouer(chemin, "son dossier ne peut pas être créé (" + ec.message() + ")");
    }
    const TVerrouDossier verrou(chemin, true);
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
