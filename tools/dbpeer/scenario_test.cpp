// Reading the user scenario: the sample base's file, the defaults of missing fields, and refused files.
#include <gtest/gtest.h>

#include <stdexcept>

#include "clientserver/codec/codage.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "scenario.h"

namespace dbpeer {
namespace {

// Reads the sample scenario from the directory that TV_DBPEER_ECHANTILLON names. It checks the
// base name, the first two users in file order, and that the second user's name keeps é as the
// single CP1252 byte 0xE9. It also checks that user profiles and assignments are present and that
// there is exactly one server profile.
TEST(Scenario, FichierDeLaBaseExemple) {
    const TScenario s = LireScenario(std::string(TV_DBPEER_ECHANTILLON) + "/DEMO.scenario.json");
    EXPECT_EQ(s.Base, "DEMO.SMP");
    // ASSERT rather than EXPECT, so that indexing users 0 and 1 below never reads past the vector
    // when the file holds fewer.
    ASSERT_GE(s.Utilisateurs.size(), 2u);
    EXPECT_EQ(s.Utilisateurs[0].Code, "KXF");
    EXPECT_EQ(s.Utilisateurs[1].Code, "HWK");
    EXPECT_EQ(s.Utilisateurs[1].Nom, "Invit\xE9");
    EXPECT_FALSE(s.ProfilsUtilisateurs.empty());
    EXPECT_EQ(s.ProfilsServeurs.size(), 1u);
    EXPECT_FALSE(s.Affectations.empty());
}

TEST(Scenario, ValeursParDefautEtRefus) {
    // Only a number and a code are given for the user, and only a number for the profile. Every
    // omitted field must come back as its default: login result and status 0, profile kind 1 and
    // delay 900.
    const TScenario s = LireScenarioTexte(R"({"utilisateurs": [{"numero": 4, "code": "ABC"}],
                                             "profilsUtilisateurs": [{"numero": 2}]})");
    ASSERT_EQ(s.Utilisateurs.size(), 1u);
    EXPECT_EQ(s.Utilisateurs[0].ResultatLogin, 0);
    EXPECT_EQ(s.Utilisateurs[0].StatutLogin, 0);
    EXPECT_EQ(s.ProfilsUtilisateurs[0].Genre, 1);
    EXPECT_EQ(s.ProfilsUtilisateurs[0].Delai, 900);
    // Each text must throw std::runtime_error: empty input, a top-level array, a users field that
    // is a number, an assignment given as a bare number, and JSON cut off after a key. The failing
    // text is printed with the failure.
    for (const char* texte :
         {"", "[1, 2]", "{\"utilisateurs\": 3}", "{\"affectations\": [1]}", "{\"base\": "})
        EXPECT_THROW(LireScenarioTexte(texte), std::runtime_error) << texte;
    // A path that cannot be opened throws the same exception type as malformed content.
    EXPECT_THROW(LireScenario("/nulle/part/scenario.json"), std::runtime_error);
}

TEST(Scenario, EnregistrementsDeTailleFixe) {
    TProfilServeurScenario p;
    p.Numero = 3;
    p.Port = "service";
    p.Adresse = "pas une adresse";
    const auto ligne = EnregistrementProfilServeur(p);
    // The record size stays 664 bytes even when the port and address texts cannot be parsed; the
    // assignment record built from four numbers is 20 bytes.
    ASSERT_EQ(ligne.size(), 664u);
    EXPECT_EQ(ligne[356], 2);  // family
    EXPECT_EQ(ligne[358], 0);  // a port text that is no number: port 0
    EXPECT_EQ(ligne[360], 0);  // an address that is none: 0.0.0.0
    EXPECT_EQ(EnregistrementAffectation({1, 2, 3, 4}).size(), 20u);
}

// A new user's identifier is free (the identifier is a unique key, compared without regard to case), and a
// modification record read back updates the user of its number.
TEST(Scenario, IdentifiantLibreEtModificationRelue) {
    // Called before any password is coded or any record is serialized in this test.
    InitialiserCodage();
    TScenario s = ScenarioEssai();
    s.Utilisateurs[0].Identifiant = "NOU";
    // Worked case: "ABC" clashes with nobody and comes back lower-cased as "abc". "NOU" clashes
    // with user 0, so "nou2" is answered. Once user 1 holds "nou2", the next free one is "nou3".
    EXPECT_EQ(IdentifiantLibre(s.Utilisateurs, "ABC"), "abc");
    EXPECT_EQ(IdentifiantLibre(s.Utilisateurs, "NOU"), "nou2");
    s.Utilisateurs[1].Identifiant = "nou2";
    EXPECT_EQ(IdentifiantLibre(s.Utilisateurs, "NOU"), "nou3");

    TUtilisateur u;
    // The record carries user 2's number, so MettreAJourUtilisateur replaces that user's fields
    // with the ones read back from the encrypted serialization.
    u.Numero = s.Utilisateurs[2].Numero;
    u.Code = "BLO";
    u.Nom = "Nouveau nom";
    u.Identifiant = "bloque";
    TMotDePasse m;
    m.EcrireTexte("SECRET");
    u.MotDePasseCode = m.TexteCode();
    u.PeutAdministrer = false;
    const std::vector<std::uint8_t> e = TBaseUtilisateurs::SerialiserUtilisateurCrypte(u);
    ASSERT_TRUE(MettreAJourUtilisateur(s.Utilisateurs, e.data(), static_cast<std::uint32_t>(e.size())));
    EXPECT_EQ(s.Utilisateurs[2].Nom, "Nouveau nom");
    // The password comes back in clear, decoded from the MotDePasseCode written above.
    EXPECT_EQ(s.Utilisateurs[2].MotDePasse, "SECRET");
    EXPECT_FALSE(s.Utilisateurs[2].PeutAdministrer);
    // Number 99 matches no scenario user, so the update answers false and changes nothing.
    u.Numero = 99;
    const std::vector<std::uint8_t> f = TBaseUtilisateurs::SerialiserUtilisateurCrypte(u);
    EXPECT_FALSE(MettreAJourUtilisateur(s.Utilisateurs, f.data(), static_cast<std::uint32_t>(f.size())));
    // A length of 3 bytes cannot hold a record, so the update is refused even though the buffer
    // itself is valid.
    EXPECT_FALSE(MettreAJourUtilisateur(s.Utilisateurs, e.data(), 3)) << "a short record";
}

}  // namespace
}  // namespace dbpeer
