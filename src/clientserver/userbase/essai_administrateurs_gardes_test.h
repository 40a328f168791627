// Test support of the kept administrators: both settings scopes in a folder of the test's own (the variables
// put back afterwards), and a user base of five rows: the supervisor KXF (its flag set by the base), the
// administrator ADM, the user USR, the guest HWK (given the flag, as a damaged base could) and the
// administrator VID with an empty password; three of them are kept.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "clientserver/codec/protocole.h"
#include "clientserver/userbase/administrateurs_gardes.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/essai_lignes_utilisateurs_test.h"

namespace essai_gardes {

inline std::string LireTout(const std::string& Nom) {
    std::ifstream f(Nom, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

class TReglagesGardes : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* v :
             {plateforme::kVariableReglagesMachine, plateforme::kVariableReglagesUtilisateur}) {
            const char* avant = getenv(v);
            anciens_.emplace_back(v, avant != nullptr ? std::optional<std::string>(avant) : std::nullopt);
        }
        std::string modele = (std::filesystem::temp_directory_path() / "tv-gardes-XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        dossier_ = modele;
        setenv(plateforme::kVariableReglagesMachine, (dossier_ + "/machine").c_str(), 1);
        setenv(plateforme::kVariableReglagesUtilisateur, (dossier_ + "/utilisateur").c_str(), 1);
        essai_lignes::Utilisateur(Base, 1, "KXF", "MAITRE", false);
        essai_lignes::Utilisateur(Base, 2, "ADM", "SECRET", true);
        essai_lignes::Utilisateur(Base, 3, "USR", "PASSE", false);
        essai_lignes::Utilisateur(Base, 4, "HWK", "", true);
        essai_lignes::Utilisateur(Base, 5, "VID", ReglagesProtocole().SentinelleMotDePasse, true);
    }
    void TearDown() override {
        for (const auto& [variable, valeur] : anciens_) {
            if (valeur)
                setenv(variable, valeur->c_str(), 1);
            else
                unsetenv(variable);
        }
        std::filesystem::remove_all(dossier_);
    }
    std::string Machine() const { return FichierAdministrateursGardes(plateforme::EPorteeReglages::Machine); }
    std::string Utilisateur() const {
        return FichierAdministrateursGardes(plateforme::EPorteeReglages::Utilisateur);
    }
    // A new password for the user of that code.
    void ChangerMotDePasse(const char* Code, const std::string& MotDePasse) {
        ASSERT_TRUE(Base.ChercherUtilisateurParCode(Code));
        TUtilisateur u = Base.LireUtilisateur();
        u.MotDePasseCode = TMotDePasse(MotDePasse).TexteCode();
        ASSERT_TRUE(Base.ModifierLigneUtilisateur(u));
    }

    TBaseUtilisateurs Base;
    std::string dossier_;
    std::vector<std::pair<const char*, std::optional<std::string>>> anciens_;
};

}  // namespace essai_gardes
