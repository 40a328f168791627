#include "webserver/publishing/sessions/garde_mots_de_passe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Garde : public testing::Test {
  protected:
    std::int64_t maintenant = 10'000;
    TGardeMotsDePasse garde{TReglagesGarde{}, [this] { return maintenant; }};
};

TEST_F(Garde, DixEchecsEnDixMinutesBloquentDixMinutes) {
    for (int i = 0; i < 9; ++i) {
        garde.Echec("a");
        maintenant += 60;
    }
    EXPECT_FALSE(garde.Bloquee("a"));
    garde.Echec("a");
    EXPECT_TRUE(garde.Bloquee("a"));
    EXPECT_FALSE(garde.Bloquee("b"));
    // Failures while blocked do not lengthen the block.
    maintenant += 599;
    garde.Echec("a");
    EXPECT_TRUE(garde.Bloquee("a"));
    maintenant += 1;
    EXPECT_FALSE(garde.Bloquee("a"));
    // The count starts again from nothing.
    garde.Echec("a");
    EXPECT_FALSE(garde.Bloquee("a"));
}

TEST_F(Garde, LesEchecsAnciensSortentDeLaFenetre) {
    garde.Echec("a");
    maintenant += 600;
    for (int i = 0; i < 9; ++i)
        garde.Echec("a");
    EXPECT_FALSE(garde.Bloquee("a"));
    garde.Echec("a");
    EXPECT_TRUE(garde.Bloquee("a"));
}

TEST_F(Garde, DesmilliersDAdressesEtGardeEteinte) {
    for (int i = 0; i < 10'000; ++i)
        garde.Echec(std::to_string(i));
    for (int i = 0; i < 10; ++i)
        garde.Echec("x");
    EXPECT_TRUE(garde.Bloquee("x"));
    TReglagesGarde eteinte;
    eteinte.MaxEchecs = 0;
    TGardeMotsDePasse g(eteinte, [this] { return maintenant; });
    for (int i = 0; i < 50; ++i)
        g.Echec("a");
    EXPECT_FALSE(g.Bloquee("a"));
}

// The guard's table: failures spread over addresses, and over accounts, against the two counters.
TEST_F(Garde, TableDesBlocagesParAdresseEtParCompte) {
    struct Cas {
        const char* Nom;
        int Adresses;  // failures go round this many addresses
        int Comptes;   // and round this many accounts
        int Echecs;
        bool AdresseBloquee;  // "a0" blocked afterwards
        bool CompteBloque;    // "ressource:0" blocked afterwards (from a fresh address)
    };
    const Cas cas[] = {
        {"one address, one account, 9", 1, 1, 9, false, false},
        {"one address, one account, 10", 1, 1, 10, true, false},
        {"6 addresses, one account, 19", 6, 1, 19, false, false},
        {"6 addresses, one account, 20", 6, 1, 20, false, true},
        {"20 addresses, one account, 20", 20, 1, 20, false, true},
        {"one address, 20 accounts, 10", 1, 20, 10, true, false},
        {"20 addresses, 20 accounts, 100", 20, 20, 100, false, false},
    };
    for (const Cas& c : cas) {
        std::int64_t t = 50'000;
        std::vector<std::string> lignes;
        TGardeMotsDePasse g(TReglagesGarde{}, [&t] { return t; });
        g.SurBlocage = [&lignes](const std::string& texte) { lignes.push_back(texte); };
        for (int i = 0; i < c.Echecs; ++i) {
            const std::string adresse = "a" + std::to_string(i % c.Adresses);
            const std::string compte = "ressource:" + std::to_string(i % c.Comptes);
            EXPECT_FALSE(g.Bloquee(adresse, compte)) << c.Nom << " " << i;
            g.Echec(adresse, compte);
            t += 10;
        }
        EXPECT_EQ(g.Bloquee("a0"), c.AdresseBloquee) << c.Nom;
        EXPECT_EQ(g.Bloquee("ailleurs", "ressource:0"), c.CompteBloque) << c.Nom;
        EXPECT_FALSE(g.Bloquee("ailleurs", "ressource:999")) << c.Nom;
        // One journal line per block that starts.
        EXPECT_EQ(lignes.size(), static_cast<std::size_t>(c.AdresseBloquee) + c.CompteBloque) << c.Nom;
        // A blocked account stays so for ten minutes, then counts again from nothing.
        if (c.CompteBloque) {
            t += 500;
            EXPECT_TRUE(g.Bloquee("ailleurs", "ressource:0")) << c.Nom;
            t += 100;
            EXPECT_FALSE(g.Bloquee("ailleurs", "ressource:0")) << c.Nom;
        }
    }
}

TEST_F(Garde, LigneDeJournalDUnBlocage) {
    std::vector<std::string> lignes;
    garde.SurBlocage = [&lignes](const std::string& texte) { lignes.push_back(texte); };
    for (int i = 0; i < 10; ++i)
        garde.Echec("192.0.2.7", "ressource:4");
    for (int i = 0; i < 20; ++i)
        garde.Echec("198.51.100." + std::to_string(i), "onglet:1");
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0],
              "Adresse 192.0.2.7 bloqu\xE9"
              "e pour 600 s apr\xE8s 10 \xE9"
              "checs de mot de passe en 600 s");
    EXPECT_EQ(lignes[1],
              "Compte onglet:1 bloqu\xE9 pour 600 s apr\xE8s 20 \xE9"
              "checs de mot de passe en 600 s");
    // Settings of the account counter; 0 turns it off.
    TReglagesGarde r;
    r.MaxEchecsCompte = 3;
    r.BlocageCompteSecondes = 60;
    TGardeMotsDePasse g(r, [this] { return maintenant; });
    for (int i = 0; i < 3; ++i)
        g.Echec("x" + std::to_string(i), "c");
    EXPECT_TRUE(g.Bloquee("y", "c"));
    maintenant += 60;
    EXPECT_FALSE(g.Bloquee("y", "c"));
    r.MaxEchecsCompte = 0;
    TGardeMotsDePasse sansCompte(r, [this] { return maintenant; });
    for (int i = 0; i < 100; ++i)
        sansCompte.Echec("x" + std::to_string(i), "c");
    EXPECT_FALSE(sansCompte.Bloquee("y", "c"));
}

}  // namespace
