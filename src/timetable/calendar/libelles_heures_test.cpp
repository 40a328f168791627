// The hour labels: their computation from a start time, the moves by a shift, the end marks, the setters
// and the request records of family 04, and the duration texts.
#include "timetable/calendar/libelles_heures.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/parameters/grille.h"

namespace {

// Each test starts from a default grid and labels computed from 8h00; the hook appends
// TraitementInitial's code to signaux on every change signal.
class LibellesHeures : public ::testing::Test {
  protected:
    void SetUp() override {
        Grille() = TGrille{};
        ClientLocal.emplace(true);
        DefinirCrochetSignalerModification([this] { signaux.push_back(TraitementInitial()); });
        InitialiserLibellesHeures();
    }
    // Labels are recomputed while the local client still exists; the test must leave no treatment
    // on the stack.
    void TearDown() override {
        Grille() = TGrille{};
        InitialiserLibellesHeures();
        ClientLocal.reset();
        DefinirCrochetSignalerModification({});
        EXPECT_EQ(NombreTraitements(), 0);
    }
    // The data client holding its exclusive mode: the change path works on the local tables.
    std::optional<essai_client_identifie::TClientNonConnecte> ClientLocal;
    std::vector<TypeCodeTraitement> signaux;
};

// The default grid's 30-minute places: start 8 is 08h00 + 8 x 30 min = 12h00, the midday place;
// marks sit on full hours, start 0 (08h00) and end 1 (09h00).
TEST_F(LibellesHeures, TheDayStartsAt8) {
    EXPECT_EQ(LibelleHeure(0, 0), "08h00");
    EXPECT_EQ(LibelleHeure(1, 0), "08h30");
    EXPECT_EQ(LibelleHeure(0, 19), "17h30");
    EXPECT_EQ(LibelleHeure(1, 19), "18h00");
    EXPECT_EQ(LibelleHeure(0, 20), "18h00");  // one entry past the last place
    EXPECT_TRUE(EntreeLibelle(0, 0)->Marque1());
    EXPECT_FALSE(EntreeLibelle(0, 1)->Marque2());
    EXPECT_FALSE(EntreeLibelle(1, 0)->Marque1());
    EXPECT_TRUE(EntreeLibelle(1, 1)->Marque2());
    EXPECT_EQ(IndiceCreneauMidi(), 8);
}

// Ten-minute places from 22h30: start 9 is 22h30 + 90 min, wrapped to 00h00; end 143 is 22h30 +
// 1440 min; midday lies 810 min on, at place 81.
TEST_F(LibellesHeures, SixPlacesAnHourWrapAfterMidnight) {
    Grille().PlacesParJour = 6 * 24;
    Grille().PlacesParHeure = 6;
    CalculerLibellesHeures(0, 0, {}, "22h30", false);
    EXPECT_EQ(LibelleHeure(0, 1), "22h40");
    EXPECT_EQ(LibelleHeure(0, 9), "00h00");
    EXPECT_EQ(LibelleHeure(1, 143), "22h30");
    EXPECT_TRUE(EntreeLibelle(0, 6)->Marque1());
    EXPECT_TRUE(EntreeLibelle(1, 5)->Marque1());
    EXPECT_EQ(IndiceCreneauMidi(), 81);
}

// The shift is 07h45 - 08h00 = -15 min: start 6 goes from 11h00 to 10h45.
TEST_F(LibellesHeures, AShiftMovesTheLabels) {
    DefinirLibelleHeure(1, 5, "xx", true);  // not a label: emptied by the shift
    CalculerLibellesHeures(0, 0, "08h00", "07h45", true);
    EXPECT_EQ(LibelleHeure(0, 0), "07h45");
    EXPECT_EQ(LibelleHeure(1, 0), "08h15");
    EXPECT_EQ(LibelleHeure(1, 5), "");
    EXPECT_EQ(LibelleHeure(0, 6), "10h45");
    // The end half: the first place's start label stays.
    CalculerLibellesHeures(0, 1, "08h15", "08h45", true);
    EXPECT_EQ(LibelleHeure(0, 0), "07h45");
    EXPECT_EQ(LibelleHeure(1, 0), "08h45");
    // The +30 min shift starts at end 0 and also moves start 1 from 08h15 to 08h45.
    EXPECT_EQ(LibelleHeure(0, 1), "08h45");
    // An empty value only stores the label.
    CalculerLibellesHeures(3, 0, "", "09h99", true);
    EXPECT_EQ(LibelleHeure(0, 3), "09h99");
    // End 3 keeps the value left by the two shifts: 10h00 - 15 + 30 min.
    EXPECT_EQ(LibelleHeure(1, 3), "10h15");
}

// Only start 3 is marked, so end 2 takes its flags and end 3 takes those of the unmarked start 4.
TEST_F(LibellesHeures, CopierMarquesFin) {
    for (int i = 0; i < 20; ++i) {
        EntreeLibelle(0, i)->DefinirMarques(i == 3);
        EntreeLibelle(1, i)->DefinirMarques(false);
    }
    CopierMarquesFin();
    EXPECT_TRUE(EntreeLibelle(0, 0)->Marque1());
    EXPECT_TRUE(EntreeLibelle(1, 2)->Marque2());
    EXPECT_FALSE(EntreeLibelle(1, 3)->Marque1());
    EXPECT_TRUE(EntreeLibelle(1, 19)->Marque1());
}

// Rejected: 09h00 is already at start 2, Marque1 is already set on start 0, index 145 and half 2
// are out of range; none of them signals.
TEST_F(LibellesHeures, SettersCompareFirst) {
    EXPECT_FALSE(DefinirLibelleHeure(0, 2, "09h00", false));
    EXPECT_FALSE(DefinirMarque1(0, 0, true, false));
    EXPECT_FALSE(DefinirMarque2(0, 145, true, false));
    EXPECT_FALSE(DefinirLibelleHeure(2, 0, "x", false));
    EXPECT_TRUE(signaux.empty());
    // The accepted label is cut to its first 6 characters.
    EXPECT_TRUE(DefinirLibelleHeure(0, 2, "09h05xyz", false));
    EXPECT_EQ(LibelleHeure(0, 2), "09h05x");
    EXPECT_TRUE(DefinirMarque2(0, 0, false, false));
    EXPECT_FALSE(EntreeLibelle(0, 0)->Marque2());
    EXPECT_TRUE(EntreeLibelle(0, 0)->Marque1());
    EXPECT_EQ(signaux, (std::vector<TypeCodeTraitement>{kCodeDefinirLibelleHeure, kCodeDefinirMarque2}));
}

// Records read the Int32 low byte first: bytes 4..7 = 4, 0, 0, 0 give index 4; byte 8 is the label
// length or the flag value.
TEST_F(LibellesHeures, RequestRecords) {
    const std::uint8_t libelle[16] = {1, 0, 0, 0, 4, 0, 0, 0, 5, '1', '0', 'h', '1', '5', 0, 0};
    EXPECT_TRUE(ExecuterRequeteLibellesHeures(kCodeDefinirLibelleHeure, 0, 16, libelle));
    EXPECT_EQ(LibelleHeure(1, 4), "10h15");
    const std::uint8_t marque[12] = {1, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_TRUE(ExecuterRequeteLibellesHeures(kCodeDefinirMarque1, 0, 12, marque));
    EXPECT_TRUE(EntreeLibelle(1, 4)->Marque1());
    EXPECT_FALSE(EntreeLibelle(1, 4)->Marque2());
    EXPECT_TRUE(ExecuterRequeteLibellesHeures(kCodeDefinirMarque2, 0, 12, marque));
    EXPECT_TRUE(EntreeLibelle(1, 4)->Marque2());
    // 15 bytes are one short of the label record; 0x80040003 is outside the three family codes.
    EXPECT_FALSE(ExecuterRequeteLibellesHeures(kCodeDefinirLibelleHeure, 0, 15, libelle));
    EXPECT_FALSE(ExecuterRequeteLibellesHeures(0x80040003u, 0, 16, libelle));
    // A hostile label length is clamped to the field.
    std::uint8_t long_[16] = {0, 0, 0, 0, 7, 0, 0, 0, 200, 'a', 'b', 'c', 'd', 'e', 'f', 'g'};
    EXPECT_TRUE(ExecuterRequeteLibellesHeures(kCodeDefinirLibelleHeure, 0, 16, long_));
    // The length byte 200 is clamped to 6, so the seventh character is dropped.
    EXPECT_EQ(LibelleHeure(0, 7), "abcdef");
}

// A half place lasts 30 / places per hour minutes: at 4 per hour 5 x 7.5 = 37.5 min gives 0h37; at
// 2 per hour 4000 x 15 = 60000 min gives 1 000h00.
TEST_F(LibellesHeures, LibelleDureeDemiPlaces) {
    const struct {
        int parHeure, demiPlaces;
        const char* separateur;
        const char* attendu;
    } cas[] = {
        {4, 5, "", " 0h37"}, {4, 8, "", " 1h00"}, {6, 13, "", " 1h05"},      {6, 11, ":", " 0:55"},
        {2, 6, "", " 1h30"}, {1, 3, "", " 1h30"}, {2, 4000, "", "1 000h00"}, {2, 43, "", "10h45"},
        {3, 5, "", ""},      {0, 5, "", ""},
    };
    for (const auto& c : cas) {
        Grille().PlacesParHeure = c.parHeure;
        EXPECT_EQ(LibelleDureeDemiPlaces(c.demiPlaces, c.separateur), c.attendu)
            << c.parHeure << " " << c.demiPlaces;
    }
}

}  // namespace
