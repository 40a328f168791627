// The working days of a base: counts and ranks, the day of a place, and the change that sets them.
#include "timetable/calendar/jours_ouvres.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/parameters/grille.h"

namespace {

constexpr std::uint8_t kMardiASamedi = 0x7C;  // bits 2..6

// Each test starts from a default grid and a non-connected client and records the code of every
// modification signal. Each test ends by checking that no treatment is left on the stack.
class JoursOuvres : public ::testing::Test {
  protected:
    void SetUp() override {
        Grille() = TGrille{};
        ClientLocal.emplace(true);
        DefinirCrochetSignalerModification([this] { signaux.push_back(TraitementInitial()); });
    }
    void TearDown() override {
        Grille() = TGrille{};
        ClientLocal.reset();
        DefinirCrochetSignalerModification({});
        EXPECT_EQ(NombreTraitements(), 0);
    }
    // The data client holding its exclusive mode: the change path works on the local tables.
    std::optional<essai_client_identifie::TClientNonConnecte> ClientLocal;
    std::vector<TypeCodeTraitement> signaux;
};

TEST_F(JoursOuvres, DaysAndRanks) {
    TJoursOuvres j(true);
    // 126 sets bits 1 to 6, Monday to Saturday.
    EXPECT_EQ(j.Jours(), 126);
    EXPECT_EQ(j.NombreJours(), 6);
    ASSERT_TRUE(j.DefinirJours(kMardiASamedi));
    EXPECT_TRUE(j.Modifie);
    EXPECT_EQ(j.NombreJours(), 5);
    EXPECT_EQ(j.PremierJour(), 2);
    EXPECT_EQ(j.DernierJour(), 6);
    EXPECT_EQ(j.JourOuvre(0), 2);
    EXPECT_EQ(j.JourOuvre(4), 6);
    EXPECT_EQ(j.JourOuvre(5), 1);  // none
    // Before Thursday the working days are Tuesday and Wednesday; from day 3 up to Sunday they are
    // days 3, 4, 5 and 6.
    EXPECT_EQ(j.RangJour(4, 1), 2);
    EXPECT_EQ(j.RangJour(2, 1), 0);
    EXPECT_EQ(j.RangJour(7, 3), 4);
    Grille().PlacesParJour = 20;
    EXPECT_EQ(j.JourDePlace(0), 2);
    EXPECT_EQ(j.JourDePlace(19), 2);
    EXPECT_EQ(j.JourDePlace(20), 3);
    // 99 / 20 = 4, which is the fifth working day.
    EXPECT_EQ(j.JourDePlace(99), 6);

    // With no working day, every lookup falls back to 1.
    TJoursOuvres aucun(false);
    aucun.DefinirJours(0);
    EXPECT_EQ(aucun.NombreJours(), 0);
    EXPECT_EQ(aucun.PremierJour(), 1);
    EXPECT_EQ(aucun.DernierJour(), 1);
    EXPECT_EQ(aucun.JourOuvre(0), 1);
}

TEST_F(JoursOuvres, TheSameSetChangesNothingAndPushesNothing) {
    TJoursOuvres j(true);
    // 126 is already the set, so the call returns false, Modifie stays unchanged and no signal is
    // sent.
    EXPECT_FALSE(j.DefinirJours(126));
    EXPECT_FALSE(j.Modifie);
    EXPECT_TRUE(signaux.empty());
    // A new set pushes exactly one signal carrying the operation code.
    EXPECT_TRUE(j.DefinirJours(0x3E));
    EXPECT_EQ(signaux, (std::vector<TypeCodeTraitement>{kCodeDefinirJoursOuvres}));
}

TEST_F(JoursOuvres, ExecuterRequeteTakesTheFirstByte) {
    TJoursOuvres j(true);
    const std::uint8_t donnees[1] = {kMardiASamedi};
    EXPECT_TRUE(j.ExecuterRequete(kCodeDefinirJoursOuvres, donnees, 1));
    EXPECT_EQ(j.Jours(), kMardiASamedi);
    // Local is reset after the replay.
    EXPECT_FALSE(j.Local);
    EXPECT_FALSE(j.ExecuterRequete(0x80020001u, donnees, 1));
    // A zero-length record is rejected and leaves the set unchanged.
    EXPECT_FALSE(j.ExecuterRequete(kCodeDefinirJoursOuvres, donnees, 0));
    EXPECT_EQ(j.Jours(), kMardiASamedi);
}

}  // namespace
