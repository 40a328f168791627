// The forms and data modules the server creates at start-up, and who makes them.
//
// CreerFiches asks the factory for each kind, in this order: the HTTP data module, the global data module,
// the client data module, the main window (headless: its state without the window); with a desktop, the
// login dialog, which a headless run never asks for. The factory answers the object, or nullptr when the
// layer that makes that kind is not part of this program. The application owns what it gets and frees it at
// shutdown in the reverse order. MachineEtats answers the connection state machine, the idle callback of a
// running server (empty when there is none).
//
// The default factory makes nothing; the program's entry registers the publication factory
// (publication/fabrique_publication.h). Tests use a recording factory.
#pragma once

#include <memory>

#include "app/application_calvane.h"

enum class TypeFiche {
    ServeurHttp,    // TFicheServeurHttp
    Globales,       // TFicheGlobales
    NetClient,      // TFicheNetClient
    ClientNouveau,  // TEcranClientNouveau, the main window
    Licence,        // TEcranLicence, the login dialog
};

class TFabriqueFiches {
  public:
    virtual ~TFabriqueFiches() = default;
    virtual std::unique_ptr<TObject> Creer(TypeFiche /*Type*/) { return nullptr; }
    virtual TSurRepos MachineEtats() { return {}; }
};

// The factory in use (the default one until another is set). Main thread.
TFabriqueFiches& FabriqueFiches();
// Replaces the factory; nullptr restores the default one.
void DefinirFabriqueFiches(std::unique_ptr<TFabriqueFiches> Fabrique);
