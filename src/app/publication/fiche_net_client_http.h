// TFicheNetClientHttp: the client data module of the web publishing server: the data client of the central
// database server (the module TFicheNetClient, owned), its connection settings in the registry and the
// handlers that turn the client's events into the connection state (TEcranClientNouveau) and drive the
// transfer of the base.
//
// Construction: the registry root "Software\Ombrelys\Torvendalique\" with "Serveur Http" appended; the
// connection settings read (ChargerParametresConnexion); the flags cleared; the handlers installed.
//
// Connection settings, under the root followed by "\Connexion", in both scopes: "Derniere Sauvegarde"
// ("dd/MM/yyyy hh:mm:ss"; default "5/2/2007 00:00:00"), "Adresse IP du Serveur", "Port TCP du Serveur",
// "Mode Connexion Serveur" (default 2). The scope whose date is not older wins (the machine scope on equal
// dates). Read also there (not written): "Delai Reconnexion" (seconds, default 30), the delay after which an
// unattended server connects again after a lost connection (0, which an earlier version wrote, is read as it
// stands: the retry then comes after the machine's smallest delay, TMachineEtatsClient::kDelaiReconnexionMin;
// after bases not read in a row, at least a delay growing to TMachineEtatsClient::kDelaiRepriseBaseRefusee),
// and "Delai Reponse" (seconds, default 120), how long the server may stay silent (anything it sends starts
// the delay again; while it says a long operation is in progress its silence does not count, until its
// notice that the operation ended) while the connection waits for it (TMachineEtatsClient), and while a
// request or any other exchange waits for its answer (the data client's TCP communication, DelaiReponseMs):
// past it the server is taken as silent (ServeurMuet) and the link, cut here, is tried again by itself.
// Each value has one rule, the same when it is read (with or without the window) and when it is typed in
// the connection frame (modele_parametres_client.h): the address an IPv4 dotted quad or a host name of at
// most 255 characters (plateforme::AdresseReglage), the port 1 to 65535 (plateforme::PortReglage), the mode
// 0 to 255, "Delai Reconnexion" 0 to kDelaiMax, "Delai Reponse" 1 to kDelaiMax. A value that breaks its rule
// is refused with a notice to the error sink (origin "Reglages": the file, the key, the value quoted and
// cut, the default kept; the program's sink writes it to the log and journaux/Erreurs), kept for the window
// (ReglagesRefuses), and the default stays; EnregistrerParametresConnexion never writes an address or a
// port its rule refuses (the stored one stays), nor the default that stands in for a refused value while
// it stands: the file keeps the hand-edited value until the value changes or the administrator sets it in
// the connection frame (ReglageChoisi).
// EnregistrerParametresConnexion writes only the values this copy changed since it read them or last wrote
// them (a value set to the one read is no change): a value it did not change stays as the files hold it now,
// so that what another copy saved meanwhile (another program folder on the machine, sharing its settings
// file) stays; with no change, nothing is written, not even the date. With a change: "Derniere Sauvegarde"
// and the changed values, to both files, in one save of each file; the date is the time of writing, but
// never older than a date either file holds (a file dated ahead of this clock keeps its order). Two cases:
// while a value refused in the user file stands and the reading took the user file first, the date goes to
// the user file alone, one second at least past the machine file's, so that the user file stays the one read
// first and the next start refuses that value again rather than take the machine file's value for it
// without a word; otherwise, where the user file is the one read first now, the values this copy did not
// change that the user file holds (by their rule) and the machine file holds otherwise are written to the
// machine file as the user file holds them now, so that the two files dated alike (the machine file then
// read first) give the next start what it would have read but for this copy's changes. Each value written
// (the address, the port, the mode: set by the person at the window) is noted in the program's record of
// them with the scopes that took it (TReglagesSaisis::Programme(), reglages_saisis.h), by the label of its
// field in the connection frame, so that the end can name those that no file got. A scope whose save failed
// (a refused link, a full disk) is told to SurEchecEnregistrement when set (the window that made the save),
// with the store's reasons naming each file (UTF-8, one line per file), besides the error sink.
//
// Handlers (event: effect):
//   connected to the server: state 22;
//   the server's version: accepted when equal to 6.0.7 on its first three parts; else ErreurConnexion and
//     ConnexionRefusee set, the message "EcrNetClientVersionServeurIncompatibleFormat", refused;
//   the server's version accepted when the server numbered the connection (asked, at every connection),
//     or the server's host accepted (a host record whose version passed, over TCP or UDP), whichever comes
//     first: state 23, in state 22 only; a host record in another state keeps the base and the publication,
//     and is logged once the base is published (state 30: "Host du serveur reçu en cours de session (état
//     EnEdition)"), not before (a server that sends it only when asked sends it after the version the
//     opening asks for); the connection number alone accepts nothing;
//   a stream the server asks (kind 0 the base, 1 the user information): written under the progress window
//     (AfficherProgression / MasquerProgression); refused without a base or when the writing fails;
//   stream progress and the base read: ActualiserProgression (the read: "EcranVelLectureDeLaBase", 0 of
//     100), the progress window hidden after each stream read or refused, and when the connection is lost;
//     the base closed and read under the tables' lock (the client data module's AvantLectureBase and read),
//     the question on refused records asked after it with the lock released (fiche_net_client.h); a
//     question still asked about an older read when a base read begins is void (net_xi.h:
//     DepasserQuestionsArticlesRefuses), its box closed with the secondary windows;
//   a socket error: the socket closed (but after a send error), the message "VclCommTcpErreurReseauFormat"
//     with the server address and "VclCommTcpVerifierParametresReseau" (25 s), except for a closed
//     connection (the server's own close, which the lost connection reports); a connection error sets
//     ErreurConnexion;
//   login answer to the login this program sent (state 26), or to the one the data client sends again on the
//     server's order of reconnection (SurReconnexion, in session); any other one is logged and ignored:
//     accepted: the access applied
//     (AppliquerModeConnexion: modification below 2), the right to administer the open profile recorded, the
//     connected user := IdentifiantLogin when the login was typed in the login dialog (the kept credentials
//     sent again connect nobody: ConnecterUtilisateurDuLogin), state 29 when BaseRecue else 27; a login typed
//     in the login dialog that the server accepts as its guest (the user number it answers is the guest's
//     row in the user base, refilled before the answer is acted on), whatever code was typed, is refused
//     here: logged out at once (CM_LOGOUT), journaled "Login de l'invité refusé (état <name>)", the
//     message of a wrong login, the open profile 0, state 24; refused: its
//     message, the open profile 0, state 24, the typed login's mark cleared, the window's user disconnected
//     when the login refused is his (TEcranClientNouveau::DeconnecterUtilisateurDuLogin: the window locks); a
//     wrong identifier or password (3, 4) or an unknown group (5) also sets LoginRefuse; 3 and 4 in service
//     mode add "EcrNetClientServiceLoginIncorrect"; 5 names the user (the typed code, else the code sent) and
//     the planning; every refusal is journaled with its answer ("Login refusé par le serveur de données :
//     réponse N"). The answer to the reconnection's login: accepted, the session goes on as it was (its
//     access, its base and its publication: going to 27 or 29 would ask the base again or start the
//     publication a second time), journaled "Login accepté après l'ordre de reconnexion du serveur (état
//     <name>)"; refused, as any refusal, and nothing is published for the refused account: the base closed,
//     BaseRecue cleared, publication stopped (DesActivationServiceWeb), then state 24 (headless: the
//     connection closed and tried again after the delay, or the program ended for a refusal for good);
//   base stream (kind 0): FermerBase(True), BaseRecue, the stream read by the replica, the records it
//     refused counted table by table in the state trace; a read that fails (or a stream the server
//     refuses) is logged, the replica closed, BaseRecue and LoginEnvoye cleared, the state set to 0 and the
//     connection ended at once (CM_DECONNEXION with MDA_ArretFonctionServeur), BaseRefusee set: nothing is
//     published and the next try comes after DelaiReconnexion, at least a delay growing with the bases not
//     read in a row up to a minute (TMachineEtatsClient); a base whose link was lost while its question
//     showed or waited is only dropped (the lost link said and did the rest); read: the user information
//     asked. User information (kind 1): read, the administrators of the user base handed to the keeper
//     that keeps them beside the settings for a later start whose server never answers
//     (TGardienAdministrateurs, gardien_administrateurs.h: on a thread of its own, which journals its
//     failures "Administrateurs gardés non enregistrés : ...", once for one reason; the module's end waits
//     for it at most 2 s), state 29;
//   the server ends the connection (kinds 5, 6, 7: the address refused or black-listed): FermerBase(True),
//     profile 0, BaseRecue cleared, the kept disconnection message; 5, 6, 7 set ErreurConnexion and
//     ConnexionRefusee; 7 sets FinInterdiction to now + the duration;
//   the connection lost: a question on a base read shown or waiting answered at once by its setting
//     (net_xi.h ConclureQuestionsArticlesRefuses), state 0, FermerBase(True), profile 0, BaseRecue,
//     LoginEnvoye and the typed login's mark cleared, publication stopped (DesActivationServiceWeb), the
//     cause logged;
//
// The journal of the connection (Journal(), journal_connexion.h): a link that was made and ends (but a close
// asked here without a cause) writes "Liaison avec le serveur de données perdue : <cause>", and a
// publication it stops "Publication arrêtée : <cause>": the cause of the refusal that ended it (the server's
// version, the host record, the address refused or banned, the login refused, the base not read or its
// read given up on refused records, the server silent: SignalerCauseArret), else the server's own close,
// else the link interrupted;
//   a message pushed by the server: logged (the title "VclCommIpMessageDuServeur");
//   exclusive mode: a notice about this client's own connection ignored; else its values stored and the
//     change applied (no in-place entry nor window waits for it without a window): held by another client,
//     the access switches to consultation (the former one saved); released, the whole base is asked again
//     when the notice validates the holder's changes, and the saved access comes back; the access is then
//     applied (AppliquerModeConnexion);
//   a user-base order (ClientRecoitOrdreLicenceTcp): the logged-in user's right to administer the open
//     profile recomputed in states 27 to 30, as at the login;
//   the begin and end of a server request: the application's DebutRequete / FinRequete.
// Messages go through the user-interface services (headless: one line on the standard error stream), their
// title once.
//
// With a window (Fenetres set; never headless, where every handler behaves as above): the box of a socket
// error or of a host refused adds, after its text, the notice of the server address or port tried when it
// is the default standing in for a refused value (the window's own box of the refusals is closed with the
// other windows when the connection goes down); a server request that asks for a wait display shows the
// request wait window for its length; the TCP communication deactivated
// (unless the application is ending) cancels the open in-place entry and closes every other window; the
// login dialog takes the base name of an accepted host, is refreshed on a login answer (enabled again) and
// on a user-base order; an exclusive-mode change waits (ModeExclusifEnAttente) while an in-place entry or a
// secondary window still has to be closed, and ExecuterChangementExclusifDiffere waits again while it does.
// AfficherSuiviConnexions shows the protocol trace window (nothing headless).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/registre.h"
#include "foundation/object/tobject.h"

