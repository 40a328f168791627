/*
 * Checks the conversions of velhttp_chaine.h against fixed texts: a table of type code, value and
 * expected text, the values each type refuses, the date's time part, the text readers, zero
 * padding and splitting at a separator. The fixture sets the decimal separator to '.' for each
 * test and restores it afterwards.
 */
#include "webserver/xml/velhttp_chaine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "foundation/text/code_page_erreur.h"
#include "foundation/text/texte_nombre.h"

namespace {

TypeDomaineHebdomadaire Semaines(std::initializer_list<int> liste) {
    TypeDomaineHebdomadaire d;
    for (int k : liste)
        d.Inclure(k);
    return d;
}

// The real type follows the locale's separator: the cases fix it.
class VelHttpChaine : public ::testing::Test {
  protected:
    void SetUp() override {
        // The previous separator is kept so TearDown can put it back, and tests run after this one
        // see it unchanged.
        separateur_ = detail::SeparateurDecimal();
        detail::SetSeparateurDecimal('.');
    }
    void TearDown() override { detail::SetSeparateurDecimal(separateur_); }
    char separateur_ = '.';
};

struct CasValeur {
    const char* nom;
    std::uint8_t type;
    TValeurXml valeur;
    std::string texte;
};

constexpr double kJour = 45000.0;  // 15/03/2023

TEST_F(VelHttpChaine, TexteDeChaqueType) {
    // Each row's name labels its failure. In BitHautIgnore, 0x81 & 0x7F = 1, so 7 is written as an
    // integer. In CouleurBGR, 0x00336699 gives red 0x99, green 0x66 and blue 0x33, hence
    // "#996633". In StylesGrasSouligne, 5 = 1 | 4 gives bold, then underline. In DateSansDate,
    // 1e300 lies past 31/12/9999 and falls back to the real text.
    const CasValeur cas[] = {
        {"Aucun", 0, std::int64_t{5}, ""},
        {"Entier", 1, std::int64_t{-42}, "-42"},
        {"EntierDepuisTexte", 1, std::string("17"), "17"},
        {"BooleenVrai", 2, true, "true"},
        {"BooleenFaux", 2, false, "false"},
        {"BooleenDepuisEntier", 2, std::int64_t{3}, "true"},
        {"Chaine", 3, std::string("\xC9t\xE9 <b>"), "\xC9t\xE9 <b>"},
        {"ChaineDepuisEntier", 3, std::int64_t{12}, "12"},
        {"CouleurRouge", 4, std::int64_t{255}, "#FF0000"},
        {"CouleurBGR", 4, std::int64_t{0x00336699}, "#996633"},
        {"AlignementGauche", 5, std::int64_t{0}, "taLeftJustify"},
        {"AlignementDroite", 5, std::int64_t{1}, "taRightJustify"},
        {"AlignementCentre", 5, std::int64_t{2}, "taCenter"},
        {"AlignementInconnu", 5, std::int64_t{9}, "taLeftJustify"},
        {"StylesAucun", 6, std::int64_t{0}, ""},
        {"StylesGrasSouligne", 6, std::int64_t{5}, "fsBoldfsUnderline"},
        {"StylesTous", 6, std::int64_t{15}, "fsBoldfsItalicfsUnderlinefsStrikeOut"},
        {"DateMinuit", 7, kJour, "15/03/2023"},
        {"DateUneSeconde", 7, kJour + 1.0 / 86400.0, "15/03/2023 00:00:01"},
        {"DateOrigine", 7, 0.0, "30/12/1899"},
        {"DateMidi", 7, kJour + 0.5, "15/03/2023 12:00:00"},
        {"DateEntiere", 7, std::int64_t{1}, "31/12/1899"},
        {"DateSansDate", 7, 1e300, "1E300"},
        {"Ensemble", 8, Semaines({1, 52}), "1" + std::string(50, '0') + "1"},
        {"EnsembleSemaines0Et53Ignorees", 8, Semaines({0, 2, 53}), "01" + std::string(50, '0')},
        {"Texte", 9, std::string("libre"), "libre"},
        {"ChampsDeBits", 10, TypeChampsDeBits{true, false, true, true, false, false, false}, "1011000"},
        {"Reel", 11, 1.5, "1.5"},
        {"ReelDepuisEntier", 11, std::int64_t{3}, "3"},
        {"Inconnu", 12, std::int64_t{1}, ""},
        {"BitHautIgnore", 0x81, std::int64_t{7}, "7"},
        {"BitHautBooleen", 0x82, true, "true"},
    };
    for (const CasValeur& c : cas)
        EXPECT_EQ(ValeurTypeeEnTexte(c.type, c.valeur), c.texte) << c.nom;
}

TEST_F(VelHttpChaine, ValeurQueLeTypeNePeutLire) {
    // Each call pairs a type with an alternative it cannot read, down to the empty alternative for
    // a text type; only type 0 accepts that one.
    EXPECT_THROW(ValeurTypeeEnTexte(1, 1.5), EConvertError);
    EXPECT_THROW(ValeurTypeeEnTexte(1, std::string("12a")), EConvertError);
    EXPECT_THROW(ValeurTypeeEnTexte(2, std::string("vrai")), EConvertError);
    EXPECT_THROW(ValeurTypeeEnTexte(8, std::int64_t{1}), EConvertError);
    EXPECT_THROW(ValeurTypeeEnTexte(10, std::string("101")), EConvertError);
    EXPECT_THROW(ValeurTypeeEnTexte(3, TValeurXml{}), EConvertError);
    EXPECT_EQ(ValeurTypeeEnTexte(0, TValeurXml{}), "");
}

TEST_F(VelHttpChaine, DateSansHeureDemandee) {
    // Without AvecHeure the time of day is dropped even when it is not midnight; 0.75 of a day is
    // 18:00:00.
    EXPECT_EQ(DateHeureEnTexte(false, kJour + 0.75), "15/03/2023");
    EXPECT_EQ(DateHeureEnTexte(true, kJour + 0.75), "15/03/2023 18:00:00");
    // Below the second, after rounding to the millisecond, is midnight.
    EXPECT_EQ(DateHeureEnTexte(true, kJour + 0.4 / 86400.0), "15/03/2023");
}

TEST_F(VelHttpChaine, TextesRelusEnValeurs) {
    for (const char* vrai : {"1", "TRUE", "true", "TrUe"})
        EXPECT_TRUE(TexteEnBooleen(vrai)) << vrai;
    // Only "1" and "TRUE" in any case are true; a trailing space, another digit or another word
    // gives false.
    for (const char* faux : {"", "0", "vrai", "true ", "2", "yes"})
        EXPECT_FALSE(TexteEnBooleen(faux)) << faux;

    EXPECT_EQ(TexteEnCardinal("0"), 0u);
    EXPECT_EQ(TexteEnCardinal("4294967295"), 4294967295u);
    // 4294967296 is one past the largest value and 99999999999 far past it; a sign, a space or a
    // letter also gives 0.
    for (const char* pas : {"", "-1", "4294967296", "12a", " 1", "+3", "99999999999"})
        EXPECT_EQ(TexteEnCardinal(pas), 0u) << pas;

    const TypeDomaineHebdomadaire d = Semaines({1, 2, 30, 52});
    EXPECT_EQ(TexteEnDomaine(DomaineEnTexte(d)).Octets, d.Octets);
    EXPECT_EQ(TexteEnDomaine("01").Octets, Semaines({2}).Octets);
    // Characters past the 52nd are ignored, so the four trailing "1" add no week; in "x1", any
    // character other than "1" leaves its week out.
    EXPECT_EQ(TexteEnDomaine(std::string(52, '0') + "1111").Octets, Semaines({}).Octets);
    EXPECT_EQ(TexteEnDomaine("x1").Octets, Semaines({2}).Octets);
}

TEST_F(VelHttpChaine, EntiersAvecZeros) {
    EXPECT_EQ(EntierEnTexteZeros(5, 3), "005");
    EXPECT_EQ(EntierEnTexteZeros(1234, 2), "1234");
    // The minus sign takes one of the three places, so only one zero is added; 1234 is not cut to
    // two characters.
    EXPECT_EQ(EntierEnTexteZeros(-5, 3), "-05");
    EXPECT_EQ(EntierEnTexteZeros(0, 0), "0");
}

TEST_F(VelHttpChaine, DecoupageAuSeparateur) {
    std::string texte = "a!!b!!c", tete;
    // Only the first separator splits; the rest stays in texte for the next call.
    DecouperAuSeparateur(texte, "!!", tete);
    EXPECT_EQ(tete, "a");
    EXPECT_EQ(texte, "b!!c");
    texte = "sans";
    DecouperAuSeparateur(texte, "!!", tete);
    EXPECT_EQ(tete, "sans");
    EXPECT_EQ(texte, "");
    texte = "!!fin!!";
    EXPECT_TRUE(EssayerDecouperAuSeparateur(texte, "!!", tete));
    EXPECT_EQ(tete, "");
    EXPECT_EQ(texte, "fin!!");

    texte = "a!!b";
    tete = "avant";
    // texte and tete keep their values through both refused calls, as the last two checks show.
    EXPECT_THROW(DecouperAuSeparateur(texte, "", tete), std::invalid_argument);
    EXPECT_FALSE(EssayerDecouperAuSeparateur(texte, "", tete));
    EXPECT_EQ(texte, "a!!b");
    EXPECT_EQ(tete, "avant");
}

}  // namespace
