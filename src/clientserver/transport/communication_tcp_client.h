// TCommunicationTcpClient: the client's TCP connection to the database server: the socket, the send and
// receive buffers, the connection number given by the server, the synchronous waits, and the senders of every
// order the client issues.
//
// Driving it (the component and the session):
//   - set AdresseServeur (dotted IPv4, blanks allowed, or a host name) and PortServeur (a number or a "tcp"
//     service name), GenreApplication, NomApplication, RemplirHost, KeepSocketTcpAlive and the events; then
//     Activer(): True as soon as the connection attempt has started;
//   - SurConnexionServeur fires when the connection is established; the server then sends
//     CM_ENVOYER_IDENT_CONNEXION, which gives the connection number, sends the 305-byte host record and, when
//     OnVerifierVersionServeur is set, asks the server's version (180 s at most) and hands it to the event:
//     False sends CM_DECONNEXION with MDA_VersionsIncompatibles and closes. The version kept is forgotten
//     when the connection ends, so that each connection asks it again (a server upgraded while the
//     connection was down is checked with its new version). SurIdentConnexion and
//     SurCommunicationPrete fire before the host record;
//   - the login senders, the user-base senders and the requests follow; SurDeconnexionServeur fires when the
//     connection ends (peer, network, error, Desactiver while connected).
//
// Sending: a frame goes to the own connection only (address kind 2); the emission cipher state is applied,
// then the bytes go out in pieces of at most 1024 bytes; what the socket does not take waits in the pending
// queue (kept as chunks) and leaves on the socket's write-ready notice; a frame sent while bytes wait goes
// behind them. More than 10,485,760 pending bytes close the communication (cause 0). A send that fails closes
// it too (cause 0): the rest of the frame is lost, and a peer reading on would take the next frame's bytes
// for the rest of this one.
//
// Socket errors with a SurErreurSocket handler go to it alone (it closes the socket with FermerSocket when it
// wants it closed). Socket errors without a SurErreurSocket handler: the self-closing message
// "VclCommTcpErreurReseauFormat" names the peer's host name, or the configured server address when no peer is
// connected yet.
//
// Synchronous waits (EnvoyerEtAttendre): a nested event loop (QEventLoop, under the collector's nested-wait
// mark) runs until TerminerAttente, the time-out, the deactivation (failure) or the application's
// termination (failure; the loop ends as soon as the stop wakes it). A wait started while another one runs
// first waits for that one to end, then keeps the enclosing wait's result aside and puts it back after its
// own, so each caller gets its own result. A wait on an inactive communication fails at once.
//
// The server's silence: a wait for the server's answer that sets no time-out of its own (0), here or in the
// session above (GarderSilence), ends once the server has sent nothing for DelaiReponseMs (0: no limit):
// every byte it sends (an answer, a keep-alive, a modification order, a long-operation notice, a piece of a
// frame) starts that delay again, so a server that keeps talking while it works on a long write is waited
// for. Past it the server is taken as lost (ServeurMuet): SurServeurMuet fires, then the communication is
// deactivated (no cause sent) when it is still active, which ends the waits with a failure, as a dropped
// connection does. Receptions and DerniereReception tell the layers above when the server last spoke.
// While the server has said that a long operation is in progress (CM_TRAITEMENT_LONG_MODIFIE, the GP_Serveur
// flag set; TraitementLongEnCours), its silence is no fault: the guards are held, a guard started meanwhile
// starts held, and what the server sends meanwhile does not start them; its notice that the operation ended
// starts each of them again for a whole DelaiReponseMs. The hold lasts as long as the connection: a link that
// closes or fails during the operation ends the waits at once, as any lost link does, and the next connection
// starts without it.
//
// Main thread only.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/transport/communication_tcp.h"
#include "foundation/system/version.h"

class QEventLoop;

inline constexpr std::uint32_t kDelaiVersionServeurMs = 180000;
inline constexpr std::size_t kTailleOctetsIdentification = 16;

class TCommunicationTcpClient : public TCommunicationTcp {
  public:
    // Socket: nullptr gives the Qt socket. Horloge: see TCommunicationTcp.
    explicit TCommunicationTcpClient(std::unique_ptr<ISocketClientTcp> Socket = nullptr,
                                     IHorlogeMinuteurs* Horloge = nullptr);
    ~TCommunicationTcpClient() override;

