#include "foundation/text/texte_date_heure.h"

#include <gtest/gtest.h>

#include <limits>

#include "foundation/text/texte_nombre.h"

namespace {

TEST(TexteDateHeure, DateAloneAtMidnightElseDateAndTime) {
    struct Cas {
        double v;
        const char* attendu;
    } cas[] = {
        {0.0, "30/12/1899"},
        {1.0, "31/12/1899"},
        {2.0, "01/01/1900"},
        {1.5, "31/12/1899 12:00:00"},
        {45000.75, "15/03/2023 18:00:00"},
        {36526.0 + 1.0 / 86400.0, "01/01/2000 00:00:01"},
        // Rounded to the millisecond first: 23:59:59.9996 is the next day.
        {36526.0 + (86400.0 - 0.0004) / 86400.0, "02/01/2000"},
        // Milliseconds alone are not shown.
        {36526.0 + 0.0004 / 86400.0, "01/01/2000"},
        // Negative: the days toward zero, the time from the absolute fraction.
        {-1.25, "29/12/1899 06:00:00"},
        {-0.5, "30/12/1899 12:00:00"},
        {-693593.0, "01/01/0001"},
        {2958465.5, "31/12/9999 12:00:00"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(detail::TexteDateHeure(c.v), c.attendu) << c.v;
}

TEST(TexteDateHeure, AValueWithoutDateIsWrittenAsItsNumber) {
    const char avant = detail::SeparateurDecimal();
    detail::SetSeparateurDecimal('.');
    EXPECT_EQ(detail::TexteDateHeure(-693594.0), "-693594");
    EXPECT_EQ(detail::TexteDateHeure(2958466.0), "2958466");
    EXPECT_EQ(detail::TexteDateHeure(1e300), "1E300");
    EXPECT_EQ(detail::TexteDateHeure(std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(detail::TexteDateHeure(-std::numeric_limits<double>::infinity()), "-INF");
    detail::SetSeparateurDecimal(avant);
}

}  // namespace
