/*
 * Tests the version record's memory layout, name truncation, the comparison functions on a table
 * of cases, and the encoded byte form. Each comparison case runs through all five comparison
 * forms, with unlisted parts padded with zeros and the count taken from the list's length, so the
 * span and explicit-argument entry points must agree.
 */
#include "foundation/system/version.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Builds a version with the given parts; the name goes through SetNom so that its tail is zeroed
// as in real use.
TypeVersion Version(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                    std::string_view nom = {}) {
    TypeVersion v;
    v.SetNom(nom);
    v.Majeur = a;
    v.Mineur = b;
    v.Release = c;
    v.Build = d;
    return v;
}

TEST(TypeVersionTest, LayoutIsNameThenFourParts) {
    // The offsets pin the layout that EncoderVersion mirrors: one length byte, 255 characters,
    // then the parts from byte 256.
    EXPECT_EQ(offsetof(TypeVersion, LongueurNom), 0u);
    EXPECT_EQ(offsetof(TypeVersion, CaracteresNom), 1u);
    EXPECT_EQ(offsetof(TypeVersion, Majeur), 256u);
    EXPECT_EQ(offsetof(TypeVersion, Mineur), 260u);
    EXPECT_EQ(offsetof(TypeVersion, Release), 264u);
    EXPECT_EQ(offsetof(TypeVersion, Build), 268u);
}

TEST(TypeVersionTest, NameKeepsAtMost255CharactersAndZeroesTheRest) {
    TypeVersion v;
    v.SetNom(std::string(300, 'x'));
    EXPECT_EQ(v.LongueurNom, 255);
    EXPECT_EQ(v.Nom(), std::string(255, 'x'));
    // Setting a 13-character name after a 255-character one checks that SetNom clears the old
    // characters from index 13 up.
    v.SetNom("TORVENDALIQUE");
    EXPECT_EQ(v.Nom(), "TORVENDALIQUE");
    for (std::size_t i = 13; i < v.CaracteresNom.size(); ++i)
        ASSERT_EQ(v.CaracteresNom[i], '\0') << i;
}

struct CasComparaison {
    TypeVersion V;
    std::vector<std::uint32_t> Parties;
    bool Inferieure;
    bool Egale;
};

TEST(TypeVersionTest, ComparisonsOnTheListedParts) {
    const std::vector<CasComparaison> cas = {
        {Version(2, 0, 1, 5), {2, 0, 2}, true, false},
        {Version(2, 0, 1, 5), {2, 0}, false, true},
        {Version(2, 0, 1, 5), {2, 0, 1, 5}, false, true},
        {Version(2, 0, 1, 5), {2, 0, 1, 6}, true, false},
        {Version(2, 0, 1, 5), {2, 0, 1, 4}, false, false},
        {Version(2, 0, 1, 5), {1}, false, false},
        {Version(2, 0, 1, 5), {3}, true, false},
        // Unsigned parts: 0x80000000 is larger than 1.
        {Version(0x80000000u, 0, 0, 0), {1}, false, false},
        {Version(1, 0, 0, 0), {0x80000000u}, true, false},
        {Version(0, 0xFFFFFFFFu, 0, 0), {0, 1}, false, false},
        // An earlier part decides, whatever the later ones hold.
        {Version(1, 9, 9, 9), {2, 0, 0, 0}, true, false},
        // Nothing listed: false for both.
        {Version(2, 0, 1, 5), {}, false, false},
        {Version(0, 0, 0, 0), {}, false, false},
    };
    for (const auto& c : cas) {
        // The trace names the listed parts, so a failing case can be found in the table.
        SCOPED_TRACE(::testing::PrintToString(c.Parties));
        EXPECT_EQ(EstVersionInferieure(c.V, c.Parties), c.Inferieure);
        EXPECT_EQ(EstVersionEgale(c.V, c.Parties), c.Egale);
        const auto n = static_cast<std::int32_t>(c.Parties.size());
        // Unlisted parts stay zero; because n limits the comparison they are never read, so the
        // padding cannot change a result.
        std::uint32_t p[4] = {};
        for (std::size_t i = 0; i < c.Parties.size(); ++i)
            p[i] = c.Parties[i];
        EXPECT_EQ(EstVersionInferieureA(c.V, p[0], p[1], p[2], p[3], n), c.Inferieure);
        EXPECT_EQ(EstVersionEgaleA(c.V, p[0], p[1], p[2], p[3], n), c.Egale);
        // Equality of two versions is checked by building the second one from the padded parts.
        EXPECT_EQ(SontVersionsEgales(c.V, Version(p[0], p[1], p[2], p[3]), n), c.Egale);
    }
}