    // Senders; Connexion 0 means the own connection number.
    bool EnvoyerLogin(std::uint32_t Valeur1, std::uint8_t Valeur2, std::uint32_t Connexion = 0);
    bool EnvoyerLogout(std::uint32_t Connexion = 0);
    // Closes the socket (what a SurErreurSocket handler does after an error other than a send error).
    void FermerSocket();
    bool DemanderIdentification(std::string_view Code, std::string_view Texte, std::uint32_t Connexion = 0);
    // 32 random bytes, then byte k of the input at the position held in the low 5 bits of position byte k.
    std::array<std::uint8_t, 32> PlacerOctetsIdentification(
        const std::array<std::uint8_t, kTailleOctetsIdentification>& Octets) const;
    // Bloc: the 32 bytes built by the session from the identification answer.
    bool DemanderAuthentification(const std::uint8_t* Bloc, std::string_view Code, std::string_view Texte1,
                                  std::string_view Texte2, std::string_view Texte3,
                                  std::uint32_t Connexion = 0);
    bool SignalerFermetureBase(std::uint8_t Octet, std::uint32_t Connexion = 0);
    bool DemanderInfosUtilisateurs(std::uint32_t Connexion = 0);
    bool DemanderProfilsServeur(std::uint32_t Connexion = 0);

    // User-base operations. With Attendre: synchronous, the answer is the result byte of
    // CM_REPONDRE_ORDRE_UTIL (False when the wait failed) and a creation gives back the created row's number
    // when it succeeded. Without: the answer is True and a creation gives back 0.
    bool CreerUtilisateur(std::string_view Code, bool Attendre, std::uint32_t* Numero = nullptr);
    bool ModifierUtilisateur(const std::vector<std::uint8_t>& Serie, bool Attendre);
    bool SupprimerUtilisateur(std::uint32_t Numero, bool Attendre);
    bool CreerProfilUtilisateur(std::string_view Nom, bool Attendre, std::uint32_t* Numero = nullptr);
    bool ModifierProfilUtilisateur(const std::vector<std::uint8_t>& Serie, bool Attendre);
    bool SupprimerProfilUtilisateur(std::uint32_t Numero, bool Attendre);
    bool CreerProfilServeur(const std::uint8_t* Enregistrement664, bool Attendre,
                            std::uint32_t* Numero = nullptr);
    bool ModifierProfilServeur(const std::uint8_t* Enregistrement664, bool Attendre);
    bool SupprimerProfilServeur(std::uint32_t Numero, bool Attendre);
    bool CreerAffectation(const std::uint8_t* Enregistrement20, bool Attendre,
                          std::uint32_t* Numero = nullptr);
    bool ModifierAffectation(const std::uint8_t* Enregistrement20, bool Attendre);
    bool SupprimerAffectation(std::uint32_t Numero, bool Attendre);

    // The server's version: the one stored for this connection, else asked (180 s); False (and a zero record)
    // when that fails.
    bool LireVersionServeur(TypeVersion& Version);

    // Waits.
    bool AttendreReponse(std::uint32_t DelaiMs);
    bool EnvoyerEtAttendre(const TypeInfosEchange& Adresse, std::uint32_t Code, std::uint8_t Protocole,
                           std::uint32_t DelaiMs);
    bool EnvoyerEtAttendre(const TypeInfosEchange& Adresse, std::uint32_t Code, std::uint8_t Protocole,
                           std::uint32_t DelaiMs, std::uint32_t Longueur, const void* Donnees);
    void TerminerAttente(bool Succes);
    bool AttenteEnCours() const noexcept { return !attenteFaite_; }
    // The longest silence of the server, in ms, while a wait sets no time-out of its own (0: no limit).
    std::uint32_t DelaiReponseMs = 0;
    // The guard of one wait for the server's answer, started now and again at every reception, held while
    // the server says a long operation runs: once the server has sent nothing for DelaiReponseMs while it
    // lives and is not held, the server is taken as lost (ServeurMuet). nullptr without a limit. One that
    // outlives the communication is stopped by it.
    std::unique_ptr<IMinuteur> GarderSilence();
    // The server said on this connection that a long operation is in progress and has not said yet that it
    // ended: its silence is no fault meanwhile. False again once the connection ends.
    bool TraitementLongEnCours() const noexcept { return traitementLongEnCours_; }
    // The reads that brought bytes from the server since the communication was made, and the last one's time
    // (the clock's epoch before the first).
    std::uint64_t Receptions() const noexcept { return receptions_; }
    std::chrono::steady_clock::time_point DerniereReception() const noexcept { return derniereReception_; }
    // The server left a wait unanswered: SurServeurMuet, then the communication deactivated (cause 0) when
    // it is still active. Nothing when it is inactive.
    void ServeurMuet();

