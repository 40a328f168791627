// TCommunicationIp: frames and orders, the base of the TCP and UDP communications.
//
// Wire forms (little-endian; sizes and codes in protocole.h):
//   frame  0 u8 protocol 1 | 1 u8 mode (0 or 1 clear, 2 enciphered) | 2 u32 length L (<= kTailleMaxTrame) |
//          6 L bytes: mode 1 the zlib stream (level 9) of one order; mode 2 the envelope
//          (cryptage_client_serveur.h) of a whole mode-1 frame
//   order  0 u8 1 | 1 u8 0 | 2 u32 code | 6 u32 connection number | 10 u8 address kind | 11 u32 N | 15 N
//   bytes
//
// Sending: EnvoyerOrdre builds the order, EnvoyerBuffer compresses it into a mode-1 frame (ConstruireTrame)
// and hands it to the transport's EnvoyerTrame, which applies the peer's emission state with ChiffrerTrame.
//
// Receiving: the transport appends what arrived to its receive buffer and calls TraiterBuffer with the peer's
// address and reception state. While the communication is active, frames are cut out of the buffer one at a
// time (LireTrame): a frame still incomplete is left untouched for the next arrival; a complete frame is
// consumed before its order is dispatched (TraiterOrdreReseau), so a handler that runs a nested loop, in
// which TraiterBuffer is entered again, never sees a frame twice. Dispatch: AvantTraitementOrdre; an
// unregistered code is ignored; the level-9 trace line; a data length within the registered bounds adds a
// protocol trace entry and calls the handler, whose answer says whether the buffer's processing goes on (an
// exception from a handler stops it and goes no further; it is written to the network trace); a length
// outside the bounds is ignored.
//
// Bad input: a protocol byte other than 1 or a mode above 2 empties the receive buffer; a length above
// kTailleMaxTrame ("Taille erronée !"), damaged zlib data, an order shorter than its 15-byte header or whose
// data length exceeds what the inflation gave, an order inflating past kTailleEnteteOrdre + kTailleMaxTrame,
// or an enciphered frame whose plaintext is no mode-1 frame empty the receive buffer too. A mode-2 frame that
// cannot be deciphered (reception state clear, wrong key, damaged envelope) is consumed and dropped, and so
// is a clear frame once the reception state is enciphered (setting RefuserTramesClaires, on by default: else
// anyone on the path could inject orders into an authenticated session). Every such frame, an order of an
// unknown code (but the keep-alive 0), of a length outside its bounds, or whose handler raised, writes one
// journal line with the reason (JournaliserAbandon, plateforme::JournaliserLigne), at most 10 a minute for
// each reason of the communication, the rest counted in a summary line
// (foundation/results/limiteur_lignes.h).
//
// Events are std::function members; a handler is a callable taking the event's arguments. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "clientserver/codec/buffer_dynamique.h"
#include "clientserver/codec/cryptage_client_serveur.h"
#include "clientserver/codec/protocole.h"
#include "foundation/results/limiteur_lignes.h"
#include "platform/network/adresse_socket.h"

// The address of an order: a connection number and an address kind (5 bytes on the wire).
struct TypeInfosEchange {
    std::uint32_t aIdentConnexion = 0;
    std::uint8_t aGenre = kGenreAdresseTous;
};

// The cipher state of one direction: mode 1 clear or 2 enciphered, and the key text (at most 66 characters).
struct TypeEtatCryptage {
    std::uint8_t Mode = kModeClair;
    std::string Cle;
};

using TGestionnaireOrdre =
    std::function<bool(const sockaddr_in& Pair, const TypeInfosEchange& Infos, std::uint32_t Taille,
                       const std::uint8_t* Donnees, std::uint32_t Code)>;

// One registration of the order registry.
struct TEntreeOrdre {
    std::uint32_t Code = 0;
    std::string Nom;  // at most 50 characters
    std::uint32_t TailleMin = 0;
    std::uint32_t TailleMax = 0;
    TGestionnaireOrdre Gestionnaire;
};

// An order cut out of a frame.
struct TOrdreRecu {
    std::uint32_t Code = 0;
    TypeInfosEchange Infos;
    std::vector<std::uint8_t> Donnees;
};

// A frame refused as damaged; the receive path catches it and empties the buffer.
class ETrameErronee : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TCommunicationIp {
  public:
    static constexpr std::uint8_t kGenreUdp = 0;
    static constexpr std::uint8_t kGenreTcp = 1;
    static constexpr std::size_t kLongueurNomOrdre = 50;
    static constexpr std::size_t kLongueurNomApplication = 10;

