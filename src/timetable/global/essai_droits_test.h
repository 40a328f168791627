// Test support of the operations that check the connected user's rights: a user base whose user "ABC" (not
// the supervisor) reaches the connected server profile 5 through a modification profile whose rights the case
// chooses, installed as the process's rights context while the object lives (the previous connected server
// profile is restored and the tests' own context put back at its end). The rights are read the way the program reads
// them, from the user base.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "timetable/global/autorisations.h"
#include "timetable/global/essai_autorisations_test.h"

namespace essai_droits {

class TDroitsConnectes {
  public:
    TDroitsConnectes() : profilServeur_(ProfilServeurConnecte()) {
        DefinirProfilServeurConnecte(5);
        std::uint8_t p[kTailleProfilUtilisateur] = {};
        const std::int32_t un = 1;
        std::memcpy(p + champs_profil_utilisateur::Numero, &un, 4);
        const std::string nom = "Droits";
        p[champs_profil_utilisateur::Nom] = static_cast<std::uint8_t>(nom.size());
        std::memcpy(p + champs_profil_utilisateur::Nom + 1, nom.data(), nom.size());
        p[champs_profil_utilisateur::Genre] = kGenreProfilModification;
        EXPECT_TRUE(Base.CreerLigneProfilUtilisateur(p));
        TUtilisateur u;
        u.Numero = 1;
        u.Code = "ABC";
        u.Nom = "Nom ABC";
        u.Identifiant = "idABC";
        EXPECT_TRUE(Base.CreerLigneUtilisateur(u));
        std::uint8_t a[kTailleAffectation] = {};
        for (auto [d, v] : {std::pair{champs_affectation::Numero, 1}, {champs_affectation::ProfilServeur, 5},
                            {champs_affectation::ProfilUtilisateur, 1}, {champs_affectation::Utilisateur, 1}})
            std::memcpy(a + d, &v, 4);
        EXPECT_TRUE(Base.CreerLigneAffectation(a));
        Refuser({});
        DefinirContexteAutorisations(&Base, [] { return std::string("ABC"); });
    }
    ~TDroitsConnectes() {
        RetablirContexteAutorisationsEssai();
        DefinirProfilServeurConnecte(profilServeur_);
    }
    TDroitsConnectes(const TDroitsConnectes&) = delete;
    TDroitsConnectes& operator=(const TDroitsConnectes&) = delete;

    // Every right (Boolean) granted but those given.
    void Refuser(std::initializer_list<int> Booleens) {
        TypeBooleensAutorisations b;
        b.fill(1);
        for (int i : Booleens)
            b[static_cast<std::size_t>(i)] = 0;
        Definir(b);
    }
    // No right at all.
    void ToutRefuser() {
        TypeBooleensAutorisations b{};
        Definir(b);
    }

    TBaseUtilisateurs Base;

  private:
    void Definir(const TypeBooleensAutorisations& Booleens) {
        TypeEnsembleAutorisations e{};
        BooleensVersAutorisations(Booleens, e);
        // Bit 54 marks a detailed set, read as it is (an older set would be widened).
        AjouterBitAutorisation(e, 54);
        ASSERT_TRUE(Base.ChercherProfilUtilisateurParNumero(1));
        std::uint8_t p[kTailleProfilUtilisateur];
        std::memcpy(p, Base.ProfilsUtilisateurs(), sizeof p);
        std::memcpy(p + champs_profil_utilisateur::Droits, e.data(), e.size());
        ASSERT_TRUE(Base.ModifierLigneProfilUtilisateur(p));
    }

    std::int32_t profilServeur_;
};

}  // namespace essai_droits