    // Streams.
    void EnvoyerDemandeStream(TypeGenreStream Genre, std::uint32_t Connexion = 0);
    void DebutReceptionBase();
    void FinReceptionInfosUtilisateurs();
    void CreerStreamEmission(std::unique_ptr<plateforme::TStream> Flux);
    plateforme::TStream* LireStreamEmission() const noexcept { return fluxEmission_.get(); }
    void LibererStreamEmission();
    void CreerStreamReception(std::unique_ptr<plateforme::TStream> Flux, std::uint32_t Total);
    plateforme::TStream* LireStreamReception() const noexcept { return fluxReception_.get(); }
    std::uint32_t TotalStreamReception() const noexcept { return totalReception_; }
    std::uint32_t RecusStreamReception() const noexcept { return recusReception_; }
    void EcrireStreamReception(const std::uint8_t* Octets, std::uint32_t n);
    void LibererStreamReception();

    std::uint32_t NumeroConnexion() const noexcept { return IdentConnexion_; }
    bool ReceptionBaseEnCours() const noexcept { return receptionBase_; }
    bool RemiseInfosUtilisateursEnCours() const noexcept { return remiseInfos_; }
    // The listening socket of a server mode this system never selects: always none. Read under the lock.
    void* ServeurSocket() const;
    // Both cipher states, emission first.
    void LireEtatsCryptage(TypeEtatCryptage& Emission, TypeEtatCryptage& Reception) const;
    void EcrireEtatsCryptage(const TypeEtatCryptage& Emission, const TypeEtatCryptage& Reception);
    const std::array<std::uint8_t, kTailleOctetsIdentification>& OctetsIdentification() const noexcept {
        return octetsIdentification_;
    }
    const std::array<std::uint8_t, 16>& OctetsAuthentification() const noexcept {
        return octetsAuthentification_;
    }
    std::uint8_t ResultatOrdreUtil() const noexcept { return resultatOrdreUtil_; }
    std::uint32_t NumeroOrdreUtil() const noexcept { return numeroOrdreUtil_; }
    std::uint8_t ReponseTraitementLong() const noexcept { return reponseTraitementLong_; }
    // The bytes waiting in the pending queue.
    std::size_t OctetsEnAttenteEnvoi() const noexcept { return envoi_->Disponible(); }
    ISocketClientTcp& Socket() noexcept { return *socket_; }

    // Answers True to keep the connection, False to refuse the server's version.
    std::function<bool(TCommunicationTcpClient&, const TypeVersion&)> OnVerifierVersionServeur;
    std::function<void(TCommunicationTcpClient&, std::uint32_t A, std::uint32_t B)> SurIdentConnexion;
    std::function<void(TCommunicationTcpClient&, std::uint32_t A, std::uint32_t B)> SurCommunicationPrete;
    std::function<void(TCommunicationTcpClient&, std::uint32_t aIdentConnexion, std::uint8_t aResultat,
                       std::uint32_t aNumero)>
        SurReponseOrdreUtil;
    std::function<void(TCommunicationTcpClient&, const sockaddr_in&)> SurDebutRequete;
    std::function<void(TCommunicationTcpClient&, const sockaddr_in&)> SurFinRequete;
    std::function<void(TCommunicationTcpClient&)> SurDebutStreamBase;
    std::function<void(TCommunicationTcpClient&)> SurFinStreamInfosUtilisateurs;
    // The server left a wait for its answer unanswered for DelaiReponseMs (the link is then closed).
    std::function<void(TCommunicationTcpClient&)> SurServeurMuet;
    std::function<void(TCommunicationTcpClient&, std::uint32_t aIdentConnexion, std::uint32_t aIdentServeur)>
        SurConnexionServeur;
    std::function<void(TCommunicationTcpClient&, std::uint32_t aIdentConnexion, std::uint32_t aIdentServeur)>
        SurDeconnexionServeur;
    // The user base (its own unit) marks its rows as not received before the user download, deletes those
    // still not received after it, and empties the server-profile table before the profile download.
    std::function<void()> MarquerInfosUtilisateursNonRecues;
    std::function<void()> SupprimerInfosUtilisateursNonRecues;
    std::function<void()> ViderProfilsServeur;

