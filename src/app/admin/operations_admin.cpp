/*
 * Forwards each administration operation to the free operation of the same role in
 * operations_utilisateurs.h and returns its answer unchanged. The user base held is passed to the
 * deletions, to the user-profile and affectation creations, to the server-profile modification and
 * to the assignment. User creation and modification, server-profile creation, and the user-profile
 * and affectation modifications pass only their data. The object holds no state beyond that base
 * reference.
 */
#include "app/admin/operations_admin.h"

#include "clientserver/userbase/operations_utilisateurs.h"

bool TOperationsAdmin::CreerUtilisateur(std::string_view Code) {
    return ::EnvoyerCreationUtilisateur(Code);
}
bool TOperationsAdmin::ModifierUtilisateur(const TUtilisateur& Utilisateur) {
    // The :: prefix is needed: unqualified, the name would find this member first and the call
    // would recurse.
    return ::ModifierUtilisateur(Utilisateur);
}
bool TOperationsAdmin::SupprimerUtilisateur() {
    return ::SupprimerUtilisateur(Base_);
}
bool TOperationsAdmin::SupprimerUtilisateur(std::int32_t Numero) {
    return ::SupprimerUtilisateur(Base_, Numero);
}
bool TOperationsAdmin::CreerProfilUtilisateur(std::string_view Nom) {
    return ::CreerProfilUtilisateur(Base_, Nom);
}
bool TOperationsAdmin::ModifierProfilUtilisateur(const std::uint8_t* Ligne80) {
    return ::ModifierProfilUtilisateur(Ligne80);
}
bool TOperationsAdmin::SupprimerProfilUtilisateur() {
    return ::SupprimerProfilUtilisateur(Base_);
}
bool TOperationsAdmin::CreerProfilServeur(const std::uint8_t* Ligne664) {
    return ::EnvoyerCreationProfilServeur(Ligne664);
}
bool TOperationsAdmin::ModifierProfilServeur(const std::uint8_t* Ligne664) {
    return ::ModifierProfilServeur(Base_, Ligne664);
}
bool TOperationsAdmin::SupprimerProfilServeur() {
    return ::SupprimerProfilServeur(Base_);
}
bool TOperationsAdmin::SupprimerProfilServeur(std::int32_t Numero) {
    return ::SupprimerProfilServeur(Base_, Numero);
}
bool TOperationsAdmin::CreerAffectationUtilisateur(const std::uint8_t* Ligne20) {
    return ::CreerAffectationUtilisateur(Base_, Ligne20);
}
bool TOperationsAdmin::ModifierAffectationUtilisateur(const std::uint8_t* Ligne20) {
    return ::ModifierAffectationUtilisateur(Ligne20);
}
bool TOperationsAdmin::SupprimerAffectationUtilisateur() {
    return ::SupprimerAffectationUtilisateur(Base_);
}
bool TOperationsAdmin::SupprimerAffectationUtilisateur(std::int32_t Numero) {
    return ::SupprimerAffectationUtilisateur(Base_, Numero);
}
bool TOperationsAdmin::AffecterUtilisateurProfilServeur(std::int32_t Utilisateur,
                                                        std::int32_t ProfilUtilisateur,
                                                        std::int32_t ProfilServeur) {
    return ::AffecterUtilisateurProfilServeur(Base_, Utilisateur, ProfilUtilisateur, ProfilServeur);
}
