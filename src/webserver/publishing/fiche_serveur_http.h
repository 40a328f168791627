// TFicheServeurHttp: the HTTP data module, the heart of publication. It owns the web service with its seven
// keywords, the HTTP settings (parametre_serveur_http.h), the load recorder and the ten-minute check of the
// shipped web files; it answers the pages of the web spaces, the direct pages, the XML function calls and
// the local direct exports; it starts and stops publication and carries the service commands.
//
// Keywords of ServiceWeb.Requetes, in this order (items 0 to 3 take their keywords from the settings'
// NomPageAccueil, NomPageEnseignants, NomPageEtudiants and NomEspaceInvites at each start of publication):
//   0 RequeteAccueil (default) "accueil" GET PageAccueil (space 3)    4 krn           "krn"           GET
//   1 enseignant "enseignant" GET PageEspaceEnseignants (space 0)     5 appelfonction "appelfonction" POST
//   2 etudiant   "etudiant"   GET PageEspaceEtudiants (space 1)       6 emploidutemps "emploidutemps" GET
//   3 invite     "invite"     GET PageEspaceInvites (space 2)
//
// Creation (FormCreate): loads the settings, copies their compression flag into the web service and their
// four direct-page flags into the module, registers and checks the web files (fichiers_web.h; a failed check
// shows its message and asks the application to end: CreationReussie() is then false), takes NomPlanning
// from the first command-line argument and requires the administrator check in desktop mode only. Timer1
// (a QTimer of 600000 ms) runs Timer1Timer from creation.
//
// Pages (every answer goes out with status 200 through the web service):
//   space pages: the space's active flag ("PageAccueil" 0, "Espace" 0-2) on: ComposePage(space, 0, 0), whose
//     title is the establishment's name ("Divers" 0 "NomEtablissement", HTML-escaped), " - ", the platform
//     title, " - ", and whose head links the home page at its name of the moment (<link rel="home"
//     href="./<NomPageAccueil>">, HTML-escaped; "./" for the root), which the spaces' "Page d'accueil" takes;
//     off: ComposePageIndisponible. While the web files are found altered, every space page answers the
//     dysfunction text. A browser that is not supported gets the unsupported-browser page, unless the URL
//     carries FD=1.
//   krn?genre=G&identifiant=I: G exactly "ENSEIGNANT", "DIPLOME", "SALLE" (with their settings on): the
//     resource of kind 0, 2, 5 whose name equals I exactly, or else whose text identifier does, gives
//     ComposePage(4, 2|3|5, number); "ETUDIANT" (setting on): the student likewise, page kind 4;
//     "LISTEETUDIANT" from 127.0.0.1 only: the student-list export of the diploma of identifier I. A page
//     found is titled with the row's name (a student's with the first name), " - " and the spaces' title,
//     so that the tabs and bookmarks of several direct pages tell them apart. Anything
//     else: the unavailable page (ComposePageIndisponible, titled "Impossible d'afficher la page" like its
//     heading). Only rows published on the web are found (IDonneesPubliees).
//   emploidutemps from 127.0.0.1 only (else the text "404 Not Found" with status 404): with nomdefonction,
//     the direct export of the
//     kind RequeteDirectePourEmploiDuTempsXSLT (not a number: kind -1, the ERREUR document); without, the
//     index of the five exports ("Accès direct aux emplois du temps": Diplômes, Étudiants, Enseignants,
//     Salles, Étudiants par diplôme).
//   The exports (and the LISTEETUDIANT page) answer the HTML page made by their XSL sheet on the server for a
//     browser and the XML document for a program, after the rule of page_export.h (parameter "format", else
//     the Accept header), with the matching Content-Type.
//   appelfonction: the session layer's answer, "PageCommune" the common page. With workers (setting
//     ThreadsAppelsFonction; the number of processors by default) the request is read into a TAppelFonction
//     on the event loop's thread, queued under its client's address key (CleAdresse: the calls of the
//     addresses are taken in turn, TPoolAppels), composed by a worker under the replica's shared lock
//     (TLectureXi) and sent
//     by the event loop, which finds the connection again through its handle (a client gone meanwhile: the
//     answer is dropped; a call that fails: the connection is dropped); the connection reads no further
//     request until then. Without workers (0) the call is composed on the event loop's thread with the
//     replica's cursors saved and restored around it. Either way the writer is woken when entries wait and
//     the journal and load lines are written when the answer goes; the time they give runs from the start of
//     the call's composing (on its worker) to its composed answer.
// "From 127.0.0.1" is THttpConnection::RequeteLocale: the peer's IPv4 text (an IPv4-mapped IPv6 address
// counts as IPv4) is 127.0.0.1 and the request came through no proxy (a trusted one, or any that left a
// forwarding header): behind a reverse proxy on this machine every request is from 127.0.0.1.
//
// Settings: the trusted reverse proxies (ProxysDeConfiance) and the per-address cap go to the server. A port
// that is not one (Class_Parametre_serveur_http::PortValide: "99999", "18340 x", "", "-1") is logged at
// creation and at each start of publication, which it stops with its own message ("Le port HTTP ... n'est
// pas valide ..."); in an unattended run (ArretSansSurveillance) the program then ends with a failure.
//
// Start of publication (ActivationServiceWeb): keywords renamed and registered (registry page rows and
// whitelist), port and document folder ("<program folder>wwwroot") set, the listener started. A port that
// cannot be opened: the message "EcrHttpPrincipalMenuParametreChangerLePort", the write queue closed and
// drained under the program's global progress window (AttendreFinEcritures: "Arrêt en cours ...", the
// writes done out of those pending at the start), publication stopped; in an unattended run
// (ArretSansSurveillance) the program then ends with a failure. Success: the queue opened, the
// window's captions, the current server profile marked active and sent, its name in NomPlanning, then
// SurPublicationDemarree. The user's stop (the menu item, the button) tells SurArretUtilisateur. The stop
// wait installs its own idle step and, when the queue is empty, hides the progress window and gives the idle
// event back the handler it had.
//
// Main thread only, but for the composition of the function calls on the workers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/interface_utilisateur.h"
#include "webserver/journals/horloge_journal.h"
#include "webserver/journals/performance_serveur_http.h"
#include "webserver/publishing/dependances_serveur_http.h"
#include "webserver/publishing/parametre_serveur_http.h"
#include "webserver/publishing/service_web.h"
#include "webserver/spacesettings/lecteur_parametres_publication.h"

