// What the HTTP data module (fiche_serveur_http.h) reaches outside the web server, each through an interface
// that the layer owning the thing implements: the main window and the password dialog (user interface), the
// users, server profiles and base name (data client), the Windows-service commands (service manager), the
// write-back queue, the session layer and its dispatcher, and the replica (table cursors, the rows of the
// direct pages and of the direct exports).
//
// Each has a headless form (THeadless...) used until its owner installs its own: window captions, dialogs
// and commands become log lines on stderr (platform/interface_utilisateur.h writes the message boxes the same
// way), a login is refused, the queue is empty, the replica holds no row. Interfaces never own what they
// reach. Main thread only, like the data module, but for IAppelsFonction (see there).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/results/limiteur_lignes.h"

class THttpConnection;

// Reports one line of the HTTP server (CP1252 text) to the error sink, origin "ServeurHttp": the program's
// log and its journal "Erreurs".
void JournaliserServeurHttp(std::string_view Texte);

// The main window as publication sees it.
class IFenetrePrincipaleHttp {
  public:
    virtual ~IFenetrePrincipaleHttp() = default;
    virtual bool Existe() = 0;
    // The caption of the button BtnMettreEnServiceBase and of the menu item Activerleserveur1.
    virtual void DefinirLegendePublication(const std::string& Texte) = 0;
    virtual void DefinirTitre(const std::string& Texte) = 0;   // LabelTitre
    virtual void AfficherNomBase(const std::string& Nom) = 0;  // LabelNomBase, made visible
    virtual void ActualiserAffichage() = 0;                    // refreshes the frame it shows
    // The code of the user connected to the window; empty when none.
    virtual std::string UtilisateurConnecte() = 0;
    virtual void DefinirUtilisateurConnecte(const std::string& Code) = 0;
    // Ends an in-place entry under way; false when it cannot be ended.
    virtual bool TerminerSaisie() = 0;
    // Enables or disables a command of the window (CmdEnregistrerServiceNT, CmdCreerRaccourci, ...).
    virtual void ActiverCommande(std::string_view Nom, bool Actif) = 0;
};

// The local users and the password dialog.
class IControleUtilisateurs {
  public:
    virtual ~IControleUtilisateurs() = default;
    // Each positions the user table on the code, saving and restoring its position.
    virtual bool EstSuperviseur(const std::string& Code) = 0;
    virtual bool AutoriseAdministration(const std::string& Code) = 0;
    // The user has an assignment on the server profile whose user profile is of kind 0 (administrator).
    virtual bool AdministrateurSurProfil(const std::string& Code, std::int32_t Profil) = 0;
    // The skinned password dialog TPasswordDlgSkinee ("Connexion") in the mode (kModeConnexion...: 0 the
    // supervisor only, 1 a user assigned to the profile, 2 a user allowed to administer, 3 an administrator
    // of the profile), its connection check for the profile; true with the checked user's code on success.
    // The guest never passes it.
    virtual bool ControlerConnexion(int Mode, std::int32_t Profil, std::string& Code) = 0;
    static constexpr int kModeConnexionSuperviseur = 0;
    static constexpr int kModeConnexionAdministrateur = 2;
    static constexpr int kModeConnexionAdministrateurProfil = 3;
};

// The data client's side: server profiles, the base, the TCP communication.
class IProfilsServeur {
  public:
    virtual ~IProfilsServeur() = default;
    virtual bool ClientDonneesExiste() = 0;
    // The number of the current server profile; 0 when none.
    virtual std::int32_t ProfilCourant() = 0;
    // When the profile is found in the server-profile table: sets its active flag, sends the modified
    // profile to the database server, answers its name and true.
    virtual bool PublierProfil(std::int32_t Profil, std::string& Nom) = 0;
    // Positions the server-profile table on the profile (its position kept as the current one).
    virtual void PositionnerProfil(std::int32_t Profil) = 0;
    virtual std::string NomBase() = 0;  // the name of network base 0
    virtual bool CommunicationActive() = 0;
    // Runs the exclusive-mode change the data client deferred, when one waits and no modal entry is under
    // way.
    virtual void ExecuterChangementExclusifDiffere() = 0;
};

// The service manager.
class IServicesSysteme {
  public:
    virtual ~IServicesSysteme() = default;
    virtual bool ModeService() = 0;
    virtual bool EstEnregistre() = 0;  // this program is registered as a service
    virtual bool ExisteServices(std::string_view Filtre) = 0;
    virtual bool ServiceExistePourExecutable() = 0;  // a service "Serveur Http ZR" of this executable
    // Creates the service of this program. Detail (CP1252, may be empty): on success what the service was
    // given that its box adds; on failure why nothing was created.
    virtual bool Installer(std::string& Detail) = 0;
    virtual bool Supprimer() = 0;
    virtual void SupprimerTous(std::string_view Filtre) = 0;
    virtual std::string TitreProduit() = 0;
};

