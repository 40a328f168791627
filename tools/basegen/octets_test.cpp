/*
 * Checks the CP1252 conversions, the day count from 1899 and the byte layouts of TArticle and
 * TFlux against literal expected bytes.
 */
#include "octets.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace basegen {
namespace {

TEST(VersCP1252, CharactersOfTheCodePageAndRefusals) {
    const struct {
        const char* utf8;
        bool accepte;
        const char* cp1252;
    } cas[] = {
        {"abc", true, "abc"},
        {"\xC3\xA9t\xC3\xA9", true, "\xE9t\xE9"},  // été
        {"\xE2\x82\xAC", true, "\x80"},            // euro sign
        {"\xC5\x93", true, "\x9C"},                // oe ligature
        {"\xC2\xA0", true, "\xA0"},
        {"\xE6\xBC\xA2", false, ""},  // a character CP1252 lacks
        {"\xC2\x81", false, ""},      // U+0081, undefined in CP1252
        {"\xC3", false, ""},          // truncated sequence
        {"\xE2\x82", false, ""},
        {"\x80", false, ""},      // stray continuation byte
        {"\xC0\x80", false, ""},  // overlong form
    };
    for (const auto& c : cas) {
        // A marker value shows that a refusal leaves the output untouched.
        std::string sortie = "unchanged";
        EXPECT_EQ(VersCP1252(c.utf8, sortie), c.accepte) << c.utf8;
        EXPECT_EQ(sortie, c.accepte ? std::string(c.cp1252) : std::string("unchanged")) << c.utf8;
        if (c.accepte) {
            // Each accepted text must come back unchanged through DepuisCP1252.
            EXPECT_EQ(DepuisCP1252(sortie), c.utf8);
        }
    }
    // The space stays; 0x8A folds to 0x9A by the 0x10 shift.
    EXPECT_EQ(MinusculesCP1252("\xC9T\xC9 \x8A"), "\xE9t\xE9 \x9A");
}

TEST(DateDepuis1899, DaysSinceTheEndOf1899) {
    EXPECT_EQ(DateDepuis1899(1899, 12, 30), 0.0);
    // 61, not 60, since the Gregorian count has no 29 February 1900.
    EXPECT_EQ(DateDepuis1899(1900, 3, 1), 61.0);
    EXPECT_EQ(DateDepuis1899(2024, 9, 2), 45537.0);
    EXPECT_EQ(DateDepuis1899(2000, 2, 29), 36585.0);
}

TEST(TArticle, LittleEndianFieldsAndBounds) {
    TArticle a(12);
    a.Entier(0, -2);
    a.Mot(4, 0x1234);
    a.ChaineCourte(6, 5, "abc");
    EXPECT_EQ(a.octets(), (Octets{0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 3, 'a', 'b', 'c', 0, 0}));
    // Offset 9 plus four bytes passes the 12-byte end.
    EXPECT_THROW(a.Entier(9, 1), std::logic_error);
    EXPECT_THROW(a.ChaineCourte(6, 5, "abcdef"), std::logic_error);
    // Offset 8 plus a 6-byte field passes the end, though the text fits.
    EXPECT_THROW(a.ChaineCourte(8, 5, "a"), std::logic_error);
    TFlux f;
    f.Texte("ab");
    f.Reel(1.0);
    // Length 2 as Int32, the two bytes, then 1.0 as IEEE bits, low byte first.
    EXPECT_EQ(f.octets(), (Octets{2, 0, 0, 0, 'a', 'b', 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
}

}  // namespace
}  // namespace basegen
