#include "platform/text/texte_cp1252.h"

#include <gtest/gtest.h>

namespace plateforme {
namespace {

TEST(TexteCp1252Test, ChaqueOctetFaitLAllerRetour) {
    std::string tous;
    for (int o = 0; o < 256; ++o)
        tous += static_cast<char>(o);
    EXPECT_EQ(Utf8VersCp1252(Cp1252VersUtf8(tous)), tous);
    EXPECT_EQ(Utf16VersCp1252(Cp1252VersUtf16(tous)), tous);
}

TEST(TexteCp1252Test, Conversions) {
    EXPECT_EQ(Cp1252VersUtf8("@tapemul\xE8"
                             "84#"),
              "@tapemul\xC3\xA8"
              "84#");
    EXPECT_EQ(Cp1252VersUtf8("\x80"), "\xE2\x82\xAC");
    EXPECT_EQ(Utf8VersCp1252("\xE2\x82\xAC\xC5\x93"), "\x80\x9C");
    // No CP1252 byte for these: a CJK character, a character outside the BMP, a broken sequence.
    EXPECT_EQ(Utf8VersCp1252("\xE4\xB8\xAD"), "?");
    EXPECT_EQ(Utf8VersCp1252("\xF0\x9F\x98\x80"), "?");
    EXPECT_EQ(Utf8VersCp1252("a\xC3"), "a?");
    EXPECT_EQ(Utf16VersCp1252(u"\U0001F600x"), "?x");
}

}  // namespace
}  // namespace plateforme

TEST(TexteCp1252Test, DejaUtf8ReconnaitUnTexteUtf8PasseLAscii) {
    struct Cas {
        const char* Texte;
        bool Utf8;
    };
    const Cas cas[] = {
        {"", false},
        {"abc", false},                 // ASCII alone: nothing tells
        {"caf\xC3\xA9", true},          // a sequence ending the text
        {"caf\xE9", false},             // CP1252
        {"\xC3", false},                // cut sequence
        {"\xE2\x82", false},            // cut sequence of three
        {"\xE2\x82\xAC", true},         // the euro sign
        {"\xF0\x9F\x98\x80 ok", true},  // four bytes
        {"\xC0\x80", false},            // overlong form
        {"\xF5\x80\x80\x80", false},    // past U+10FFFF
        {"\xC3\xA9\xE9", false},        // valid then CP1252
    };
    for (const Cas& c : cas)
        EXPECT_EQ(plateforme::DejaUtf8(c.Texte), c.Utf8) << c.Texte;
}
