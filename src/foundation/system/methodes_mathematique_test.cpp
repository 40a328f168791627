/*
 * Checks the sentinel constants and every TMethodesMathematique function against tables of cases.
 * Each table row holds the inputs, the expected value and, for the additions, the expected
 * Boolean, and carries a name that is printed when a check fails. The table rows cover the
 * saturation edges one step below, at and beyond them, and values below -infinity.
 */
#include "foundation/system/methodes_mathematique.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

namespace {

// These constants repeat the header's literals instead of using its names, so a change to a
// sentinel is caught here.
constexpr std::int32_t kPlus = 2147483647;
constexpr std::int32_t kMoins = -2147483647;
constexpr std::int32_t kPlusBas = -2147483646;
// The most negative int32, one below -infinity, is used to show that values outside the domain are
// computed without wrapping.
constexpr std::int32_t kHorsDomaine = std::numeric_limits<std::int32_t>::min();
constexpr std::int16_t kCourtPlus = 32767;
constexpr std::int16_t kCourtMoins = -32767;
constexpr std::int16_t kCourtHorsDomaine = std::numeric_limits<std::int16_t>::min();

// The bit patterns pin each constant exactly: -infinity is one above the most negative value and
// the lowest reached value is two above it.
TEST(TMethodesMathematique, SentinelsAreTheDocumentedValues) {
    EXPECT_EQ(EntierPlusInfini, 0x7FFFFFFF);
    EXPECT_EQ(static_cast<std::uint32_t>(EntierMoinsInfini), 0x80000001u);
    EXPECT_EQ(static_cast<std::uint32_t>(EntierMinimumAtteint), 0x80000002u);
    EXPECT_EQ(EntierCourtPlusInfini, 0x7FFF);
    EXPECT_EQ(static_cast<std::uint16_t>(EntierCourtMoinsInfini), 0x8001u);
    EXPECT_EQ(static_cast<std::uint16_t>(EntierCourtMinimumAtteint), 0x8002u);
    // Also checks that the class is registered under its own name and derives from the
    // non-instantiable base.
    EXPECT_EQ(TMethodesMathematique::Classe()->NomClasse, "TMethodesMathematique");
    EXPECT_TRUE(TMethodesMathematique::Classe()->InheritsFrom(TClasseNonInstanciable::Classe()));
}

TEST(TMethodesMathematique, AjouterEntierSature) {
    struct Cas {
        const char* nom;
        std::int32_t valeur, increment, attendu;
        bool resultat;
    };
    // For example, "647 above -infinity plus -1000": v = -2147483000 and i = -1000 give 647 <=
    // 1000, so the value stops at -2147483646 and the result is true.
    const Cas cas[] = {
        {"ordinary sum", 1000, 234, 1234, false},
        {"ordinary negative sum", -1000, -234, -1234, false},
        {"mixed signs", -5, 12, 7, false},
        {"positive plus negative", 5, -12, -7, false},
        {"647 below +infinity plus 1000", kPlus - 647, 1000, kPlus, false},
        {"exactly reaching 2147483646", kPlus - 647, 646, kPlus - 1, false},
        {"exactly reaching +infinity", kPlus - 647, 647, kPlus, false},
        {"647 above -infinity plus -1000", kMoins + 647, -1000, kPlusBas, true},
        {"lowest value plus -1", kPlusBas, -1, kPlusBas, true},
        {"reaching the lowest value exactly", kPlusBas + 1, -1, kPlusBas, false},
        {"lowest value plus 0", kPlusBas, 0, kPlusBas, false},
        {"+infinity plus -infinity: the value wins", kPlus, kMoins, kPlus, false},
        {"-infinity plus +infinity: the value wins", kMoins, kPlus, kMoins, true},
        {"-infinity plus a finite value", kMoins, 1000, kMoins, true},
        {"+infinity plus a finite negative value", kPlus, -1000, kPlus, false},
        {"5 plus -infinity", 5, kMoins, kMoins, true},
        {"-5 plus +infinity", -5, kPlus, kPlus, false},
        {"0 plus 0", 0, 0, 0, false},
        // Values outside the domain are computed without wrapping.
        {"-1 plus -2147483648", -1, kHorsDomaine, kPlusBas, true},
        {"-2147483648 plus -2147483648", kHorsDomaine, kHorsDomaine, kPlusBas, true},
        {"-2147483648 plus 1", kHorsDomaine, 1, kMoins, false},
        {"2147483646 plus -2147483648", kPlus - 1, kHorsDomaine, -2, false},
    };
    // A fresh copy of the value is taken for each case, because the function writes the sum back
    // through its reference.
    for (const Cas& c : cas) {
        std::int32_t valeur = c.valeur;
        EXPECT_EQ(TMethodesMathematique::AjouterEntierSature(valeur, c.increment), c.resultat) << c.nom;
        EXPECT_EQ(valeur, c.attendu) << c.nom;
    }
}

TEST(TMethodesMathematique, AjouterEntierCourtSature) {
    struct Cas {
        const char* nom;
        std::int16_t valeur, increment, attendu;
        bool resultat;
    };
    // The two "the increment wins" rows show where the 16-bit addition differs from the 32-bit
    // one. Here +infinity plus -infinity gives -infinity.
    const Cas cas[] = {
        {"ordinary sum", 100, 23, 123, false},
        {"ordinary negative sum", -100, -23, -123, false},
        {"32000 plus 800", 32000, 800, kCourtPlus, false},
        {"exactly reaching +infinity", 32000, 767, kCourtPlus, false},
        {"just below +infinity", 32000, 766, 32766, false},
        {"-32000 plus -800", -32000, -800, -32766, true},
        {"-32766 plus -1", -32766, -1, -32766, true},
        {"reaching -32766 exactly", -32765, -1, -32766, false},
        {"+infinity plus -infinity: the increment wins", kCourtPlus, kCourtMoins, kCourtMoins, true},
        {"-infinity plus +infinity: the increment wins", kCourtMoins, kCourtPlus, kCourtPlus, false},
        {"-infinity plus a finite value", kCourtMoins, 5, kCourtMoins, true},
        {"+infinity plus a finite value", kCourtPlus, -5, kCourtPlus, false},
        {"5 plus -infinity", 5, kCourtMoins, kCourtMoins, true},
        {"-32768 plus -32768", kCourtHorsDomaine, kCourtHorsDomaine, -32766, true},
        {"32767 - 1 plus -32768", 32766, kCourtHorsDomaine, -2, false},
    };
    for (const Cas& c : cas) {
        std::int16_t valeur = c.valeur;
        EXPECT_EQ(TMethodesMathematique::AjouterEntierCourtSature(valeur, c.increment), c.resultat) << c.nom;
        EXPECT_EQ(valeur, c.attendu) << c.nom;
    }
}

TEST(TMethodesMathematique, MultiplierEntierSature) {
    struct Cas {
        const char* nom;
        std::int32_t a, b, attendu;
    };
    // The "2 x 1073741823" row pins the cautious bound: 2147483647 / 2 = 1073741823 is not above
    // B, so the product saturates even though 2147483646 would fit.
    const Cas cas[] = {
        {"65536 x 65536", 65536, 65536, kPlus},
        {"-65536 x 65536", -65536, 65536, kMoins},
        {"65536 x -65536", 65536, -65536, kMoins},
        {"-65536 x -65536", -65536, -65536, kPlus},
        {"0 x anything", 0, 123456, 0},
        {"0 x +infinity", 0, kPlus, 0},
        {"0 x -2147483648", 0, kHorsDomaine, 0},
        {"anything x 0", 123456, 0, 0},
        {"ordinary product", 1000, -3000, -3000000},
        {"46340 x 46340 fits", 46340, 46340, 2147395600},
        {"2 x 1073741822 is below the bound", 2, 1073741822, 2147483644},
        {"2 x 1073741823 saturates though it would fit", 2, 1073741823, kPlus},
        {"1 x 2147483646", 1, kPlus - 1, kPlus - 1},
        {"1 x +infinity", 1, kPlus, kPlus},
        {"-1 x +infinity", -1, kPlus, kMoins},
        {"+infinity x 1", kPlus, 1, kPlus},
        {"+infinity x -3", kPlus, -3, kMoins},
        {"-infinity x 7", kMoins, 7, kMoins},
        {"-infinity x -infinity", kMoins, kMoins, kPlus},
        {"-2147483648 x 1", kHorsDomaine, 1, kMoins},
        {"3 x -2147483648", 3, kHorsDomaine, kMoins},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TMethodesMathematique::MultiplierEntierSature(c.a, c.b), c.attendu) << c.nom;
}

TEST(TMethodesMathematique, NombreBits) {
    struct Cas {
        std::uint8_t octet;
        std::int32_t bits;
    };
    for (const Cas c : {Cas{0x00, 0}, Cas{0x01, 1}, Cas{0x80, 1}, Cas{0x81, 2}, Cas{0x7F, 7}, Cas{0xFE, 7},
                        Cas{0xFF, 8}, Cas{0x55, 4}, Cas{0xAA, 4}})
        EXPECT_EQ(TMethodesMathematique::NombreBits(c.octet), c.bits) << int(c.octet);
    // Compares every byte value with a bit-by-bit count.
    for (int o = 0; o < 256; ++o) {
        int attendu = 0;
        for (int b = 0; b < 8; ++b)
            attendu += (o >> b) & 1;
        EXPECT_EQ(TMethodesMathematique::NombreBits(static_cast<std::uint8_t>(o)), attendu) << o;
    }
}

TEST(TMethodesMathematique, NombreBitsTotal) {
    // The bytes hold 8, 0, 2, 1, 1, 8 and 4 set bits, so the running totals for sizes 1 to 7 are
    // 8, 8, 10, 11, 12, 20 and 24.
    const std::array<std::uint8_t, 7> octets{0xFF, 0x00, 0x81, 0x01, 0x80, 0xFF, 0x0F};
    struct Cas {
        std::int32_t taille;
        std::int32_t bits;
    };
    // Sizes 0 and -1 read no byte and give 0.
    for (const Cas c : {Cas{1, 8}, Cas{2, 8}, Cas{3, 10}, Cas{5, 12}, Cas{7, 24}, Cas{0, 0}, Cas{-1, 0}})
        EXPECT_EQ(TMethodesMathematique::NombreBitsTotal(octets.data(), c.taille), c.bits) << c.taille;
    const std::array<std::uint8_t, 32> pleins = [] {
        std::array<std::uint8_t, 32> a{};
        a.fill(0xFF);
        return a;
    }();
    // 32 bytes of 0xFF give 32 × 8 = 256 bits.
    EXPECT_EQ(TMethodesMathematique::NombreBitsTotal(pleins.data(), 32), 256);
}

}  // namespace
