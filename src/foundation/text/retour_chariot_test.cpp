#include "foundation/text/retour_chariot.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

struct CasRetourChariot {
    const char* nom;
    std::string texte;
    TypeRetourChariot style;
    std::string attendu;
};

class RetourChariotTest : public testing::TestWithParam<CasRetourChariot> {};

TEST_P(RetourChariotTest, ConvertitChaqueSautDeLigne) {
    const CasRetourChariot& cas = GetParam();
    EXPECT_EQ(ConvertirRetoursChariot(cas.texte, cas.style), cas.attendu);
}

// The letters a, b, c, d separated by CR LF, CR and LF in turn.
const std::string kMelange = "a\r\nb\rc\nd";

INSTANTIATE_TEST_SUITE_P(
    Styles, RetourChariotTest,
    testing::Values(CasRetourChariot{"MelangeCRLF", kMelange, RC_CRLF, "a\r\nb\r\nc\r\nd"},
                    CasRetourChariot{"MelangeLF", kMelange, RC_LF, "a\nb\nc\nd"},
                    CasRetourChariot{"MelangeCR", kMelange, RC_CR, "a\rb\rc\rd"},
                    CasRetourChariot{"MelangeHTML", kMelange, RC_HTML, "a<BR/>b<BR/>c<BR/>d"},
                    CasRetourChariot{"MelangeEchappe", kMelange, RC_Echappe, "a\\nb\\nc\\nd"},
                    // A CR followed by CR LF is two breaks, an LF followed by CR is two breaks.
                    CasRetourChariot{"CRPuisCRLF", "\r\r\n", RC_LF, "\n\n"},
                    CasRetourChariot{"LFPuisCR", "\n\r", RC_CRLF, "\r\n\r\n"},
                    CasRetourChariot{"CRLFDejaEnPlace", "x\r\n\r\ny", RC_CRLF, "x\r\n\r\ny"},
                    CasRetourChariot{"CRFinal", "fin\r", RC_HTML, "fin<BR/>"},
                    CasRetourChariot{"SansSaut", "rien", RC_Echappe, "rien"},
                    CasRetourChariot{"Vide", "", RC_CRLF, ""},
                    // Bytes other than CR and LF pass untouched, whatever their encoding.
                    CasRetourChariot{"OctetsNonAscii", "\xC3\xA9\n\xE9", RC_CR, "\xC3\xA9\r\xE9"}),
    [](const testing::TestParamInfo<CasRetourChariot>& info) { return std::string(info.param.nom); });

// Each style's line-break text is the one the conversion writes.
TEST(RetourChariot, ChaqueStyleASonTexteDeSaut) {
    const struct {
        TypeRetourChariot style;
        const char* saut;
    } cas[] = {{RC_CRLF, "\r\n"}, {RC_LF, "\n"}, {RC_CR, "\r"}, {RC_HTML, "<BR/>"}, {RC_Echappe, "\\n"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(static_cast<int>(c.style));
        EXPECT_EQ(ChaineRetourChariot(c.style), c.saut);
        EXPECT_EQ(ConvertirRetoursChariot("\n", c.style), c.saut);
    }
}

TEST(RetourChariot, StyleInconnuRefuse) {
    EXPECT_THROW(ConvertirRetoursChariot("a\nb", static_cast<TypeRetourChariot>(5)), std::invalid_argument);
    EXPECT_THROW(ChaineRetourChariot(static_cast<TypeRetourChariot>(5)), std::invalid_argument);
}

}  // namespace
