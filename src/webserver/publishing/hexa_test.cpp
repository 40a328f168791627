/*
 * Checks the hexadecimal conversions: upper-case output, input in either case with an odd last
 * digit dropped, EConvertError on a bad pair or integer text, and the 64-bit limit.
 */
#include "webserver/publishing/hexa.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/text/code_page_erreur.h"

namespace {

TEST(Hexa, OctetsEnChiffresMajuscules) {
    EXPECT_EQ(OctetEnHexa(0), "00");
    EXPECT_EQ(OctetEnHexa(10), "0A");
    EXPECT_EQ(OctetEnHexa(255), "FF");
    EXPECT_EQ(ChaineEnHexa(std::string("a\0\xE9", 3)), "6100E9");
    EXPECT_EQ(ChaineEnHexa(""), "");
}

TEST(Hexa, LectureDesDeuxCassesEtChiffreImpairIgnore) {
    EXPECT_EQ(HexaEnChaine("6100e9"), std::string("a\0\xE9", 3));
    EXPECT_EQ(HexaEnChaine("6100E9F"), std::string("a\0\xE9", 3));
    EXPECT_EQ(HexaEnChaine(""), "");
    // A single digit makes no pair, so the result is empty and nothing throws.
    EXPECT_EQ(HexaEnChaine("7"), "");
}

TEST(Hexa, PaireNonHexadecimaleLeveErreurDeConversion) {
    for (const char* texte : {"6G", "61 2", "61-1", "zz"})
        EXPECT_THROW(HexaEnChaine(texte), EConvertError) << texte;
    try {
        HexaEnChaine("6162X3");
        FAIL();
    } catch (const EConvertError& e) {
        // The message names the first pair that fails, here the third.
        EXPECT_NE(std::string(e.what()).find("'X3'"), std::string::npos) << e.what();
    }
}

TEST(Hexa, Entier) {
    EXPECT_EQ(HexaEnEntier("0"), 0u);
    EXPECT_EQ(HexaEnEntier("FF"), 255u);
    EXPECT_EQ(HexaEnEntier("802D0000"), 0x802D0000u);
    EXPECT_EQ(HexaEnEntier("FFFFFFFFFFFFFFFF"), ~std::uint64_t{0});
    // Rejected: empty text, a bad digit, a trailing space and 17 digits.
    for (const char* texte : {"", "G1", "1 ", "10000000000000000"})
        EXPECT_THROW(HexaEnEntier(texte), EConvertError);
}

}  // namespace
