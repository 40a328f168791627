// TMachineEtatsClient: the connection state machine, one step per idle event (TraiterEtatClient), taking the
// server from disconnected to publishing. The state lives in TEcranClientNouveau; the client data module's
// events move it between steps (fiche_net_client_http.h).
//
// One step (nothing when the state did not change since the last step, unless it is 29):
//   0   go to 1; a retry still pending dropped. Unattended (SansSurveillance), or after a link the program
//       cut itself for the server's silence (the client's ReprendreApresCoupure, taken here in every run, so
//       that a window left alone publishes again as well): unattended, when the server refused this client
//       (ConnexionRefusee: its version or address, or a login refused for good), the cause journaled ("Arrêt
//       du programme : <cause>", TJournalConnexion), Arreter(1) ends the program for the service manager to
//       act on; otherwise a return to 2 is scheduled after DelaiReconnexion seconds, at least
//       kDelaiReconnexionMin (a delay 0 would try again at once, without end, while the server is away), and
//       when the connection ended on a base not read (the client's BaseRefusee, taken here in every run) at
//       least the growing delay of kDelaiRepriseBaseRefusee, the errors cleared (the connect command that no
//       user gives);
//   1   nothing;
//   2   to 0 when ErreurConnexion is set, else 20;
//   8   a planning named on the command line (NomPlanning) is selected by name; else 10;
//   10  LoginEnvoye cleared;
//   20  go to 21; the data client's UDP communication deactivated when its TCP communication is not active
//       (DesactiverUdpSiTcpInactif); the TCP communication activated (its address and port); a failed
//       activation sets ErreurConnexion and the state 0;
//   23  the server profiles asked (synchronous); when the state moved meanwhile (the server refused or
//       the connection ended while the request waited) nothing more; else go to 24; ControleLoginRequis :=
//       NomPlanning empty; without a login dialog (headless), with a planning named, a user connected, or a
//       login the server accepted for the planning the data client holds whose base was never read (the
//       link cut during the first read: the accepted login goes again, as after a cut once published, and
//       no second "Identification" is asked), go to 25; ControleLoginRequis cleared;
//   24  (entered on a refused login, or to ask one) the accepted login of 27 forgotten; without a login
//   dialog: nothing can be typed again: the connection is
//       closed and the state goes to 0; a refusal for good (LoginRefuse) counts as a refused server;
//   25  with a main window, the window's consent to the login for the planning the data client holds
//       (AutoriserLogin: a planning its administrator closed asks that administrator's check again); refused,
//       the connection is closed as a cancelled login (no lost link reported) and the state goes to 0; when
//       the state moved while the check waited, nothing more; else DefinirIdentiteService; go to 26;
//       EnvoyerLogin; when the login had already been sent, go to 27;
//   27  (a login accepted) that login kept for the planning the data client holds; go to 28; the whole-base
//       stream asked;
//   29  go to 30 (the count of bases not read in a row cleared, the accepted login of 27 forgotten: the
//       planning's name now decides); publication started (Activation) and, when
//   it runs, journaled (PublicationDemarree): a
//       start that failed (the port) is not one;
//   30  the commands refreshed (ActualiserCommandes);
//   9, 21, 22, 26, 28, and 24 with a login dialog: nothing (they wait for events).
// With a login dialog, AfficherDialogueLogin(true) is called on entering 24 (the dialog shown for a login)
// and AfficherDialogueLogin(false) on entering 25 (the login typed) and 0 (the connection stopped).
// Done is set to False when the state changed during the step.
//
// With a main window (Fenetre set; nullptr headless, where nothing below happens): no step runs while a
// skinned message box is shown to a person at the window (MessageEnCours: a box over a locked window holds
// nothing, nobody there may answer it); the login dialog is hidden in states 2, 8, 20, 27 and 29 as well; the
// connection wait window is shown on entering 20 and hidden in 0, 2, 8, 23, 25, 27 and 29; state 8 shows the
// display PLANGS/ACCES (not forced). After each step the tabs follow the state (OngletsSelonEtat): PRM_PUB
// available in 29 and 30 (its display PUB_HTTP_ADRESSE then shown, forced), PRM_CNX unavailable in 22 to 30
// and available again outside 20 to 30; when the window had to leave a display that became unavailable
// (VerifierAffichageCourant) nothing more, else the strip is refreshed when a tab changed without the view.
//
// Silence: entering a state that waits for the server (21, 22, 23, 26, 28) schedules a check after
// DelaiReponse seconds; when the state is still the same and the server sent nothing meanwhile (nothing read
// from it by the data client's TCP communication, no transfer moved on), the server is taken as silent
// (TFicheNetClientHttp::ServeurMuet: its message, the cause "le serveur ne répond plus" given to the client
// data module's journal, the data client deactivated and the state set to 0, then the retry, with or
// without the window). A server that spoke meanwhile is checked again DelaiReponse seconds after its last
// word (TCommunicationTcpClient::DerniereReception). A server that said a long operation runs and not yet
// that it ended (TCommunicationTcpClient::TraitementLongEnCours) is checked again after the same delay, and
// once it said so, DelaiReponse seconds after that word; a link lost meanwhile is seen by its own event. A
// transfer that moves on, or a message box at the check (the window's MessageEnCours: a person at the window
// reads a box, as the question on refused records shown to an
// administrator after the base's read, or that question waiting for an administrator to unlock), is checked
// again after the same delay: the check keeps running, and a box lasts no longer than its person stays (the
// inactivity lock closes it).
//
// Scheduled actions (the unattended retry, the silence checks) live no longer than the machine: the default
// timers are the machine's own, so destroying the machine drops them, and every action handed to an injected
// scheduler does nothing once the machine is gone. The default timers are one for the retry and one for the
// silence checks: an action scheduled replaces the pending one of its kind (which a newer state made
// pointless), so that what waits stays the same however many tries an outage takes.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QTimer;
class TEcranClientNouveau;
class TFicheNetClientHttp;

