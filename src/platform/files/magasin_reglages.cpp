#include "platform/files/magasin_reglages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/files/chemin_fiable.h"
#include "platform/files/fichier_temporaire.h"
#include "platform/files/fichier_verrou.h"
#include "platform/files/format_ini.h"
#include "platform/files/lecture_fiable.h"
#include "platform/files/proprietaire_herite.h"
#include "platform/files/remplacement_fichier.h"
#include "platform/files/tenant_verrou.h"
#include "platform/interface_utilisateur.h"
#include "platform/signal_arret.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/text/texte_cp1252.h"
#include "platform/text/valeurs_reglages.h"

namespace plateforme {

namespace {

constexpr const char* kFabricant = "Torvendalique";
constexpr const char* kNomFichier = "Reglages.ini";

// The bound of the end's wait (TerminerReglages), or the test's.
std::atomic<int> borneFinReglagesMs{kBorneFinReglagesMs};

// Never destroyed: a helper thread that waits for a lock may still run while the process ends.
std::mutex& Verrou() {
    static auto* verrou = new std::mutex;
    return *verrou;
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

// Creates the folder and the folders on its way that are missing, each under the rule of the files the
// superuser makes (proprietaire_herite.h). Answers 0 or the system's error number; Refus then says which link
// was refused and whose, when one was (chemin_fiable.h).
int CreerDossiersReglages(const std::string& dossier, std::string& refus) {
    std::string chemin;
    std::size_t debut = 0;
    while (debut <= dossier.size()) {
        std::size_t fin = dossier.find('/', debut);
        if (fin == std::string::npos) fin = dossier.size();
        chemin = dossier.substr(0, fin);
        if (fin > debut) {
            if (const int erreur = CreerDossierHerite(chemin, &refus)) return erreur;
        }
        debut = fin + 1;
    }
    return 0;
}

// The file's bytes, reached as the files written (lecture_fiable.h: through trusted links only, a regular
// file only, never waited on). Answers false when it is missing (a dangling trusted link too); Erreur then
// empty. Another failure answers false with Erreur the reason (another account's link or what is no regular
// file, said with its name).
bool LireOctets(const std::string& nom, std::string& octets, std::string& erreur) {
    erreur.clear();
    std::string refus;
    const int resultat = LireFichierParChemin(nom, octets, refus);
    if (resultat != 0 && resultat != ENOENT) erreur = RaisonLecture(resultat, refus);
    return resultat == 0;
}

// A change of a save: the value set, or removed (none).
struct TChangement {
    TFichierIni::TChemin Chemin;
    std::optional<std::u16string> Valeur;
};

// Per settings file, its saves kept while another process holds its lock: the changes not yet written, in
// their order, which a helper thread writes as soon as it gets the lock (a blocking flock: the system's
// queue of waiters gives it its turn); the count of the helper's writes and the last one's outcome, for the
// save that waits for it; the notice said in this run of kept saves or lock failures.
struct TEtatEnregistrement {
    std::vector<TChangement> EnAttente;
    bool Attente = false;
    std::uint64_t Tours = 0;
    bool Reussi = true;
    std::string Message;
    std::string Dit;
};

std::map<std::string, TEtatEnregistrement>& Etats() {
    static auto* etats = new std::map<std::string, TEtatEnregistrement>;
    return *etats;
}

std::condition_variable& Ecrits() {
    static auto* signal = new std::condition_variable;
    return *signal;
}

void Appliquer(TFichierIni& ini, const std::vector<TChangement>& changements) {
    for (const TChangement& c : changements) {
        if (c.Valeur)
            ini.Definir(c.Chemin, *c.Valeur);
        else
            ini.Supprimer(c.Chemin);
    }
}

// The file as this process sees it: its bytes (read without the lock: every write replaces the file whole, so
// a read finds the old content or the new one, whole), then the saves kept for it. False when it cannot be
// read (missing, Erreur empty, or Erreur the reason) and no save is kept for it.
bool LireVue(const std::string& fichier, TFichierIni& ini, std::string& erreur) {
    std::string octets;
    const bool lu = LireOctets(fichier, octets, erreur);
    ini = TFichierIni(lu ? std::string_view(octets) : std::string_view());
    const auto etat = Etats().find(fichier);
    if (etat == Etats().end() || etat->second.EnAttente.empty()) return lu;
    Appliquer(ini, etat->second.EnAttente);
    return true;
}

// Per settings file, the failure of its reading said last: a run of failures is said once per reason; a
// reading that succeeds (or finds no file) ends the run.
std::map<std::string, std::string>& LecturesDites() {
    static auto* dites = new std::map<std::string, std::string>;
    return *dites;
}

std::optional<std::string> Lire(EPorteeReglages portee, std::string_view cle, std::string_view nom) {
    std::string avis;
    std::optional<std::string> texte;
    {
        std::lock_guard<std::mutex> v(Verrou());
        TFichierIni ini;
        std::string erreur;
        const std::string fichier = FichierReglages(portee);
        const bool lu = LireVue(fichier, ini, erreur);
        std::string& dite = LecturesDites()[fichier];
        if (erreur != dite && !erreur.empty())
            avis = "Réglages : \"" + fichier + "\" n'est pas lu : " + erreur +
                   " ; ses valeurs ne sont pas prises, chacune garde son défaut";
        dite = erreur;
        if (lu) {
            const std::optional<std::u16string> valeur = ini.Valeur(Chemin(cle, nom));
            if (valeur) texte = Utf16VersCp1252(*valeur);
        }
    }
    // Said once the store is let go: the journal's own writing may read settings.
    if (!avis.empty()) JournaliserLigne(avis);
    return texte;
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

// The write proper, under the lock (or where there is none to be had): the file's bytes read now, the changes
// applied to them, the whole text written again through RemplacerFichier (whole or not at all, every step
// checked, links, owner, group and mode kept). Only the values the changes set or remove change: what the
// file holds now, written by another process meanwhile, stays.
bool EcrireChangements(const std::string& chemin, const std::vector<TChangement>& changements) {
    std::string octets, erreur;
    if (!LireOctets(chemin, octets, erreur) && !erreur.empty())
        return Echouer(chemin, "lecture impossible (" + erreur + ")");
    TFichierIni ini(octets);
    Appliquer(ini, changements);
    try {
        RemplacerFichier(chemin, ini.Octets());
    } catch (const EStreamError& e) {
        messageEchec = e.what();
        return false;
    }
    EchecsDits().erase(chemin);
    return true;
}

// EchecReglagesADire under the store's mutex.
bool EchecADire(const std::string& fichier, const std::string& message) {
    std::string& dit = EchecsDits()[fichier];
    if (dit == message) return false;
    dit = message;
    return true;
}

// The notice of a run of lock failures, said once per run (JournaliserLigne: the error journal and stderr).
void Dire(TEtatEnregistrement& etat, const std::string& avis) {
    if (avis == etat.Dit) return;
    etat.Dit = avis;
    JournaliserLigne(avis);
}

// A value's path as text: its segments joined by "\\".
std::u16string TexteChemin(const TFichierIni::TChemin& chemin) {
    std::u16string nom;
    for (const std::u16string& segment : chemin)
        nom += (nom.empty() ? u"" : u"\\") + segment;
    return nom;
}

// The names of the values of kept changes, for the notice of those that are not written.
// Each name once, in the order of its first save (a value saved again while kept is one value).
std::string NomsChangements(const std::vector<TChangement>& changements) {
    std::string noms;
    std::vector<std::u16string> dits;
    for (const TChangement& c : changements) {
        const std::u16string nom = TexteChemin(c.Chemin);
        // The path's segments compare as the store compares them, without the case.
        std::u16string cle = nom;
        for (char16_t& ch : cle)
            if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch - u'A' + u'a');
        if (std::find(dits.begin(), dits.end(), cle) != dits.end()) continue;
        dits.push_back(std::move(cle));
        noms += (noms.empty() ? "" : ", ") + Cp1252VersUtf8(Utf16VersCp1252(nom));
    }
    return noms;
}

// The helper thread of kept saves: waits for the lock as long as it takes (the system wakes it when the
// holder lets it go, or ends), then writes every change kept meanwhile in one read and one replace, and lets
// the lock go. A save that still waits for it takes its outcome; otherwise the outcome is said.
void AttendreEtEcrire(const std::string chemin, const std::string verrou, const int fd) {
    const EPriseVerrou prise = AttendreVerrou(fd);
    const int erreurPrise = errno;
    std::unique_lock<std::mutex> v(Verrou());
    TEtatEnregistrement& etat = Etats()[chemin];
    const std::vector<TChangement> changements = std::move(etat.EnAttente);
    etat.EnAttente.clear();
    bool reussi = true;
    messageEchec.clear();
    if (!changements.empty()) {
        if (prise == EPriseVerrou::Tenu)
            reussi = EcrireChangements(chemin, changements);
        else
            reussi = Echouer(chemin, "son verrou \"" + verrou + "\" ne peut pas être pris (" +
                                         Raison(erreurPrise) +
                                         ") ; valeurs non enregistrées : " + NomsChangements(changements));
    }
    ::close(fd);
    etat.Attente = false;
    etat.Reussi = reussi;
    etat.Message = messageEchec;
    ++etat.Tours;
    if (!etat.Dit.empty() && !changements.empty()) {
        // The save that kept them has returned and said so: the outcome is said too.
        etat.Dit.clear();
        if (reussi)
            JournaliserLigne("Réglages : \"" + chemin + "\" est écrit, le verrou \"" + verrou +
                             "\" étant libre ; les valeurs gardées y sont enregistrées");
        else if (EchecADire(chemin, messageEchec))
            JournaliserLigne(messageEchec);
    }
    Ecrits().notify_all();
}

// A save of one scope: one read and one replace of its file, under its lock ("<file>.verrou" beside the file
// its links lead to, fichier_verrou.h). Where another process holds the lock, the changes are kept (reads of
// this process see them), a helper thread waits for the lock and writes them; the save waits for it at most
// the bound, and ends its wait on a stop request; past it the save answers True and says once that the save
// is kept. While a helper waits, the next saves join it without waiting. Where the lock file cannot be
// trusted, said, or cannot be made or opened (a folder this account may not write), or the file system has no
// locks, the write goes on without it, as it always did.
bool Enregistrer(EPorteeReglages portee, std::vector<TChangement> changements) {
    std::unique_lock<std::mutex> v(Verrou());
    messageEchec.clear();
    const std::string chemin = FichierReglages(portee);
    std::string refus;
    if (const int erreur = CreerDossiersReglages(DossierDuFichier(chemin), refus))
        return Echouer(
            chemin, "son dossier ne peut pas être créé (" + (refus.empty() ? Raison(erreur) : refus) + ")");
    TEtatEnregistrement& etat = Etats()[chemin];
    if (etat.Attente) {
        for (TChangement& c : changements)
            etat.EnAttente.push_back(std::move(c));
        return true;
    }
    const std::string verrou = CibleLiens(chemin) + ".verrou";
    std::string mefiance;
    const int fd = OuvrirFichierVerrou(verrou, &mefiance);
    if (fd < 0) {
        if (!mefiance.empty())
            Dire(etat, "Réglages : le verrou \"" + verrou + "\" n'est pas sûr (" + mefiance + ") ; \"" +
                           chemin +
                           "\" est écrit sans lui (chaque écriture le remplace entier : il garde l'ancien "
                           "contenu ou le nouveau, entier)");
        return EcrireChangements(chemin, changements);
    }
    // With the saves still kept (none, unless no helper thread could be started for them), in their order.
    for (TChangement& c : changements)
        etat.EnAttente.push_back(std::move(c));
    const EPriseVerrou prise = PrendreVerrou(fd, true, false);
    if (prise == EPriseVerrou::Tenu || prise == EPriseVerrou::Impossible) {
        // Held, or a file system without locks.
        const bool reussi = EcrireChangements(chemin, etat.EnAttente);
        etat.EnAttente.clear();
        ::close(fd);
        if (prise == EPriseVerrou::Tenu) etat.Dit.clear();
        return reussi;
    }
    etat.Attente = true;
    const std::uint64_t tours = etat.Tours;
    try {
        std::thread(AttendreEtEcrire, chemin, verrou, fd).detach();
    } catch (const std::system_error&) {
        // No thread to be had: this save waits for the lock itself, within the bound (holding the store's
        // mutex); what it cannot write stays kept for the next save that gets the lock.
        etat.Attente = false;
        if (PrendreVerrou(fd, true, true) == EPriseVerrou::Tenu) {
            const bool reussi = EcrireChangements(chemin, etat.EnAttente);
            etat.EnAttente.clear();
            ::close(fd);
            etat.Dit.clear();
            return reussi;
        }
        ::close(fd);
    }
    const auto fin = std::chrono::steady_clock::now() + BorneAttenteVerrou();
    while (etat.Tours == tours && !ArretDemande()) {
        const auto maintenant = std::chrono::steady_clock::now();
        if (maintenant >= fin) break;
        // In steps, so that a stop request ends the wait at once.
        Ecrits().wait_for(v, std::min<std::chrono::steady_clock::duration>(fin - maintenant,
                                                                           std::chrono::milliseconds(20)));
    }
    if (etat.Tours != tours) {
        if (!etat.Reussi) messageEchec = etat.Message;
        return etat.Reussi;
    }
    Dire(etat, "Réglages : le verrou \"" + verrou + "\" est tenu par un autre processus" +
                   (ArretDemande()
                        ? std::string()
                        : " au-delà de " + std::to_string(kBorneAttenteVerrouMs / 1000) + " s d'attente") +
                   " ; ce qui est enregistré dans \"" + chemin +
                   "\" est gardé et y sera écrit dès qu'il le laissera (rien n'y est écrit sans lui)");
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
    TLotReglages lot(Portee);
    lot.Entier(Cle, Nom, Valeur);
    return lot.Enregistrer();
}

bool EcrireTexteReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom,
                        std::string_view Valeur) {
    TLotReglages lot(Portee);
    lot.Texte(Cle, Nom, Valeur);
    return lot.Enregistrer();
}

bool SupprimerReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom) {
    if (!Lire(Portee, Cle, Nom)) {
        messageEchec.clear();
        return false;
    }
    TLotReglages lot(Portee);
    lot.Supprimer(Cle, Nom);
    return lot.Enregistrer();
}

void TLotReglages::Texte(std::string_view Cle, std::string_view Nom, std::string_view Valeur) {
    changements_.push_back(TChangementLot{std::string(Cle), std::string(Nom), std::string(Valeur)});
}

void TLotReglages::Entier(std::string_view Cle, std::string_view Nom, std::int64_t Valeur) {
    Texte(Cle, Nom, std::to_string(Valeur));
}

void TLotReglages::Supprimer(std::string_view Cle, std::string_view Nom) {
    changements_.push_back(TChangementLot{std::string(Cle), std::string(Nom), std::nullopt});
}

bool TLotReglages::Enregistrer() {
    std::vector<TChangement> changements;
    for (const TChangementLot& c : changements_)
        changements.push_back(
            TChangement{Chemin(c.Cle, c.Nom),
                        c.Valeur ? std::optional<std::u16string>(Cp1252VersUtf16(*c.Valeur)) : std::nullopt});
    changements_.clear();
    return plateforme::Enregistrer(portee_, std::move(changements));
}

bool ReglagesGardes() {
    std::lock_guard<std::mutex> v(Verrou());
    for (const auto& [chemin, etat] : Etats())
        if (!etat.EnAttente.empty()) return true;
    return false;
}

std::string CheminReglage(std::string_view Cle, std::string_view Nom) {
    return Utf16VersCp1252(TexteChemin(Chemin(Cle, Nom)));
}

bool TerminerReglages(std::vector<std::string>* NonEnregistres, const TSuiviFinReglages* Suivi) {
    std::unique_lock<std::mutex> v(Verrou());
    const auto enAttente = [] {
        for (const auto& [chemin, etat] : Etats())
            if (etat.Attente && !etat.EnAttente.empty()) return true;
        return false;
    };
    const auto debut = std::chrono::steady_clock::now();
    const auto borneFin = debut + std::chrono::milliseconds(borneFinReglagesMs.load());
    // What the end waits for, said to the person at the window (Suivi) when it changes, outside the store's
    // mutex: the seconds left of the end's bound, and per file who holds its lock.
    std::string ditAttente;
    const auto direAttente = [&](const std::string& Texte) {
        if (Suivi == nullptr || !Suivi->SurAttente || Texte == ditAttente) return;
        ditAttente = Texte;
        v.unlock();
        Suivi->SurAttente(Texte);
        v.lock();
    };
    const auto secondesRestantes = [&](std::chrono::steady_clock::time_point Maintenant) {
        const auto reste =
            std::chrono::duration_cast<std::chrono::milliseconds>(borneFin - Maintenant).count();
        return std::to_string(reste > 0 ? (reste + 999) / 1000 : 0);
    };
    const auto portee = [](const std::string& Chemin) {
        return Chemin == FichierReglages(EPorteeReglages::Machine) ? std::string("de la machine")
                                                                   : std::string("de l'utilisateur");
    };
    if (enAttente())
        direAttente(
            "Enregistrement des réglages : un autre processus tient leur fichier ; le programme "
            "l'attend au plus " +
            secondesRestantes(debut) + " s avant de se terminer.");
    const auto fin = debut + BorneAttenteVerrou();
    while (enAttente() && Ecrits().wait_until(v, fin) != std::cv_status::timeout) {
    }
    // Past the bound of a save, each file still kept follows its lock's holder: the wait goes on while the
    // holder may still let it go, within the bound of the end: running, waiting for its disk, or asleep (a
    // process asleep in a read or a write of a network or user-space file system is at work: its file system
    // answers it), or a holder that changes (copies taking their turns). It ends for a stopped holder
    // (SIGSTOP, a debugger: nothing lets it go on by itself), whose file's kept saves are dropped.
    struct TSuivi {
        pid_t Tenant = -1;
        bool Dit = false;
        std::string Raison;
    };
    std::map<std::string, TSuivi> suivis;
    for (;;) {
        const auto maintenant = std::chrono::steady_clock::now();
        bool attendre = false;
        std::string attente;
        for (auto& [chemin, etat] : Etats()) {
            if (!etat.Attente || etat.EnAttente.empty()) continue;
            TSuivi& suivi = suivis[chemin];
            if (!suivi.Raison.empty()) continue;
            const std::string verrou = CibleLiens(chemin) + ".verrou";
            const pid_t tenant = TenantVerrou(verrou);
            suivi.Tenant = tenant;
            const std::string qui =
                tenant > 0 ? "le processus " + std::to_string(tenant) : "un autre processus";
            if (EtatProcessus(tenant) == EEtatProcessus::Arrete)
                suivi.Raison = qui + ", arrêté";
            else if (maintenant >= borneFin)
                suivi.Raison = qui + ", au-delà de " + std::to_string(borneFinReglagesMs.load() / 1000) +
                               " s d'attente à la fin du programme";
            if (!suivi.Raison.empty()) continue;
            attendre = true;
            attente += (attente.empty() ? "" : "\n") + std::string("Enregistrement des réglages ") +
                       portee(chemin) + " : " + qui + " tient leur fichier ; le programme l'attend au plus " +
                       secondesRestantes(maintenant) + " s avant de se terminer.";
            if (!suivi.Dit) {
                suivi.Dit = true;
                JournaliserLigne("Réglages : la fin du programme attend que " + qui + " laisse le verrou \"" +
                                 verrou + "\", tant qu'il travaille (au plus " +
                                 std::to_string(borneFinReglagesMs.load() / 1000) +
                                 " s), pour écrire ce qui est gardé pour \"" + chemin + "\"");
            }
        }
        if (!attendre) break;
        direAttente(attente);
        if (!enAttente()) break;
        Ecrits().wait_for(v, std::chrono::milliseconds(50));
    }
    bool tout = true;
    for (auto& [chemin, etat] : Etats()) {
        if (etat.EnAttente.empty()) continue;
        if (!etat.Attente) {
            // Kept without a helper thread: written now if the lock is free.
            const int fd = OuvrirFichierVerrou(CibleLiens(chemin) + ".verrou", nullptr);
            if (fd >= 0 && PrendreVerrou(fd, true, false) == EPriseVerrou::Tenu &&
                EcrireChangements(chemin, etat.EnAttente))
                etat.EnAttente.clear();
            if (fd >= 0) ::close(fd);
            if (etat.EnAttente.empty()) continue;
        }
        tout = false;
        const std::string noms = NomsChangements(etat.EnAttente);
        const auto suivi = suivis.find(chemin);
        const std::string tenant = suivi != suivis.end() && !suivi->second.Raison.empty()
                                       ? "par " + suivi->second.Raison
                                       : "par un autre processus";
        JournaliserLigne("Réglages : \"" + chemin + "\" n'est pas écrit : son verrou \"" +
                         CibleLiens(chemin) + ".verrou\" est encore tenu " + tenant +
                         " ; valeurs non enregistrées : " + noms);
        if (NonEnregistres != nullptr) NonEnregistres->push_back(chemin + " : " + noms);
        if (Suivi != nullptr && Suivi->Abandonnes != nullptr) {
            const EPorteeReglages p = chemin == FichierReglages(EPorteeReglages::Machine)
                                          ? EPorteeReglages::Machine
                                          : EPorteeReglages::Utilisateur;
            for (const TChangement& c : etat.EnAttente)
                Suivi->Abandonnes->push_back(TReglageAbandonne{p, Utf16VersCp1252(TexteChemin(c.Chemin))});
        }
        etat.EnAttente.clear();
    }
    return tout;
}

TBorneFinReglagesEssai::TBorneFinReglagesEssai(int FinMs) : fin_(borneFinReglagesMs.exchange(FinMs)) {}

TBorneFinReglagesEssai::~TBorneFinReglagesEssai() {
    borneFinReglagesMs.store(fin_);
}

std::string MessageEchecReglages() {
    return messageEchec;
}

bool EchecReglagesADire(const std::string& Fichier, const std::string& Message) {
    std::lock_guard<std::mutex> v(Verrou());
    return EchecADire(Fichier, Message);
}

void SupprimerRestesReglages() {
    namespace fs = std::filesystem;
    std::lock_guard<std::mutex> v(Verrou());
    for (const EPorteeReglages portee : {EPorteeReglages::Machine, EPorteeReglages::Utilisateur})
        SupprimerRestesRemplacement(FichierReglages(portee));
    // An earlier version's copies: this account's own plain files only, removed in their folder reached
    // through trusted links only.
    std::error_code ec;
    for (fs::directory_iterator i(DossierTemporaire(), ec), fin; !ec && i != fin; i.increment(ec)) {
        struct stat etat {};
        if (CopieAncienneVersion(i->path().filename().string()) && ::lstat(i->path().c_str(), &etat) == 0 &&
            S_ISREG(etat.st_mode) && etat.st_uid == ::geteuid()) {
            std::string refus;
            SupprimerParChemin(i->path().string(), refus);
        }
    }
}

}  // namespace plateforme
