// The guard of the local users' logins on a manual clock: three failures in a row cost nothing, then each
// one makes the next attempt wait longer (doubling, capped); the wait runs out with the clock; a success
// starts the count again.
#include "app/fenetres/garde_connexion.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::seconds;

TEST(GardeConnexion, FromTheThirdFailureEachOneDoublesTheWait) {
    TGardeConnexion::TInstant maintenant{};
    TGardeConnexion garde([&] { return maintenant; });
    // The wait after each failure in a row (the clock still).
    const long long attendues[] = {0, 0, 4, 8, 16, 32, 64, 128, 256, 300, 300};
    for (const long long attendue : attendues) {
        garde.Echec();
        SCOPED_TRACE(garde.EchecsDeSuite());
        EXPECT_EQ(garde.Attente(), seconds(attendue));
    }
    // The wait runs out with the clock, counted from the failure and rounded up to the second.
    maintenant += std::chrono::milliseconds(299'500);
    EXPECT_EQ(garde.Attente(), seconds(1));
    maintenant += std::chrono::milliseconds(500);
    EXPECT_EQ(garde.Attente(), seconds(0));
    // Over, the count stands: the next failure waits the cap again.
    garde.Echec();
    EXPECT_EQ(garde.Attente(), seconds(300));
    // A success: no wait, and three failures free again.
    garde.Succes();
    EXPECT_EQ(garde.EchecsDeSuite(), 0);
    EXPECT_EQ(garde.Attente(), seconds(0));
    garde.Echec();
    garde.Echec();
    EXPECT_EQ(garde.Attente(), seconds(0));
    garde.Echec();
    EXPECT_EQ(garde.Attente(), seconds(4));
}

TEST(GardeConnexion, TheDialogSaysHowLongToWait) {
    EXPECT_EQ(TexteAttenteConnexion(seconds(8)),
              "Trop d'essais manqu\xE9s. Attendez encore 8 secondes avant un nouvel essai.");
    EXPECT_EQ(TexteAttenteConnexion(seconds(1)),
              "Trop d'essais manqu\xE9s. Attendez encore 1 seconde avant un nouvel essai.");
}

}  // namespace
