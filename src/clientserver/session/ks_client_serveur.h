// TKsClientServeur: the connection component of the client/server layer. It owns one UDP and one TCP
// communication, activates and deactivates them together, transfers whole streams in compressed chunks,
// sends network orders synchronously or not, executes the orders it receives and answers them.
//
// Streams (orders registered by BrancherTcp, each handler ignoring another size):
//   receiving  CM_STREAM_PRET (kind u32, total u32) sizes nothing above the setting TailleMaxStream (default
//              1 GiB; refused: SurStreamRefuse) and asks CM_DEMANDER_STREAM_SUIVANT (kind, 0, 4096);
//              CM_ENVOYER_STREAM (kind u32, count u32, 4096 bytes) appends the count (a count above 4096 or
//              past the total is refused) and inflates it at once (at most TailleMaxDecompression bytes,
//              else the transfer is refused once the last chunk is in); after the last chunk it
//              acknowledges with CM_STREAM_BIEN_RECU and hands the inflated stream to LireStream (a damaged
//              or unfinished zlib stream: refused). A chunk with no transfer under way or of another kind is
//              ignored; more than 100 zero-count chunks in a row end the transfer as refused.
//              Chunks asked ahead: the server answers each request in the order asked, over the one TCP
//              connection, so several requests may be outstanding. The first asks offset 0 alone; each
//              whole chunk taken widens the window by one, up to ReglagesStreams.MorceauxEnAvance requests
//              at consecutive 4096-byte offsets below the total. Each chunk answers the oldest outstanding
//              request (none outstanding: the received count). A zero count asks again at the same offset
//              and a short count at the received count, with the window back to one: the answers still due
//              to the requests asked before are then ignored (their offsets are no longer the received
//              count). A new CM_STREAM_PRET forgets the requests of an earlier transfer (the server answered
//              them before it), and so does the deactivation. MorceauxEnAvance 1: one chunk at a time.
//   serving    CM_DEMANDER_STREAM (kind): AutoriserStream decides; the data from SurPreparerStream is
//              compressed once (zlib, default level) and announced with CM_STREAM_PRET; no handler, a
//              handler that fails or a failed compression answers CM_STREAM_REFUSE (kind);
//              CM_DEMANDER_STREAM_SUIVANT sends at most 4096 bytes (a larger asked size is refused);
//              CM_STREAM_BIEN_RECU frees it. While transfers are served the verification service is held.
//
// Network orders: EnvoyerOrdreReseauSynchrone waits in a nested loop (ExecuterAttenteImbriquee) for the
// answer stored by RecevoirReponseOrdreReseau (session); a second one while one waits answers a TErreur
// ("not sent") and sends nothing, and so does one asked while the application is ending; an answer of
// another class than the waiting order's ends the wait with an error, unread; a deactivation ends it with
// the "BufferReponse = NIL" error, and so do the application's end and the server's silence (below).
//
// Every wait for the server's answer (AttendreEchange: the synchronous network orders, the session's
// requests) ends when the answer comes, when the TCP communication is deactivated, or as soon as the
// application is ending; and once the server has sent nothing for the TCP communication's DelaiReponseMs
// (anything it sends starts the delay again), the server is taken as lost (TCommunicationTcpClient::
// ServeurMuet: the link is closed, which ends the wait).
//
// ExecuterOrdreRecu reads an order (only registered TOrdreReseau classes), runs it locally and answers it
// when it waits for an answer; an exception becomes a TOrdreDeclencherException sent back instead.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/network/comportement.h"
#include "clientserver/network/ordre_reseau.h"
#include "clientserver/transport/communication_tcp_client.h"
#include "clientserver/transport/communication_udp.h"
#include "foundation/object/objet_interfacable.h"
#include "foundation/results/erreur.h"

namespace plateforme {
class TStream;
}

// The limits of stream transfers (not in the wire format: guards against a hostile peer).
struct TReglagesStreams {
    std::uint64_t TailleMaxStream = 1ull << 30;         // compressed total announced
    std::uint64_t TailleMaxDecompression = 1ull << 31;  // inflated size
    std::uint32_t MaxMorceauxVides = 100;               // zero-count chunks in a row
    std::uint32_t MorceauxEnAvance = 32;                // chunk requests outstanding at most (>= 1)
};

