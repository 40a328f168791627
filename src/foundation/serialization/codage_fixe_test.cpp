/*
 * Checks the fixed-width codec: integers of 2, 4 and 8 bytes go least significant byte first,
 * signed ones as their two's complement, and floats and doubles as their raw bits. Arrays of
 * values convert whole, even over their own storage. Each encoder runs through Encoder_, whose
 * guard bytes make a write short of or past its width fail the test. Each decoder reads back the
 * expected bytes.
 */
#include "foundation/serialization/codage_fixe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using Octets = std::vector<std::uint8_t>;

// Each width written into a buffer with a guard byte on each side, which must stay as it was.
constexpr std::uint8_t kGarde = 0xA5;

// Allocates Taille + 2 bytes set to kGarde, hands e the second one, checks both ends and answers
// the Taille bytes between; encoding 0x0102 with Taille 2 turns A5 A5 A5 A5 into A5 02 01 A5,
// answered as {02, 01}.
template <class Encoder>
Octets Encoder_(std::size_t Taille, Encoder e) {
    Octets b(Taille + 2, kGarde);
    e(b.data() + 1);
    EXPECT_EQ(b.front(), kGarde);
    EXPECT_EQ(b.back(), kGarde);
    return Octets(b.begin() + 1, b.end() - 1);
}

TEST(CodageFixe, IntegersHaveTheirLeastSignificantByteFirst) {
    struct Cas {
        std::uint64_t valeur;
        int largeur;
        Octets octets;
    };
    // Each width is checked at zero, at all ones, with distinct bytes whose order shows in the
    // output, and with its top byte set; 0x0102 on 2 bytes gives {0x02, 0x01}.
    const Cas cas[] = {
        {0, 2, {0, 0}},
        {0x0102, 2, {0x02, 0x01}},
        {0xFF00, 2, {0x00, 0xFF}},
        {0xFFFF, 2, {0xFF, 0xFF}},
        {0, 4, {0, 0, 0, 0}},
        {0x01020304, 4, {0x04, 0x03, 0x02, 0x01}},
        {0x80000000, 4, {0, 0, 0, 0x80}},
        {0xFFFFFFFF, 4, {0xFF, 0xFF, 0xFF, 0xFF}},
        {0, 8, {0, 0, 0, 0, 0, 0, 0, 0}},
        {0x0102030405060708, 8, {8, 7, 6, 5, 4, 3, 2, 1}},
        {0x8000000000000001, 8, {1, 0, 0, 0, 0, 0, 0, 0x80}},
        {0xFFFFFFFFFFFFFFFF, 8, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << std::hex << c.valeur << " on " << c.largeur << " bytes");
        const auto taille = static_cast<std::size_t>(c.largeur);
        switch (c.largeur) {
            case 2:
                EXPECT_EQ(Encoder_(taille,
                                   [&](std::uint8_t* p) {
                                       EncoderFixe16(p, static_cast<std::uint16_t>(c.valeur));
                                   }),
                          c.octets);
                // Decoding runs on the expected bytes, not on the encoder's output, so each
                // direction is checked on its own.
                EXPECT_EQ(DecoderFixe16(c.octets.data()), c.valeur);
                break;
            case 4:
                EXPECT_EQ(Encoder_(taille,
                                   [&](std::uint8_t* p) {
                                       EncoderFixe32(p, static_cast<std::uint32_t>(c.valeur));
                                   }),
                          c.octets);
                EXPECT_EQ(DecoderFixe32(c.octets.data()), c.valeur);
                break;
            default:
                EXPECT_EQ(Encoder_(taille, [&](std::uint8_t* p) { EncoderFixe64(p, c.valeur); }), c.octets);
                EXPECT_EQ(DecoderFixe64(c.octets.data()), c.valeur);
        }
    }
}

