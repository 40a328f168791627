// The site parameters record: its defaults by places per day, its 36 bytes, the travel values.
#include "timetable/sites/parametres_sites.h"

#include <gtest/gtest.h>

#include <vector>

#include "timetable/sites/site.h"

namespace {

// Each case gives the places per day, then the three default reference places. For 6: place 2 is 6
// div 2 = 3 and place 3 is max(3 + 3, 6) - 1 = 5. For 20: 10 and max(13, 20) - 1 = 19. For 7:
// place 2 is 3 because 7 < 8, and place 3 is max(6, 7) - 1 = 6. For 0: 3 and max(6, 0) - 1 = 5.
TEST(ParametresSites, DefaultReferencePlacesFollowThePlacesPerDay) {
    struct TCas {
        std::int32_t PlacesParJour, P1, P2, P3;
    };
    for (const TCas& c :
         {TCas{6, 1, 3, 5}, TCas{20, 1, 10, 19}, TCas{7, 1, 3, 6}, TCas{8, 1, 4, 7}, TCas{0, 1, 3, 5}}) {
        SCOPED_TRACE(c.PlacesParJour);
        const TypeParametresSites p = ParametresSitesParDefaut(c.PlacesParJour);
        EXPECT_EQ(p.GestionSites, 0);
        EXPECT_EQ(p.Moments[0].Place, c.P1);
        EXPECT_EQ(p.Moments[1].Place, c.P2);
        EXPECT_EQ(p.Moments[2].Place, c.P3);
        for (const TypeMomentSite& m : p.Moments)
            EXPECT_FALSE(m.Actif);
        EXPECT_EQ(p.MaxChangementsEnseignants, 3);
        EXPECT_EQ(p.MaxChangementsEtudiants, 3);
    }
}

// Bytes 1 to 3 and byte 23 lie in padding and hold nonzero values, so the write-back below can
// show that padding read in is written out unchanged.
TEST(ParametresSites, ThirtySixBytesBothWays) {
    // GestionSites 2 with padding bytes set, moments (on, 1), (off, 10), (on, 19) with a padding byte set,
    // 4 and 0xFFFF0000 changes.
    const std::vector<std::uint8_t> octets{2,  0xAA, 0xAA, 0xAA, 1,  0, 0, 0, 1, 0, 0,    0,
                                           0,  0,    0,    0,    10, 0, 0, 0, 1, 0, 0,    0xBB,
                                           19, 0,    0,    0,    4,  0, 0, 0, 0, 0, 0xFF, 0xFF};
    ASSERT_EQ(octets.size(), 36u);
    TypeParametresSites p;
    LireOctetsParametresSites(octets.data(), p);
    EXPECT_EQ(p.GestionSites, 2);
    EXPECT_TRUE(p.Moments[0].Actif);
    EXPECT_EQ(p.Moments[0].Place, 1);
    EXPECT_FALSE(p.Moments[1].Actif);
    EXPECT_EQ(p.Moments[1].Place, 10);
    EXPECT_TRUE(p.Moments[2].Actif);
    EXPECT_EQ(p.Moments[2].Place, 19);
    EXPECT_EQ(p.MaxChangementsEnseignants, 4);
    // Bytes 32 to 35 are 0, 0, 0xFF, 0xFF, which little-endian is 0xFFFF0000. It reads back as a
    // negative Int32, so the reader keeps the value as it is, without clamping it to a range.
    EXPECT_EQ(p.MaxChangementsEtudiants, static_cast<std::int32_t>(0xFFFF0000u));

    // Written over the bytes read: the same bytes, padding included; over zeros: zero padding.
    std::vector<std::uint8_t> ecrit = octets;
    // Written over the very bytes it was read from, the record must give them back exactly,
    // padding included.
    EcrireOctetsParametresSites(p, ecrit.data());
    EXPECT_EQ(ecrit, octets);
    std::vector<std::uint8_t> neuf(36, 0);
    EcrireOctetsParametresSites(p, neuf.data());
    std::vector<std::uint8_t> attendu = octets;
    // Over a zeroed buffer, only the four padding positions differ from the input, and they stay
    // zero.
    attendu[1] = attendu[2] = attendu[3] = attendu[23] = 0;
    EXPECT_EQ(neuf, attendu);
}

// 30 minutes at 2 places per hour gives 60 / 60 = 1 place, and 29 gives 58 / 60 = 0 (rounded
// down). 90 at 4 gives 6. Each ban gives 0 places with its 7, 14 or 28 days, and any other
// negative -n gives n days.
TEST(ParametresSites, TravelValues) {
    struct TCas {
        std::int32_t Valeur, PlacesParHeure, Places, Jours;
    };
    for (const TCas& c :
         {TCas{30, 2, 1, 0}, TCas{29, 2, 0, 0}, TCas{90, 4, 6, 0}, TCas{0, 4, 0, 0},
          TCas{kTrajetInterditUneSemaine, 4, 0, 7}, TCas{kTrajetInterditDeuxSemaines, 4, 0, 14},
          TCas{kTrajetInterditQuatreSemaines, 4, 0, 28}, TCas{-1, 4, 0, 1}, TCas{-3, 4, 0, 3}}) {
        SCOPED_TRACE(c.Valeur);
        EXPECT_EQ(PlacesDuTrajet(c.Valeur, c.PlacesParHeure), c.Places);
        EXPECT_EQ(JoursDInterdiction(c.Valeur), c.Jours);
    }
}

}  // namespace
