// TCommunicationTcp: the frame layer (TCommunicationIp) with the TCP-specific orders, the keep-alive timer
// and the state flags of exclusive mode and long operations. The client (communication_tcp_client.h) adds
// the socket.
//
// Orders registered here (data bounds):
//   CM_ENVOYER_REQUETE        19..max   TypeEnteteRequete (0 u8 0 | 1 u8 0 | 2 u32 request code | 6 sender's
//                                       TypeInfosEchange | 11 u32 value | 15 u32 length) and the data;
//                                       fires ExecuterRequete when AutoriserRequete allows it, else answers
//                                       CM_REPONDRE_REQUETE with the single byte 0
//   CM_ENVOYER_OrdreReseau    140..max  TypeEnteteOrdreReseau (0 u8 0 | 1 u8 0 | 2 sender's TypeInfosEchange
//   |
//                                       7 class name, length byte and 128 characters | 136 u32 length) and
//                                       the serial; fires ExecuterOrdreReseau when AutoriserOrdreReseau
//                                       allows
//   CM_REPONDRE_REQUETE       0..max    the answer bytes; fires OnReceptionReponseRequete
//   CM_REPONDRE_OrdreReseau   133..max  class name (129) | 129 u32 length | 133 the answer; fires
//                                       OnReceptionReponseOrdre
//   CM_DECONNEXION            16        fires OnDeconnexionApplicatif (cause u8 at 0, TDateTime at 8);
//   answers
//                                       False, so the rest of the receive buffer waits for the next read
// A length field larger than the bytes that arrived is cut to what arrived: nothing is read beyond the order.
//
// State flags, once per scope byte (GP_Client = 3, GP_Serveur = 2): exclusive mode, exclusive-mode lock,
// long operation. The Change... operations call the setter of the scope (another scope does nothing) and,
// when it answers True, the Signaler... notification and the empty Apres... hook. The exclusive-mode setters
// and the lock setters answer whether the value changed; the long-operation setters answer True always.
//
// Keep-alive: with KeepSocketTcpAlive, order code 0 without data goes to the own connection after 60,000 ms
// without a send or a read (the client restarts the count at each).
//
// The process-wide lock (VerrouGlobalTcp) guards only the reading of the listening-socket field
// (ServeurSocket of the client).
//
// Main thread only, except VerrouGlobalTcp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "clientserver/codec/communication_ip.h"
#include "clientserver/transport/minuteur.h"
#include "clientserver/transport/socket_client_tcp.h"

namespace plateforme {
class TStream;
}

// The action of an exclusive-mode notice.
enum TypeActionExclusive : std::uint8_t {
    AE_ChangementManuelMode = 0,
    AE_ChangementConnexion = 1,
    AE_CopieDeBase = 2,
    AE_FusionFichier = 3,
};

// The kinds of transferred stream.
enum TypeGenreStream : std::uint8_t {
    StreamBase = 0,
    StreamInfosUtilisateur = 1,
};

inline constexpr std::uint32_t kDelaiEntretienMs = 60000;
inline constexpr std::uint32_t kTailleEnvoyerMessage = 296;
inline constexpr std::uint32_t kTailleTraitementLongModifie = 202;

std::mutex& VerrouGlobalTcp();

class TCommunicationTcp : public TCommunicationIp {
  public:
    // Horloge: the clock of the timers (nullptr: the Qt timers); it must outlive the communication.
    explicit TCommunicationTcp(IHorlogeMinuteurs* Horloge = nullptr);
    ~TCommunicationTcp() override;

    // Senders.
    bool RepondreRequete(const TypeInfosEchange& Adresse, const void* Donnees, std::uint32_t Longueur);
    bool RepondreOrdreReseau(const TypeInfosEchange& Adresse, std::string_view NomClasse,
                             std::uint32_t Longueur, const void* Serie);
    // A 296-byte message record.
    bool EnvoyerMessage(const TypeInfosEchange& Adresse, const std::uint8_t* Enregistrement);
    bool EnvoyerStreamPret(std::uint8_t Genre, std::uint32_t Taille, std::uint32_t Connexion = 0);
    bool EnvoyerStreamRefuse(std::uint8_t Genre, std::uint32_t Connexion = 0);
    bool DemanderStreamSuivant(std::uint8_t Genre, std::uint32_t Position, std::uint32_t Connexion = 0);
    // Seeks the stream to Position, reads up to TailleMorceau (at most 4096) bytes and sends the count read.
    bool EnvoyerStream(std::uint8_t Genre, std::uint32_t TailleMorceau, std::uint32_t Position,
                       plateforme::TStream& Flux, std::uint32_t Connexion = 0);
    bool EnvoyerStreamBienRecu(std::uint8_t Genre, std::uint32_t Connexion = 0);

    // State flags.
    void ChangerModeExclusif(bool Valeur, std::uint8_t Portee, std::uint32_t Connexion);
    void ChangerVerrouModeExclusif(bool Valeur, std::uint8_t Portee, std::uint32_t Connexion);
    void ChangerTraitementLong(bool Valeur, std::uint8_t Portee, std::uint32_t Connexion);
    bool ModeExclusif() const noexcept { return client_.modeExclusif; }
    bool ModeExclusifGeneral() const noexcept { return general_.modeExclusif; }
    bool VerrouModeExclusif() const noexcept { return client_.verrou; }
    bool VerrouModeExclusifGeneral() const noexcept { return general_.verrou; }
    bool TraitementLong() const noexcept { return client_.traitementLong; }
    bool TraitementLongGeneral() const noexcept { return general_.traitementLong; }