TEST(CodageFixe, SignedIntegersAreTheirTwosComplement) {
    // -2 as int16_t has the bits 0xFFFE, written low byte first as {0xFE, 0xFF}.
    EXPECT_EQ(Encoder_(2, [](std::uint8_t* p) { EncoderFixe<std::int16_t>(p, -2); }), (Octets{0xFE, 0xFF}));
    EXPECT_EQ(
        Encoder_(4,
                 [](std::uint8_t* p) { EncoderFixe<std::int32_t>(p, std::numeric_limits<int32_t>::min()); }),
        (Octets{0, 0, 0, 0x80}));
    EXPECT_EQ(Encoder_(8, [](std::uint8_t* p) { EncoderFixe<std::int64_t>(p, -1); }), Octets(8, 0xFF));
    // The upper bytes are all 0xFF, so whichever width reads its own leading bytes finds -2 in
    // two's complement.
    const Octets moinsDeux{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(DecoderFixe<std::int16_t>(moinsDeux.data()), -2);
    EXPECT_EQ(DecoderFixe<std::int32_t>(moinsDeux.data()), -2);
    EXPECT_EQ(DecoderFixe<std::int64_t>(moinsDeux.data()), -2);
    // DecoderFixe32 answers the unsigned 0xFFFFFFFE, which the cast turns into -2.
    EXPECT_EQ(static_cast<std::int32_t>(DecoderFixe32(moinsDeux.data())), -2);
    // char16_t is unsigned, so the same two bytes decode to the unit 0xFFFE rather than -2.
    EXPECT_EQ(DecoderFixe<char16_t>(moinsDeux.data()), u'\xFFFE');
}

TEST(CodageFixe, FloatsTravelAsTheirBitPatterns) {
    struct Cas {
        double valeur;
        Octets octets;
    };
    const Cas doubles[] = {
        {0.0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {-0.0, {0, 0, 0, 0, 0, 0, 0, 0x80}},
        {1.0, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {-2.5, {0, 0, 0, 0, 0, 0, 0x04, 0xC0}},
        {std::numeric_limits<double>::infinity(), {0, 0, 0, 0, 0, 0, 0xF0, 0x7F}},
        {std::numeric_limits<double>::denorm_min(), {1, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Cas& c : doubles) {
        SCOPED_TRACE(c.valeur);
        EXPECT_EQ(Encoder_(8, [&](std::uint8_t* p) { EncoderFixeDouble(p, c.valeur); }), c.octets);
        const double lu = DecoderFixeDouble(c.octets.data());
        EXPECT_EQ(lu, c.valeur);
        // -0.0 compares equal to 0.0, so the sign bit is checked apart to catch a decoder that
        // drops it.
        EXPECT_EQ(std::signbit(lu), std::signbit(c.valeur));
    }
    const Cas floats[] = {
        {0.0, {0, 0, 0, 0}},
        {-0.0, {0, 0, 0, 0x80}},
        {1.0, {0, 0, 0x80, 0x3F}},
        {-2.5, {0, 0, 0x20, 0xC0}},
        {std::numeric_limits<float>::infinity(), {0, 0, 0x80, 0x7F}},
    };
    for (const Cas& c : floats) {
        SCOPED_TRACE(c.valeur);
        // Every float case is exactly representable, so the narrowing cast loses nothing and the
        // byte tables hold for f.
        const auto f = static_cast<float>(c.valeur);
        EXPECT_EQ(Encoder_(4, [&](std::uint8_t* p) { EncoderFixeFloat(p, f); }), c.octets);
        const float lu = DecoderFixeFloat(c.octets.data());
        EXPECT_EQ(lu, f);
        EXPECT_EQ(std::signbit(lu), std::signbit(f));
    }
    // A NaN keeps its payload: only the bits move.
    const Octets nan{1, 2, 3, 4, 5, 6, 0xF8, 0xFF};
    EXPECT_TRUE(std::isnan(DecoderFixeDouble(nan.data())));
    // A NaN never equals itself, so the check compares the bytes of a decode followed by an encode
    // with the original bytes.
    EXPECT_EQ(Encoder_(8, [&](std::uint8_t* p) { EncoderFixeDouble(p, DecoderFixeDouble(nan.data())); }),
              nan);
}

TEST(CodageFixe, SuitesMayBeTurnedInPlace) {
    const std::uint32_t valeurs[] = {0x01020304, 0, 0xFFFFFFFF};
    const Octets attendus{4, 3, 2, 1, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    Octets octets(12);
    EncoderFixeSuite(octets.data(), valeurs, 3);
    EXPECT_EQ(octets, attendus);

    // A block read into the array it belongs to becomes its values in place, and back.
    std::uint32_t bloc[3];
    auto* brut = reinterpret_cast<std::uint8_t*>(bloc);
    std::copy(attendus.begin(), attendus.end(), brut);
    // Source and destination are the same storage: the little-endian bytes become native values in
    // place.
    DecoderFixeSuite(bloc, brut, 3);
    EXPECT_EQ(bloc[0], valeurs[0]);
    EXPECT_EQ(bloc[1], valeurs[1]);
    EXPECT_EQ(bloc[2], valeurs[2]);
    // Encoding back over the same storage restores the original byte sequence.
    EncoderFixeSuite(brut, bloc, 3);
    EXPECT_EQ(Octets(brut, brut + 12), attendus);

    std::u16string texte = u"\u00e9A";
    Octets unites(4);
    EncoderFixeSuite(unites.data(), texte.data(), texte.size());
    // The two UTF-16 units 0x00E9 and 0x0041 each go low byte first.
    EXPECT_EQ(unites, (Octets{0xE9, 0x00, 0x41, 0x00}));
    EncoderFixeSuite<std::uint16_t>(unites.data(), nullptr, 0);  // nothing to do, nothing touched
    EXPECT_EQ(unites, (Octets{0xE9, 0x00, 0x41, 0x00}));
}

// The codec is usable where a constant is needed (tables of bytes built at compile time).
static_assert(DecoderFixe32(std::array<std::uint8_t, 4>{4, 3, 2, 1}.data()) == 0x01020304);

}  // namespace
