/*
 * Runs DecoderUTF8 over a named table of byte strings, one test per case, each with its expected
 * UTF-16. It then checks EncoderUTF8 on a surrogate pair, on lone surrogates and on empty input.
 */
#include "foundation/text/code_page_utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CasDecodage {
    const char* nom;
    std::string octets;
    std::u16string texte;
};

class DecodageUTF8Test : public testing::TestWithParam<CasDecodage> {};

TEST_P(DecodageUTF8Test, Decode) {
    EXPECT_EQ(detail::DecoderUTF8(GetParam().octets), GetParam().texte);
}

// The replacement counts follow the decoder. A byte that cannot lead, or a lead byte whose second
// byte is out of range, gives one U+FFFD each, so C0 AF E0 80 AF gives five.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DecodageUTF8Test,
    testing::Values(CasDecodage{"Ascii", "abc", u"abc"},
                    CasDecodage{"DeuxTroisQuatreOctets", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
                                u"\u00E9\u20AC\U0001F600"},
                    CasDecodage{"Limites", "\xC2\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF", u"\u0080\uFFFF\U0010FFFF"},
                    CasDecodage{"SuiteIsolee", "a\x80z", u"a\uFFFDz"},
                    CasDecodage{"FormeTropLongue", "\xC0\xAF\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
                    CasDecodage{"SurrogatEncode", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                    CasDecodage{"AuDelaDe10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    // A truncated sequence is one replacement, its maximal well-formed start.
                    CasDecodage{"Tronquee", "\xE2\x82z\xF0\x9F\x98", u"\uFFFDz\uFFFD"},
                    CasDecodage{"OctetsInterdits", "\xFE\xFF\xF5", u"\uFFFD\uFFFD\uFFFD"},
                    CasDecodage{"Vide", "", u""}),
    [](const testing::TestParamInfo<CasDecodage>& info) { return std::string(info.param.nom); });

TEST(EncodageUTF8, PairesEtSurrogatsIsoles) {
    EXPECT_EQ(detail::EncoderUTF8(u"a\u00E9\u20AC\U0001F600"), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    // A high surrogate, then "a", then a low surrogate: neither surrogate pairs with the other, so
    // each becomes EF BF BD.
    EXPECT_EQ(detail::EncoderUTF8(u"\xD83D"
                                  u"a\xDE00"),
              "\xEF\xBF\xBD"
              "a\xEF\xBF\xBD");
    EXPECT_EQ(detail::EncoderUTF8(u"\xD83D"), "\xEF\xBF\xBD");
    EXPECT_EQ(detail::EncoderUTF8(u""), "");
}

}  // namespace
