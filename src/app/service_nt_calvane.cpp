/*
 * Runs the program as a systemd service and manages its units. The service object enters service
 * mode on a -svc or /svc switch when it has a name. It starts a thread that waits for a stop
 * signal or a wake-up, and it logs each state change. The control manager installs a unit by
 * writing an optional credentials file and the unit file, then reloading and enabling it, and
 * removes both files again on any failure. It also removes units, maps their ActiveState to a
 * state number and finds this program's units by parsing systemctl show output. systemd's texts
 * are UTF-8 and are converted to CP1252 for callers.
 */
#include "app/service_nt_calvane.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "app/application_calvane.h"
#include "app/application_commune_calvane.h"
#include "app/demarrage.h"
#include "foundation/text/chaine_unicode.h"
#include "platform/application_plateforme.h"
#include "platform/files/dossier_programme.h"
#include "platform/files/etat_fichier.h"
#include "platform/signal_arret.h"
#include "platform/systemd.h"

namespace {

// Each byte is cast to unsigned char first, so bytes above 127 (CP1252 letters) stay a valid
// argument for std::tolower.
std::string Minuscules(std::string texte) {
    std::transform(texte.begin(), texte.end(), texte.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return texte;
}

std::string VersUtf8(const std::string& ansi) {
    return TChaineUnicode::AnsiVersUTF8(ansi, 1252);
}

std::string VersAnsi(const std::string& utf8) {
    try {
        // Text that has no CP1252 form is answered unchanged, still UTF-8, so the failure reasons
        // built from it never throw.
        return TChaineUnicode::UTF8VersAnsi(utf8, 1252);
    } catch (const std::exception&) {
        return utf8;
    }
}

std::string CheminUnite(const std::string& unite) {
    return plateforme::systemd::DossierUnites() + "/" + unite;
}

// Gives <credentials folder>/<unit>.identifiants, e.g. calvane.service.identifiants, beside no
// unit file.
std::string CheminIdentifiants(const std::string& unite) {
    return plateforme::systemd::DossierIdentifiants() + "/" + unite + ".identifiants";
}

// The account the unit runs as: the owner of the program's folder, unless it is root.
std::string CompteService(const std::string& executable) {
    // The check is made on the folder that holds the executable, not on the executable itself.
    const std::string dossier = std::filesystem::path(executable).parent_path().string();
    const std::optional<plateforme::TProprietaireFichier> proprietaire =
        plateforme::ProprietaireFichier(dossier);
    // When the owner cannot be found or has no account name, the unit also runs as nobody.
    if (proprietaire && !proprietaire->Superutilisateur && !proprietaire->Compte.empty())
        return proprietaire->Compte;
    return "nobody";
}

// A unit name systemd accepts and that stays a plain file name in the units' folder.
bool UniteValide(const std::string& unite) {
    // Every name from NomUnite ends with ".service" (8 characters), so at least 9 are needed, e.g.
    // "a.service". The first character must be a letter or a digit, and the allowed set has no
    // '/', so the name stays one file in the units' folder.
    if (unite.size() <= 8 || unite.size() > 255 || !std::isalnum(static_cast<unsigned char>(unite[0])))
        return false;
    return std::all_of(unite.begin(), unite.end(), [](unsigned char c) {
        return std::isalnum(c) || c == ':' || c == '_' || c == '.' || c == '-' || c == '@' || c == '\\';
    });
}

// Only the exit code counts here; the output and the error text are dropped.
bool Systemctl(const std::vector<std::string>& arguments) {
    return plateforme::systemd::Systemctl(arguments).Code == 0;
}

// The same, with why it failed in Raison (CP1252) when given: the command, its exit code and what it said.
bool Systemctl(const std::vector<std::string>& arguments, std::string* Raison) {
    const plateforme::systemd::TResultatCommande resultat = plateforme::systemd::Systemctl(arguments);
    // A negative code is left out of the message; the command's error output is converted from
    // UTF-8 before it is appended.
    if (resultat.Code == 0) return true;
    if (Raison != nullptr) {
        // The command line is rebuilt from its arguments without quoting, for the message only.
        std::string commande = "systemctl";
        for (const std::string& a : arguments)
            commande += " " + a;
        *Raison = "La commande \"" + commande +
                  "\" a \xe9"
                  "chou\xe9" +
                  (resultat.Code >= 0 ? " (code " + std::to_string(resultat.Code) + ")" : std::string()) +
                  (resultat.Erreurs.empty() ? std::string() : " : " + VersAnsi(resultat.Erreurs)) + ".";
    }
    return false;
}

// The write of one of the service's files, with why it failed in Raison (CP1252) when given.
bool EcrireFichierService(const std::string& Fichier, std::string_view Contenu, unsigned Mode,
                          std::string* Raison) {
    std::string pourquoi;
    // The platform's reason is UTF-8 and is converted for the CP1252 message; Raison is untouched
    // on success.
    if (plateforme::systemd::EcrireFichier(Fichier, Contenu, Mode, &pourquoi)) return true;
    if (Raison != nullptr)
        *Raison = "Le fichier \"" + Fichier +
                  "\" ne peut pas \xeatre \xe9"
                  "crit : " +
                  VersAnsi(pourquoi) + ".";
    return false;
}

// The blocks "Key=value" lines of "systemctl show", one map per unit (blocks are separated by blank lines).
std::vector<std::map<std::string, std::string>> LireBlocsShow(const std::string& sortie) {
    // Starts with one empty block. A blank line opens a new block only when the current one holds
    // keys, and an empty last block is dropped. E.g. "Id=a\n\nId=b\n" gives two maps, and empty
    // output gives none.
    std::vector<std::map<std::string, std::string>> blocs(1);
    std::istringstream flux(sortie);
    std::string ligne;
    while (std::getline(flux, ligne)) {
        // Strips a carriage return, so CRLF output parses the same way.
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        if (ligne.empty()) {
            if (!blocs.back().empty()) blocs.emplace_back();
            continue;
        }
        const std::size_t egal = ligne.find('=');
        // Splits at the first '=', so a value may itself contain '='. A repeated key keeps its
        // last value, and lines without '=' are skipped.
        if (egal != std::string::npos) blocs.back()[ligne.substr(0, egal)] = ligne.substr(egal + 1);
    }
    if (blocs.back().empty()) blocs.pop_back();
    return blocs;
}

// The program path of a unit's ExecStart as systemctl shows it: "{ path=/x/y ; argv[]=... }".
std::string CheminExecStart(const std::string& valeur) {
    // With "{ path=/x/y ; argv[]=... }", the text starts 5 bytes after "path=", and the length
    // fin-debut-5 gives "/x/y". Without " ;" the rest of the value is taken; without "path=" the
    // answer is empty.
    const std::size_t debut = valeur.find("path=");
    if (debut == std::string::npos) return {};
    const std::size_t fin = valeur.find(" ;", debut);
    return valeur.substr(debut + 5, fin == std::string::npos ? std::string::npos : fin - debut - 5);
}

bool CheminCorrespond(const std::string& chemin, const std::string& programme) {
    const std::string c = Minuscules(chemin);
    const std::string p = Minuscules(programme);
    // The test ignores case and asks whether the program path begins with chemin, bare or inside
    // double quotes. E.g. chemin /opt/app matches /OPT/APP/bin/calvane.
    return p.rfind(c, 0) == 0 || p.rfind("\"" + c + "\"", 0) == 0;
}

// Indexed by the state number EtatService answers (0 to 5 there). SupprimerServices turns anything
// outside 0..7 into 1. Each message holds one %s for the display name.
constexpr const char* kMessagesEtat[] = {
    "Le service %s a \xE9t\xE9 supprim\xE9, il n'est plus enregistr\xE9 comme service syst\xE8me ...",
    ("Le service %s est arr\xEAt\xE9, vous devez recommencer l'op\xE9ration ou red\xE9marrer le "
     "syst\xE8me."),
    "Le service %s est en cours de d\xE9marrage ...",
    "Le service %s est en cours d'arr\xEAt ...",
    "Le service %s est lanc\xE9 ...",
    "Le service %s est en cours de red\xE9marrage ...",
    "Le service %s va \xEAtre suspendu ...",
    "Le service %s est suspendu ...",
};

std::string Formater(const char* modele, const std::string& valeur) {
    std::string texte = modele;
    const std::size_t p = texte.find("%s");
    // Only the first %s is replaced, with no printf handling, so a '%' in the name is copied as it
    // is.
    if (p != std::string::npos) texte.replace(p, 2, valeur);
    return texte;
}

// Whether a file can be made in Dossier: the folder, or its nearest existing parent when it is still to be
// created, is a folder this process may write into.
bool DossierModifiable(const std::filesystem::path& Dossier) {
    std::error_code erreur;
    std::filesystem::path d = Dossier;
    // Climbs to the nearest existing folder. E.g. for /etc/systemd/system/neuf, when only
    // /etc/systemd/system exists, the write check is made there. A path whose root does not exist
    // (d equal to its parent) answers false. An error from exists counts as not existing.
    while (!d.empty() && !std::filesystem::exists(d, erreur)) {
        if (d == d.parent_path()) return false;
        d = d.parent_path();
    }
    return !d.empty() && plateforme::DossierOuvertEnEcriture(d.string());
}

}  // namespace

// Checks the units' folder, then the credentials' folder. Dossier names the first one that cannot
// be written, and it is left empty when both can.
bool TServiceControlManager::DroitsServices(std::string& Dossier) {
    Dossier.clear();
    for (const std::string& d :
         {plateforme::systemd::DossierUnites(), plateforme::systemd::DossierIdentifiants()})
        if (!DossierModifiable(d)) {
            Dossier = d;
            return false;
        }
    return true;
}

// ---------------------------------------------------------------------------------------------------------

TServiceStartThread::TServiceStartThread(TServiceNTCalvane& Service)
    : Service_(Service), Arret_(std::make_unique<plateforme::TAttenteArret>()) {
    // The thread starts in the body, once Service_ and Arret_ are set, because Execute uses both
    // at once.
    Thread_ = std::thread([this] { Execute(); });
}

TServiceStartThread::~TServiceStartThread() {
    if (Thread_.joinable()) {
        // The thread is woken before the join, so the join does not wait for a signal that may
        // never come.
        Reveiller();
        Thread_.join();
    }
}

void TServiceStartThread::Reveiller() noexcept {
    Arret_->Reveiller();
}

void TServiceStartThread::Attendre() {
    // Joins without waking; Arreter wakes the thread before calling this.
    if (Thread_.joinable()) Thread_.join();
}

void TServiceStartThread::Execute() {
    // systemd sets INVOCATION_ID in each process it starts. Without it, the return code is 1 and
    // the service is never started.
    const char* invocation = std::getenv("INVOCATION_ID");
    if (invocation == nullptr || *invocation == '\0') {
        // Started with the switch outside the service manager: the dispatcher fails at once.
        Retour_.store(1);
        JournaliserTexte("Service " + Service_.NomService +
                         " : le programme n'a pas \xE9t\xE9 lanc\xE9 par le gestionnaire de services.");
    } else {
        Service_.DemarrerService();
        // The stop control comes as SIGTERM; a wake-up comes from Arreter, which has reported already.
        if (Arret_->Attendre() == plateforme::TAttenteArret::TCause::Signal) {
            DefinirCauseArretProgramme(CauseSignalArret(Arret_->SignalRecu()));
            Service_.TraiterControle(1);
        }
    }
    // In every branch, the platform application, when one exists, is asked to end once the
    // thread's work is over.
    if (plateforme::TApplicationPlateforme* application = plateforme::TApplicationPlateforme::Instance())
        application->Terminer();
}

// ---------------------------------------------------------------------------------------------------------

TServiceNTCalvane::TServiceNTCalvane() = default;

TServiceNTCalvane::~TServiceNTCalvane() {
    // Resetting Thread runs TServiceStartThread's destructor, which wakes and joins the thread
    // while the service it refers to still exists.
    Thread.reset();
}

void TServiceNTCalvane::DeterminerModeService(const std::vector<std::string>& LigneDeCommande) {
    bool commutateur = false;
    for (std::size_t i = 1; i < LigneDeCommande.size(); ++i) {
        const std::string& a = LigneDeCommande[i];
        // Arguments from index 1 on, past the program name. A match is exactly four bytes: '-' or
        // '/' then svc in any case, e.g. -SVC or /svc.
        if (a.size() == 4 && (a[0] == '-' || a[0] == '/') && Minuscules(a.substr(1)) == "svc")
            commutateur = true;
    }
    // Service mode needs both the switch and at least one of the two names.
    ModeService = (!NomService.empty() || !NomAffichage.empty()) && commutateur;
}

void TServiceNTCalvane::Demarrer() {
    // The new thread starts before the assignment destroys any earlier one, which is then woken
    // and joined.
    Thread = std::make_unique<TServiceStartThread>(*this);
}

void TServiceNTCalvane::DemarrerService() {
    Statut.TypeService = 0x30;
    Statut.EtatCourant = 2;
    Statut.ControlesAcceptes = 1;
    Statut.EtatCourant = 4;
    Statut.PointControle = 0;
    Statut.AttenteIndiquee = 0;
    JournaliserTexte("Service " + NomService +
                     " : en cours d'ex\xE9"
                     "cution.");
}

void TServiceNTCalvane::TraiterControle(std::uint32_t Code) {
    // Only code 1 is handled; Execute passes it on a signal and Arreter passes it otherwise. The
    // exchange makes the stop line appear once, even when both paths get here.
    if (Code != 1) return;
    Statut.EtatCourant = 1;
    Statut.CodeSortieWin32 = 0;
    Statut.PointControle = 0;
    Statut.AttenteIndiquee = 0;
    if (!Arrete.exchange(true)) JournaliserTexte("Service " + NomService + " : arr\xEAt\xE9.");
}

int TServiceNTCalvane::Arreter() {
    // Records the stop if no signal did, then wakes the thread and waits for it. The answer is the
    // thread's return code, or 0 when there is no thread.
    if (!Arrete.load()) TraiterControle(1);
    int retour = 0;
    if (Thread != nullptr) {
        Thread->Reveiller();
        Thread->Attendre();
        retour = Thread->Retour();
    }
    Thread.reset();
    return retour;
}

// ---------------------------------------------------------------------------------------------------------

std::string NomUnite(const std::string& NomService) {
    // Lower-cases the name and keeps one already ending in .service; otherwise it drops one
    // leading dot and adds the suffix. E.g. "Calvane" gives calvane.service, ".x" gives x.service
    // and "A.SERVICE" gives a.service.
    std::string nom = Minuscules(NomService);
    if (nom.size() > 8 && nom.compare(nom.size() - 8, 8, ".service") == 0) return nom;
    if (!nom.empty() && nom.front() == '.') nom.erase(0, 1);
    return nom + ".service";
}

std::string TexteUniteService(const TServiceNTCalvane& Service, const std::string& Executable,
                              const std::string& Utilisateur, const std::string& Identifiants,
                              bool Chiffres) {
    namespace sd = plateforme::systemd;
    // The executable and each parameter are escaped for ExecStart by the systemd helper. -svc
    // comes last so that DeterminerModeService sees the switch in the started process.
    std::string ligne = sd::ArgumentExecStart(Executable);
    for (const std::string& p : Service.Parametres) {
        ligne += ' ';
        ligne += sd::ArgumentExecStart(p);
    }
    ligne += " -svc";
    std::string texte;
    // Description and display name are CP1252, so they are converted to UTF-8 before they are
    // escaped for the unit file.
    texte += "# " + sd::ValeurUnite(VersUtf8(Service.Description)) + "\n";
    texte += "[Unit]\n";
    texte += "Description=" + sd::ValeurUnite(VersUtf8(Service.NomAffichage)) + "\n";
    texte += "Wants=network-online.target\nAfter=network-online.target\n\n";
    texte += "[Service]\nType=simple\n";
    texte += "ExecStart=" + ligne + "\n";
    // The credential is named identifiants. The encrypted directive is used only when
    // ChiffrerIdentifiant succeeded, otherwise the plain one reads the 0600 file.
    if (!Identifiants.empty())
        texte += std::string(Chiffres ? "LoadCredentialEncrypted" : "LoadCredential") +
                 "=identifiants:" + Identifiants + "\n";
    texte += "User=" + sd::ValeurUnite(Utilisateur) + "\n";
    // CAP_NET_BIND_SERVICE lets the unprivileged account bind ports below 1024, and the bounding
    // set holds no other capability.
    texte += "AmbientCapabilities=CAP_NET_BIND_SERVICE\n";
    texte += "CapabilityBoundingSet=CAP_NET_BIND_SERVICE\n";
    texte += "NoNewPrivileges=yes\n";
    // No PrivateNetwork= (nor anything that gives the unit a network namespace of its own): the single
    // instance is a name of the host's namespace, met by a desktop run of the same folder.
    texte += "LimitNOFILE=65536\n\n";
    texte += "[Install]\nWantedBy=multi-user.target\n";
    return texte;
}

bool TServiceControlManager::InstallerService(TServiceNTCalvane& Service, std::string* Raison) {
    std::string ignoree;
    // raison refers to the caller's text, or to a local one when Raison is null, so every step can
    // write into it. It starts empty.
    std::string& raison = Raison != nullptr ? *Raison : ignoree;
    raison.clear();
    // A process that already runs as the service does not create one.
    if (Service.ModeService) {
        raison =
            "Le programme est lanc\xe9 comme service syst\xe8me : il ne cr\xe9"
            "e pas de service.";
        return false;
    }
    const std::string unite = NomUnite(Service.NomService);
    std::string dossier;
    if (!UniteValide(unite)) {
        raison = "\"" + unite + "\" n'est pas un nom d'unit\xe9 systemd.";
        return false;
    }
    if (!DroitsServices(dossier)) {
        raison = TexteDroitsServices(dossier);
        return false;
    }
    const std::string executable = plateforme::CheminExecutable();
    const std::string fichierUnite = CheminUnite(unite);
    const std::string fichierIdentifiants =
        Service.Identifiants.empty() ? std::string() : CheminIdentifiants(unite);
    bool reussi = true;
    // Encrypted with the host's credential key when systemd can; else a file root alone reads.
    bool chiffres = false;
    // When encryption fails, the credentials are written in plain text, readable by the owner
    // alone. A failed plain write stops the install before the unit file.
    if (!fichierIdentifiants.empty()) {
        chiffres = plateforme::systemd::ChiffrerIdentifiant("identifiants", Service.Identifiants,
                                                            fichierIdentifiants);
        if (!chiffres)
            reussi = EcrireFichierService(fichierIdentifiants, Service.Identifiants, 0600, &raison);
    }
    // Each step runs only when every earlier one succeeded, and the first failure leaves its
    // reason in raison.
    reussi = reussi && EcrireFichierService(fichierUnite,
                                            TexteUniteService(Service, executable, CompteService(executable),
                                                              fichierIdentifiants, chiffres),
                                            0644, &raison);
    reussi = reussi && Systemctl({"daemon-reload"}, &raison) && Systemctl({"enable", unite}, &raison);
    if (!reussi) {
        // Removes the unit and credentials files and reloads systemd, so no half-made unit stays
        // known. The results of this cleanup are ignored, and raison keeps the first failure.
        plateforme::systemd::SupprimerFichier(fichierUnite);
        if (!fichierIdentifiants.empty()) plateforme::systemd::SupprimerFichier(fichierIdentifiants);
        Systemctl({"daemon-reload"});
    }
    return reussi;
}

bool TServiceControlManager::SupprimerService(TServiceNTCalvane& Service) {
    return SupprimerServiceNomme(Service.NomService);
}

bool TServiceControlManager::SupprimerServiceNomme(const std::string& Nom) {
    const std::string unite = NomUnite(Nom);
    std::string dossier;
    // The unit must be disabled before any file is removed. A failed credentials removal does not
    // change the answer, since an install without credentials never wrote that file.
    if (!UniteValide(unite) || !DroitsServices(dossier) || !Systemctl({"disable", unite})) return false;
    const bool supprime = plateforme::systemd::SupprimerFichier(CheminUnite(unite));
    plateforme::systemd::SupprimerFichier(CheminIdentifiants(unite));
    return Systemctl({"daemon-reload"}) && supprime;
}

std::int32_t TServiceControlManager::EtatService(const std::string& Nom) {
    // 4 active, 2 activating, 3 deactivating, 5 reloading. For any other ActiveState the answer is
    // 0 when LoadState is missing or not-found, and 1 otherwise. An invalid name, a failed command
    // or empty output also give 0.
    if (!UniteValide(NomUnite(Nom))) return 0;
    const auto resultat =
        plateforme::systemd::Systemctl({"show", "-p", "LoadState", "-p", "ActiveState", "--", NomUnite(Nom)});
    if (resultat.Code != 0) return 0;
    const auto blocs = LireBlocsShow(resultat.Sortie);
    if (blocs.empty()) return 0;
    const auto& bloc = blocs.front();
    const auto actif = bloc.find("ActiveState");
    const std::string etat = actif == bloc.end() ? std::string() : actif->second;
    if (etat == "active") return 4;
    if (etat == "activating") return 2;
    if (etat == "deactivating") return 3;
    if (etat == "reloading") return 5;
    const auto charge = bloc.find("LoadState");
    if (charge == bloc.end() || charge->second == "not-found") return 0;
    return 1;
}

bool TServiceControlManager::ChercherServices(std::vector<std::string>& Noms,
                                              std::vector<std::string>& NomsAffichage,
                                              const std::string& Chemin, const std::string& Texte) {
    const auto liste =
        plateforme::systemd::Systemctl({"list-unit-files", "--type=service", "--no-legend", "--no-pager"});
    if (liste.Code != 0) return false;
    std::vector<std::string> arguments{"show", "-p", "Id", "-p", "Description", "-p", "ExecStart", "--"};
    std::istringstream flux(liste.Sortie);
    std::string ligne;
    while (std::getline(flux, ligne)) {
        std::istringstream champs(ligne);
        std::string nom;
        // Template units (names holding '@') are skipped; every other unit is asked about in one
        // show command.
        if (champs >> nom && nom.find('@') == std::string::npos) arguments.push_back(nom);
    }
    // Eight is the count of fixed arguments above, so no unit name appended means there is nothing
    // to search.
    if (arguments.size() == 8) return false;
    const auto show = plateforme::systemd::Systemctl(arguments);
    if (show.Code != 0) return false;
    // Texte is CP1252 while systemd's descriptions are UTF-8, so it is converted before the
    // substring test.
    const std::string texte = VersUtf8(Texte);
    bool trouve = false;
    for (const auto& bloc : LireBlocsShow(show.Sortie)) {
        const auto id = bloc.find("Id");
        const auto description = bloc.find("Description");
        if (id == bloc.end() || description == bloc.end()) continue;
        const std::string& affichage = description->second;
        // Only units whose description starts with the fixed prefix are kept. An empty Texte or
        // Chemin filters nothing.
        if (affichage.rfind("Calvane -", 0) != 0) continue;
        if (!texte.empty() && affichage.find(texte) == std::string::npos) continue;
        if (!Chemin.empty()) {
            const auto exec = bloc.find("ExecStart");
            if (exec == bloc.end() || !CheminCorrespond(Chemin, CheminExecStart(exec->second))) continue;
        }
        // Both vectors are appended to, not cleared, and they stay parallel: the unit id and its
        // description in CP1252.
        Noms.push_back(id->second);
        NomsAffichage.push_back(VersAnsi(affichage));
        trouve = true;
    }
    return trouve;
}

bool TServiceControlManager::ExisteServices(const std::string& Texte, const std::string& Chemin) {
    std::vector<std::string> noms, affichages;
    return ChercherServices(noms, affichages, Chemin, Texte);
}

void TServiceControlManager::SupprimerServices(const std::string& Texte) {
    std::vector<std::string> noms, affichages;
    if (!ChercherServices(noms, affichages, {}, Texte)) return;
    std::string rapport;
    // Each unit is removed and the wait is made when DelaiApresSuppression is positive. Its state
    // is then read again to report what became of it, one line per unit, joined by CRLF.
    for (std::size_t i = 0; i < noms.size(); ++i) {
        SupprimerServiceNomme(noms[i]);
        if (DelaiApresSuppression > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(DelaiApresSuppression));
        std::int32_t etat = EtatService(noms[i]);
        if (etat < 0 || etat > 7) etat = 1;
        if (!rapport.empty()) rapport += "\r\n";
        rapport += Formater(kMessagesEtat[etat], affichages[i]);
    }
    // The report is shown through the application when one exists, otherwise it goes to the log.
    if (ApplicationExiste())
        ObtenirApplication()->AfficherMessage("", rapport);
    else
        JournaliserTexte(rapport);
}