    enum class EResultatLecture {
        Ordre,       // an order was read and consumed
        Abandonnee,  // a frame was consumed and dropped (cannot be deciphered, or clear in enciphered state)
        Incomplete,  // the buffer holds no complete frame; nothing consumed
        Erreur,      // bad input: the buffer was emptied
    };

    explicit TCommunicationIp(std::uint8_t GenreCommunication = kGenreUdp);
    virtual ~TCommunicationIp();
    TCommunicationIp(const TCommunicationIp&) = delete;
    TCommunicationIp& operator=(const TCommunicationIp&) = delete;

    // Registry. A code already registered is refused (False) and keeps its first registration. Bounds above
    // kTailleMaxTrame are lowered to it; a name longer than 50 characters is cut.
    bool EnregistrerOrdre(std::uint32_t Code, std::string_view Nom, TGestionnaireOrdre Gestionnaire,
                          std::uint32_t Maximum, std::uint32_t Minimum);
    bool EstOrdreEnregistre(std::uint32_t Code) const;
    // The registered name, else the code in lower-case hexadecimal.
    std::string NomOrdre(std::uint32_t Code) const;
    const TEntreeOrdre* TrouverOrdre(std::uint32_t Code) const;

    // Sending. False when nothing was handed to the transport (data above kTailleMaxTrame, or a frame that
    // would exceed it).
    bool EnvoyerOrdre(const TypeInfosEchange& Adresse, std::uint32_t Code, std::uint8_t Protocole);
    bool EnvoyerOrdre(const TypeInfosEchange& Adresse, std::uint32_t Code, std::uint8_t Protocole,
                      std::uint32_t Longueur, const void* Donnees);
    bool EnvoyerBuffer(const TypeInfosEchange& Adresse, const std::uint8_t* Ordre, std::uint32_t Taille);

    // An order's bytes (protocol byte 0 means 1).
    static std::vector<std::uint8_t> ConstruireOrdre(const TypeInfosEchange& Adresse, std::uint32_t Code,
                                                     std::uint8_t Protocole, std::uint32_t Longueur,
                                                     const void* Donnees);
    // The mode-1 frame of an order; empty when the compression fails or the frame would be too long.
    static std::vector<std::uint8_t> ConstruireTrame(const std::uint8_t* Ordre, std::uint32_t Taille);
    // The frame as it goes out under an emission state: as it is in mode 1; in mode 2 the mode-2 frame
    // enclosing it (empty when it would be too long). Uses this communication's envelope object.
    std::vector<std::uint8_t> ChiffrerTrame(std::vector<std::uint8_t> Trame, const TypeEtatCryptage& Etat);
    // DechiffrerTrame: the mode-1 frame enclosed in a mode-2 frame's envelope; False when the state is not
    // enciphered or the envelope is refused.
    bool DechiffrerTrame(const std::uint8_t* Enveloppe, std::uint32_t Taille, const TypeEtatCryptage& Etat,
                         std::vector<std::uint8_t>& Trame);

    // Receiving. EtatReception is read at each frame, so a handler that changes it affects the next frame.
    void TraiterBuffer(std::shared_ptr<TBufferDynamique> Buffer, const sockaddr_in& Pair,
                       const TypeEtatCryptage& EtatReception);
    EResultatLecture LireTrame(TBufferDynamique& Buffer, const TypeEtatCryptage& EtatReception,
                               TOrdreRecu& Ordre);
    bool TraiterOrdreReseau(const sockaddr_in& Pair, const TOrdreRecu& Ordre);

    // Activation.
    bool Activer();
    bool Desactiver(std::uint8_t Cause, bool Force);
    bool Actif() const noexcept { return actif_; }

    // Host records and disconnection.
    void DemanderHost(const TypeInfosEchange& Adresse);
    void EnvoyerHostClient(const TypeInfosEchange& Adresse);
    void EnvoyerDeconnexion(const TypeInfosEchange& Adresse, std::uint8_t Cause, double Parametre);

    // CM_ENVOYER_REQUETE: TypeEnteteRequete (0 u8 0, 1 u8 0, 2 u32 request code, 6 the sender's
    // TypeInfosEchange, 11 u32 value, 15 u32 data length) and the data.
    bool EnvoyerRequete(const TypeInfosEchange& Adresse, std::uint32_t Requete, std::uint32_t Longueur,
                        const void* Donnees, std::uint32_t Valeur);
    // CM_ENVOYER_OrdreReseau: TypeEnteteOrdreReseau (0 u8 0, 1 u8 0, 2 the sender's TypeInfosEchange, 7 the
    // class name as a length byte and 128 characters, 136 u32 serial length) and the serial.
    bool EnvoyerOrdreReseau(const TypeInfosEchange& Adresse, std::string_view NomClasse,
                            std::uint32_t Longueur, const void* Serie);
    bool AccepterPair(const sockaddr_in& Pair);
    void SignalerPairPerdu(const sockaddr_in& Pair);
    bool RecevoirHostServeur(std::uint32_t NumeroConnexion, const std::uint8_t* Enregistrement);

