#include "app/demarrage.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/application_serveur_http.h"
#include "app/fenetre_programme.h"
#include "app/fenetres/ecran_licence.h"
#include "app/fin_reglages.h"
#include "app/journal_erreurs.h"
#include "app/publication/fabrique_bureau.h"
#include "app/publication/journal_connexion.h"
#include "app/reglages_saisis.h"
#include "clientserver/module_clientserver.h"
#include "dataengines/objectdb/columns/custom_champ.h"
#include "dataengines/objectdb/module_objectdb.h"
#include "foundation/object/classe_finalisable.h"
#include "foundation/results/puits_erreurs.h"
#include "foundation/system/module_foundation.h"
#include "i18n/dictionnaire.h"
#include "i18n/module_i18n.h"
#include "platform/application_plateforme.h"
#include "platform/files/magasin_reglages.h"
#include "platform/interface_utilisateur.h"
#include "platform/limite_descripteurs.h"
#include "platform/signal_arret.h"
#include "platform/text/texte_cp1252.h"
#include "webserver/spacesettings/arbre_publication.h"

void InitialiserModules() {
    // Each library's start-up runs those of the libraries below it first; running them in layer order
    // keeps the order plain to the reader.
    InitialiserFoundation();
    InitialiserObjectDb();
    // Localisation: chooses and installs the translation module.
    InitialiserI18n();
    // Client/server layer: the login and password holders, the network object model and network data.
    InitialiserClientServer();
    // Web server: the publication settings' table joins the replica's tables.
    InitialiserModulePublication();
    // The application.
    InitialiserModuleApplication();
}

void FinaliserModules() {
    FinaliserModuleApplication();
    FinaliserModuleTraduction();
    FinaliserModuleCustomChamp();
}

std::string TexteAide(const std::string& Programme) {
    return "Usage : " + Programme +
           " [profil] [identifiants] [-svc] [--sans-fenetre]\n"
           "\n"
           "Serveur de publication web TORVENDALIQUE.\n"
           "\n"
           "  profil          le profil serveur \xC3\xA0 publier (mode service)\n"
           "  identifiants    les identifiants brouill\xC3\xA9s de la connexion (mode service ; sinon le "
           "fichier\n"
           "                  d'identifiants \"identifiants\" que systemd donne dans "
           "$CREDENTIALS_DIRECTORY)\n"
           "  -svc, /svc      fonctionne comme service systemd (arr\xC3\xAat par SIGTERM)\n"
           "  --sans-fenetre  fonctionne sans fen\xC3\xAAtre (de m\xC3\xAAme sans affichage graphique, "
           "DISPLAY, "
           "ou en service)\n"
           "  -h, --help      affiche cette aide\n"
           "\n"
           "Variables d'environnement :\n"
           "  TV_DOSSIER_PROGRAMME       dossier du programme (module de traduction, wwwroot, "
           "parametreNet.txt,\n"
           "                             journaux) ; par d\xC3\xA9"
           "faut celui de l'ex\xC3\xA9"
           "cutable ; une seule\n"
           "                             instance par dossier, quel que soit le chemin qui y m\xC3\xA8"
           "ne\n"
           "  TV_REGLAGES_MACHINE        dossier du fichier de r\xC3\xA9glages Reglages.ini de la "
           "machine\n"
           "                             (par d\xC3\xA9"
           "faut /etc/Torvendalique)\n"
           "  TV_REGLAGES_UTILISATEUR    dossier du fichier de r\xC3\xA9glages de l'utilisateur\n"
           "                             (par d\xC3\xA9"
           "faut $XDG_CONFIG_HOME/Torvendalique)\n"
           "  TV_HTTP_ADRESSE            adresse d'\xC3\xA9"
           "coute des espaces web (par d\xC3\xA9"
           "faut toutes les adresses)\n"
           "  TV_HTTP_CONNEXIONS_PAR_ADRESSE  connexions HTTP simultan\xC3\xA9"
           "es d'une adresse (0 : sans limite)\n"
           "  TV_DOSSIER_UNITES_SYSTEMD  dossier des unit\xC3\xA9s systemd des services "
           "(/etc/systemd/system)\n"
           "  TV_DOSSIER_IDENTIFIANTS_SERVICES  dossier des identifiants des services "
           "(/etc/ombrelys/services)\n"
           "  TMPDIR                     dossier des fichiers temporaires des r\xC3\xA9ponses HTTP en "
           "attente au-del\xC3\xA0\n"
           "                             de MemoireReponsesEnAttente (par d\xC3\xA9"
           "faut /tmp ; sur un disque, pas en m\xC3\xA9moire)\n"
           "  DISPLAY                    sans elle, le programme fonctionne sans fen\xC3\xAAtre\n";
}