    // The context of the last exclusive-mode notice (filled by the session).
    std::uint32_t IdentDemandeurModeExclusif = 0;
    TypeActionExclusive ActionModeExclusif = AE_ChangementManuelMode;
    std::uint8_t ValiderModeExclusif = 0;
    std::string InfosDemandeurModeExclusif;  // at most 200 characters

    // The addresses of outgoing orders: the given connection number, else the own one, kind 2.
    virtual TypeInfosEchange AdresseRequete(std::uint32_t Connexion);
    virtual TypeInfosEchange AdresseCommande(std::uint32_t Connexion);
    virtual TypeInfosEchange AdresseOrdre(std::uint32_t Connexion);

    bool KeepSocketTcpAlive = false;
    int CodeErreur = 0;
    TErrorEvent ErreurEvenement = TErrorEvent::eeGeneral;

    std::function<void(TCommunicationTcp&, const sockaddr_in& Pair, std::uint32_t aIdentConnexion,
                       std::uint32_t aRequete, std::uint32_t aValeur, const std::uint8_t* aParametre,
                       std::uint32_t aTaille)>
        ExecuterRequete;
    std::function<void(TCommunicationTcp&, const sockaddr_in& Pair, const TypeInfosEchange& aInfosEchange,
                       const std::string& aNomOrdre, const std::uint8_t* aParametre, std::uint32_t aTaille)>
        ExecuterOrdreReseau;
    std::function<void(TCommunicationTcp&, std::uint32_t aIdentConnexion, const std::uint8_t* aParametre,
                       std::uint32_t aTailleParametre)>
        OnReceptionReponseRequete;
    std::function<void(TCommunicationTcp&, const TypeInfosEchange& aInfosEchange,
                       const std::string& aNomOrdre, const std::uint8_t* aParametre,
                       std::uint32_t aTailleParametre)>
        OnReceptionReponseOrdre;
    std::function<void(TCommunicationTcp&, const sockaddr_in& Pair, std::uint32_t aIdentConnexion,
                       std::uint8_t aCause, double aParam)>
        OnDeconnexionApplicatif;
    // Set: it alone handles socket errors, and may change the error code.
    std::function<void(TCommunicationTcp&, TErrorEvent ErreurEvenement, int& CodeErreur)> SurErreurSocket;
    std::function<void(TCommunicationTcp&, bool aModeExclusif, std::uint8_t aGenreProc,
                       std::uint32_t aIdentConnexion, std::uint8_t aValider, TypeActionExclusive aAction,
                       std::uint32_t aIdentDemandeur, const std::string& aInfosDemandeur)>
        SurChangementModeExclusif;
    std::function<void(TCommunicationTcp&, bool aVerrou, std::uint8_t aGenreProc,
                       std::uint32_t aIdentConnexion)>
        SurChangementVerrouModeExclusif;
    std::function<void(TCommunicationTcp&, bool aEnCours, std::uint8_t aGenreProc,
                       std::uint32_t aIdentConnexion)>
        SurChangementTraitementLongEnCours;

    bool DesactiverCommunication(std::uint8_t Cause) override;
    bool TraiterDeconnexion(const sockaddr_in& Pair, const TypeInfosEchange& Infos, std::uint32_t Taille,
                            const std::uint8_t* Donnees, std::uint32_t Code) override;

    // The setters of scope 3 (GP_Client) and 2 (GP_Serveur), the notifications and the hooks.
    virtual bool SetModeExclusif(bool Valeur);
    virtual bool SetModeExclusifGeneral(bool Valeur);
    virtual void SignalerModeExclusif(bool Valeur, std::uint8_t Portee, const TypeInfosEchange& Adresse);
    virtual void ApresModeExclusif(bool Valeur, std::uint8_t Portee, const TypeInfosEchange& Adresse);
    virtual bool SetVerrouModeExclusif(bool Valeur);
    virtual bool SetVerrouModeExclusifGeneral(bool Valeur);
    virtual void SignalerVerrouModeExclusif(bool Valeur, std::uint8_t Portee,
                                            const TypeInfosEchange& Adresse);
    virtual void ApresVerrouModeExclusif(bool Valeur, std::uint8_t Portee, const TypeInfosEchange& Adresse);
    virtual bool SetTraitementLong(bool Valeur);
    virtual bool SetTraitementLongGeneral(bool Valeur);
    virtual void SignalerTraitementLong(bool Valeur, std::uint8_t Portee, const TypeInfosEchange& Adresse);
    virtual void ApresTraitementLong(bool Valeur, std::uint8_t Portee, const TypeInfosEchange& Adresse);

    virtual bool AutoriserRequete(std::uint32_t Connexion, std::uint32_t Requete);
    virtual bool AutoriserOrdreReseau(std::uint32_t Connexion, const std::string& NomOrdre);
    virtual void ConnexionSocket() {}
    virtual void DeconnexionSocket() {}
    // Closes the communication when too many bytes wait (cause 0, not forced).
    virtual void FermerSurDebordement();
    // The keep-alive order.
    virtual void EntretenirConnexion();

  protected:
    // The own connection number (0 here).
    virtual std::uint32_t NumeroPropre() const { return 0; }
    void ArreterEntretien();
    void RelancerEntretien();
    IHorlogeMinuteurs& Horloge() noexcept { return *horloge_; }

  private:
    struct Etats {
        bool modeExclusif = false;
        bool verrou = false;
        bool traitementLong = false;
    };
    TypeInfosEchange AdresseConnexion(std::uint32_t Connexion) const;

    IHorlogeMinuteurs* horloge_;
    std::unique_ptr<IMinuteur> entretien_;
    Etats client_;
    Etats general_;
};
