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
        CasErreur{true, "AT&T",
                  "Une entit\xE9 n'est pas termin\xE9"
                  "e dans la cha\xEEne 'AT&T' \xE0 la position 3"},
        CasErreur{true, "&amp; et &eacute",
                  "Une entit\xE9 n'est pas termin\xE9"
                  "e dans la cha\xEEne '&amp; et &eacute' \xE0 "
                  "la position 10"},
        CasErreur{true, "&",
                  "Une entit\xE9 n'est pas termin\xE9"
                  "e dans la cha\xEEne '&' \xE0 la position 1"},
        CasErreur{false, "x &#65",
                  "Une entit\xE9 n'est pas termin\xE9"
                  "e dans la cha\xEEne 'x &#65' \xE0 la position 3"},
        // Invalid numeric entities.
        CasErreur{true, "x&#65536;y",
                  "L'entit\xE9 '&#65536;' est invalide, cha\xEEne 'x&#65536;y', position 2"},
        CasErreur{false, "&#99999999999999999999;",
                  "L'entit\xE9 '&#99999999999999999999;' est invalide, cha\xEEne '&#99999999999999999999;', "
                  "position 1"},
        CasErreur{true, "&#x41;", "L'entit\xE9 '&#x41;' est invalide, cha\xEEne '&#x41;', position 1"},
        CasErreur{false, "&#;", "L'entit\xE9 '&#;' est invalide, cha\xEEne '&#;', position 1"},
        CasErreur{true, "&#-5;", "L'entit\xE9 '&#-5;' est invalide, cha\xEEne '&#-5;', position 1"},
        CasErreur{false, "&#+5;", "L'entit\xE9 '&#+5;' est invalide, cha\xEEne '&#+5;', position 1"},
        CasErreur{true, "&# 5;", "L'entit\xE9 '&# 5;' est invalide, cha\xEEne '&# 5;', position 1"},
        // Named entities missing from the table: names are case-sensitive; the entity text runs to the
        // next semicolon.
        CasErreur{true, "&bogus;", "L'entit\xE9 '&bogus;' est inconnue"},
        CasErreur{true, "&EURO;", "L'entit\xE9 '&EURO;' est inconnue"},
        CasErreur{true, "&;", "L'entit\xE9 '&;' est inconnue"},
        CasErreur{true, "Tom & Jerry; fin", "L'entit\xE9 '& Jerry;' est inconnue"}));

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
        EXPECT_STREQ(e.what(),
                     "Une entit\xE9 n'est pas termin\xE9"
                     "e dans la cha\xEEne '\xC3\xA9&x' \xE0 la position 3");
    }
    EXPECT_THROW(entites.EntitesNumeriquesEnNommees(std::u16string_view(u"&#70000;")), EConvertError);
}

// The messages are resource strings, read in CP1252.
TEST(EntitesSgml, MessagesDErreur) {
    EXPECT_EQ(plateforme::ChargerChaineRessource(EntitesSgml_RS_EntiteNonTerminee_SD),
              "Une entit\xE9 n'est pas termin\xE9"
              "e dans la cha\xEEne '%0:s' \xE0 la position %1:d");
    EXPECT_EQ(plateforme::ChargerChaineRessource(EntitesSgml_RS_EntiteInvalide_SSD),
              "L'entit\xE9 '&#%0:s;' est invalide, cha\xEEne '%1:s', position %2:d");
    EXPECT_EQ(plateforme::ChargerChaineRessource(EntitesSgml_RS_EntiteInconnue_S),
              "L'entit\xE9 '%s' est inconnue");
}

}  // namespace