class TFicheNetClient;
class TEcranClientNouveau;
class TGardienAdministrateurs;
class TJournalConnexion;
class TNetBase;
class TTraceSimple;
struct TypeVersion;

// The version check of the server: 6.0.7 on the first three parts.
bool VersionServeurAcceptee(const TypeVersion& Version);

// The records the last read of Base refused (its record tables' NombreArticlesRefuses), one line per table
// at level 1: "<count> article(s) refusé(s) : table <tag>" (AccepterArticlesRefuses kept them out and let
// the rest be published; the journal has them from the read itself).
void TracerArticlesRefuses(TNetBase& Base, TTraceSimple& Trace);

// What a windowed run adds to the client data module's handlers.
class IFenetresClient {
  public:
    virtual ~IFenetresClient() = default;
    // The request wait window, shown for the length of a request that asks for it.
    virtual void AfficherAttenteRequete() = 0;
    virtual void MasquerAttenteRequete() = 0;
    // The TCP communication was deactivated: the open in-place entry cancelled, the other windows closed
    // (nothing while the application is ending).
    virtual void FermerFenetresSecondaires() = 0;
    // Cancels the open in-place entry and asks the secondary windows to close; true when one of them had
    // to be (the exclusive-mode change then waits).
    virtual bool FenetresAFermer() = 0;
    // The login dialog: its labels refreshed and the dialog enabled again.
    virtual void ActualiserLogin() = 0;
    virtual void AfficherSuiviConnexions() = 0;
};

