#include "i18n/entites_sgml.h"

#include <gtest/gtest.h>

#include <string>

#include "i18n/entites_html.h"

namespace {

TEST(EntitesSgml, TableDesQuatreEntitesDeBalisage) {
    const TEntitesSgml entites;
    EXPECT_EQ(entites.ClassName(), "TEntitesSgml");
    EXPECT_TRUE(entites.InheritsFrom(TAssociationCardinalString::Classe()));
    EXPECT_EQ(const_cast<TEntitesSgml&>(entites).NombreCles(), 4);
    for (const auto& [code, entite] : {std::pair<std::uint32_t, std::string_view>{34, "&quot;"},
                                       {38, "&amp;"},
                                       {60, "&lt;"},
                                       {62, "&gt;"}}) {
        EXPECT_EQ(entites.EntiteCode(code), entite);
        std::uint32_t lu = 0;
        ASSERT_TRUE(entites.CodeEntite(entite, lu)) << entite;
        EXPECT_EQ(lu, code);
    }
    EXPECT_EQ(entites.EntiteCode(39), "");
    std::uint32_t lu = 7;
    EXPECT_FALSE(entites.CodeEntite("&eacute;", lu));
    EXPECT_FALSE(entites.CodeEntite("&LT;", lu));
    EXPECT_FALSE(entites.CodeEntite("", lu));
    EXPECT_FALSE(entites.CodeEntite("&" + std::string(300, 'a') + ";", lu));
    EXPECT_EQ(lu, 7u);
}

struct CasReecriture {
    const char* texte;
    const char* attendu;
};

class NommeesEnNumeriques : public testing::TestWithParam<CasReecriture> {};

TEST_P(NommeesEnNumeriques, Reecrit) {
    const TEntitesHtml entites;
    EXPECT_EQ(entites.EntitesNommeesEnNumeriques(std::string_view(GetParam().texte)), GetParam().attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, NommeesEnNumeriques,
    testing::Values(CasReecriture{"", ""}, CasReecriture{"sans entite", "sans entite"},
                    CasReecriture{"a &lt; b &gt; c", "a &#60; b &#62; c"},
                    CasReecriture{"&amp;&quot;", "&#38;&#34;"},
                    CasReecriture{"&eacute;t&eacute;", "&#233;t&#233;"},
                    CasReecriture{"&Eacute;&eacute;", "&#201;&#233;"},
                    CasReecriture{"5 &euro; &hearts;", "5 &#8364; &#9829;"},
                    // Valid numeric entities are kept, leading zeros and the bounds included.
                    CasReecriture{"&#233; &#0; &#65535; &#00060;", "&#233; &#0; &#65535; &#00060;"},
                    CasReecriture{"&nbsp;&#160;&nbsp;", "&#160;&#160;&#160;"}, CasReecriture{"fin;", "fin;"},
                    CasReecriture{"\xC3\xA9&amp;", "\xC3\xA9&#38;"}));

class NumeriquesEnNommees : public testing::TestWithParam<CasReecriture> {};

TEST_P(NumeriquesEnNommees, Reecrit) {
    const TEntitesHtml entites;
    EXPECT_EQ(entites.EntitesNumeriquesEnNommees(std::string_view(GetParam().texte)), GetParam().attendu);
}

INSTANTIATE_TEST_SUITE_P(Cas, NumeriquesEnNommees,
                         testing::Values(CasReecriture{"", ""}, CasReecriture{"&#60;b&#62;", "&lt;b&gt;"},
                                         CasReecriture{"&#233;t&#0233;", "&eacute;t&eacute;"},
                                         CasReecriture{"&#8364; &#402;", "&euro; &fnof;"},
                                         // Codes without a name stay numeric.
                                         CasReecriture{"&#39;&#65;&#337;&#65535;",
                                                       "&#39;&#65;&#337;&#65535;"},
                                         // Named entities and lone ampersands are not read.
                                         CasReecriture{"&amp; & &bogus; &#38;", "&amp; & &bogus; &amp;"},
                                         CasReecriture{"AT&T;&#62;", "AT&T;&gt;"}));

TEST(EntitesSgml, LaTableSgmlNeNommeQueLesEntitesDeBalisage) {
    const TEntitesSgml entites;
    EXPECT_EQ(entites.EntitesNumeriquesEnNommees(std::string_view("&#34;&#233;")), "&quot;&#233;");
    EXPECT_THROW(entites.EntitesNommeesEnNumeriques(std::string_view("&eacute;")), EConvertError);
}

// Each case: the rewrite (true: named to numeric), the text, the exact message.
struct CasErreur {
    bool versNumeriques;
    const char* texte;
    const char* message;
};

class ErreursDeReecriture : public testing::TestWithParam<CasErreur> {};

TEST_P(ErreursDeReecriture, LeveEConvertErrorAvecLeMessage) {
    const TEntitesHtml entites;
    const CasErreur& cas = GetParam();
    try {
        if (cas.versNumeriques)
            entites.EntitesNommeesEnNumeriques(std::string_view(cas.texte));
        else
            entites.EntitesNumeriquesEnNommees(std::string_view(cas.texte));
        FAIL() << "no error for " << cas.texte;
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), cas.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, ErreursDeReecriture,
    testing::Values(
        // Unterminated: the position is that of the ampersand, from 1.
        CasErreur{true, "AT&T", "Une entité n'est pas terminée dans la chaîne 'AT&T' à la position 3"},
        CasErreur{true, "&amp; et &eacute",
                  "Une entité n'est pas terminée dans la chaîne '&amp; et &eacute' à "
                  "la position 10"},
        CasErreur{true, "&", "Une entité n'est pas terminée dans la chaîne '&' à la position 1"},
        CasErreur{false, "x &#65", "Une entité n'est pas terminée dans la chaîne 'x &#65' à la position 3"},
        // Invalid numeric entities.
        CasErreur{true, "x&#65536;y", "L'entité '&#65536;' est invalide, chaîne 'x&#65536;y', position 2"},
        CasErreur{
            false, "&#99999999999999999999;",
            "L'entité '&#99999999999999999999;' est invalide, chaîne '&#99999999999999999999;', position 1"},
        CasErreur{true, "&#x41;", "L'entité '&#x41;' est invalide, chaîne '&#x41;', position 1"},
        CasErreur{false, "&#;", "L'entité '&#;' est invalide, chaîne '&#;', position 1"},
        CasErreur{true, "&#-5;", "L'entité '&#-5;' est invalide, chaîne '&#-5;', position 1"},
        CasErreur{false, "&#+5;", "L'entité '&#+5;' est invalide, chaîne '&#+5;', position 1"},
        CasErreur{true, "&# 5;", "L'entité '&# 5;' est invalide, chaîne '&# 5;', position 1"},
        // Named entities missing from the table: names are case-sensitive; the entity text runs to the
        // next semicolon.
        CasErreur{true, "&bogus;", "L'entité '&bogus;' est inconnue"},
        CasErreur{true, "&EURO;", "L'entité '&EURO;' est inconnue"},
        CasErreur{true, "&;", "L'entité '&;' est inconnue"},
        CasErreur{true, "Tom & Jerry; fin", "L'entité '& Jerry;' est inconnue"}));

TEST(EntitesSgml, ReecrituresDUnTexteLarge) {
    const TEntitesHtml entites;
    EXPECT_EQ(entites.EntitesNommeesEnNumeriques(std::u16string_view(u"\u00E9t\u00E9 &euro; \u20AC")),
              u"\u00E9t\u00E9 &#8364; \u20AC");
    EXPECT_EQ(entites.EntitesNumeriquesEnNommees(std::u16string_view(u"\u03B1 &#945; &#60;")),
              u"\u03B1 &alpha; &lt;");
    // Positions are those of the UTF-8 form: "é" takes two bytes.
    try {
        entites.EntitesNommeesEnNumeriques(std::u16string_view(u"\u00E9&x"));
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Une entité n'est pas terminée dans la chaîne '\xC3\xA9&x' à la position 3");
    }
    EXPECT_THROW(entites.EntitesNumeriquesEnNommees(std::u16string_view(u"&#70000;")), EConvertError);
}

TEST(EntitesSgml, MessagesDErreur) {
    EXPECT_EQ(EntitesSgml_RS_EntiteNonTerminee_SD,
              "Une entité n'est pas terminée dans la chaîne '%0:s' à la position %1:d");
    EXPECT_EQ(EntitesSgml_RS_EntiteInvalide_SSD,
              "L'entité '&#%0:s;' est invalide, chaîne '%1:s', position %2:d");
    EXPECT_EQ(EntitesSgml_RS_EntiteInconnue_S, "L'entité '%s' est inconnue");
}

}  // namespace