class QObject;
class QTimer;
class TChronometre;
class TPoolAppels;

// The application's idle event: the handler in place, read and replaced.
class IEvenementRepos {
  public:
    using TSurRepos = std::function<void(bool& Done)>;
    virtual ~IEvenementRepos() = default;
    virtual TSurRepos Lire() = 0;
    virtual void Definir(TSurRepos Gestionnaire) = 0;
};

// What the module reaches; a null pointer takes the headless form (dependances_serveur_http.h).
struct TDependancesServeurHttp {
    IFenetrePrincipaleHttp* Fenetre = nullptr;
    IControleUtilisateurs* Utilisateurs = nullptr;
    IProfilsServeur* Profils = nullptr;
    IServicesSysteme* Services = nullptr;
    IFileEcritures* Ecritures = nullptr;
    IAppelsFonction* Appels = nullptr;
    IDonneesPubliees* Donnees = nullptr;
    ILecteurParametresPublication* Parametres = nullptr;  // none: the replica's settings table
    // The settings file as the caller already read it (the module takes it over), so that one start reads
    // it once and logs its notices once; none: the module reads it.
    std::unique_ptr<Class_Parametre_serveur_http> ParametresHttp;
    IEvenementRepos* Repos = nullptr;                    // none: the platform application's idle event
    const journaux::THorlogeJournal* Horloge = nullptr;  // of the journals and load logs; none: local time
    std::function<std::string(std::string_view Url)> Empreintes;  // of the web files; none: the build's
    std::string VersionProgramme;
    // While publishing, the journals' lines are written by their writer thread (fichier_journal.h) instead
    // of at each request; all are written when publication stops.
    bool JournalDiffere = false;
    // Set in an unattended run (no window): ends the program with a failure when its settings cannot work
    // (an invalid port, a port that another program holds), with the reason already logged. Empty with a
    // window: the message is shown and the program goes on.
    std::function<void(const std::string& Raison)> ArretSansSurveillance;
    // Told when publication starts (the listener opened, whoever started it) and when the user's command
    // stops it, so that the program's journal says so when it happens.
    std::function<void()> SurPublicationDemarree;
    std::function<void()> SurArretUtilisateur;
};

