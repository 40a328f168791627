#include "i18n/noeud_texte_sgml.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t kPageCP1252 = 1252;
constexpr std::int32_t kPageLatin1 = 28591;

TEST(NoeudTexteSgml, Creation) {
    TEntitesHtml entites;
    TNoeudTexteSgml noeud(entites, true);
    EXPECT_EQ(noeud.ClassName(), "TNoeudTexteSgml");
    EXPECT_TRUE(noeud.InheritsFrom(TFragmentSgml::Classe()));
    EXPECT_TRUE(noeud.GetEchapperGuillemets());
    EXPECT_FALSE(TNoeudTexteSgml(entites, false).GetEchapperGuillemets());
    EXPECT_EQ(noeud.GetUTF8(), "");
}

// Each case: the quote flag, the plain text in CP1252, its SGML text in CP1252, in UTF-8 and in ISO-8859-1.
struct CasAffectation {
    bool guillemets;
    const char* texte;
    const char* sgml1252;
    const char* sgmlUtf8;
    const char* sgmlLatin1;
};

class AffectationDuTexte : public testing::TestWithParam<CasAffectation> {};

TEST_P(AffectationDuTexte, EchappeEtGardeLesCaracteres) {
    const CasAffectation& cas = GetParam();
    TEntitesHtml entites;
    TNoeudTexteSgml noeud(entites, cas.guillemets);
    noeud.AffecterTexte(kPageCP1252, cas.texte);
    EXPECT_EQ(noeud.GetTexte(kPageCP1252), cas.sgml1252);
    EXPECT_EQ(noeud.GetUTF8(), cas.sgmlUtf8);
    EXPECT_EQ(noeud.GetTexte(kPageLatin1), cas.sgmlLatin1);
    EXPECT_EQ(noeud.LireTexte(kPageCP1252), cas.texte);

    // The same plain text given in UTF-8.
    TNoeudTexteSgml deUtf8(entites, cas.guillemets);
    deUtf8.AffecterUtf8(TChaineUnicode::AnsiVersUTF8(cas.texte, kPageCP1252));
    EXPECT_EQ(deUtf8.GetUTF8(), cas.sgmlUtf8);
    EXPECT_EQ(deUtf8.GetTexte(kPageCP1252), cas.sgml1252);
    EXPECT_EQ(deUtf8.GetTexte(kPageLatin1), cas.sgmlLatin1);
    EXPECT_EQ(deUtf8.LireUtf8(), TChaineUnicode::AnsiVersUTF8(cas.texte, kPageCP1252));
}

INSTANTIATE_TEST_SUITE_P(
    Cas, AffectationDuTexte,
    testing::Values(
        CasAffectation{false, "Tom & Jerry < 3", "Tom &amp; Jerry &lt; 3", "Tom &amp; Jerry &lt; 3",
                       "Tom &amp; Jerry &lt; 3"},
        CasAffectation{false, "<b class=\"x\">", "&lt;b class=\"x\"&gt;", "&lt;b class=\"x\"&gt;",
                       "&lt;b class=\"x\"&gt;"},
        CasAffectation{true, "<b class=\"x\">", "&lt;b class=&quot;x&quot;&gt;",
                       "&lt;b class=&quot;x&quot;&gt;", "&lt;b class=&quot;x&quot;&gt;"},
        CasAffectation{false, "\xC9t\xE9 \x80 \x9C", "\xC9t\xE9 \x80 \x9C",
                       "\xC3\x89t\xC3\xA9 \xE2\x82\xAC \xC5\x93", "\xC9t\xE9 &euro; &oelig;"},
        // An entity in the plain text is text: its ampersand is escaped and it never becomes a character.
        CasAffectation{true, "&euro; & 'a'", "&amp;euro; &amp; 'a'", "&amp;euro; &amp; 'a'",
                       "&amp;euro; &amp; 'a'"},
        CasAffectation{false, "", "", "", ""}));

TEST(NoeudTexteSgml, UneNouvelleAffectationRemplaceLeTexte) {
    TEntitesHtml entites;
    TNoeudTexteSgml noeud(entites, false);
    noeud.AffecterUtf8("\xE2\x82\xAC & \xC5\x91");
    EXPECT_EQ(noeud.GetTexte(kPageLatin1), "&euro; &amp; &#337;");
    noeud.AffecterTexte(kPageLatin1, "a<b");
    EXPECT_EQ(noeud.GetUTF8(), "a&lt;b");
    EXPECT_EQ(noeud.LireUtf8(), "a<b");
}

}  // namespace
