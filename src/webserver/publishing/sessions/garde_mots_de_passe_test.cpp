#include "webserver/publishing/sessions/garde_mots_de_passe.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