// What the state machine needs of the HTTP data module.
class IModulePublication {
  public:
    virtual ~IModulePublication() = default;
    virtual std::string NomPlanning() = 0;
    virtual bool ControleLoginRequis() = 0;
    virtual void SetControleLoginRequis(bool Valeur) = 0;
    // Starts publication; true when it runs (the listener open).
    virtual bool Activation() = 0;
    virtual void ActualiserCommandes() = 0;
};

// The main window's side of the steps.
class IFenetreMachineEtats {
  public:
    virtual ~IFenetreMachineEtats() = default;
    // A message box shown to a person at the window (none counts over a locked window), or the question on
    // refused records waiting for an administrator to unlock.
    virtual bool MessageEnCours() = 0;
    virtual void AfficherAttenteConnexion(bool Afficher) = 0;
    virtual bool AfficherAffichage(const char* Onglet, const char* Affichage, bool Forcer) = 0;
    virtual bool OngletDisponible(const char* Onglet) = 0;
    virtual void SetOngletDisponible(const char* Onglet, bool Disponible) = 0;
    virtual bool VerifierAffichageCourant() = 0;
    virtual void RafraichirOnglets() = 0;
    // Before a login for the planning Profil (0: not known) is sent: false when the person asked refused.
    virtual bool AutoriserLogin(std::int32_t Profil) = 0;
};

class TMachineEtatsClient {
  public:
    using TDiffere = std::function<void(int DelaiMs, std::function<void()> Action)>;

    // The smallest delay of the unattended retry, in seconds.
    static constexpr int kDelaiReconnexionMin = 1;
    // The retry after a base not read (BaseRefusee) waits at least 1 s, doubled at each base not read in a
    // row up to kDelaiRepriseBaseRefusee seconds (1, 2, 4 ... 32, then 60), until a base is read. Such a
    // base is refused again until its data change on the server, and each try downloads the whole base:
    // after the first tries (a transfer cut short is soon over), one a minute keeps that load low while a
    // base mended on the server is still published within a minute.
    static constexpr int kDelaiRepriseBaseRefusee = 60;

    // Differer empty: the machine's own single-shot Qt timers.
    TMachineEtatsClient(TEcranClientNouveau& Ecran, TFicheNetClientHttp& Client,
                        IModulePublication& Publication, TDiffere Differer = {});
    ~TMachineEtatsClient();
    TMachineEtatsClient(const TMachineEtatsClient&) = delete;
    TMachineEtatsClient& operator=(const TMachineEtatsClient&) = delete;

    void TraiterEtatClient(bool& Done);
    // The scheduled actions not yet run nor dropped by their scheduler.
    int ActionsPlanifiees() const { return *planifiees_; }

    bool SansSurveillance = false;
    bool DialogueLogin = false;  // a login dialog exists (a desktop run)
    std::function<void(bool Afficher)> AfficherDialogueLogin;
    std::function<void()> DefinirIdentiteService;
    std::function<void(int Code)> Arreter;
    IFenetreMachineEtats* Fenetre = nullptr;

  private:
    void Agir(std::uint8_t Etat);
    void AgirFenetre(std::uint8_t Etat);
    void SuivreOnglets(std::uint8_t Etat);
    // The check of the server's silence in Etat, DelaiMs from now.
    void SurveillerSilence(std::uint8_t Etat, std::uint64_t Changement, int DelaiMs);
    enum EMinuteur { Reprise, Silence, NbMinuteurs };
    // Action run after DelaiMs unless the machine was destroyed meanwhile; with the default timers, unless
    // another action of its kind was scheduled meanwhile.
    void Planifier(EMinuteur Genre, int DelaiMs, std::function<void()> Action);

    TEcranClientNouveau& ecran_;
    TFicheNetClientHttp& client_;
    IModulePublication& publication_;
    std::unique_ptr<QTimer> minuteurs_[NbMinuteurs];  // the default timers (none with an injected one)
    std::function<void()> actions_[NbMinuteurs];      // what each default timer runs
    std::shared_ptr<const bool> vivant_ = std::make_shared<const bool>(true);
    std::shared_ptr<int> planifiees_ = std::make_shared<int>(0);
    TDiffere differer_;
    unsigned generation_ = 0;
    int basesRefusees_ = 0;  // bases not read in a row since the last one read
    // A login the server accepted (state 27) for the planning profilLoginAccepte_, whose base is not yet
    // read: cleared in 24 (a login asked) and 29 (the base read).
    bool loginAccepte_ = false;
    std::int32_t profilLoginAccepte_ = 0;
    std::uint64_t changements_ = 0;
};
