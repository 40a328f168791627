#include "i18n/entites_sgml_echappement.h"

#include <gtest/gtest.h>

namespace {

struct CasEchappement {
    const char* texte;
    const char* sansGuillemets;
    const char* avecGuillemets;
};

class Echappement : public testing::TestWithParam<CasEchappement> {};

TEST_P(Echappement, EchappeEtRelit) {
    const CasEchappement& cas = GetParam();
    EXPECT_EQ(EchapperSgml(cas.texte, false), cas.sansGuillemets);
    EXPECT_EQ(EchapperSgml(cas.texte, true), cas.avecGuillemets);
    EXPECT_EQ(DesechapperSgml(cas.sansGuillemets), cas.texte);
    EXPECT_EQ(DesechapperSgml(cas.avecGuillemets), cas.texte);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Echappement,
    testing::Values(CasEchappement{"", "", ""}, CasEchappement{"texte", "texte", "texte"},
                    CasEchappement{"a & b < c", "a &amp; b &lt; c", "a &amp; b &lt; c"},
                    CasEchappement{"<a href=\"x\">", "&lt;a href=\"x\"&gt;", "&lt;a href=&quot;x&quot;&gt;"},
                    // The ampersand of an entity in the plain text is escaped, not the entity kept.
                    CasEchappement{"&lt;", "&amp;lt;", "&amp;lt;"},
                    CasEchappement{"&amp;amp;", "&amp;amp;amp;", "&amp;amp;amp;"},
                    CasEchappement{"&euro; 'x'", "&amp;euro; 'x'", "&amp;euro; 'x'"},
                    CasEchappement{"\xC3\xA9\x80&", "\xC3\xA9\x80&amp;", "\xC3\xA9\x80&amp;"}));

TEST(Desechappement, AutresEntitesEtEsperluettesSeulesCopiees) {
    EXPECT_EQ(DesechapperSgml("&eacute; & &#60; &amp &quot;"), "&eacute; & &#60; &amp \"");
    EXPECT_EQ(DesechapperSgml("&&lt;&"), "&<&");
    EXPECT_EQ(DesechapperSgml("&gt;&gt"), ">&gt");
}

}  // namespace