    std::uint8_t GenreCommunication() const noexcept { return genre_; }
    // "UDP", "TCP" or "???".
    std::string TexteGenre() const;
    // The journal line of a dropped frame or order: "Trame abandonnée (<kind>) : <reason>".
    // Motif: the reason's stable part, the key of the cap (empty: Raison itself, which then holds no value
    // taken from the input).
    void JournaliserAbandon(const std::string& Raison, const std::string& Motif = {}) const;
    TClassCryptageClientServeur& Cryptage() noexcept { return *cryptage_; }

    std::string AdresseLocale = "0.0.0.0";
    std::string AdresseServeur = "127.0.0.1";
    std::string PortLocal = "0";
    std::string PortServeur = "0";
    TypeGenreProcess GenreApplication = GP_Client;
    std::string NomApplication;  // at most 10 characters

    std::function<bool(TCommunicationIp&)> SurRequeteActivation;
    std::function<bool(TCommunicationIp&)> SurRequeteDesactivation;
    std::function<void(TCommunicationIp&)> SurActivation;
    std::function<void(TCommunicationIp&)> SurDesactivation;
    std::function<bool(TCommunicationIp&, const sockaddr_in&)> SurAccepterPair;
    std::function<void(TCommunicationIp&, const sockaddr_in&)> SurPairPerdu;
    // Fills the 305-byte host record about to be sent (its first 33 bytes are written afterwards).
    std::function<void(TCommunicationIp&, std::uint8_t* Enregistrement)> RemplirHost;
    // Receives the server's 361-byte host record.
    std::function<bool(TCommunicationIp&, std::uint32_t NumeroConnexion, const std::uint8_t* Enregistrement)>
        SurReceptionHostServeur;

    virtual std::string GetPortServeur();
    virtual void AvantTraitementOrdre(const sockaddr_in& Pair, const TypeInfosEchange& Infos,
                                      std::uint32_t Code);
    // Sends a built mode-1 frame; the base sends nothing.
    virtual void EnvoyerTrame(const TypeInfosEchange& Adresse, const std::uint8_t* Trame,
                              std::uint32_t Taille);
    virtual bool TraiterEnvoiHost(const sockaddr_in& Pair, const TypeInfosEchange& Infos,
                                  std::uint32_t Taille, const std::uint8_t* Donnees, std::uint32_t Code);
    virtual bool TraiterDeconnexion(const sockaddr_in& Pair, const TypeInfosEchange& Infos,
                                    std::uint32_t Taille, const std::uint8_t* Donnees, std::uint32_t Code);
    virtual bool TraiterDemandeHost(const sockaddr_in& Pair, const TypeInfosEchange& Infos,
                                    std::uint32_t Taille, const std::uint8_t* Donnees, std::uint32_t Code);
    virtual bool ActiverCommunication();
    virtual bool DesactiverCommunication(std::uint8_t Cause);
    virtual TypeInfosEchange AdresseParDefaut();
    // Lets the frames already handed to the transport leave before a disconnection closes the socket; the
    // base has nothing to flush.
    virtual void LaisserPartirTrames();

  protected:
    // The object's identity in the trace lines.
    std::uint64_t Identite() const noexcept { return reinterpret_cast<std::uintptr_t>(this); }
    bool actif_ = false;

  private:
    // The cap of the dropped frames' lines, per reason and minute.
    static constexpr int kAbandonsParMotifEtMinute = 10;
    mutable TLimiteurLignes limiteurAbandons_{
        "Trames abandonn\xE9"
        "es : ",
        kAbandonsParMotifEtMinute};
    std::uint8_t genre_;
    std::unique_ptr<TClassCryptageClientServeur> cryptage_;
    std::map<std::uint32_t, TEntreeOrdre> registre_;
};

// The zlib form of an order: compression at level 9; inflation of a whole stream, refused (ETrameErronee)
// when damaged, unfinished, or longer than Limite.
std::vector<std::uint8_t> CompresserOrdre(const std::uint8_t* Ordre, std::size_t Taille);
std::vector<std::uint8_t> DecompresserOrdre(const std::uint8_t* Flux, std::size_t Taille, std::size_t Limite);
