// Weeks counted from the first date and in ISO 8601, the days of a week and their names, the civil dates.
#include "timetable/calendar/methodes_calendrier.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Negative offsets: -1..-7 fall in week 0 and -8 in week -1; day 364 opens week 53.
TEST(TMethodesCalendrier, NumeroSemaineFromTheFirstDate) {
    const TDateHeure premiere = EncoderDate(2024, 9, 2);  // a Monday
    const struct {
        int jours;
        int semaine;
    } cas[] = {{0, 1}, {6, 1}, {7, 2}, {13, 2}, {-1, 0}, {-7, 0}, {-8, -1}, {363, 52}, {364, 53}};
    for (const auto& c : cas)
        EXPECT_EQ(TMethodesCalendrier::NumeroSemaine(false, premiere, premiere + c.jours), c.semaine)
            << c.jours;
    // The time of day does not count.
    EXPECT_EQ(TMethodesCalendrier::NumeroSemaine(false, premiere, premiere + 6.99), 1);
}

// 30/12/2024 is in week 1 of 2025 and 03/01/2021 in week 53 of 2020, both by the Thursday of their
// week.
TEST(TMethodesCalendrier, NumeroSemaineIso) {
    const struct {
        int a, m, j, semaine;
    } cas[] = {{2024, 1, 1, 1}, {2024, 12, 30, 1}, {2021, 1, 3, 53}, {2020, 12, 31, 53}, {2026, 12, 13, 50}};
    for (const auto& c : cas)
        EXPECT_EQ(TMethodesCalendrier::NumeroSemaine(true, 0, EncoderDate(c.a, c.m, c.j)), c.semaine)
            << c.a << "-" << c.m << "-" << c.j;
}

TEST(TJourZR, DaysOfTheWeek) {
    EXPECT_EQ(TJourZR::JourDeLaSemaine(0), 6);  // 30/12/1899, a Saturday
    const TDateHeure mercredi = EncoderDate(2024, 9, 4);
    EXPECT_EQ(TJourZR::JourDeLaSemaine(mercredi), 3);
    EXPECT_EQ(TJourZR::JourDeLaSemaine(mercredi + 0.75), 3);
    EXPECT_EQ(TJourZR::VersIndice(7), 6);
    EXPECT_EQ(TJourZR::DateDuJour(1, mercredi), EncoderDate(2024, 9, 2));
    EXPECT_EQ(TJourZR::DateDuJour(7, mercredi), EncoderDate(2024, 9, 8));
    // Friday of week 3 counted from the week of 04/09/2024: Friday 06/09 plus 14 days is 20/09.
    EXPECT_EQ(TJourZR::DateDuJourSemaine(5, 3, mercredi), EncoderDate(2024, 9, 20));
}

TEST(TJourZR, LibelleJour) {
    EXPECT_EQ(TJourZR::LibelleJour(1, true, false, false), "lundi");
    EXPECT_EQ(TJourZR::LibelleJour(3, true, true, false), "Mercredi");
    EXPECT_EQ(TJourZR::LibelleJour(7, false, false, true), "DIM.");
    EXPECT_EQ(TJourZR::LibelleJour(6, false, false, false), "sam.");
    // Days outside 1..7 give an empty name whatever the flags.
    EXPECT_EQ(TJourZR::LibelleJour(0, true, true, true), "");
    EXPECT_EQ(TJourZR::LibelleJour(8, true, false, false), "");
}

TEST(DatesCiviles, RoundTrip) {
    EXPECT_EQ(EncoderDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncoderDate(2024, 9, 2), 45537.0);
    // Days 59, 60 and 61 are 27/02, 28/02 and 01/03/1900, as the proleptic calendar has no
    // 29/02/1900; -700000 takes the negative-era branch.
    for (const double d : {-700000.0, -1.0, 0.0, 59.0, 60.0, 61.0, 45351.0, 2958465.0}) {
        const TDateCivile c = DecoderDate(d);
        EXPECT_EQ(EncoderDate(c.Annee, c.Mois, c.Jour), d) << d;
    }
    // 2024 is a leap year, so its 29/02 survives the round trip.
    const TDateCivile bissextile = DecoderDate(EncoderDate(2024, 2, 29));
    EXPECT_EQ(bissextile.Mois, 2);
    EXPECT_EQ(bissextile.Jour, 29);
}

// A date-time read from a damaged file may be any double: its days stay within 2^53 either way, and
// decoding it stays defined (the sanitizer checks the conversions).
TEST(DatesCiviles, DaysOfAnyDoubleStayBounded) {
    // -1.5 counts as day -1 (towards zero, not floored); 9.1e15 is just past 2^53 and is clamped;
    // infinity and NaN give day 0.
    constexpr std::int64_t kBorne = std::int64_t{1} << 53;
    const struct {
        double Date;
        std::int64_t Jours;
    } cas[] = {{45537.75, 45537},
               {-1.5, -1},
               {1e300, kBorne},
               {-5.5e303, -kBorne},
               {9.1e15, kBorne},
               {std::numeric_limits<double>::infinity(), 0},
               {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cas) {
        EXPECT_EQ(JoursDe(c.Date), c.Jours) << c.Date;
        (void)DecoderDate(c.Date);
    }
}

}  // namespace
