#include "clientserver/dataclient/base_utilisateurs_session.h"

#include "clientserver/userbase/base_utilisateurs.h"

void TBaseUtilisateursSession::MarquerInfosUtilisateursNonRecues() {
    base_.MarquerInfosUtilisateursNonRecues();
}

void TBaseUtilisateursSession::SupprimerInfosUtilisateursNonRecues() {
    base_.SupprimerInfosUtilisateursNonRecues();
}

void TBaseUtilisateursSession::ViderProfilsServeur() {
    base_.ViderProfilsServeur();
}

void TBaseUtilisateursSession::AppliquerEnregistrement(std::uint32_t Code, const std::uint8_t* Donnees,
                                                       std::uint32_t Taille) {
    if (!base_.AppliquerEnregistrement(Code, Donnees, Taille)) ++refus_;
}

void TBaseUtilisateursSession::AppliquerOrdreModifUtilisateur(const std::uint8_t* Donnees,
                                                              std::uint32_t Taille) {
    if (!base_.AppliquerOrdreModifUtilisateur(Donnees, Taille)) ++refus_;
}