TEST(TypeVersionTest, NameIsNeverCompared) {
    EXPECT_TRUE(SontVersionsEgales(Version(6, 0, 7, 2, "A"), Version(6, 0, 7, 2, "B"), 4));
    EXPECT_FALSE(EstVersionInferieureA(Version(6, 0, 7, 2, "A"), 6, 0, 7, 2, 4));
}

TEST(TypeVersionTest, ZeroPartsGiveFalseEvenForIdenticalVersions) {
    const TypeVersion v = Version(6, 0, 7, 2);
    EXPECT_FALSE(SontVersionsEgales(v, v, 0));
    EXPECT_FALSE(EstVersionEgaleA(v, 6, 0, 7, 2, 0));
    EXPECT_FALSE(EstVersionInferieureA(v, 7, 0, 0, 0, 0));
}

TEST(TypeVersionTest, PartCountOutsideZeroToFourIsRefused) {
    const TypeVersion v = Version(1, 2, 3, 4);
    // 5 and -1 lie just outside the accepted range of 0 to 4.
    EXPECT_THROW(SontVersionsEgales(v, v, 5), std::invalid_argument);
    EXPECT_THROW(SontVersionsEgales(v, v, -1), std::invalid_argument);
    EXPECT_THROW(EstVersionInferieureA(v, 1, 2, 3, 4, 5), std::invalid_argument);
    EXPECT_THROW(EstVersionEgaleA(v, 1, 2, 3, 4, -2), std::invalid_argument);
    // A five-element list reaches the span overload and is refused by its size before EnTableau
    // would drop the fifth part.
    EXPECT_THROW(EstVersionInferieure(v, {1, 2, 3, 4, 5}), std::invalid_argument);
    EXPECT_THROW(EstVersionEgale(v, {1, 2, 3, 4, 5}), std::invalid_argument);
}

// The stored form: the short string, then the parts least-significant byte first; junk past the name's
// length never travels and never lands.
TEST(TypeVersionTest, StoredFormIsTheShortStringThenFourLittleEndianParts) {
    const TypeVersion v = Version(0x01020304, 5, 0x80000000, 0xFFFFFFFF, "ABC");
    // Filling with 0xEE shows that EncoderVersion writes all 272 bytes, including the zeros after
    // the name.
    std::vector<std::uint8_t> octets(272, 0xEE);
    EncoderVersion(octets.data(), v);
    EXPECT_EQ(octets[0], 3);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(&octets[1]), 3), "ABC");
    for (std::size_t i = 4; i < 256; ++i)
        ASSERT_EQ(octets[i], 0) << i;
    // Each part appears least-significant byte first: 0x01020304 becomes 4, 3, 2, 1 and 0x80000000
    // becomes 0, 0, 0, 0x80.
    EXPECT_EQ(std::vector<std::uint8_t>(octets.begin() + 256, octets.end()),
              (std::vector<std::uint8_t>{4, 3, 2, 1, 5, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0xFF}));

    // Byte 10 lies past the three-character name, so decoding must ignore it and leave the tail
    // zero.
    octets[10] = 'z';  // past the name's length
    const TypeVersion lue = DecoderVersion(octets.data());
    EXPECT_EQ(lue.Nom(), "ABC");
    for (std::size_t i = 3; i < lue.CaracteresNom.size(); ++i)
        ASSERT_EQ(lue.CaracteresNom[i], '\0') << i;
    EXPECT_TRUE(SontVersionsEgales(lue, v, 4));
    EXPECT_EQ(lue.Release, 0x80000000u);
}

}  // namespace
