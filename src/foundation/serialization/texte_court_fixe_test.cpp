// Short text fields: a length byte past the field is clamped, a written text is cut and the field
// zero-filled.
#include "foundation/serialization/texte_court_fixe.h"

#include <gtest/gtest.h>

#include <array>

TEST(TexteCourtFixe, ReadClampsAndWriteCutsAndZeroFills) {
    std::array<std::uint8_t, 6> champ{200, 'a', 'b', 'c', 'd', 'e'};
    EXPECT_EQ(LireTexteCourtFixe(champ.data(), 5), "abcde");  // the length byte says 200
    EcrireTexteCourtFixe(champ.data(), 5, "xy");
    EXPECT_EQ(champ, (std::array<std::uint8_t, 6>{2, 'x', 'y', 0, 0, 0}));
    EcrireTexteCourtFixe(champ.data(), 5, "0123456789");
    EXPECT_EQ(LireTexteCourtFixe(champ.data(), 5), "01234");
    EcrireTexteCourtFixe(champ.data(), 5, {});
    EXPECT_EQ(champ, (std::array<std::uint8_t, 6>{}));
}