// A remote failure carried back as an order.
class TOrdreDeclencherException : public TCommandeReseau {
    TV_DECLARER_CLASSE(TOrdreDeclencherException)
    static constexpr std::int32_t iErreurPourException = 0, iExceptionSerialisable = 1;

    explicit TOrdreDeclencherException(TInterlocuteurReseau* I = nullptr) : TCommandeReseau(I) {}
    explicit TOrdreDeclencherException(TConstructionVierge v) : TCommandeReseau(v) {}
    // From a raised exception: the error is "<class> : <message>". A C++ exception is no serialisable
    // object, so ExceptionSerialisable stays none, except for an EResultat whose result is an error, which
    // gives that error.
    static TOrdreDeclencherException* DepuisException(const std::exception& E);
    ~TOrdreDeclencherException() override;

    std::unique_ptr<TListeParametresPublies> CreerListeParametres(TClass Classe) override;
    TResultat* Traiter() override;
    TResultat* TraiterReponse() override;
    // The error to raise.
    virtual TErreur* Erreur();

    TErreur* ErreurPourException() { return dynamic_cast<TErreur*>(GetObjetParIndice(iErreurPourException)); }
    void SetErreurPourException(TErreur* E) { SetObjetParIndice(iErreurPourException, E); }
    TObject* ExceptionSerialisable() { return GetObjetParIndice(iExceptionSerialisable); }
    void SetExceptionSerialisable(TObject* E) { SetObjetParIndice(iExceptionSerialisable, E); }

  private:
    bool exceptionDuDeclencheur_ = false;
};

class TKsClientServeur : public TObjetInterfacable, public IInterlocuteurReseau {
    TV_DECLARER_CLASSE(TKsClientServeur)

    TKsClientServeur();
    ~TKsClientServeur() override;

    // Communications (owned); setting one wires it.
    TCommunicationUdpClient* CommunicationUdp() const noexcept { return udp_.get(); }
    void SetCommunicationUdp(std::unique_ptr<TCommunicationUdpClient> Udp);
    TCommunicationTcpClient* CommunicationTcp() const noexcept { return tcp_.get(); }
    void SetCommunicationTcp(std::unique_ptr<TCommunicationTcpClient> Tcp);

    void SetParametreLogin(std::int32_t Numero);
    std::int32_t ParametreLogin() const noexcept { return parametreLogin_; }

    // Option bits: 1 UDP, 2 TCP.
    bool Activer(std::uint8_t Options);
    void Desactiver(std::uint8_t Cause, std::uint8_t Options, bool Force);
    bool TcpActif() const;
    // With the TCP bit (2) in Liens: deactivates the UDP link when the TCP link is not active.
    void DesactiverUdpSiTcpInactif(std::uint8_t Liens);
    bool Actif() override;
    bool ModificationsLocales() const;
    void SetModeTcp(std::uint8_t Mode) { modeTcp_ = Mode; }
    std::uint8_t ModeTcp() const noexcept { return modeTcp_; }

    void EcrirePortUdpLocal(const std::string& Port);
    void EcrirePortUdpServeur(const std::string& Port);
    void EcrirePortTcpLocal(const std::string& Port);
    void EcrirePortTcpServeur(const std::string& Port);
    void SetGenreApplication(TypeGenreProcess Genre);
    void SetNomApplication(const std::string& Nom);
    TypeGenreProcess GenreApplication = GP_Client;
    std::string NomApplication;

    bool EnvoyerMessageServeur(const TypeInfosEchange& Adresse, const std::uint8_t* Enregistrement296);

    // IInterlocuteurReseau.
    TResultat* EnvoyerOrdreReseauSynchrone(TOrdreReseau* Ordre, bool AfficherAttente) override;
    void EnvoyerOrdreReseau(TOrdreReseau* Ordre, std::uint32_t Connexion) override;
    void RepondreOrdreReseau(TOrdreReseau* Ordre, std::uint32_t Connexion);
    bool GetInterface(const TGUID& iid, void** out) override;

