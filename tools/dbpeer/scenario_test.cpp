// Reading the user scenario: the sample base's file, the defaults of missing fields, and refused files.
#include <gtest/gtest.h>

#include <stdexcept>

#include "scenario.h"

namespace dbpeer {
namespace {

TEST(Scenario, FichierDeLaBaseExemple) {
    const TScenario s = LireScenario(std::string(TV_DBPEER_ECHANTILLON) + "/DEMO.scenario.json");
    EXPECT_EQ(s.Base, "DEMO.SMP");
    ASSERT_GE(s.Utilisateurs.size(), 2u);
    EXPECT_EQ(s.Utilisateurs[0].Code, "KXF");
    EXPECT_EQ(s.Utilisateurs[1].Code, "HWK");
    EXPECT_EQ(s.Utilisateurs[1].Nom, "Invit\xE9");
    EXPECT_FALSE(s.ProfilsUtilisateurs.empty());
    EXPECT_EQ(s.ProfilsServeurs.size(), 1u);
    EXPECT_FALSE(s.Affectations.empty());
}

TEST(Scenario, ValeursParDefautEtRefus) {
    const TScenario s = LireScenarioTexte(R"({"utilisateurs": [{"numero": 4, "code": "ABC"}],
                                             "profilsUtilisateurs": [{"numero": 2}]})");
    ASSERT_EQ(s.Utilisateurs.size(), 1u);
    EXPECT_EQ(s.Utilisateurs[0].ResultatLogin, 0);
    EXPECT_EQ(s.Utilisateurs[0].StatutLogin, 0);
    EXPECT_EQ(s.ProfilsUtilisateurs[0].Genre, 1);
    EXPECT_EQ(s.ProfilsUtilisateurs[0].Delai, 900);
    for (const char* texte :
         {"", "[1, 2]", "{\"utilisateurs\": 3}", "{\"affectations\": [1]}", "{\"base\": "})
        EXPECT_THROW(LireScenarioTexte(texte), std::runtime_error) << texte;
    EXPECT_THROW(LireScenario("/nulle/part/scenario.json"), std::runtime_error);
}

TEST(Scenario, EnregistrementsDeTailleFixe) {
    TProfilServeurScenario p;
    p.Numero = 3;
    p.Port = "service";
    p.Adresse = "pas une adresse";
    const auto ligne = EnregistrementProfilServeur(p);
    ASSERT_EQ(ligne.size(), 664u);
    EXPECT_EQ(ligne[356], 2);  // family
    EXPECT_EQ(ligne[358], 0);  // a port text that is no number: port 0
    EXPECT_EQ(ligne[360], 0);  // an address that is none: 0.0.0.0
    EXPECT_EQ(EnregistrementAffectation({1, 2, 3, 4}).size(), 20u);
}

}  // namespace
}  // namespace dbpeer
