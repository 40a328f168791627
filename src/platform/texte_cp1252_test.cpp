#include "platform/texte_cp1252.h"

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
