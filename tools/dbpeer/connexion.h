// One client connection of the test peer (TConnexionPair) and its UDP side (TUdpPair); see pair.h for what
// they answer. Each connection has its own receive buffer, its own pair of cipher states and its own stage:
// opened -> identified -> authenticated -> logged in (logout goes back to opened). An order is accepted only
// at the stages where a client may send it, addressed with the address kind 2 and the connection's own
// number (or 0, before the client knows it); anything else closes the connection.
#pragma once

#include <QHostAddress>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/codec/communication_ip.h"
#include "pair.h"

class QTcpSocket;
class QUdpSocket;

namespace dbpeer {

class TConnexionPair : public TCommunicationIp {
  public:
    enum class EEtape { Ouverte, Identifiee, Authentifiee, Connectee };

    // Takes the socket over. SurFermeture is called once the connection is to be removed; it
    // must remove it later (queued), not from inside the call.
    TConnexionPair(TEtatPair& Etat, QTcpSocket* Socket, std::uint32_t Numero,
                   std::function<void(std::uint32_t)> SurFermeture);
    ~TConnexionPair() override;

    // Sends the connection number and the host record.
    void Ouvrir();
    // Sends one order (with the transcript line and the fault switches), addressed to this connection (kind
    // 2) or, when given, to that address (a broadcast kind, another connection number).
    void Envoyer(std::uint32_t Code, const std::vector<std::uint8_t>& Donnees,
                 const TypeInfosEchange* Adresse = nullptr);
    // Closes with a transcript line; the removal is queued.
    void Fermer(const std::string& Raison);
    void ReprendreMorceaux();

    std::uint32_t Numero() const noexcept { return numero_; }
    EEtape Etape() const noexcept { return etape_; }
    bool Fermee() const noexcept { return fermee_; }
    const std::string& CodeUtilisateur() const noexcept { return code_; }

    void EnvoyerTrame(const TypeInfosEchange& Adresse, const std::uint8_t* Trame,
                      std::uint32_t Taille) override;
    TypeInfosEchange AdresseParDefaut() override { return {numero_, kGenreAdresseConnexion}; }
    // The three orders the base registers itself.
    bool TraiterEnvoiHost(const sockaddr_in& Pair, const TypeInfosEchange& Infos, std::uint32_t Taille,
                          const std::uint8_t* Donnees, std::uint32_t Code) override;
    bool TraiterDeconnexion(const sockaddr_in& Pair, const TypeInfosEchange& Infos, std::uint32_t Taille,
                            const std::uint8_t* Donnees, std::uint32_t Code) override;
    bool TraiterDemandeHost(const sockaddr_in& Pair, const TypeInfosEchange& Infos, std::uint32_t Taille,
                            const std::uint8_t* Donnees, std::uint32_t Code) override;

  private:
    using Octets = std::vector<std::uint8_t>;
    void Lire();
    bool Autorise(std::uint32_t Code) const;
    void Enregistrer(std::uint32_t Code, std::uint32_t Min, std::uint32_t Max,
                     std::function<bool(std::uint32_t, const std::uint8_t*)> Gestionnaire);
    void EnregistrerOrdres();

    bool Identification(std::uint32_t Taille, const std::uint8_t* Donnees);
    bool Authentification(std::uint32_t Taille, const std::uint8_t* Donnees);
    bool Login(std::uint32_t Taille, const std::uint8_t* Donnees);
    bool InfosUtilisateurs();
    bool ProfilsServeur();
    bool DemandeStream(std::uint8_t Genre);
    bool StreamSuivant(const std::uint8_t* Donnees);
    // A stream this peer asked the client for: announced, then chunk by chunk.
    bool StreamPretClient(const std::uint8_t* Donnees);
    bool MorceauClient(const std::uint8_t* Donnees);
    bool Requete(std::uint32_t Taille, const std::uint8_t* Donnees);
    bool OrdreReseau(std::uint32_t Taille, const std::uint8_t* Donnees);
    bool OperationUtil(std::uint32_t Code, std::uint32_t Taille, const std::uint8_t* Donnees);
    void RepondreOrdreUtil(std::uint8_t Resultat, std::uint32_t NumeroLigne);
    void Enregistrer(std::uint32_t Code, const std::uint8_t* Donnees, std::uint32_t Taille);
    Octets HostServeur() const;
    // The scenario user of the current identification (found by code: the user base may change meanwhile).
    const TUtilisateurScenario* Utilisateur() const;
    // The key of the authentication of user U by the route of the current identification.
    std::string CleAuthentification(const TUtilisateurScenario& U) const;

    TEtatPair& etat_;
    QTcpSocket* socket_;
    std::uint32_t numero_;
    std::uint32_t autreNumero_ = 0;  // a number given by a CM_ENVOYER_IDENT_CONNEXION sent with adr=
    std::function<void(std::uint32_t)> surFermeture_;
    std::shared_ptr<TBufferDynamique> reception_;
    TypeEtatCryptage emission_, receptionEtat_;
    EEtape etape_ = EEtape::Ouverte;
    bool fermee_ = false;
    std::string code_;        // user of the current identification / login
    bool parInvite_ = false;  // identified under the guest code, the user code in the identifier field
    std::array<std::uint8_t, 16> positions_{};
    std::array<std::uint8_t, 16> octetsServeur_{};
    std::deque<Octets> morceauxRetenus_;
    // The stream being received from the client: its kind, announced size and compressed bytes.
    bool receptionClient_ = false;
    std::uint8_t genreClient_ = 0;
    std::uint32_t totalClient_ = 0;
    Octets compresseClient_;
};

// The UDP side: answers presence requests and host requests of any sender.
class TUdpPair : public TCommunicationIp {
  public:
    TUdpPair(TEtatPair& Etat, QUdpSocket* Socket);
    ~TUdpPair() override;
    std::uint16_t PortLocalUdp() const;
    bool TraiterDemandeHost(const sockaddr_in& Pair, const TypeInfosEchange& Infos, std::uint32_t Taille,
                            const std::uint8_t* Donnees, std::uint32_t Code) override;
    void EnvoyerTrame(const TypeInfosEchange& Adresse, const std::uint8_t* Trame,
                      std::uint32_t Taille) override;

  private:
    void Lire();
    void Envoyer(std::uint32_t Code, const std::vector<std::uint8_t>& Donnees);
    TEtatPair& etat_;
    std::unique_ptr<QUdpSocket> socket_;
    QHostAddress destination_;
    std::uint16_t portDestination_ = 0;
};

// The 361-byte host record of the peer, and the old 360-byte form.
std::vector<std::uint8_t> EnregistrementHost(const TEtatPair& Etat, bool Ancien);

}  // namespace dbpeer