class TFicheNetClientHttp : public TObject {
  public:
    static constexpr const char* kRacineRegistre = "Software\\Ombrelys\\Torvendalique\\";
    static constexpr std::int32_t kDelaiReconnexionParDefaut = 30;
    static constexpr std::int32_t kDelaiReponseParDefaut = 120;
    // How long the box of a server taken as silent shows (ServeurMuet).
    static constexpr int kDelaiMessageServeurMuetMs = 10000;
    // The longest delay: its milliseconds must fit the timers' int.
    static constexpr std::int32_t kDelaiMax = 2147483;
    static constexpr const char* kAdresseServeur = "Adresse IP du Serveur";
    static constexpr const char* kPortServeur = "Port TCP du Serveur";
    static constexpr const char* kModeServeur = "Mode Connexion Serveur";

    // Fiche is taken over; Ecran (not owned) receives the states and must outlive the module's events.
    TFicheNetClientHttp(std::unique_ptr<TFicheNetClient> Fiche, TEcranClientNouveau& Ecran);
    ~TFicheNetClientHttp() override;

    TFicheNetClient& Fiche() { return *fiche_; }
    TEcranClientNouveau& Ecran() { return ecran_; }

    void ChargerParametresConnexion();
    void EnregistrerParametresConnexion();
    // The system service created from this window ("Créer le service système associé") reads the machine
    // file: it is given the connection this copy uses. The address, the port and the mode this copy holds are
    // written to the machine file (one save of that file alone, under its lock, its date left as it is), each
    // one the machine file holds otherwise (a value equal to it writes nothing): the window may hold them
    // from the user file, or changed and not yet saved, which "a save writes only what it changed" never
    // brings to the machine file. Not written: a value its rule refuses (set by code), nor the default that
    // stands in for a value of the machine file refused at reading (the hand-edited one stays). True with
    // Compte the line the creation's box adds ("Serveur de données du service : <address>, port <port>
    // (<file>)."), or False with Compte why the machine file could not be written (CP1252).
    bool DonnerConnexionAuService(std::string& Compte);
    // The reasons of a save of the connection settings that a scope refused (above).
    std::function<void(const std::string& Raisons)> SurEchecEnregistrement;
    // A connection setting the last reading refused: its name, the notice that names the file, the key and
    // the value (CP1252, as sent to the error sink), and the text of the default that stands in for it.
    struct TReglageRefuse {
        std::string Nom;
        std::string Avis;
        std::string Remplacant;
        std::string Fichier;  // the settings file that holds the refused value
    };
    // Those the last reading refused, in the order they were read (the window shows their notices).
    const std::vector<TReglageRefuse>& ReglagesRefuses() const { return refuses_; }
    // The administrator set the value Nom (typed it or chose it in the connection frame): it is written at
    // the next save even when it equals the default that stood in for a refused one.
    void ReglageChoisi(std::string_view Nom);
    void EffacerErreurs() {
        ErreurConnexion = false;
        ConnexionRefusee = false;
        LoginRefuse = false;
        ReprendreApresCoupure = false;
    }