namespace {

// After a stop signal, the program's end in its usual order has the end's wait of the settings (a minute) and
// a margin (the windows, the modules and the journal freed): past it, the signal's own action ends the
// process wherever it is stuck. Within systemd's 90 s for a service's stop.
constexpr std::chrono::milliseconds kBorneArretProgramme{plateforme::kBorneFinReglagesMs + 20000};

std::mutex verrouCauseArret;
std::string causeArret;

std::string CauseArretProgramme() {
    std::lock_guard garde(verrouCauseArret);
    return causeArret.empty() ? "?" : causeArret;
}

}  // namespace

void DefinirCauseArretProgramme(const std::string& Cause) {
    std::lock_guard garde(verrouCauseArret);
    if (causeArret.empty()) causeArret = Cause;
}

std::string CauseSignalArret(int Signal) {
    return std::string("signal ") +
           (Signal == SIGINT   ? "SIGINT"
            : Signal == SIGHUP ? "SIGHUP"
                               : "SIGTERM") +
           " re\xE7u";
}

int ExecuterProgramme(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(TexteAide(argc > 0 ? argv[0] : "serveur_http").c_str(), stdout);
            return 0;
        }
    }
    // From the first step of the start to the end, in every mode (window, headless, service), a stop signal
    // (SIGTERM, SIGINT, SIGHUP) ends the program in its usual order: the start stops at its next step
    // (SignalArretRecu), the main loop ends, the end's box is not waited for; past the bound, the signal
    // itself ends the process (a step stuck where nothing sees the stop).
    std::unique_ptr<plateforme::TVeilleArret> veille;
    try {
        veille = std::make_unique<plateforme::TVeilleArret>(
            [](int Signal) {
                DefinirCauseArretProgramme(CauseSignalArret(Signal));
                if (plateforme::TApplicationPlateforme* application =
                        plateforme::TApplicationPlateforme::Instance())
                    application->Terminer();
                ArretFinProgramme();
            },
            kBorneArretProgramme);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // The errors the libraries report go to the program's log and its error journal until the end.
    TJournalErreursProgramme journalErreurs;
    const TRemplacementPuitsErreurs puitsErreurs(journalErreurs);
    // Every client of the web server holds a descriptor: the soft limit (often 1024) goes up to the hard one.
    std::string erreurLimite;
    plateforme::ReleverLimiteDescripteurs(&erreurLimite);
    if (!erreurLimite.empty())
        SignalerErreur("Demarrage", "limite de descripteurs inchangée : " + erreurLimite);
    const TJournalVersPuits journalVersPuits;
    // With a window or without: chosen once, before the modules start. A stop signal that came before the
    // platform application existed ends its loop now.
    plateforme::TApplicationPlateforme& boucle = CreerApplicationProgramme(argc, argv);
    if (plateforme::SignalArretRecu()) boucle.Terminer();
    InitialiserModules();
    DefinirFabriqueFiches(std::make_unique<TFabriqueBureau>());
    // The login dialog of a windowed run, in skin set 1, over the program's modules (CreerFiches asks for it
    // only with a window).
    DefinirCreateurEcranLicence([](TApplicationServeurHttp& Application) -> std::unique_ptr<QWidget> {
        if (Application.Modules == nullptr) return nullptr;
        return CreerDialogueLogin(*Application.Modules, Application.DonneesSkin(1));
    });
    int code = 0;
    try {
        TApplicationCalvane* application = ObtenirApplication();
        // Stopped before it began, the application has nothing to start nor to end.
        if (!plateforme::SignalArretRecu()) application->Executer();
        // The settings saves still kept while another copy holds their lock: written when it comes (waited
        // for while its holder may let it go, the wait shown at the window), else said by name in the
        // journal, and what the person typed that no file got shown to that person at the window.
        TerminerReglagesProgramme(boucle.EstFenetree() && !application->EnModeService(),
                                  TReglagesSaisis::Programme());
        code = application->CodeSortie();
        if (code == 0) {
            ViderJournalVersPuits();
            plateforme::JournaliserLigne(TJournalConnexion::LigneArretProgramme(CauseArretProgramme()));
        }
    } catch (const std::exception& e) {
        JournaliserTexte(e.what());
        code = 1;
    }
    FinaliserModules();
    FinaliserClassesFinalisables();
    return code;
}
