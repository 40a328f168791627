// TCommunicationUdp and TCommunicationUdpClient: the frame layer on a datagram socket (QUdpSocket on the main
// thread), and the client that finds database servers on its network.
//
// TCommunicationUdp: binds the local port and address at activation (the port a number or a "udp" service
// name), allows broadcasting, and reads one datagram per step into a buffer of 10,241 bytes (a longer one is
// dropped whole). A datagram sent by this very socket (a local address of the machine, the socket's own port:
// its own broadcast coming back) is ignored. The others go, when EstPret, into the sender's receive buffer
// (LireEtatEchange) and through TraiterBuffer. Frames are never enciphered (both cipher states stay clear).
// Socket errors show a message (kind 1, no buttons, no title): 10048 (address in use) and 11004 (the port
// name cannot be resolved) their own texts with the local port, 10035 (would block) nothing, any other the
// general text. CodeErreurUdp maps the system's errno to those codes.
//
// TCommunicationUdpClient: broadcasts CM_DEMANDER_PRESENCE (GenreApplication, NomApplication: 12 bytes) at
// activation and every 5000 ms to AdresseDiffusion at the server's UDP port (PortServeur, a number or a
// "udp" service name). Each server that answers becomes a peer (numbered from 1), is asked for its host
// record, and is removed after 20,000 ms without a datagram (SurPerteServeur with its number, then
// SurChangementServeursPresents). Which senders become peers: without DecouverteServeurs only the
// configured server address (AdresseServeur, dotted or a host name), so that no other host answering first
// can capture the client; with it any sender, up to 256 peers. SurAccepterPair (TCommunicationIp) may refuse
// further.
//
// Orders: CM_SIGNALER_PRESENCE (0 bytes); CM_DEMANDER_HOST from a peer: the client's host record to it;
// CM_ENVOYER_HOST from a peer: 361 bytes stored as they are, 360 bytes (older servers: TCP port at offset 84)
// rebuilt into the 361-byte form with version 7.0.0.0 and an empty name; then RecevoirHostServeur and the
// change event; other sizes are ignored; CM_DECONNEXION from a peer removes it.
//
// Settings (machine scope, key kCleReglagesProtocole), read at construction into the public members:
//   "AdresseDiffusionPresence"  where presence requests go (default "255.255.255.255"; an IPv4 dotted quad
//                               or a host name, plateforme::AdresseReglage)
//   "DecouverteServeurs"        1: any server answering becomes a peer (default 0)
// A value that breaks its rule keeps the default, with a notice that names it to the error sink.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clientserver/codec/communication_ip.h"
#include "clientserver/transport/minuteur.h"
#include "foundation/system/version.h"
#include "platform/network/adresse_socket.h"

inline constexpr std::size_t kTailleMaxDatagramme = 10241;
inline constexpr std::uint32_t kDelaiPresenceMs = 5000;
inline constexpr std::uint32_t kDelaiSilencePairMs = 20000;
inline constexpr std::size_t kNombreMaxPairs = 256;
inline constexpr std::uint32_t kTailleDemanderPresence = 12;

// The socket error codes of the UDP communication.
inline constexpr int kErreurOperationBloquante = 10035;
inline constexpr int kErreurAdresseUtilisee = 10048;
inline constexpr int kErreurNomIntrouvable = 11004;
// The code of a system error number (errno).
int CodeErreurUdp(int Errno);
// The message of a socket error code for the local port; none for 10035.
std::optional<std::string> MessageErreurUdp(int Code, std::string_view PortLocal);

class TCommunicationUdp : public TCommunicationIp {
  public:
    enum class ESens { Emission, Reception };

    explicit TCommunicationUdp(IHorlogeMinuteurs* Horloge = nullptr);
    ~TCommunicationUdp() override;

    bool ActiverCommunication() override;
    bool DesactiverCommunication(std::uint8_t Cause) override;

    // True when incoming datagrams are processed.
    virtual bool EstPret() { return false; }
    // The sender's buffer for a direction and the cipher state of that direction; nullptr: drop.
    virtual std::shared_ptr<TBufferDynamique> LireEtatEchange(const sockaddr_in& Pair, ESens Sens,
                                                              TypeEtatCryptage*& Etat);
    virtual bool TraiterPresence(const sockaddr_in& Pair, const TypeInfosEchange& Infos, std::uint32_t Taille,
                                 const std::uint8_t* Donnees, std::uint32_t Code);

