// TFicheNetClient: the client data module, headless: it owns the data client (ClientDonnees) and keeps the
// state that the rights queries and the order routines read.
//
// At creation the data client gets the server address "127.0.0.1", the ports "49300", GenreApplication
// GP_ServeurHttp, the application name "ZR", KeepSocketTcpAlive and ConnexionTcpAutomatique True, and the
// requested status DemandeInvite; it becomes the data client of the request routines (DefinirClientRequetes)
// and of the user-base operations (DefinirClientDonnees); its TraiterOrdreModif calls
// AppliquerOrdreModification. The destructor unregisters it from both.
//
// A base read from its files switches the control file's availability (TNetControleBase::OnBaseDisponible,
// installed here): cleared opens the holding-back window, set closes it with the replay. Only a window that
// this opened is closed there, and a window already open (a stream transfer) is not opened again: that
// would empty the orders it holds.
//
// The base stream and the server's requests are handled by the replica's own units: TraiterStreamBase gets
// the base stream after the current base was closed (BaseChargee cleared) and answers whether it was read;
// BaseChargee is then set and the user information asked for. TraiterStreamInfosUtilisateurs gets the
// user-information stream; ExecuterRequeteParametres answers a request pushed by the server (its result;
// 0 when not installed). ProfilServeurConnecte and CodeUtilisateurConnecte are read by the rights queries.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "clientserver/dataclient/ks_client_donnees.h"
#include "platform/flux.h"

class TKsClientDonnees;

inline constexpr const char* kAdresseServeurParDefaut = "127.0.0.1";
inline constexpr const char* kPortsServeurParDefaut = "49300";
inline constexpr const char* kNomApplicationClient = "ZR";

// The data client of the user-base operations (not owned; nullptr to unregister).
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

    // The replica's hooks.
    std::function<bool(plateforme::TStream& Flux)> TraiterStreamBase;
    std::function<void(plateforme::TStream& Flux)> TraiterStreamInfosUtilisateurs;
    std::function<void()> FermerBase;
    std::function<std::uint8_t(std::uint32_t Code, std::uint32_t Parametre, std::uint32_t Taille,
                               const std::uint8_t* Donnees)>
        ExecuterRequeteParametres;

    // Connected server profile and user code (at most 3 characters), set when the login is answered.
    std::int32_t ProfilServeurConnecte() const noexcept { return profilServeur_; }
    const std::string& CodeUtilisateurConnecte() const noexcept { return codeUtilisateur_; }
    void SetCodeUtilisateurConnecte(const std::string& Code) { codeUtilisateur_ = Code.substr(0, 3); }

  private:
    void LireStream(plateforme::TStream& Flux, std::uint8_t Genre);

    std::unique_ptr<TKsClientDonnees> client_;
    bool fenetreParBase_ = false;
    std::int32_t profilServeur_ = 0;
    std::string codeUtilisateur_;
};