    bool ActiverCommunication() override;
    bool DesactiverCommunication(std::uint8_t Cause) override;
    void EnvoyerTrame(const TypeInfosEchange& Adresse, const std::uint8_t* Trame,
                      std::uint32_t Taille) override;
    void LaisserPartirTrames() override;
    // The own connection (kind 2): where the disconnection order of a deactivation goes.
    TypeInfosEchange AdresseParDefaut() override { return AdresseOrdre(0); }
    bool AutoriserRequete(std::uint32_t Connexion, std::uint32_t Requete) override;
    bool AutoriserOrdreReseau(std::uint32_t Connexion, const std::string& NomOrdre) override;
    // CM_DEMANDER_HOST: the host record sent again to the own connection.
    bool TraiterDemandeHost(const sockaddr_in& Pair, const TypeInfosEchange& Infos, std::uint32_t Taille,
                            const std::uint8_t* Donnees, std::uint32_t Code) override;
    void ConnexionSocket() override;
    void DeconnexionSocket() override;
    void ErreurSocket(TErrorEvent Evenement, int& Code);
    // The server's long operation (scope GP_Serveur) holds the silence guards, its end starts them again.
    void ApresTraitementLong(bool Valeur, std::uint8_t Portee, const TypeInfosEchange& Adresse) override;

  protected:
    std::uint32_t NumeroPropre() const override { return IdentConnexion_; }

  private:
    class TGardeSilence;
    // Holds the live silence guards (Tenir) or starts the held ones again for a whole delay.
    void TenirGardesSilence(bool Tenir);
    void EnvoyerOctets(const std::uint8_t* Octets, std::size_t n);
    void EcritureSocket();
    void LectureSocket();
    bool OperationUtilisateur(std::uint32_t Code, std::uint32_t Longueur, const void* Donnees, bool Attendre,
                              std::uint32_t* Numero);
    bool TraiterIdentConnexion(const TypeInfosEchange& Infos, const std::uint8_t* Donnees);
    static bool TerminerApplicationDemandee();

    std::shared_ptr<TBufferDynamique> envoi_ = std::make_shared<TBufferDynamique>();
    std::shared_ptr<TBufferDynamique> reception_ = std::make_shared<TBufferDynamique>();
    std::unique_ptr<ISocketClientTcp> socket_;
    void* serveurSocket_ = nullptr;
    std::uint32_t IdentConnexion_ = 0;
    TypeEtatCryptage emission_;
    TypeEtatCryptage etatReception_;
    bool receptionBase_ = false;
    bool remiseInfos_ = false;
    std::array<std::uint8_t, kTailleOctetsIdentification> octetsIdentification_{};
    std::array<std::uint8_t, 16> octetsAuthentification_{};
    bool attenteFaite_ = true;
    bool resultatAttente_ = false;
    std::vector<QEventLoop*> boucles_;  // the nested loops running, innermost last
    // The silence guards alive (GarderSilence), each started again at every reception. Shared with the
    // guards, which may outlive this object (stopped by its destructor, they then only leave the list).
    std::shared_ptr<std::vector<TGardeSilence*>> gardesSilence_ =
        std::make_shared<std::vector<TGardeSilence*>>();
    bool traitementLongEnCours_ = false;
    std::uint64_t receptions_ = 0;
    std::chrono::steady_clock::time_point derniereReception_{};
    bool fermeture_ = false;  // DesactiverCommunication runs
    bool demandeInfosDifferee_ = false;
    std::uint32_t connexionDemandeDifferee_ = 0;
    std::uint8_t resultatOrdreUtil_ = 0;
    std::uint32_t numeroOrdreUtil_ = 0;
    std::uint8_t reponseTraitementLong_ = 0;
    TypeVersion versionServeur_{};
    std::unique_ptr<plateforme::TStream> fluxEmission_;
    std::unique_ptr<plateforme::TStream> fluxReception_;
    std::uint32_t totalReception_ = 0;
    std::uint32_t recusReception_ = 0;
};
