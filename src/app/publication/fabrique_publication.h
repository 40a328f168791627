// TRacinePublication: the composition root of the web publishing server run without a window. The publication
// factory (TFabriquePublication, registered by the program's entry) makes one for the application that asks
// for the program's modules (fabrique_fiches.h); its constructor creates them, in this order, and it owns
// them:
//
//   1. ServeurHttp  the HTTP data module (TFicheServeurHttp, headless forms) with the script client's
//                   sessions and their dispatcher (the publication composers installed), the write-back
//                   queue and its writer thread sending the web entries to the database server; the
//                   replica read through the resources' own unit (donnees_replique.h); the spaces' keywords
//                   of the publication settings (SourcesPublication().MotCleEspace) while it exists;
//   2. Globales     the global data module, its weekly update enabled, and in a windowed run (a widget
//                   application) its toolkit components beside it (hote_globales.h);
//   3. NetClient    the client data module (TFicheNetClientHttp over TFicheNetClient), the replica plugged in
//                   (TApplicationZRBase::BrancherFicheNetClient of the application, the base named in
//                   "<program folder>Bases/"); its lost connection stops publication;
//   4. Ecran        the window-less main-window state (TEcranClientNouveau) with the connection state machine
//                   (TMachineEtatsClient): the guest login "HWK", or in service mode the login the
//                   application holds; every state change is logged ("Etat client : de X à Y"); the
//                   service identity and the failure exit come from the application. The machine runs
//                   unattended in service mode and without a window (it retries by itself, and a refused
//                   server ends the program with exit code 1); a desktop run is attended: it waits in the
//                   stopped condition for its user's command. The client data module knows the service mode.
//
// A module reaches one made before it by reference; the HTTP data module reaches the client data module and
// the main-window state, made after it, through accessors of the root that answer nullptr while they do not
// exist (the headless answers). The destructor frees the modules in the reverse order. MachineEtats runs
// TraiterEtatClient while the main-window state exists.
#pragma once

#include <memory>

#include "app/fabrique_fiches.h"

class TFicheServeurHttp;
class TFicheNetClientHttp;
class TEcranClientNouveau;
class TMachineEtatsClient;
class THoteServeurHttp;
class THoteGlobales;
class TEcranSansFenetre;
class IControleUtilisateurs;
class IFenetrePrincipaleHttp;
class IJaugeSaisies;

class TRacinePublication : public TModulesProgramme {
  public:
    explicit TRacinePublication(TApplicationServeurHttp& Application);
    ~TRacinePublication() override;
    TRacinePublication(const TRacinePublication&) = delete;
    TRacinePublication& operator=(const TRacinePublication&) = delete;

    TFicheServeurHttp& ServeurHttp();
    // The users as the HTTP data module checks them.
    IControleUtilisateurs& Utilisateurs();
    // The main window the HTTP data module and the writer's gauge then talk to (nullptr: headless again).
    void InstallerFenetre(IFenetrePrincipaleHttp* Fenetre, IJaugeSaisies* Jauge);
    TFicheNetClientHttp* NetClient() override { return netClient_.get(); }
    TEcranClientNouveau* Ecran() override;
    TMachineEtatsClient& Machine();
    TSurRepos MachineEtats() override;

  private:
    std::unique_ptr<THoteServeurHttp> hote_;
    std::unique_ptr<THoteGlobales> globales_;
    std::unique_ptr<TFicheNetClientHttp> netClient_;
    std::shared_ptr<TEcranSansFenetre> ecran_;
};

// The factory the program's entry registers: the composition root for the application.
class TFabriquePublication : public TFabriqueFiches {
  public:
    std::unique_ptr<TModulesProgramme> CreerModules(TApplicationServeurHttp& Application) override;
};
