/*
 * Holds the owned user base and forwards its change hooks. The connection, connected profile and
 * operation code live in state shared with operations_utilisateurs: construction resets and
 * registers it, destruction resets it again, so a second instance would share and clear it.
 */
#include "clientserver/userbase/module_client_donnees.h"

#include "clientserver/userbase/operations_utilisateurs.h"

TModuleClientDonnees::TModuleClientDonnees(TCommunicationTcpClient* Communication)
    : base_(std::make_unique<TBaseUtilisateurs>()) {
    ReinitialiserOperationsUtilisateurs();
    DefinirCommunicationBaseUtilisateur(Communication);
    // The base calls these around each change; an unset hook is skipped, so hooks may be assigned
    // after construction.
    base_->AvantChangement = [this](TTableUtilisateurs t, std::uint8_t g) {
        if (AvantOrdreUtilisateur) AvantOrdreUtilisateur(t, g);
    };
    base_->ApresChangement = [this](TTableUtilisateurs t, std::uint8_t g) {
        if (ApresOrdreUtilisateur) ApresOrdreUtilisateur(t, g);
    };
}

TModuleClientDonnees::~TModuleClientDonnees() {
    // Afterwards ClientBaseUtilisateur answers nullptr and the connected profile reads 0.
    ReinitialiserOperationsUtilisateurs();
}

void TModuleClientDonnees::DefinirCommunication(TCommunicationTcpClient* Communication) {
    DefinirCommunicationBaseUtilisateur(Communication);
}

std::int32_t TModuleClientDonnees::ProfilServeurConnecte() const {
    return ::ProfilServeurConnecte();
}

void TModuleClientDonnees::DefinirProfilServeurConnecte(std::int32_t Numero) {
    ::DefinirProfilServeurConnecte(Numero);
}

void TModuleClientDonnees::DefinirCodeUtilisateurConnecte(std::string_view Code) {
    // Only the first 3 characters are kept: "ABCD" becomes "ABC".
    codeUtilisateur_ = std::string(Code.substr(0, 3));
}
