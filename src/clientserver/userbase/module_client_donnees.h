// The headless part of the client data module that the user base needs. (What the layer needs of the
// application shell is clientserver/dataclient/application_reseau.h.)
//
// TModuleClientDonnees: the state the client data module keeps for the network layer: the user base
// (owned), the base-loaded flag, the connected server-profile number and the logged-in user code (at most 3
// characters), and the hooks of the user-base orders, forwarded to AvantOrdreUtilisateur and
// ApresOrdreUtilisateur. At construction it registers the connection of the user-base operations
// (DefinirCommunicationBaseUtilisateur; nullptr until the data client exists) and resets the operation
// user code; at destruction it clears them. The data client itself (its address "127.0.0.1", ports
// "49300", process kind GP_ServeurHttp, name "ZR", keep-alive, automatic TCP and the requested status
// DemandeInvite) plugs in through the constants below, and the replica through SurStreamBase and
// SurRequeteServeur. Main thread only; one instance at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "clientserver/userbase/base_utilisateurs.h"

class TObject;
class TCommunicationTcpClient;

// The settings of the data client of the publishing server.
inline constexpr std::string_view kAdresseServeurClientDonnees = "127.0.0.1";
inline constexpr std::string_view kPortServeurClientDonnees = "49300";
inline constexpr std::string_view kNomApplicationClientDonnees = "ZR";
inline constexpr std::uint8_t kStatutDemandeClientDonnees = 7;  // DemandeInvite

class TModuleClientDonnees {
  public:
    explicit TModuleClientDonnees(TCommunicationTcpClient* Communication = nullptr);
    ~TModuleClientDonnees();
    TModuleClientDonnees(const TModuleClientDonnees&) = delete;
    TModuleClientDonnees& operator=(const TModuleClientDonnees&) = delete;

    TBaseUtilisateurs& BaseUtilisateurs() noexcept { return *base_; }

    // The connection of the user-base operations (the data client's TCP communication).
    void DefinirCommunication(TCommunicationTcpClient* Communication);

    // Set once the base stream has been read, cleared when the base is closed; orders do nothing while clear.
    bool BaseChargee() const noexcept { return baseChargee_; }
    void DefinirBaseChargee(bool Chargee) noexcept { baseChargee_ = Chargee; }

    // The connected server profile (also read by the rights queries) and the logged-in user code.
    std::int32_t ProfilServeurConnecte() const;
    void DefinirProfilServeurConnecte(std::int32_t Numero);
    const std::string& CodeUtilisateurConnecte() const noexcept { return codeUtilisateur_; }
    void DefinirCodeUtilisateurConnecte(std::string_view Code);

    // Hooks of the user-base orders (table, kind).
    std::function<void(TTableUtilisateurs, std::uint8_t)> AvantOrdreUtilisateur;
    std::function<void(TTableUtilisateurs, std::uint8_t)> ApresOrdreUtilisateur;
    // Where the replica plugs in: a received whole-base stream (answers True when it was read) and a request
    // pushed by the server (code, parameter, data, size; answers the result byte).
    std::function<bool(const std::uint8_t* Donnees, std::uint32_t Taille)> SurStreamBase;
    std::function<std::uint8_t(std::uint32_t Code, std::uint32_t Parametre, const std::uint8_t* Donnees,
                               std::uint32_t Taille)>
        SurRequeteServeur;

  private:
    std::unique_ptr<TBaseUtilisateurs> base_;
    bool baseChargee_ = false;
    std::string codeUtilisateur_;
};