    TRegistre Registres;
    // The last user code that logged in to the database server (never its password): read with the
    // connection settings, written to the user scope ("Dernier Code Utilisateur") when a login succeeds with
    // another code; the login dialog shows it (empty until a login has worked).
    std::string DernierCodeAccepte;
    std::uint8_t ModeConnexion = 2;
    bool ErreurConnexion = false;
    // The server refused this client (its version or address): an unattended program ends.
    bool ConnexionRefusee = false;
    // The last login was refused for good (wrong credentials, no profile): without a login dialog, no retry.
    bool LoginRefuse = false;
    bool BaseRecue = false;
    // The link was cut here, the server silent past DelaiReponse (ServeurMuet): the state machine tries it
    // again by itself, with the window as well (TMachineEtatsClient, state 0).
    bool ReprendreApresCoupure = false;
    // The connection ended because the base received was not read (unreadable, refused, or given up on
    // refused records): the unattended retry waits longer (TMachineEtatsClient::kDelaiRepriseBaseRefusee).
    bool BaseRefusee = false;
    std::string MessageDeconnexion, TitreDeconnexion;
    double FinInterdiction = 0;  // days since 30/12/1899
    std::int32_t DelaiReconnexion = kDelaiReconnexionParDefaut;
    std::int32_t DelaiReponse = kDelaiReponseParDefaut;
    // Counts what the server sent that moves a transfer on (stream chunks), for the silence check.
    std::uint64_t Activite = 0;
    bool ModeExclusif = false;
    std::uint32_t ConnexionModeExclusif = 0;
    // A change of exclusive mode not yet applied, and whether its release asks the whole base again.
    bool ModeExclusifEnAttente = false;
    bool RedemanderBaseExclusif = false;
    // The access of the connection (TypeStatutConnection of the login answer: below 2, modification
    // allowed), the one saved while another client holds the exclusive mode, and the logged-in user's right
    // to administer the open profile.
    std::uint8_t Acces = 0;
    std::uint8_t AccesSauve = 0;
    bool AdministrationProfil = false;

