// The texts of the dates of a week set in each link mode, and the date formats they use.
#include "timetable/calendar/dates_domaine.h"

#include <gtest/gtest.h>

namespace {

// Builds a week set from week numbers through Inclure.
TypeDomaineHebdomadaire Semaines(std::initializer_list<int> s) {
    TypeDomaineHebdomadaire d;
    for (int n : s)
        d.Inclure(n);
    return d;
}

// The day and month names come from the French tables, with a dot after the short forms.
TEST(FormaterDate, Letters) {
    const TDateHeure d = EncoderDate(2024, 9, 4);  // Wednesday
    EXPECT_EQ(FormaterDate("d/m/yy", d), "4/9/24");
    EXPECT_EQ(FormaterDate("dd/mm/yyyy", d), "04/09/2024");
    EXPECT_EQ(FormaterDate("ddd dd mmm", d), "mer. 04 sept.");
    EXPECT_EQ(FormaterDate("dddd d mmmm yyyy", d), "mercredi 4 septembre 2024");
    EXPECT_EQ(FormaterDate("d mmmm", EncoderDate(2025, 2, 1)), "1 f\xE9vrier");
}

// Week 1 starts on 2 Sept 2024, so week w at offset o falls on 2 Sept + 7 x (w - 1) + o. Weeks 1
// and 20 at offset 0 therefore end on 13 Jan 2025, and the start keeps its year.
TEST(EnChaineDates, LinkModes) {
    const TDateHeure premiere = EncoderDate(2024, 9, 2);  // week 1 starts on Monday 02/09/2024
    struct Cas {
        const char* nom;
        TypeDomaineHebdomadaire ensemble;
        int premierJour, dernierJour;
        const char* format;
        const char* attendu;
    };
    const Cas cas[] = {
        {"empty set", {}, 0, 4, "DUAUddmmyy", "?"},
        {"du .. au", Semaines({1, 3}), 0, 4, "DUAUddmmyyyy", "du 02/09/2024 au 20/09/2024"},
        {"du .. au, one date", Semaines({2}), 2, 2, "duauddmmyyyy", "le 11/09/2024"},
        {"au without du", Semaines({1, 2}), 0, 4, "auddmm", "02/09 au 13/09"},
        {"au, month in letters, same year and month", Semaines({1, 3}), 0, 4, "duaudmmmmyyyy",
         "du 2 au 20 septembre 2024"},
        {"au, month in letters, same year", Semaines({1, 6}), 0, 4, "duaudmmmmyyyy",
         "du 2 septembre au 11 octobre 2024"},
        {"au, two years", Semaines({1, 20}), 0, 0, "duaudmmmyyyy", "du 2 sept. 2024 au 13 janv. 2025"},
        {"entre le", Semaines({1, 2}), 0, 0, "entreledmmyyyy", "entre le 2/09/2024 et le 9/09/2024"},
        {"entre le, one date", Semaines({5}), 1, 1, "entreledmm", "le 1/10"},
        {"dash", Semaines({1, 3}), 0, 4, "tiretddmmmyyyy", "02 sept. 2024 - 20 sept. 2024"},
        {"dash, one date", Semaines({1}), 3, 3, "tiretjjjjdmmmm", "jeudi 5 septembre"},
        {"fyy, one year", Semaines({1, 3}), 0, 4, "auddmmfyy", "02/09 au 20/09"},
        {"fyy, two years", Semaines({1, 20}), 0, 0, "auddmmfyy", "02/09/24 au 13/01/25"},
    };
    // The case name is streamed so that a failure names its row.
    for (const Cas& c : cas)
        EXPECT_EQ(EnChaineDates(c.ensemble, c.premierJour, c.dernierJour, c.format, premiere), c.attendu)
            << c.nom;
}

}  // namespace