    // The socket's local port once bound (0 when inactive).
    std::uint16_t PortLocalLie() const;
    int DerniereErreur() const noexcept { return derniereErreur_; }

  protected:
    // Sends one datagram; errors are not reported.
    void EnvoyerDatagramme(const sockaddr_in& Destination, const std::vector<std::uint8_t>& Octets);
    void ErreurSocket(int Code);
    IHorlogeMinuteurs& Horloge() noexcept { return *horloge_; }
    TypeEtatCryptage etatEmission_;
    TypeEtatCryptage etatReception_;
    std::uint32_t prochainNumero_ = 1;

  private:
    void LireDatagrammes();
    struct TSocket;
    std::unique_ptr<TSocket> socket_;
    IHorlogeMinuteurs* horloge_;
    int derniereErreur_ = 0;
};

// One server found.
struct TPairUdp {
    sockaddr_in Adresse{};
    std::uint32_t Numero = 0;
    std::uint16_t PortTcp = 0;
    std::string SecondNom;   // at most 30 characters
    std::string NomServeur;  // at most 50 characters
    std::shared_ptr<TBufferDynamique> Envoi;
    std::shared_ptr<TBufferDynamique> Reception;
    TypeVersion Version{};
    std::unique_ptr<IMinuteur> Silence;
    bool HostRecu = false;
};

class TCommunicationUdpClient : public TCommunicationUdp {
  public:
    explicit TCommunicationUdpClient(IHorlogeMinuteurs* Horloge = nullptr);
    ~TCommunicationUdpClient() override;

    bool ActiverCommunication() override;
    bool DesactiverCommunication(std::uint8_t Cause) override;
    void EnvoyerPresence();
    void EnvoyerTrame(const TypeInfosEchange& Adresse, const std::uint8_t* Trame,
                      std::uint32_t Taille) override;

    // Peer table. The finders make the record found current.
    TPairUdp* ChercherPairParAdresse(const sockaddr_in& Adresse);
    TPairUdp* ChercherPairParNumero(std::uint32_t Numero);
    TPairUdp* PairCourant() const noexcept { return courant_; }
    // Removes the current peer.
    void RetirerPair();
    void ViderTablePairs();
    // The peers in the order of their address; and by host flag then server name (case ignored).
    std::vector<const TPairUdp*> Pairs() const;
    std::vector<const TPairUdp*> PairsParNom() const;

    bool EstPret() override { return true; }
    std::shared_ptr<TBufferDynamique> LireEtatEchange(const sockaddr_in& Pair, ESens Sens,
                                                      TypeEtatCryptage*& Etat) override;
    bool TraiterPresence(const sockaddr_in& Pair, const TypeInfosEchange& Infos, std::uint32_t Taille,
                         const std::uint8_t* Donnees, std::uint32_t Code) override;
    bool TraiterDemandeHost(const sockaddr_in& Pair, const TypeInfosEchange& Infos, std::uint32_t Taille,
                            const std::uint8_t* Donnees, std::uint32_t Code) override;
    bool TraiterEnvoiHost(const sockaddr_in& Pair, const TypeInfosEchange& Infos, std::uint32_t Taille,
                          const std::uint8_t* Donnees, std::uint32_t Code) override;
    bool TraiterDeconnexion(const sockaddr_in& Pair, const TypeInfosEchange& Infos, std::uint32_t Taille,
                            const std::uint8_t* Donnees, std::uint32_t Code) override;

    std::string AdresseDiffusion = "255.255.255.255";
    bool DecouverteServeurs = false;

    std::function<void(TCommunicationUdpClient&)> SurChangementServeursPresents;
    std::function<void(TCommunicationUdpClient&, std::uint32_t Numero)> SurPerteServeur;

  private:
    static std::uint64_t Cle(const sockaddr_in& a) noexcept;
    bool AccepterServeur(const sockaddr_in& Pair);
    TPairUdp* AjouterPair(const sockaddr_in& Pair);
    void Retirer(std::uint64_t Cle, bool Signaler);
    void SignalerChangement();

    std::unique_ptr<IMinuteur> presence_;
    std::map<std::uint64_t, std::unique_ptr<TPairUdp>> pairs_;
    TPairUdp* courant_ = nullptr;
    std::vector<std::unique_ptr<IMinuteur>> minuteursALiberer_;
    std::optional<std::uint32_t> adresseServeur_;  // the configured server's IPv4 address, network order
};