    // Run as a service: a refused login also names the service's credentials.
    bool ModeService = false;
    // The windows of a desktop run (not owned; nullptr headless).
    IFenetresClient* Fenetres = nullptr;
    void AfficherSuiviConnexions();

    // Stops publication (the HTTP data module's DesActivationServiceWeb).
    std::function<void()> DesActivationServiceWeb;

    // The journal of the link and the publication (owned; the default one until replaced).
    TJournalConnexion& Journal() { return *journal_; }
    void RemplacerJournal(std::unique_ptr<TJournalConnexion> Journal);
    // Why the connection is about to end (the cause of its journal lines), when it ends from here.
    void SignalerCauseArret(const std::string& Cause) { causeArret_ = Cause; }
    // The server sent nothing for DelaiReponse while the connection or an exchange waited for it: the message
    // "Le serveur de données ne répond plus depuis <DelaiReponse> s : déconnexion, nouvel essai dans <the
    // reconnection delay> s." (closing itself after kDelaiMessageServeurMuetMs), the cause "le serveur ne
    // répond plus" given, ReprendreApresCoupure set, the data client deactivated (the lost link's handling
    // follows) and the state 0 (then the retry, with or without the window).
    void ServeurMuet();
    // The cause of the coming end, else that of the last one journaled.
    std::string CauseArret() const;
    // After a user-base order pushed by the server (the main window refreshes its frame).
    std::function<void()> SurOrdreUtilisateur;

