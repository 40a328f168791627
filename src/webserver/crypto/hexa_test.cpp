/*
 * Checks the hexadecimal helpers against known values: upper-case output, reading of both cases,
 * the dropped odd last digit, and the EConvertError that quotes the bad pair. It then round-trips
 * all 256 byte values, and lengths 0 to 50 that cross the 16-byte steps. Finally it puts each of
 * eleven non-digit characters into each position of a 40-byte text's hexadecimal form.
 */
#include "webserver/crypto/hexa.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/text/code_page_erreur.h"

namespace {

TEST(Hexa, OctetsEnChiffresMajuscules) {
    EXPECT_EQ(OctetEnHexa(0), "00");
    EXPECT_EQ(OctetEnHexa(10), "0A");
    EXPECT_EQ(OctetEnHexa(255), "FF");
    // The NUL in the middle counts as a byte, so the three bytes give three pairs.
    EXPECT_EQ(ChaineEnHexa(std::string("a\0\xE9", 3)), "6100E9");
    EXPECT_EQ(ChaineEnHexa(""), "");
}

TEST(Hexa, LectureDesDeuxCassesEtChiffreImpairIgnore) {
    EXPECT_EQ(HexaEnChaine("6100e9"), std::string("a\0\xE9", 3));
    // The seventh digit "F" has no partner and is dropped, giving the same three bytes as the even
    // form above.
    EXPECT_EQ(HexaEnChaine("6100E9F"), std::string("a\0\xE9", 3));
    EXPECT_EQ(HexaEnChaine(""), "");
    // A lone digit makes no pair, so the answer is empty rather than an error.
    EXPECT_EQ(HexaEnChaine("7"), "");
}

TEST(Hexa, PaireNonHexadecimaleLeveErreurDeConversion) {
    for (const char* texte : {"6G", "61 2", "61-1", "zz"})
        EXPECT_THROW(HexaEnChaine(texte), EConvertError) << texte;
    try {
        HexaEnChaine("6162X3");
        FAIL();
    } catch (const EConvertError& e) {
        // The message quotes the failing pair, here the third pair 'X3' of "6162X3".
        EXPECT_NE(std::string(e.what()).find("'X3'"), std::string::npos) << e.what();
    }
}

// The long texts go 16 bytes at a time: every byte value, every length around the 16-byte steps, and a bad
// character in each position of a wide block and of the tail.
TEST(Hexa, TextesLongsParBlocsDeSeizeOctets) {
    std::string tous;
    for (int i = 0; i < 256; ++i)
        tous += static_cast<char>(i);
    std::string attendu;
    for (int i = 0; i < 256; ++i)
        attendu += OctetEnHexa(static_cast<std::uint8_t>(i));
    EXPECT_EQ(ChaineEnHexa(tous), attendu);
    EXPECT_EQ(HexaEnChaine(attendu), tous);
    std::string minuscules = attendu;
    for (char& c : minuscules)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    EXPECT_EQ(HexaEnChaine(minuscules), tous);
    for (std::size_t n = 0; n <= 50; ++n) {
        const std::string t = tous.substr(200, n);
        EXPECT_EQ(HexaEnChaine(ChaineEnHexa(t)), t) << n;
    }
    const std::string hexa = ChaineEnHexa(tous.substr(0, 40));
    // These characters sit just outside the digit ranges: '/' and ':' around '0'-'9', '@' and '`'
    // before 'A' and 'a', 'G' and 'g' after 'F' and 'f', plus bytes above 0x7F.
    for (const char mauvais : {'G', 'g', '/', ':', '@', '`', ' ', '\0', '\x80', '\xC6', '\xE6'}) {
        for (std::size_t i = 0; i < hexa.size(); ++i) {
            std::string faux = hexa;
            faux[i] = mauvais;
            try {
                HexaEnChaine(faux);
                ADD_FAILURE() << "position " << i;
            } catch (const EConvertError& e) {
                // The message names the bad pair (a NUL would end the message text).
                const std::string paire = "'" + faux.substr(i & ~std::size_t{1}, 2) + "'";
                if (mauvais != '\0') {
                    EXPECT_NE(std::string(e.what()).find(paire), std::string::npos) << i << " " << e.what();
                }
            }
        }
    }
}

TEST(Hexa, Entier) {
    EXPECT_EQ(HexaEnEntier("0"), 0u);
    EXPECT_EQ(HexaEnEntier("FF"), 255u);
    EXPECT_EQ(HexaEnEntier("802D0000"), 0x802D0000u);
    EXPECT_EQ(HexaEnEntier("FFFFFFFFFFFFFFFF"), ~std::uint64_t{0});
    // "10000000000000000" is 2 to the 64th, one above the largest 64-bit value, so it overflows.
    for (const char* texte : {"", "G1", "1 ", "10000000000000000"})
        EXPECT_THROW(HexaEnEntier(texte), EConvertError);
}

}  // namespace