// The peer address as IPv4 text ("::ffff:a.b.c.d" gives "a.b.c.d"); empty without a socket.
std::string AdresseIPv4Pair(const THttpConnection& Connexion);

class TFicheServeurHttp {
  public:
    static constexpr int kIntervalleTimer = 600000;
    static constexpr std::size_t kLongueurNomPlanning = 32;
    static constexpr std::int32_t kFileEcoute = 1024;  // the listen queue of the web service

    explicit TFicheServeurHttp(TDependancesServeurHttp Dependances = {});
    ~TFicheServeurHttp();
    TFicheServeurHttp(const TFicheServeurHttp&) = delete;
    TFicheServeurHttp& operator=(const TFicheServeurHttp&) = delete;

    TServiceWeb& ServiceWeb() { return *serviceWeb_; }
    Class_Parametre_serveur_http& ParametresHttp() { return *parametres_; }
    // True when Nom is a reserved word of the server, which no space's page may take: the keyword of one of
    // the other items ("krn", "appelfonction", "emploidutemps") or the served name or logical path of a
    // shipped web file (ASCII case ignored, "\\" read as "/"). A page name of the settings file that is one
    // is refused at creation (the space keeps its default name, with a line in the log).
    bool NomPageReserve(std::string_view Nom);
    // The reader of the publication settings (the spaces' active flags), as the pages read it.
    ILecteurParametresPublication& ParametresPublication() { return *d_.Parametres; }
    Class_Performance_Serveurhttp& Performance() { return *performance_; }
    bool CreationReussie() const { return creationReussie_; }
    // The dependencies that took their headless form because none was given ("Fenetre", "Utilisateurs",
    // "Profils", "Services", "Ecritures", "Appels", "Donnees").
    std::vector<std::string> DependancesAbsentes() const;

    std::string NomPlanning;
    bool ControleLoginRequis() const { return controleLoginRequis_; }
    void SetControleLoginRequis(bool Valeur) { controleLoginRequis_ = Valeur; }
    bool IntegrerLesKRNPourLesEnseignants = false;
    bool IntegrerLesKRNPourLesEtudiants = false;
    bool IntegrerLesKRNPourLesDiplomes = false;
    bool IntegrerLesKRNPourLesSalles = false;

    // Publication.
    void Activation() { ActivationServiceWeb(); }
    void ActivationServiceWeb();
    void DesActivationServiceWeb();
    void Activerleserveur1Click();
    void BoutonActivation1Click();
    // The administrator check (True at once unless the login is required; the requirement cleared). The
    // same user passes whether or not one is connected: with SuperviseurSeul the supervisor, else with
    // Profil an administrator of that planning, else a user allowed to administer. A connected user who is
    // not is told "EslPrincipalVosDroitsInsuff"; with nobody connected the dialog "Connexion" asks for one
    // (the guest never passes), who then becomes the connected user. Refused, nothing changes.
    bool VerifierLoginAdministrateur(bool SuperviseurSeul, std::int32_t Profil);
    bool FormCloseQuery();
    // 1 in service mode; nullopt: the message goes to the default handler.
    std::optional<int> WMQueryEndSession();

    // The web-file check and its state.
    void Timer1Timer();
    QTimer& Timer1() { return *timer1_; }
    bool Dysfonctionnement() const { return dysfonctionnement_; }
    const std::string& TextePageDysfonctionnement() const { return textePageDysfonctionnement_; }
    const std::string& TexteLegendeDysfonctionnement() const { return texteLegendeDysfonctionnement_; }

    // Service commands.
    void ActualiserMenusServiceNT();
    void ActualiserCommandes();
    // The creation's box adds what the service was given (IServicesSysteme::Installer's Detail) after its
    // text; a failure's box says why, "Veuillez renouveler l'opération plus tard." when that is unknown.
    void CmdEnregistrerServiceNTClick();
    void CmdDesenregistrerServiceNTClick();
    void CmdDesenregistrerServicesNTZRClick();

    // The stop wait.
    void AttendreFinEcritures();
    void TtAttendreFinThreadEcriture(bool& Done);
    bool AttenteEnCours() const { return attente_; }