    // The number of stream transfers served now.
    std::int32_t TransfertsServis() const noexcept { return transfertsServis_; }
    TReglagesStreams ReglagesStreams;

    // Events.
    std::function<void(TKsClientServeur&, std::uint8_t Genre, std::uint32_t Position, std::uint32_t Total)>
        SurProgressionStream;
    std::function<void(TKsClientServeur&, std::uint8_t Genre, const std::string& CodeUtilisateur)>
        SurStreamRefuse;
    // The inflated stream; its position at 0.
    std::function<void(TKsClientServeur&, plateforme::TStream& Flux, std::uint8_t Genre,
                       const std::string& CodeUtilisateur)>
        SurLireStream;
    // Writes the data of a stream served; answers success. Unset, or answering False, the stream is refused
    // (CM_STREAM_REFUSE): the asker is never left waiting for a stream nobody wrote.
    std::function<bool(TKsClientServeur&, std::uint8_t Genre, std::uint32_t Connexion,
                       std::vector<std::uint8_t>& Donnees)>
        SurPreparerStream;
    // Answers True when it handled the message.
    std::function<bool(TKsClientServeur&, const std::uint8_t* Enregistrement296)> SurReceptionMessage;
    std::function<void(TKsClientServeur&)> SurConnexionServeur, SurDeconnexionServeur, SurCommunicationPrete,
        SurDesactivationTcp, SurActivationTcp;
    // The server ends the connection itself: the cause and its parameter (for a ban, its length in days).
    std::function<void(TKsClientServeur&, std::uint8_t Cause, double Parametre)> DeconnexionApplicatif;
    // Activation requests (answer whether to go on) and notices of the two communications.
    std::function<bool(TKsClientServeur&)> SurRequeteActivationTcp, SurRequeteDesactivationTcp,
        SurRequeteActivationUdp, SurRequeteDesactivationUdp;
    std::function<void(TKsClientServeur&)> SurActivationUdp, SurDesactivationUdp;
    // The exclusive-mode and lock notices of the TCP communication.
    std::function<void(TKsClientServeur&, bool Mode, std::uint8_t GenreProcessus, std::uint32_t Connexion)>
        SurChangementModeExclusif, SurChangementVerrouModeExclusif;
    // The user base's change notices (the user base calls the Signaler... operations).
    std::function<void(TKsClientServeur&)> SurChangementUtilisateurs, SurChangementGroupesUtilisateurs,
        SurChangementProfilsServeurs, SurChangementAffectationsUtilisateurs;
    virtual void SignalerChangementUtilisateurs();
    virtual void SignalerChangementGroupesUtilisateurs();
    virtual void SignalerChangementProfilsServeurs();
    virtual void SignalerChangementAffectationsUtilisateurs();
    std::function<void(TKsClientServeur&, std::uint32_t Connexion, std::uint32_t Requete,
                       std::uint32_t Valeur, const std::uint8_t* Donnees, std::uint32_t Taille)>
        ExecuterRequete;

  protected:
    virtual void BrancherUdp();
    virtual void BrancherTcp();
    virtual void SignalerDesactivationTcp();
    // A stream of this kind was refused or could not be read: a journal line "Flux de genre <kind> refusé :
    // <reason>" (the size announced, a chunk past the stream, the zlib data, the server's refusal), then
    // SurStreamRefuse.
    virtual void SignalerStreamRefuse(std::uint8_t Genre, const std::string& Raison);
    virtual void SignalerConnexionServeur();
    virtual void SignalerDeconnexionServeur();
    virtual void SignalerDeconnexionApplicatif(std::uint8_t Cause, double Parametre);
    virtual void SignalerCommunicationPrete();
    // A peer lost: nothing in the data-client role.
    virtual void PairPerdu() {}
    virtual bool AutoriserStream(std::uint32_t Connexion, std::uint8_t Genre);
    virtual void ApresParametreLogin() {}
    virtual bool LireStream(plateforme::TStream& Flux, std::uint8_t Genre,
                            const std::string& CodeUtilisateur);
    virtual void RecevoirReponseRequete(const std::uint8_t* Donnees, std::uint32_t Taille);
    virtual bool TraiterMessage(const TypeInfosEchange& Infos, const std::uint8_t* Donnees);
    virtual bool ExecuterOrdreRecu(const std::uint8_t* Donnees, std::uint32_t Taille,
                                   const TypeInfosEchange& Emetteur);
    virtual void RecevoirOrdreReseau(const TypeInfosEchange& Infos, const std::string& Classe,
                                     const std::uint8_t* Donnees, std::uint32_t Taille) = 0;
    virtual void RecevoirReponseOrdreReseau(const TypeInfosEchange& Infos, const std::string& Classe,
                                            const std::uint8_t* Donnees, std::uint32_t Taille) = 0;
    virtual void AvantEchangeSynchrone(bool& /*AfficherAttente*/) {}
    virtual void ApresEchangeSynchrone(bool& /*AfficherAttente*/) {}
    virtual void Reinitialiser();

