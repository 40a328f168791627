// The forms and data modules the server creates at start-up, and who makes them.
//
// CreerFiches asks the factory for the program's modules once (CreerModules), giving it the application
// they serve; the answer is one object, the composition root, that creates the modules in this order: the
// HTTP data module, the global data module, the client data module, the main window (headless: its state
// without the window); with a desktop, the login dialog, which a headless run never asks for. It owns them
// and frees them in the reverse order when the application frees it at shutdown. Its MachineEtats answers
// the connection state machine, the idle callback of a running server (empty when there is none); NetClient
// and Ecran the client data module and the main-window state (nullptr when the program has none).
//
// The default factory's CreerModules asks Creer for each kind in that order (nullptr: the layer that makes
// that kind is not part of this program) and frees the objects in the reverse order; its Creer makes
// nothing. The program's entry registers the publication factory (publication/fabrique_publication.h).
// Tests use a recording factory.
#pragma once

#include <memory>

#include "app/application_calvane.h"

class TApplicationServeurHttp;
class TFicheNetClientHttp;
class TEcranClientNouveau;

enum class TypeFiche {
    ServeurHttp,    // TFicheServeurHttp
    Globales,       // TFicheGlobales
    NetClient,      // TFicheNetClient
    ClientNouveau,  // TEcranClientNouveau, the main window
    Licence,        // TEcranLicence, the login dialog
};

// The program's modules, owned by one object.
class TModulesProgramme : public TObject {
  public:
    virtual TSurRepos MachineEtats() { return {}; }
    virtual TFicheNetClientHttp* NetClient() { return nullptr; }
    virtual TEcranClientNouveau* Ecran() { return nullptr; }
};

class TFabriqueFiches {
  public:
    virtual ~TFabriqueFiches() = default;
    virtual std::unique_ptr<TModulesProgramme> CreerModules(TApplicationServeurHttp& Application);
    virtual std::unique_ptr<TObject> Creer(TypeFiche /*Type*/) { return nullptr; }
    virtual TSurRepos MachineEtats() { return {}; }
};

// The factory in use (the default one until another is set). Main thread.
TFabriqueFiches& FabriqueFiches();
// Replaces the factory; nullptr restores the default one.
void DefinirFabriqueFiches(std::unique_ptr<TFabriqueFiches> Fabrique);