    // Keyword handlers.
    void PageAccueil(THttpServer& Serveur, THttpConnection& Connexion, std::string& Texte);
    void PageEspaceEnseignants(THttpServer& Serveur, THttpConnection& Connexion, std::string& Texte);
    void PageEspaceEtudiants(THttpServer& Serveur, THttpConnection& Connexion, std::string& Texte);
    void PageEspaceInvites(THttpServer& Serveur, THttpConnection& Connexion, std::string& Texte);
    void PageEspaceKRN(THttpServer& Serveur, THttpConnection& Connexion, std::string& Texte);
    void SurAppelFonction(THttpServer& Serveur, THttpConnection& Connexion, std::string& Texte);
    void requeteemploidutemps(THttpServer& Serveur, THttpConnection& Connexion, std::string& Texte);

    // NomRessource: the name of the resource a direct page shows, first in its title (empty: the title of the
    // spaces).
    std::string ComposePage(THttpConnection& Connexion, int Espace, int GenrePage, std::int32_t Ressource,
                            const std::string& NomRessource = {});
    static std::string ComposePageIndisponible();
    static std::string ComposeIndexEmploiDuTemps();

    // The worker threads of the function calls; nullptr when the calls are composed on the event loop's
    // thread (setting ThreadsAppelsFonction 0).
    TPoolAppels* PoolAppels() const { return pool_.get(); }
    // Stops the workers: the calls under way finish, the queued ones are dropped (their connections keep
    // waiting until they go). Run before the replica's tables go; the module's destructor runs it too.
    void ArreterAppels();

  private:
    void PageEspace(THttpConnection& Connexion, int Espace, std::string& Texte);
    // A function call read from its request; its answer (any thread, under the replica's shared lock when
    // on a worker); the end of a call composed by a worker, on the event loop's thread (Deflate: the answer
    // was deflated there); what follows every call (the writer woken, the load logs).
    static TAppelFonction LireAppel(const THttpConnection& Connexion);
    std::string ComposerAppel(const TAppelFonction& Appel, std::int64_t& SessionTraitee);
    void TerminerAppel(const TPoigneeConnexion& Poignee, TChronometre& Chrono,
                       const std::string& NomDeFonction, std::int64_t SessionTraitee, std::string Texte,
                       bool Deflate, bool Echec);
    void ApresAppel(const TChronometre& Chrono);
    bool EspaceActif(int Espace);
    void Message(const std::string& Texte, const std::string& Titre);
    // False when the settings file's port was refused by its reading (Port then holds the default, not the
    // port the file asked for): logged again when Signaler, and the unattended run ended. Erreur: the
    // reason. Port itself came through the rule (the reading or the window) and the listener takes it as
    // it is ("0", set in memory by a test, is a port the system chooses).
    bool VerifierPort(std::string& Erreur, bool Signaler);

    TDependancesServeurHttp d_;
    // The headless forms used where no dependency was given.
    std::unique_ptr<IFenetrePrincipaleHttp> fenetreDefaut_;
    std::unique_ptr<IControleUtilisateurs> utilisateursDefaut_;
    std::unique_ptr<IProfilsServeur> profilsDefaut_;
    std::unique_ptr<IServicesSysteme> servicesDefaut_;
    std::unique_ptr<IFileEcritures> ecrituresDefaut_;
    std::unique_ptr<IAppelsFonction> appelsDefaut_;
    std::unique_ptr<IDonneesPubliees> donneesDefaut_;
    std::unique_ptr<ILecteurParametresPublication> parametresDefaut_;
    std::unique_ptr<IEvenementRepos> reposDefaut_;

    std::unique_ptr<Class_Parametre_serveur_http> parametres_;
    std::unique_ptr<TServiceWeb> serviceWeb_;
    std::unique_ptr<Class_Performance_Serveurhttp> performance_;
    std::unique_ptr<QTimer> timer1_;
    std::unique_ptr<TPoolAppels> pool_;
    // Lives on the event loop's thread: the workers' answers come back as queued calls to it (dropped with
    // it).
    std::unique_ptr<QObject> retourAppels_;
    bool creationReussie_ = false;
    bool controleLoginRequis_ = false;

    bool dysfonctionnement_ = false;
    std::string textePageDysfonctionnement_;
    std::string texteLegendeDysfonctionnement_;

    // The stop wait.
    std::int32_t totalEcritures_ = 1;
    IEvenementRepos::TSurRepos reposPrecedent_;
    bool attente_ = false;  // the stop wait shows the global progress window
};
