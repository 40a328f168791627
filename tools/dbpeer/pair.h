// TPairBaseDonnees: a test peer that plays the central database server's side of the client/server protocol
// on loopback, for the tests (on the test's own event loop) and by hand (the dbpeer program).
//
// It listens on TCP (QTcpServer) and UDP (QUdpSocket) and runs, for each accepted connection, one
// TCommunicationIp of its own with its pair of cipher states. What it does for a client:
//   opening        CM_ENVOYER_IDENT_CONNEXION (A = 0, B = the connection number, 1, 2, 3 ...) then the
//                  361-byte host record (unless it goes only when asked: the option HostALOuverture false,
//                  or "host_ident 0"); CM_DEMANDER_INFOS_VERSION answers the version (default 6.0.7.2
//                  "TORVENDALIQUE"), followed by the host record when it goes only when asked;
//                  CM_DEMANDER_HOST the host record; CM_DEMANDER_PROFILS_SRV the server profiles then
//                  CM_FIN_ENVOI_PROFILS_SRV
//   identification tries each scenario user's identification key; the 16 position bytes must name 16
//                  distinct positions; accepted: 16 random bytes S enveloped under the user's authentication
//                  key (95-byte answer); refused: status 4
//   authentication checks B[X[k] & 31] = S[k]; accepted: a random 16-byte session key enveloped under the
//                  authentication key (112 bytes), sent under the current emission state (clear at the first
//                  login, the old session key on a reconnection), then both cipher states switch to mode 2
//                  with it; refused: status 3 (59 bytes)
//   login          CM_REPONDRE_LOGIN with the user's answer (scenario, or the "login" command)
//   user info      the users (scrambled records), the user profiles, the assignments, then
//                  CM_FIN_ENVOI_INFOS_UTILISATEURS
//   streams        kind 0: the whole-base stream file compressed once (zlib, default level); kind 1: the
//                  user-information file, or the Int32 0 block; CM_STREAM_PRET (kind, compressed size) and
//                  CM_ENVOYER_STREAM chunks of at most 4096 bytes on each CM_DEMANDER_STREAM_SUIVANT;
//                  CM_STREAM_REFUSE for a kind refused by command
//   streams asked  "demander_stream GENRE" sends CM_DEMANDER_STREAM; the client's CM_STREAM_PRET is answered
//                  by CM_DEMANDER_STREAM_SUIVANT at each 4096-byte offset, the last chunk by
//                  CM_STREAM_BIEN_RECU; the inflated stream is kept by kind (StreamsRecus, "stream_recu");
//                  a CM_STREAM_REFUSE is recorded
//   requests       recorded; answered per request code (result byte and data, default result 1), optionally
//                  with CM_DEBUT_REQUETE, modification orders, the answer, CM_FIN_REQUETE; a web entry
//                  (0x80370000) is applied to the served base when there is one (ecritures_web.h): its
//                  modification orders go to every logged-in connection before the answer, whose result is
//                  0 when the entry is refused; without a base it is only recorded and answered as above;
//                  an answer of result 0 set for it (or for every request) refuses it without applying it
//   user base      each operation pushes the changed record (a deletion: CM_ENVOYER_ORDRE_MODIF_UTIL kind 2)
//                  to every logged-in connection, then answers CM_REPONDRE_ORDRE_UTIL (result, number);
//                  CM_SIGNALER_FERMETURE_BASE is answered CM_REPONDRE_ORDRE_UTIL (1, 0)
//   network orders recorded; answered CM_REPONDRE_OrdreReseau with the bytes given for the class name
//   logout         both cipher states back to clear
//   UDP            CM_DEMANDER_PRESENCE is answered CM_SIGNALER_PRESENCE, CM_DEMANDER_HOST the host record
//                  (361 bytes, or the old 360-byte form by command)
//
// Bad input (a damaged or oversize frame, an unknown order, an order of a size outside its bounds, an order
// out of turn such as a login before authentication) closes that connection with a transcript line; the
// others go on.
//
// What a client sent is recorded (Recus; the command "recu CODE" answers the last one of a code in hex), and
// a pushed order may carry another address than the connection's own (the prefix "adr=G[:N]").
//
// Pushes, answers and fault switches are line commands (Commande; the program's control port takes the same
// lines; Aide lists them). Main thread only; a QCoreApplication must exist for the peer's whole life.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ecritures_web.h"
#include "foundation/system/version.h"
#include "journal.h"
#include "scenario.h"