    // The handlers, public for the tests.
    void ClientDonneesSurConnexionServeur();
    bool ClientDonneesVerifierVersionServeur(const TypeVersion& Version);
    void ClientDonneesSurVersionServeurAcceptee();
    void ClientDonneesSurReceptionHostServeur(bool Accepte);
    // Utilisateur: the user number the server answered (0: none known).
    void ClientDonneesSurReponseLogin(std::uint8_t Reponse, std::int32_t Utilisateur = 0);
    void MemoriserCodeAccepte(const std::string& Code);
    void ClientDonneesSurLireStream(std::uint8_t Genre, bool Lu);
    // A stream the server asks of this client: the base (kind 0, the current base) or the user information
    // (kind 1, network base 0) written into Donnees under the progress window; False (the stream refused)
    // for another kind, without a base or when the writing fails (reported to the error sink).
    bool ClientDonneesSurPreparerStream(std::uint8_t Genre, std::vector<std::uint8_t>& Donnees);
    // A socket error of the TCP communication (its TErrorEvent): the self-closing message naming the server
    // address (25 s); a connection error sets ErreurConnexion.
    void ClientDonneesSurErreurSocketTcp(int Genre);
    void ClientDonneesDeconnexionApplicatif(std::uint8_t TypeDeconnexion, double Duree);
    void ClientDonneesSurDeconnexionServeur();
    void ClientDonneesSurReceptionMessage(const std::string& Texte);
    void ClientDonneesSurChangementModeExclusif(bool Mode, std::uint32_t Connexion, bool Valider);
    // Applies the exclusive-mode change that waits (ActualiserCommandes of the HTTP data module).
    void ExecuterChangementExclusifDiffere();
    // A user-base order: the logged-in user's assignment and, in states 27 to 30, his right to administer
    // the open profile recomputed.
    void ClientRecoitOrdreLicenceTcp();

  private:
    // Whether a save writes Valeur to Nom: not when it is the default standing in for a refused value (the
    // hand-edited one stays in the file); another value ends the refusal.
    bool AEcrire(std::string_view Nom, const std::string& Valeur);
    // With the window, the notices of the server address and port tried that stand in for refused values,
    // each after a line end (empty when none): the box that names the server says why it is that one.
    std::string AvisServeurRemplace() const;
    void Message(const std::string& Texte, const std::string& Titre, int DelaiMs);
    // True in state Etat; otherwise the journal line "<event> ignorée (état <name>)".
    bool AttenduEnEtat(std::uint8_t Etat, const std::string& Evenement);
    void AppliquerChangementExclusif();
    void CalculerAdministrationProfil();
    // The login typed in the login dialog, accepted, is the server's guest: user Utilisateur is the guest's
    // row of the user base.
    bool LoginSaisiDeLInvite(std::int32_t Utilisateur) const;
    // Publication stopped with its cause (DesActivationServiceWeb; the journal line while it ran).
    void ArreterPublication(const std::string& Cause);
    // A base read: its administrators handed to the keeper (gardien_administrateurs.h), made at the first
    // read; a failure to hand them over is journaled once in a run of failures for one reason.
    void GarderAdministrateursBase();
    std::string echecGardesDit_;
    std::unique_ptr<TGardienAdministrateurs> gardien_;
    std::unique_ptr<TFicheNetClient> fiche_;
    TEcranClientNouveau& ecran_;
    std::unique_ptr<TJournalConnexion> journal_;
    std::string causeArret_;
    bool liaisonEtablie_ = false;         // connected (SurConnexionServeur) and not yet lost
    bool questionConclue_ = false;        // the link lost answered the question of the base being read
    bool loginReconnexion_ = false;       // the reconnection's login sent, its answer awaited
    bool consultationExclusive_ = false;  // the access was switched by another client's exclusive mode
    std::vector<TReglageRefuse> refuses_;
    bool utilisateurLuDabord_ = false;  // the last reading took the user file first (its date the newer)
    // Per written connection value, its text as this copy read it (the default for a missing one, the file's
    // text for a refused one) or last wrote it; Change: the value held differs from it (or was never read).
    std::map<std::string, std::string> lus_;
    bool Change(const char* Nom, const std::string& Valeur) const;
};
