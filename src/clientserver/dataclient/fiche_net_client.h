// TFicheNetClient: the client data module, headless, the one owner of the client state: the data client
// (ClientDonnees), the user base (BaseUtilisateurs), the base-loaded flag, the connected server profile and
// the logged-in user code. The flag and the profile have one store each, process-wide, because free
// routines read them: the flag is the one AppliquerOrdreModification reads (ordre_modification.h), the
// profile the one the rights queries read (operations_utilisateurs.h); the module sets them and answers
// them. At creation the flag is cleared and the user-base operations' state reset
// (ReinitialiserOperationsUtilisateurs); at destruction both again.
//
// The user base reaches the session through an adapter (TBaseUtilisateursSession, installed as the data
// client's BaseUtilisateurs): the user records sent at login and the user-base orders land in it. Its change
// hooks are forwarded to AvantOrdreUtilisateur and ApresOrdreUtilisateur (table, kind).
//
// At creation the data client gets the server address "127.0.0.1", the ports "49300", GenreApplication
// GP_ServeurHttp, the application name "ZR", KeepSocketTcpAlive and ConnexionTcpAutomatique True, and the
// requested status DemandeInvite; its RemplirHost writes the application's version record
// (VersionApplication) into bytes 33 to 304 of the host record it sends; it becomes the data client of the
// request routines (DefinirClientRequetes) and of the user-base operations (DefinirClientDonnees, which also
// registers its TCP communication as the connection of the user-base operations); its TraiterOrdreModif calls
// AppliquerOrdreModification. The destructor unregisters it from both.
//
// A base read from its files switches the control file's availability (TNetControleBase::OnBaseDisponible,
// installed here): cleared opens the holding-back window, set closes it with the replay. Only a window that
// this opened is closed there, and a window already open (a stream transfer) is not opened again: that
// would empty the orders it holds.
//
// The base stream and the server's requests are handled by the replica's own units: TraiterStreamBase gets
// the base stream after AvantLectureBase (when set: the caller's own close) and after the current base was
// closed (BaseChargee cleared), all under one take of the tables' lock, and answers whether it was read;
// then, with the tables' lock released, ConfirmerLectureBase (when set) answers whether the base read is
// kept (the questions a person answers about it are asked there); not kept, or the TCP link lost while they
// were asked, the base is closed again as for a read that failed. A base read that another one overtook
// while its questions were asked (a stream received meanwhile) stops there: the newer read has done
// everything. Otherwise BaseChargee is then set and the user information asked for. LecturesBase counts the
// base streams read. TraiterStreamInfosUtilisateurs gets the user-information stream (unset: network base 0
// reads it, LireInfosUtilisateurDansStream, a failure reported to the error sink,
// foundation/results/puits_erreurs.h); ExecuterRequeteParametres answers a request pushed by the server (its
// result; 0 when not installed). A login answered LoginOk sets the
// connected profile (the login parameter) and the user code.
//
// The modification orders, the streams (a base load with the close before it, the user information; not
// ConfirmerLectureBase) and the server's requests run under the tables' lock taken exclusively (TEcritureXi,
// dataengines/xi/verrou_xi.h), for the threads that read the tables meanwhile. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "clientserver/dataclient/ks_client_donnees.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "platform/streams/flux.h"

class TBaseUtilisateursSession;

inline constexpr const char* kAdresseServeurParDefaut = "127.0.0.1";
inline constexpr const char* kPortsServeurParDefaut = "49300";
inline constexpr const char* kNomApplicationClient = "ZR";
// Where the client's host record holds the application's version (272 bytes, up to its end at 305).
inline constexpr std::size_t kPositionVersionHostClient = 33;

// The data client of the user-base operations (not owned; nullptr to unregister): its TCP communication
// becomes their connection (DefinirCommunicationBaseUtilisateur).
void DefinirClientDonnees(TKsClientDonnees* Client);
TKsClientDonnees* ClientDonneesCourant();

class TFicheNetClient {
  public:
    // Horloge: the timers' clock of the data client (nullptr: the Qt timers).
    explicit TFicheNetClient(IHorlogeMinuteurs* Horloge = nullptr);
    ~TFicheNetClient();
    TFicheNetClient(const TFicheNetClient&) = delete;
    TFicheNetClient& operator=(const TFicheNetClient&) = delete;

    TKsClientDonnees& ClientDonnees() { return *client_; }
    TBaseUtilisateurs& BaseUtilisateurs() { return *base_; }
    // The session's view of the user base (what the data client calls).
    TBaseUtilisateursSession& BaseUtilisateursSession() { return *session_; }

    // Hooks of the user-base orders (table, kind).
    std::function<void(TTableUtilisateurs, std::uint8_t)> AvantOrdreUtilisateur;
    std::function<void(TTableUtilisateurs, std::uint8_t)> ApresOrdreUtilisateur;

    // The replica's hooks.
    std::function<bool(plateforme::TStream& Flux)> TraiterStreamBase;
    std::function<void()> AvantLectureBase;
    std::function<bool()> ConfirmerLectureBase;
    std::function<void(plateforme::TStream& Flux)> TraiterStreamInfosUtilisateurs;
    std::function<void()> FermerBase;
    std::function<std::uint8_t(std::uint32_t Code, std::uint32_t Parametre, std::uint32_t Taille,
                               const std::uint8_t* Donnees)>
        ExecuterRequeteParametres;

    std::uint64_t LecturesBase() const noexcept { return lecturesBase_; }

    // Set once the base stream has been read, cleared when the base is closed; orders do nothing while clear.
    bool BaseChargee() const;
    void SetBaseChargee(bool Chargee);

    // Connected server profile and user code (at most 3 characters), set when the login is answered.
    std::int32_t ProfilServeurConnecte() const;
    void SetProfilServeurConnecte(std::int32_t Numero);
    const std::string& CodeUtilisateurConnecte() const noexcept { return codeUtilisateur_; }
    void SetCodeUtilisateurConnecte(std::string_view Code) {
        codeUtilisateur_ = std::string(Code.substr(0, 3));
    }

  private:
    void LireStream(plateforme::TStream& Flux, std::uint8_t Genre);

    // The user base and its adapter come first: the data client, destroyed before them, points at the
    // adapter.
    std::unique_ptr<TBaseUtilisateurs> base_;
    std::unique_ptr<TBaseUtilisateursSession> session_;
    std::unique_ptr<TKsClientDonnees> client_;
    bool fenetreParBase_ = false;
    std::uint64_t lecturesBase_ = 0;
    std::string codeUtilisateur_;
};