class QTcpServer;
class QUdpSocket;

namespace dbpeer {

class TConnexionPair;
class TUdpPair;

struct TOptionsPair {
    std::string AdresseEcoute = "127.0.0.1";
    std::uint16_t PortTcp = 0;  // 0: an ephemeral port
    bool Udp = true;
    std::uint16_t PortUdp = 0;         // 0: an ephemeral port
    std::string FichierBase;           // uncompressed whole-base stream (kind 0); empty: refused
    std::string FichierInfos;          // user-information stream (kind 1); empty: the Int32 0 block
    std::string FichierTranscription;  // empty: kept in memory only
    bool HostALOuverture = true;       // false: the host record goes only when asked (after the version
                                       // CM_DEMANDER_INFOS_VERSION asks, and on CM_DEMANDER_HOST)
    TScenario Scenario;
};

// An answer configured for a request code.
struct TReponseRequete {
    std::uint8_t Resultat = 1;
    std::vector<std::uint8_t> Donnees;
    bool Cadre = false;                                  // CM_DEBUT_REQUETE ... CM_FIN_REQUETE around it
    std::vector<std::vector<std::uint8_t>> OrdresModif;  // CM_ENVOYER_ORDRE_MODIF data sent before the answer
};

// Something a client sent that the tests look at.
struct TOrdreRecuPair {
    std::uint32_t Connexion = 0;
    std::uint32_t Code = 0;
    std::uint32_t Requete = 0;          // request code (CM_ENVOYER_REQUETE)
    std::uint32_t Valeur = 0;           // request value
    std::string Classe;                 // class name (CM_ENVOYER_OrdreReseau)
    std::vector<std::uint8_t> Donnees;  // request data, network-order serial, or the order's data
};

// The fault switches (see Aide for their commands).
struct TPannes {
    std::vector<std::size_t> Decoupage;       // frames written in these pieces (the last repeats)
    bool ClairApresAuthentification = false;  // frames go out clear even in mode 2
    std::map<std::uint32_t, std::uint32_t> TaillesErronees;  // order code -> data length sent instead
    bool EmpreinteErronee = false;   // once: the next enciphered frame's digest is damaged
    bool Mode0 = false;              // clear frames carry the mode byte 0
    bool LongueurExcessive = false;  // once: the next frame announces 10,485,761 bytes
    bool CompteZero = false;         // once: the next chunk has count 0
    bool MorceauExcessif = false;    // once: the next chunk announces 4097 bytes
    bool PauseMorceaux = false;      // chunk answers are held until resumed
    bool Silence = false;            // nothing is sent
    bool HostAncien = false;         // UDP host record in the old 360-byte form
    bool HostALOuverture = true;     // the host record follows the connection number at the opening;
                                     // else it follows the version asked
};

// Everything the connections share.
struct TEtatPair {
    TOptionsPair Options;
    TJournal Journal;
    TypeVersion Version;
    std::string NomServeur = "dbpeer";
    std::uint32_t NumeroProfilServeur = 1;
    std::uint16_t PortTcpAnnonce = 0;
    std::map<std::string, std::pair<std::uint8_t, std::uint8_t>> LoginsForces;  // code -> (result, status)
    std::map<std::uint32_t, TReponseRequete> Reponses;                          // request code -> answer
    TReponseRequete ReponseParDefaut;
    std::map<std::string, std::vector<std::uint8_t>> ReponsesOrdresReseau;  // class name -> serial
    std::uint8_t ResultatOrdreUtil = 1;
    std::map<std::uint8_t, bool> StreamsRefuses;
    std::map<std::uint8_t, std::vector<std::uint8_t>> StreamsNonCompresses;  // set by call, before files
    std::map<std::uint8_t, std::vector<std::uint8_t>> StreamsCompresses;     // compressed once, on demand
    // The streams a client served when asked ("demander_stream"), inflated, by kind (the last one).
    std::map<std::uint8_t, std::vector<std::uint8_t>> StreamsRecus;
    TPannes Pannes;
    std::vector<TOrdreRecuPair> Recus;
    std::function<void(std::uint32_t Code, const std::vector<std::uint8_t>& Donnees, std::uint32_t Sauf)>
        Diffuser;  // push to every logged-in connection

    std::unique_ptr<TBaseFlux> Base;  // the kind-0 stream read on the first change of the base

