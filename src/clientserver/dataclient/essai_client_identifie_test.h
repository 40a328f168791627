// Test support of whatever reads the connected user's code or applies changes in local mode: a data client
// that is not connected, registered for the request routines (DefinirClientRequetes) for the fixture's
// lifetime; the destructor unregisters it. Identifier gives it a chosen user code (MemoriserIdentification,
// as a login does); TClientIdentifie is one identified from the start.
//
// Registering it changes nothing else a test sees: not connected and not in exclusive mode, the client
// answers request mode (ModificationsParRequetes), as the routines do without a data client, and a request
// through it sends nothing and answers 0, as without one. ModeLocal puts it in (or out of) the exclusive mode
// of its TCP communication, as the server's notice does, and the change path then works on the local tables.
// ChangerModeLocal does the same for any data client (a connected one: essai_chemin's).
//
// For a fixture with no other data client registered: one registered on top replaces it (and its mode) for
// the request routines. A fixture that already holds one (essai_replique's, in local mode) identifies that
// one; a connected one, essai_chemin's, carries its own identification.
#pragma once

#include <string>

#include "clientserver/codec/protocole.h"
#include "clientserver/dataclient/ks_client_donnees.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "clientserver/transport/minuteur.h"

namespace essai_client_identifie {

// Local mode (the client's own exclusive mode held) or request mode.
inline void ChangerModeLocal(TKsClientDonnees& Client, bool Local) {
    Client.CommunicationTcp()->ChangerModeExclusif(Local, GP_Client, 0);
}

class TClientNonConnecte {
  public:
    explicit TClientNonConnecte(bool Local = false) {
        DefinirClientRequetes(&client_);
        ModeLocal(Local);
    }
    ~TClientNonConnecte() {
        if (ClientRequetes() == &client_) DefinirClientRequetes(nullptr);
    }
    TClientNonConnecte(const TClientNonConnecte&) = delete;
    TClientNonConnecte& operator=(const TClientNonConnecte&) = delete;

    void ModeLocal(bool Local) { ChangerModeLocal(client_, Local); }

    // An identification of the client (the user code only), as a login does.
    void Identifier(const std::string& CodeUtilisateur) {
        client_.MemoriserIdentification(0, CodeUtilisateur, std::string(), std::string(), std::string());
    }

    TKsClientDonnees& Client() noexcept { return client_; }

  private:
    // The timers' clock: the client starts none while it is not connected.
    THorlogeManuelle horloge_;
    TKsClientDonnees client_{&horloge_};
};

class TClientIdentifie : public TClientNonConnecte {
  public:
    explicit TClientIdentifie(const std::string& CodeUtilisateur, bool Local = false)
        : TClientNonConnecte(Local) {
        Identifier(CodeUtilisateur);
    }
};

}  // namespace essai_client_identifie