// The write-back queue and its writer thread.
class IFileEcritures {
  public:
    virtual ~IFileEcritures() = default;
    virtual void Ouvrir() = 0;
    virtual void Fermer() = 0;
    virtual bool ThreadExiste() = 0;
    virtual std::int32_t NombreEnAttente() = 0;
    virtual void ReveillerThreadEcriture() = 0;
};

// One function call ("appelfonction") as the session layer needs it, read from the request on the event
// loop's thread so that a worker composes it without the connection.
struct TAppelFonction {
    std::string Adresse;  // THttpConnection::AdresseClient: the peer's, or the client a trusted proxy names
    bool RequeteLocale = false;  // THttpConnection::RequeteLocale
    std::int64_t Session = 0;    // "session" (0 when it is not a number)
    std::string Cryptage;        // "cryptage"
    std::string Parametre;       // "parametre"
    std::string NomDeFonction;   // "nomdefonction"
    std::string NumeroOrdre;     // "numeroordrecommunication"
};

// The session layer and the dispatcher of the XML functions. Both operations may run on several threads at
// once (the data module's workers), always under the replica's shared lock.
class IAppelsFonction {
  public:
    virtual ~IAppelsFonction() = default;
    // The answer of one call; SessionTraitee receives the number of the session that handled it (left as it
    // is when no session did).
    virtual std::string TraiterAppelFonction(const TAppelFonction& Appel, std::int64_t& SessionTraitee) = 0;
    virtual std::string ComposerPageCommune(const std::string& Parametre) = 0;
};

// Resource kinds of the replica.
inline constexpr std::uint8_t kGenreEnseignant = 0;
inline constexpr std::uint8_t kGenreGroupe = 1;
inline constexpr std::uint8_t kGenreDiplome = 2;
inline constexpr std::uint8_t kGenreSalle = 5;

// A row of the direct exports.
struct TLigneExportRessource {
    std::string Code;
    std::string Nom;
    std::string Prenom;
    std::string Identifiant;  // the text identifier of the row; may be empty
};
struct TLigneExportEleve {
    std::string Nom;
    std::string Prenom;
    std::string DateNaissance;  // the short date text; empty when not set
    std::string Identifiant;
};

// The replica as publication reads it. Every operation saves and restores the current rows it moves. Only
// the rows published on the web are found or walked (the direct pages and exports never force publication).
class IDonneesPubliees {
  public:
    virtual ~IDonneesPubliees() = default;
    virtual void SauverCurseursTables() = 0;
    virtual void RestaurerCurseursTables() = 0;
    // The number of the resource of the kind whose name (resp. text identifier) equals the text exactly.
    virtual std::optional<std::int32_t> RessourceParNom(std::uint8_t Genre, const std::string& Nom) = 0;
    virtual std::optional<std::int32_t> RessourceParIdentifiant(std::uint8_t Genre,
                                                                const std::string& Id) = 0;
    virtual std::optional<std::int32_t> EleveParNom(const std::string& Nom) = 0;
    virtual std::optional<std::int32_t> EleveParIdentifiant(const std::string& Id) = 0;
    // The name a direct page's title gives a row the lookups above found: the resource's name; the
    // student's name and first name. Empty for a number that names no such row.
    virtual std::string NomRessourcePubliee(std::int32_t Numero) = 0;
    virtual std::string NomElevePublie(std::int32_t Numero) = 0;
    // The resources of a kind in name order; the students in the order of key 2 of their table; the
    // students attached as members to the diploma whose identifier is exactly the text (false, and no call,
    // when no diploma has it).
    virtual void ParcourirRessourcesGenreParNom(
        std::uint8_t Genre, const std::function<void(const TLigneExportRessource&)>& F) = 0;
    virtual void ParcourirEleves(const std::function<void(const TLigneExportEleve&)>& F) = 0;
    virtual bool ParcourirElevesDiplome(const std::string& IdentifiantDiplome,
                                        const std::function<void(const TLigneExportEleve&)>& F) = 0;
};

// The headless forms.
//
// The headless window writes its caption ("publication en cours" / "publication arrêtée"), its title
// ("titre : ...") and its base name ("base : ...") as lines, each when it changes: each stop of the
// publication sets them again, and while the database server is down that is every try to connect, but the
// publication stopped once. The publication starts stopped: its caption and title of a stop are not written
// before it was once started (a stop of nothing). A state that keeps changing back and forth is capped, once
// a minute for each line and then the count of the ones left out ("<line> : <n> ligne(s) semblable(s)
// omise(s) en une minute", TLimiteurLignes); the counts left are written when the object goes.
class TFenetrePrincipaleSansEcran : public IFenetrePrincipaleHttp {
  public:
    // Horloge, Minuterie: the clock and timer of the cap (TLimiteurLignes); nullptr: the steady clock and
    // the process-wide timer.
    explicit TFenetrePrincipaleSansEcran(TLimiteurLignes::THorloge Horloge = nullptr,
                                         IMinuterie* Minuterie = nullptr);
    ~TFenetrePrincipaleSansEcran() override;
    TFenetrePrincipaleSansEcran(const TFenetrePrincipaleSansEcran&) = delete;
    TFenetrePrincipaleSansEcran& operator=(const TFenetrePrincipaleSansEcran&) = delete;

