/*
 * Checks the 10-byte conversion both ways: values a double holds against their exact bytes,
 * encodings without the integer bit where it belongs, and, where long double is the x87 format
 * itself, random finite patterns against the host's own memory bytes.
 */
#include "foundation/serialization/formatter_extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

using detail::TOctetsExtended;

// Both fields go little-endian: byte i is bits 8i to 8i+7, so 0x8000000000000000 gives seven zero
// bytes, then 0x80.
TOctetsExtended Octets(uint64_t significande, uint16_t signeExposant) {
    TOctetsExtended o{};
    for (int i = 0; i < 8; ++i)
        o[i] = static_cast<uint8_t>(significande >> (8 * i));
    o[8] = static_cast<uint8_t>(signeExposant);
    o[9] = static_cast<uint8_t>(signeExposant >> 8);
    return o;
}

// Values a double holds, so the table holds whatever the host's long double is.
TEST(FormatterExtended, DoubleValuesHaveTheirExactBytes) {
    struct Cas {
        const char* nom;
        double valeur;
        TOctetsExtended octets;
    };
    // Example, 0.1: the double's 53 significant bits move up by 11, leaving the low bits zero
    // (0xCCCCCCCCCCCCD000), and 0.1 = 1.6 * 2^-4 gives exponent 16383 - 4 = 0x3FFB; the double's
    // smallest denormal, 2^-1074, is normal here, at 16383 - 1074 = 0x3BCD.
    const Cas cas[] = {
        {"1", 1.0, Octets(0x8000000000000000u, 0x3FFF)},
        {"-1.5", -1.5, Octets(0xC000000000000000u, 0xBFFF)},
        {"2", 2.0, Octets(0x8000000000000000u, 0x4000)},
        {"0.1", 0.1, Octets(0xCCCCCCCCCCCCD000u, 0x3FFB)},
        {"0", 0.0, Octets(0, 0)},
        {"-0", -0.0, Octets(0, 0x8000)},
        {"smallest double denormal", std::numeric_limits<double>::denorm_min(),
         Octets(0x8000000000000000u, 0x3BCD)},
        {"largest double", std::numeric_limits<double>::max(), Octets(0xFFFFFFFFFFFFF800u, 0x43FE)},
        {"infinity", std::numeric_limits<double>::infinity(), Octets(0x8000000000000000u, 0x7FFF)},
        {"-infinity", -std::numeric_limits<double>::infinity(), Octets(0x8000000000000000u, 0xFFFF)},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), Octets(0xC000000000000000u, 0x7FFF)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(detail::VersExtended(c.valeur), c.octets);
        const long double relu = detail::DepuisExtended(c.octets);
        // A NaN equals nothing, itself included, so only its kind is checked; the sign is checked
        // on its own because -0 == 0.
        if (std::isnan(c.valeur)) {
            EXPECT_TRUE(std::isnan(relu));
        } else {
            EXPECT_EQ(relu, static_cast<long double>(c.valeur));
            EXPECT_EQ(std::signbit(relu), std::signbit(c.valeur));
        }
    }
}

TEST(FormatterExtended, OddEncodingsReadByTheirValue) {
    // Pseudo-infinity and pseudo-NaN.
    EXPECT_TRUE(std::isnan(detail::DepuisExtended(Octets(0, 0x7FFF))));
    EXPECT_TRUE(std::isnan(detail::DepuisExtended(Octets(0x8000000000000001u, 0x7FFF))));
    // An unnormal: significand 2^62 at the exponent of 1 reads as 0.5.
    EXPECT_EQ(detail::DepuisExtended(Octets(0x4000000000000000u, 0x3FFF)), 0.5L);
}

// Where long double is the x87 format itself, the conversion gives its memory bytes, for random patterns.
TEST(FormatterExtended, MatchesTheX87LayoutWhereLongDoubleIsIt) {
    if (LDBL_MANT_DIG != 64 || LDBL_MAX_EXP != 16384)
        GTEST_SKIP() << "long double is not the x87 format here";
    std::mt19937_64 aleatoire(20240611);
    for (int i = 0; i < 100000; ++i) {
        // The remainder stays below 0x7FFF, keeping off the infinities and NaNs; the integer bit
        // is then cleared for exponent 0 and set otherwise, so only canonical encodings are made.
        const uint64_t exposant = aleatoire() % 0x7FFF;  // finite
        uint64_t significande = aleatoire();
        if (exposant == 0)
            significande &= ~(uint64_t{1} << 63);  // a denormal
        else
            significande |= uint64_t{1} << 63;
        const TOctetsExtended attendu =
            Octets(significande, static_cast<uint16_t>(exposant | ((aleatoire() & 1) << 15)));
        long double v = 0;
        // Only the value's 10 bytes are copied and compared, so any padding of the host's long
        // double plays no part.
        std::memcpy(&v, attendu.data(), 10);
        ASSERT_EQ(detail::VersExtended(v), attendu) << i;
        const long double relu = detail::DepuisExtended(attendu);
        ASSERT_EQ(std::memcmp(&relu, attendu.data(), 10), 0) << i;
    }
}

}  // namespace
