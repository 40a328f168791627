// Test support of the local logins: rows written straight into a user base, as the server's records leave
// them. Utilisateur: a user whose name is its code, its identifier "id" and its code, its password coded as
// the base keeps it. ProfilUtilisateur: a user profile named "Profil" and its number, of a kind, whose first
// rights byte allows right 0 (0xFE) or refuses it (0xFF). Affectation: a user given a server profile through
// a user profile. Each asserts that the base took the row.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "clientserver/codec/codage.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/essai_base_utilisateurs_test.h"

namespace essai_lignes {

inline void Utilisateur(TBaseUtilisateurs& Base, std::int32_t Numero, const char* Code,
                        const std::string& MotDePasse, bool Administrateur) {
    TUtilisateur u;
    u.Numero = Numero;
    u.Code = Code;
    u.Nom = Code;
    u.Identifiant = std::string("id") + Code;
    u.MotDePasseCode = TMotDePasse(MotDePasse).TexteCode();
    u.PeutAdministrer = Administrateur;
    ASSERT_TRUE(Base.CreerLigneUtilisateur(u));
}

inline void ProfilUtilisateur(TBaseUtilisateurs& Base, std::int32_t Numero, std::uint8_t Genre,
                              bool DroitRefuse = false) {
    std::uint8_t ligne[kTailleProfilUtilisateur] = {};
    octets_le::EcrireI32(ligne, Numero);
    // The name, a short string (length byte first), is unique.
    const std::string nom = "Profil" + std::to_string(Numero);
    ligne[champs_profil_utilisateur::Nom] = static_cast<std::uint8_t>(nom.size());
    std::copy(nom.begin(), nom.end(), ligne + champs_profil_utilisateur::Nom + 1);
    ligne[champs_profil_utilisateur::Genre] = Genre;
    ligne[champs_profil_utilisateur::Droits] = DroitRefuse ? 0xFF : 0xFE;
    ASSERT_TRUE(Base.CreerLigneProfilUtilisateur(ligne));
}

inline void Affectation(TBaseUtilisateurs& Base, std::int32_t Numero, std::int32_t ProfilServeur,
                        std::int32_t ProfilUtilisateur, std::int32_t Utilisateur) {
    const auto ligne = essai_base::LigneAffectation(Numero, ProfilServeur, ProfilUtilisateur, Utilisateur);
    ASSERT_TRUE(Base.CreerLigneAffectation(ligne.data()));
}

}  // namespace essai_lignes