    bool Existe() override { return false; }
    void DefinirLegendePublication(const std::string& Texte) override;
    void DefinirTitre(const std::string& Texte) override;
    void AfficherNomBase(const std::string& Nom) override;
    void ActualiserAffichage() override {}
    std::string UtilisateurConnecte() override { return {}; }
    void DefinirUtilisateurConnecte(const std::string& Code) override;
    bool TerminerSaisie() override { return true; }
    void ActiverCommande(std::string_view, bool) override {}

  private:
    enum EGenreLigne { kLegende, kTitre, kBase, kNombreGenres };
    struct TLignesGenre {
        std::unique_ptr<TLimiteurLignes> Limiteur;
        std::string Derniere;  // the last line of the kind
    };
    void JournaliserEtat(EGenreLigne Genre, const std::string& Ligne);
    std::array<TLignesGenre, kNombreGenres> genres_;
    bool dejaPublie_ = false;  // the caption once said "publication en cours"
};

class TControleUtilisateursSansEcran : public IControleUtilisateurs {
  public:
    bool EstSuperviseur(const std::string&) override { return false; }
    bool AutoriseAdministration(const std::string&) override { return false; }
    bool AdministrateurSurProfil(const std::string&, std::int32_t) override { return false; }
    bool ControlerConnexion(int Mode, std::int32_t Profil, std::string& Code) override;
};

// The file name of network base 0 without its folder and extension; empty when there is none.
std::string NomBaseReseauZero();

class TProfilsServeurSansClient : public IProfilsServeur {
  public:
    bool ClientDonneesExiste() override { return false; }
    std::int32_t ProfilCourant() override { return 0; }
    bool PublierProfil(std::int32_t, std::string&) override { return false; }
    void PositionnerProfil(std::int32_t) override {}
    std::string NomBase() override;  // NomBaseReseauZero
    bool CommunicationActive() override { return false; }
    void ExecuterChangementExclusifDiffere() override {}
};

class TServicesSystemeAbsents : public IServicesSysteme {
  public:
    bool ModeService() override { return false; }
    bool EstEnregistre() override { return false; }
    bool ExisteServices(std::string_view) override { return false; }
    bool ServiceExistePourExecutable() override { return false; }
    bool Installer(std::string& Detail) override;
    bool Supprimer() override;
    void SupprimerTous(std::string_view Filtre) override;
    std::string TitreProduit() override { return "TORVENDALIQUE.net"; }
};

class TFileEcrituresAbsente : public IFileEcritures {
  public:
    void Ouvrir() override {}
    void Fermer() override {}
    bool ThreadExiste() override { return false; }
    std::int32_t NombreEnAttente() override { return 0; }
    void ReveillerThreadEcriture() override {}
};

// Without a session layer every call answers the empty text (the data module then answers
// "appel de fonction indefini" only for emploidutemps; an empty answer is sent as it is).
class TAppelsFonctionAbsents : public IAppelsFonction {
  public:
    std::string TraiterAppelFonction(const TAppelFonction&, std::int64_t&) override { return {}; }
    std::string ComposerPageCommune(const std::string&) override { return {}; }
};

class TDonneesPublieesVides : public IDonneesPubliees {
  public:
    void SauverCurseursTables() override {}
    void RestaurerCurseursTables() override {}
    std::optional<std::int32_t> RessourceParNom(std::uint8_t, const std::string&) override { return {}; }
    std::optional<std::int32_t> RessourceParIdentifiant(std::uint8_t, const std::string&) override {
        return {};
    }
    std::optional<std::int32_t> EleveParNom(const std::string&) override { return {}; }
    std::optional<std::int32_t> EleveParIdentifiant(const std::string&) override { return {}; }
    std::string NomRessourcePubliee(std::int32_t) override { return {}; }
    std::string NomElevePublie(std::int32_t) override { return {}; }
    void ParcourirRessourcesGenreParNom(std::uint8_t,
                                        const std::function<void(const TLigneExportRessource&)>&) override {}
    void ParcourirEleves(const std::function<void(const TLigneExportEleve&)>&) override {}
    bool ParcourirElevesDiplome(const std::string&,
                                const std::function<void(const TLigneExportEleve&)>&) override {
        return false;
    }
};
