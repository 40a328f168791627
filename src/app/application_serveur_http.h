// TApplicationServeurHttp: the HTTP server application, the concrete class of the application object.
//
// Service identity (DefinirIdentiteService, computed at each call from LireConnexionProfil):
//   connected to a profile n named P:  NomService ".NETZR60Service<n>", NomAffichage "Calvane - Serveur Http
//                                      ZR60 P", Parametres {P}, the login's credentials "%d %s%s" (length of
//                                      the user code, the code, the password) for the root-only credential
//                                      file
//   otherwise:                         ".NETZR60Service", "Calvane - Serveur Http ZR60", no parameter
//   Description: the translation of "ApplicationServeurHttpServiceDescription".
//
// Initialiser (outermost), after the inherited steps (translation-module check among them):
//   0. with a window (ProgrammeAvecFenetre): skin set 0 given the main colour set (17) and set 1 the
//      secondary one (ColorerSkinsDemarrage), and the program's icon, the picture "IconeZRNet" of the
//      translation module, made the icon of every window;
//   1. the product name for the publication; what killed saves left beside the two "Reglages.ini" and
//      "parametreNet.txt" removed (SupprimerRestesReglages, SupprimerRestesRemplacement); the registry
//      component on the application's key
//      (CleRegistreApplication) and the accessor of that key (registre_application::CreerRegistreApplication
//      with the program's version and the default count 10), the title: the version label in its edition
//      form without year;
//   2. single instance (platform/instance_unique.h), before any module is made and any login tried: the
//      name is the lower-case hexadecimal MD5 of what the program folder (platform/files/dossier_programme.h)
//      is: its IdentiteDossier, device, inode and birth, so that a link or "./" in its spelling names the
//      same instance (its spelling, with its trailing "/", when it cannot be read); one name for every
//      account that runs the program from it; when another process holds it, the
//      message of "ApplicationServeurHttpNePeutEtreLance2Fois" followed by "Instance en cours : processus
//      <pid> du compte <account> (uid <n>)." (or "un processus qui ne répond pas"), titled
//      "ApplicationServeurHttpExecutionImpossible", is shown and an exception "TORVENDALIQUE.net ne peut être
//      exécuté qu'une seule fois." is raised;
//   3. CreerFiches (fabrique_fiches.h) under the wait window of "VelFichierChargementEnCours": the hour
//      labels of a day starting at 08h00 (InitialiserLibellesHeures), then the forms, and with a window,
//      last, the login dialog (EcranLicenceFenetre) from the creator the login dialog's unit registers
//      (DefinirCreateurEcranLicence), hidden; then the idle callback := the factory's state machine;
//   4. in service mode, the login: the profile is the first parameter of the command line; the credentials
//      are the second parameter, scrambled (read through the unscrambler: BrouillerChaine unless another is
//      given with DefinirDebrouilleurIdentifiants),
//      or, without one, the credential file "identifiants" that systemd gives in $CREDENTIALS_DIRECTORY.
//      The text is read as n, a blank, the user code of n characters and the password (at most 255
//      characters kept). Missing, cut or unscrambleable credentials, or a missing profile, are fatal: message
//      and exception. The code of the guest login "HWK" and login mode 7 are recorded with them.
//   Before steps 1, 2 and 3 and after step 3, a stop signal that came meanwhile (InterrompreDemarrageSiArret)
//   ends the start there, without a failure; the end then runs in its usual order (a settings save of step 1
//   waiting for its lock ends its wait on the stop).
// Finaliser (outermost): frees the login dialog, then the program's modules (the main window, the client data
// module, the global data module and the HTTP data module, in that order), clearing each reference, then the
// forms queued for deletion (LibererFichesEnAttente), and the key's accessor; then the inherited steps.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/application_zr_base.h"
#include "app/fabrique_fiches.h"
#include "app/registre.h"

// What the data client knows of the connection: the server profile and the login in use.
struct TConnexionProfil {
    bool Connecte = false;
    std::int32_t NumeroProfil = 0;
    std::string NomProfil;
    std::string CodeUtilisateur;
    std::string MotDePasse;
};

// The login read in service mode.
struct TIdentificationService {
    std::string Profil;
    std::string CodeInvite;  // "HWK"
    std::string CodeUtilisateur;
    std::string MotDePasse;
    std::uint8_t ModeLogin = 0;
};

// Unscrambles the command-line form of the credentials; nullopt when it cannot. By default (and after
// nullptr is given) BrouillerChaine restores them (webserver/crypto/brouillage.h).
using TDebrouilleurIdentifiants = std::function<std::optional<std::string>(const std::string&)>;
void DefinirDebrouilleurIdentifiants(TDebrouilleurIdentifiants Debrouilleur);

// Splits "n code password" (see above); false when the text is cut (fewer than n characters after the blank,
// or no blank).
bool LireIdentifiants(const std::string& Texte, std::string& Code, std::string& MotDePasse);

class QWidget;
class TApplicationServeurHttp;

// Makes the login dialog of the application (through CreerFicheSkinee, so that it has skin set 1), hidden;
// the application owns it. Registered by the login dialog's unit at program start; nullptr removes it.
using TCreateurEcranLicence = std::function<std::unique_ptr<QWidget>(TApplicationServeurHttp&)>;
void DefinirCreateurEcranLicence(TCreateurEcranLicence Createur);

class TApplicationServeurHttp : public TApplicationZRBase {
    TV_DECLARER_CLASSE(TApplicationServeurHttp)

    TApplicationServeurHttp();
    ~TApplicationServeurHttp() override;

    void DefinirIdentiteService() override;
    // The replica's network base (TApplicationZRBase), followed by the global data module when it exists.
    std::unique_ptr<TObject> CreerBase() override;
    void Initialiser() override;
    void Finaliser() override;
    // The server's windows are drawn in colour set 17.
    int JeuCouleursPrincipal() const override { return 17; }

    // The data client's view of the connection: connected to a profile when the server-profile table holds
    // the profile number the data client has (from the server's host record), named as in that table, with
    // the login of the main-window state; none without the client data module.
    virtual TConnexionProfil LireConnexionProfil();

    void CreerFiches();

    std::string TitreApplication;
    std::string NomProduitPublication;
    // The registry component on the application's key ("Software\Ombrelys\TORVENDALIQUE\6.0\").
    std::unique_ptr<TRegistre> RegistreApplication;
    std::string NomInstance;
    TIdentificationService Identification;

    // The program's modules (fabrique_fiches.h), owned through CreerFiche; nullptr outside a run.
    TModulesProgramme* Modules = nullptr;
    TObject* EcranLicence = nullptr;
    // The login dialog of a windowed run (nullptr headless, or while no creator is registered).
    QWidget* EcranLicenceFenetre() const { return EcranLicenceFenetre_.get(); }

  private:
    std::unique_ptr<QWidget> EcranLicenceFenetre_;
    void VerifierInstanceUnique();
    void LireIdentificationService();
    [[noreturn]] void EchecFatal(const std::string& Titre, const std::string& Texte,
                                 const std::string& Exception);
};

TApplicationServeurHttp* ObtenirApplicationServeurHttp();

// The application unit's start-up step: ClasseApplication := TApplicationServeurHttp.
void InitialiserModuleApplication();
void FinaliserModuleApplication();