    // Runs a nested loop until Fini answers True, the TCP communication is inactive or the application
    // terminates, under the TCP communication's silence guard (GarderSilence). The caller's handlers quit
    // the loop through ReveillerAttente; the stop quits it by itself (ExecuterBoucleListee).
    void AttendreEchange(const std::function<bool()>& Fini);
    void ReveillerAttente();

    // State of the synchronous network-order exchange.
    bool ordreOccupe_ = false;
    bool ordreRepondu_ = false;
    std::string classeAttendue_;
    bool reponseAutreClasse_ = false;
    std::unique_ptr<std::vector<std::uint8_t>> blocReponseOrdre_;
    // State of the waiting request (session).
    bool requeteOccupee_ = false;
    bool requeteRepondue_ = false;
    bool reponseRequeteRecue_ = false;  // the server's answer came (not the connection's end)
    std::uint8_t resultatRequete_ = 0;
    std::vector<std::uint8_t> donneesRequete_;

  private:
    bool TraiterStreamPret(const std::uint8_t* Donnees);
    bool TraiterEnvoyerStream(const std::uint8_t* Donnees);
    bool TraiterStreamRefuse(const std::uint8_t* Donnees);
    bool TraiterDemanderStream(const TypeInfosEchange& Infos, const std::uint8_t* Donnees);
    bool TraiterDemanderStreamSuivant(const TypeInfosEchange& Infos, const std::uint8_t* Donnees);
    bool TraiterStreamBienRecu(const std::uint8_t* Donnees);
    // Ends the transfer in progress as refused, for that reason.
    void FinirReception(const std::string& Raison);
    // Asks the chunk at Position and notes the request as outstanding.
    void DemanderMorceau(std::uint32_t Position);
    // Keeps the window of requests full, below the total.
    void RemplirFenetre();
    // The requests outstanding are answered by chunks that are no longer wanted.
    void PerimerDemandes();
    // Inflates a piece of the compressed stream into the inflated stream; after a failure, does nothing.
    void Inflater(const std::uint8_t* Octets, std::uint32_t n);
    void CompterTransfert(int Pas);

    std::unique_ptr<TCommunicationUdpClient> udp_;
    std::unique_ptr<TCommunicationTcpClient> tcp_;
    std::int32_t parametreLogin_ = 0;
    std::uint8_t modeTcp_ = 0;
    std::int32_t transfertsServis_ = 0;
    bool verificationEtaitActive_ = false;
    // Receive transfer.
    bool receptionEnCours_ = false;
    std::uint8_t genreReception_ = 0;
    std::uint32_t recus_ = 0;
    std::uint32_t totalReception_ = 0;
    std::uint32_t morceauxVides_ = 0;
    // Offsets of the chunk requests outstanding, oldest first (kPerimee: an answer no longer wanted).
    std::deque<std::uint32_t> demandes_;
    std::size_t perimees_ = 0;
    std::uint32_t prochaineDemande_ = 0;
    std::uint32_t fenetre_ = 1;
    // The inflation of the chunks as they arrive.
    struct TInflation;
    std::unique_ptr<TInflation> inflation_;
    // Served transfer.
    std::vector<std::uint8_t> emission_;
    std::vector<void*> boucles_;
};

// Registers TOrdreDeclencherException by name, after the network object model's start-up step.
void InitialiserModuleSession();
