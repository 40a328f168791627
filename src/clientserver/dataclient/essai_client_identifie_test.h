// Test support of whatever reads the connected user's code: a data client that is not connected, identified
// with a chosen user code (MemoriserIdentification, as a login does) and registered for the request routines
// (DefinirClientRequetes) for the fixture's lifetime; the destructor unregisters it.
//
// Registering it changes nothing else a test sees: not connected and not in exclusive mode, the client
// answers request mode (ModificationsParRequetes), as the routines do without a data client, and a request
// through it sends nothing and answers 0, as without one. Tests of local mode still say so through
// DefinirSourceModeModifications.
//
// For a fixture with no other data client registered (a connected one, essai_chemin's, carries its own
// identification).
#pragma once

#include <string>

#include "clientserver/dataclient/ks_client_donnees.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "clientserver/transport/minuteur.h"

namespace essai_client_identifie {

class TClientIdentifie {
  public:
    explicit TClientIdentifie(const std::string& CodeUtilisateur) {
        Identifier(CodeUtilisateur);
        DefinirClientRequetes(&client_);
    }
    ~TClientIdentifie() {
        if (ClientRequetes() == &client_) DefinirClientRequetes(nullptr);
    }
    TClientIdentifie(const TClientIdentifie&) = delete;
    TClientIdentifie& operator=(const TClientIdentifie&) = delete;

    // A new identification of the same client (the user code only).
    void Identifier(const std::string& CodeUtilisateur) {
        client_.MemoriserIdentification(0, CodeUtilisateur, std::string(), std::string(), std::string());
    }

    TKsClientDonnees& Client() noexcept { return client_; }

  private:
    // The timers' clock: the client starts none while it is not connected.
    THorlogeManuelle horloge_;
    TKsClientDonnees client_{&horloge_};
};

}  // namespace essai_client_identifie