    // The compressed stream of a kind; False when it has no source (or its file cannot be read).
    bool StreamCompresse(std::uint8_t Genre, const std::vector<std::uint8_t>*& Flux, std::string& Erreur);
    // The uncompressed stream of a kind (given by call, else its file); False with a message when none.
    bool StreamNonCompresse(std::uint8_t Genre, std::vector<std::uint8_t>& Flux, std::string& Erreur);
    // Applies a web entry (ecritures_web.h) to the base served as kind 0, read from the stream on the first
    // entry; once applied, the stream served to the next clients is the changed base.
    TResultatEcritureWeb EcritureWeb(std::string_view Xml);
    // The same for any change of that base (Changer, given the base): an entry, or a change another client
    // makes (MarquerIndisponibilite).
    TResultatEcritureWeb ChangerBase(const std::function<TResultatEcritureWeb(TBaseFlux&)>& Changer);
};

class TPairBaseDonnees {
  public:
    explicit TPairBaseDonnees(TOptionsPair Options);
    ~TPairBaseDonnees();
    TPairBaseDonnees(const TPairBaseDonnees&) = delete;
    TPairBaseDonnees& operator=(const TPairBaseDonnees&) = delete;

    // Listens on TCP (and UDP unless disabled); False with a message when a port cannot be opened.
    bool Demarrer(std::string& Erreur);
    std::uint16_t PortTcp() const;
    std::uint16_t PortUdp() const;

    // One line command (Aide); answers "ok[ ...]" or "erreur <text>".
    std::string Commande(const std::string& Ligne);
    static std::string Aide();

    // Direct calls for the tests.
    void DefinirFlux(std::uint8_t Genre, std::vector<std::uint8_t> NonCompresse);
    void DefinirReponseRequete(std::uint32_t Code, TReponseRequete Reponse);
    void DefinirReponseOrdreReseau(const std::string& Classe, std::vector<std::uint8_t> Serie);
    TEtatPair& Etat() noexcept { return *etat_; }
    TPannes& Pannes() noexcept { return etat_->Pannes; }
    const std::vector<std::string>& Transcription() const noexcept { return etat_->Journal.Lignes(); }
    const std::vector<TOrdreRecuPair>& Recus() const noexcept { return etat_->Recus; }
    // The numbers of the open connections, in order.
    std::vector<std::uint32_t> Connexions() const;
    // The code of the user logged in on a connection ("" when none).
    std::string UtilisateurConnecte(std::uint32_t Connexion) const;
    // Sends an order to one connection (0: every open connection); False when there is none.
    bool Pousser(std::uint32_t Connexion, std::uint32_t Code, const std::vector<std::uint8_t>& Donnees,
                 std::uint32_t Emetteur = 0);
    // Closes a connection as the server would (no disconnection order). A closed connection (by either side)
    // is freed on the next turn of the event loop; until then it counts nowhere (Connexions, pushes).
    void Fermer(std::uint32_t Connexion);
    // Resumes the held chunk answers.
    void ReprendreMorceaux();

    // Handles events until Condition holds or Delai milliseconds passed; answers Condition(). The default is
    // the tests' cap: a minute, far above any honest delay.
    static bool AttendreQue(const std::function<bool()>& Condition, int Delai = 60000);

  private:
    void Accepter();
    void Retirer(std::uint32_t Numero);
    std::string Executer(const std::vector<std::string>& Mots, std::uint32_t Cible);

    std::unique_ptr<TEtatPair> etat_;
    // The address given to the orders pushed by the command being run (adr=G[:N]): its kind and, when
    // given, its connection number; none: kind 2 to the connection itself.
    std::optional<std::uint8_t> genreAdresse_;
    std::optional<std::uint32_t> numeroAdresse_;
    std::unique_ptr<QTcpServer> serveur_;
    std::unique_ptr<TUdpPair> udp_;
    std::map<std::uint32_t, std::unique_ptr<TConnexionPair>> connexions_;
    std::uint32_t prochainNumero_ = 1;
};

// The fixture of the tests: a peer started on 127.0.0.1 at ephemeral TCP and UDP ports, on the calling
// thread's event loop (a QCoreApplication must exist), with ScenarioEssai() when Options holds no user.
// Throws std::runtime_error when it cannot listen.
std::unique_ptr<TPairBaseDonnees> DemarrerPairEssai(TOptionsPair Options = {});

}  // namespace dbpeer
