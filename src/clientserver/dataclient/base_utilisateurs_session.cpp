/*
 * Forwards each session call to the user base while an exclusive TEcritureXi lock object lives,
 * and counts the refused records and orders in refus_.
 */
#include "clientserver/dataclient/base_utilisateurs_session.h"

#include "clientserver/userbase/base_utilisateurs.h"
#include "dataengines/xi/verrou_xi.h"

void TBaseUtilisateursSession::MarquerInfosUtilisateursNonRecues() {
    // The lock object lives until the method returns, so the whole base call runs under it.
    const TEcritureXi ecriture;
    base_.MarquerInfosUtilisateursNonRecues();
}

void TBaseUtilisateursSession::SupprimerInfosUtilisateursNonRecues() {
    const TEcritureXi ecriture;
    base_.SupprimerInfosUtilisateursNonRecues();
}

void TBaseUtilisateursSession::ViderProfilsServeur() {
    const TEcritureXi ecriture;
    base_.ViderProfilsServeur();
}

void TBaseUtilisateursSession::AppliquerEnregistrement(std::uint32_t Code, const std::uint8_t* Donnees,
                                                       std::uint32_t Taille) {
    const TEcritureXi ecriture;
    // A false answer from the base is only counted here; nothing is undone or reported.
    if (!base_.AppliquerEnregistrement(Code, Donnees, Taille)) ++refus_;
}

void TBaseUtilisateursSession::AppliquerOrdreModifUtilisateur(const std::uint8_t* Donnees,
                                                              std::uint32_t Taille) {
    const TEcritureXi ecriture;
    if (!base_.AppliquerOrdreModifUtilisateur(Donnees, Taille)) ++refus_;
}
