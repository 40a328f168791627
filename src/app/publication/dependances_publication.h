// What the HTTP data module reaches outside the web server in the publishing program
// (dependances_serveur_http.h), over the program's own objects, given by the composition root
// (fabrique_publication.h). The client data module and the main-window state are created after the HTTP data
// module: each interface reaches them through an accessor of the root that answers nullptr while they do not
// exist, and then answers as the headless forms do.
//
//   TProfilsServeurPublication       the server profiles of the user base and the data client: the current
//                                    profile is the one the login connected to; PublierProfil positions
//                                    the server-profile table on it, sets its in-service flag (byte 373 of
//                                    the record), sends the modified record to the database server
//                                    (ModifierProfilServeur) and answers its name; the base name is network
//                                    base 0's; the communication is the data client's TCP link; the
//                                    deferred exclusive-mode change is run by the client data module.
//   TControleUtilisateursPublication the users of the user base, the user table's position kept;
//                                    ControlerConnexion runs the windowed check the program with a window
//                                    gave (DefinirControleConnexionFenetre) over the user base; without it
//                                    (headless) or without the client data module it refuses.
//   TFenetrePrincipalePublication    the headless main window whose connected user is the main-window
//                                    state's; the main window itself once one is installed.
//   TServicesSystemePublication      service mode and the systemd units of the application's service
//                                    (service_nt_calvane.h), of the application it is given; the three
//                                    commands are the application's, run under the wait window and refused
//                                    with a message without the rights to write the service folders
//                                    (application_commune_calvane.h). Installer gives the service the
//                                    window's connection first (the client data module's
//                                    DonnerConnexionAuService: the machine file the service reads), then
//                                    creates it; its Detail is that module's line on success, else why
//                                    nothing was created (the rights, the machine file, the unit). The
//                                    answers that enable the window's
//                                    service commands (EstEnregistre, ExisteServices) are asked of the
//                                    service manager once and kept until one of the three commands runs:
//                                    the menus are refreshed at each step of the connection, and systemctl
//                                    takes seconds on a loaded machine, which the event loop would wait for.
//
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "webserver/publishing/dependances_serveur_http.h"

class TApplicationCalvane;
class TFicheNetClientHttp;
class TEcranClientNouveau;

class TBaseUtilisateurs;

using TAccesNetClient = std::function<TFicheNetClientHttp*()>;

// The windowed check of a local user's login (the password dialog) in a mode for a profile; true with the
// user's code. Process-wide; nullptr removes it.
using TControleConnexionFenetre =
    std::function<bool(TBaseUtilisateurs& Base, int Mode, std::int32_t Profil, std::string& Code)>;
void DefinirControleConnexionFenetre(TControleConnexionFenetre Controle);
using TAccesEcran = std::function<TEcranClientNouveau*()>;

// The in-service flag of a server-profile record.
inline constexpr int kOctetProfilEnService = 373;

class TProfilsServeurPublication : public IProfilsServeur {
  public:
    explicit TProfilsServeurPublication(TAccesNetClient Client) : client_(std::move(Client)) {}
    bool ClientDonneesExiste() override;
    std::int32_t ProfilCourant() override;
    bool PublierProfil(std::int32_t Profil, std::string& Nom) override;
    void PositionnerProfil(std::int32_t Profil) override;
    std::string NomBase() override;
    bool CommunicationActive() override;
    void ExecuterChangementExclusifDiffere() override;

  private:
    TAccesNetClient client_;
};

class TControleUtilisateursPublication : public TControleUtilisateursSansEcran {
  public:
    explicit TControleUtilisateursPublication(TAccesNetClient Client) : client_(std::move(Client)) {}
    bool EstSuperviseur(const std::string& Code) override;
    bool AutoriseAdministration(const std::string& Code) override;
    bool AdministrateurSurProfil(const std::string& Code, std::int32_t Profil) override;
    bool ControlerConnexion(int Mode, std::int32_t Profil, std::string& Code) override;

  private:
    TAccesNetClient client_;
};

// With a window installed (Fenetre), every call goes to it; without, the headless lines.
class TFenetrePrincipalePublication : public TFenetrePrincipaleSansEcran {
  public:
    explicit TFenetrePrincipalePublication(TAccesEcran Ecran) : ecran_(std::move(Ecran)) {}
    bool Existe() override { return Fenetre != nullptr && Fenetre->Existe(); }
    void DefinirLegendePublication(const std::string& Texte) override;
    void DefinirTitre(const std::string& Texte) override;
    void AfficherNomBase(const std::string& Nom) override;
    void ActualiserAffichage() override;
    std::string UtilisateurConnecte() override;
    void DefinirUtilisateurConnecte(const std::string& Code) override;
    bool TerminerSaisie() override { return Fenetre == nullptr || Fenetre->TerminerSaisie(); }
    void ActiverCommande(std::string_view Nom, bool Actif) override;

    IFenetrePrincipaleHttp* Fenetre = nullptr;

  private:
    TAccesEcran ecran_;
};

class TServicesSystemePublication : public TServicesSystemeAbsents {
  public:
    // Client: the client data module whose connection a service created is given (none: nothing given).
    explicit TServicesSystemePublication(TApplicationCalvane& Application, TAccesNetClient Client = {})
        : application_(Application), client_(std::move(Client)) {}
    bool ModeService() override;
    bool EstEnregistre() override;
    bool ExisteServices(std::string_view Filtre) override;
    bool ServiceExistePourExecutable() override;
    bool Installer(std::string& Detail) override;
    bool Supprimer() override;
    void SupprimerTous(std::string_view Filtre) override;

  private:
    // Forgets the answers kept, once a command may have changed the services: they are asked again.
    void Oublier();

    TApplicationCalvane& application_;
    TAccesNetClient client_;
    // The answers kept: the registered state with the service name it was asked for, and per filter.
    std::optional<std::pair<std::string, bool>> enregistre_;
    std::map<std::string, bool, std::less<>> existe_;
};
