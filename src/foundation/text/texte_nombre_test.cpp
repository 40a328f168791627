#include "foundation/text/texte_nombre.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(TexteNombre, GeneralFormatWithTheSeparatorGiven) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Cas {
        double v;
        const char* point;
        const char* virgule;
    } cas[] = {
        {0.0, "0", "0"},
        {1.5, "1.5", "1,5"},
        {-1.5, "-1.5", "-1,5"},
        {0.1, "0.1", "0,1"},
        {static_cast<double>(0.1f), "0.100000001490116", "0,100000001490116"},
        {123456789012345.0, "123456789012345", "123456789012345"},
        {1e15, "1E15", "1E15"},
        {1.25e20, "1.25E20", "1,25E20"},
        {0.0001, "0.0001", "0,0001"},
        {0.00001, "1E-5", "1E-5"},
        {-2.5e-7, "-2.5E-7", "-2,5E-7"},
        {1.0 / 3.0, "0.333333333333333", "0,333333333333333"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN", "NAN"},
        {inf, "INF", "INF"},
        {-inf, "-INF", "-INF"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(detail::TexteNombreGeneral(c.v), c.point) << c.v;
        EXPECT_EQ(detail::TexteNombreGeneral(c.v, ','), c.virgule) << c.v;
    }
}

TEST(TexteNombre, TheLocalFormUsesTheSeparatorOfTheSettings) {
    const char avant = detail::SeparateurDecimal();
    detail::SetSeparateurDecimal(',');
    EXPECT_EQ(detail::TexteNombreGeneralLocal(2.75), "2,75");
    detail::SetSeparateurDecimal('.');
    EXPECT_EQ(detail::TexteNombreGeneralLocal(2.75), "2.75");
    detail::SetSeparateurDecimal(avant);
}

}  // namespace
