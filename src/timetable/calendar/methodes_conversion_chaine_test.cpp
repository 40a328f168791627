// The value texts of TMethodesConversionChaine, the typology name texts and the control layout helper.
#include "timetable/calendar/methodes_conversion_chaine.h"

#include <gtest/gtest.h>

#include <optional>

#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "dataengines/xi/xi.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/calendar/textes_typologie.h"
#include "timetable/curricula/vel_typologie_cours.h"

namespace {

using M = TMethodesConversionChaine;

// Only the five listed spellings read as true. "oui", a leading space and "vrais" all read as
// false, so there is no trimming or prefix match.
TEST(TMethodesConversionChaine, BooleansAndIntegers) {
    for (const char* vrai : {"1", "TRUE", "true", "Vrai", "VRAI"})
        EXPECT_TRUE(M::ChaineVersBooleen(vrai)) << vrai;
    for (const char* faux : {"0", "", "oui", " 1", "vrais"})
        EXPECT_FALSE(M::ChaineVersBooleen(faux)) << faux;
    EXPECT_EQ(M::BooleenVersChaine(true), "vrai");
    EXPECT_EQ(M::BooleenVersChaine(false), "faux");
    EXPECT_EQ(M::ChaineVersEntier("42"), 42);
    // Unlike the booleans, integers allow surrounding spaces.
    EXPECT_EQ(M::ChaineVersEntier(" -7 "), -7);
    // Trailing garbage, a value beyond the Int32 range and the empty string all give 0 rather than
    // an error.
    EXPECT_EQ(M::ChaineVersEntier("12a"), 0);
    EXPECT_EQ(M::ChaineVersEntier("99999999999"), 0);
    EXPECT_EQ(M::ChaineVersEntier(""), 0);
    // The width is a minimum and never truncates. The minus sign counts within it: -5 at width 4
    // gives "-" plus three digits.
    EXPECT_EQ(M::EntierVersChaineZeros(7, 3), "007");
    EXPECT_EQ(M::EntierVersChaineZeros(1234, 2), "1234");
    EXPECT_EQ(M::EntierVersChaineZeros(-5, 4), "-005");
}

TEST(TMethodesConversionChaine, DatesSetsAndStyles) {
    EXPECT_EQ(M::DateHeureVersChaine(45537.0, true), "02/09/2024");
    // The fraction .5 of a day is shown as 12:00:00 when the time is asked for; with false, the
    // fraction is dropped.
    EXPECT_EQ(M::DateHeureVersChaine(45537.5, true), "02/09/2024 12:00:00");
    EXPECT_EQ(M::DateHeureVersChaine(45537.5, false), "02/09/2024");
    TypeDomaineHebdomadaire d;
    // Including day 2 sets the second character of the domain text.
    d.Inclure(2);
    EXPECT_EQ(M::DomaineVersChaine(d).substr(0, 3), "010");
    EXPECT_EQ(M::TableauBooleensVersChaine({true, false, true}), "101");
    EXPECT_EQ(M::AlignementVersChaine(0), "taLeftJustify");
    EXPECT_EQ(M::AlignementVersChaine(1), "taRightJustify");
    EXPECT_EQ(M::AlignementVersChaine(2), "taCenter");
    EXPECT_EQ(M::StylesPoliceVersChaine(0), "");
    // Each style bit adds its name in bit order, with no separator: 0x05 is bits 0 and 2, so Bold
    // then Underline.
    EXPECT_EQ(M::StylesPoliceVersChaine(0x0F), "fsBoldfsItalicfsUnderlinefsStrikeOut");
    EXPECT_EQ(M::StylesPoliceVersChaine(0x05), "fsBoldfsUnderline");
    // The lowest byte is printed first: 0x00FF8000 gives 00, 80, FF, and 0xAB in the low byte
    // comes out as the first pair.
    EXPECT_EQ(M::CouleurVersChaine(0x00FF8000u), "#0080FF");
    EXPECT_EQ(M::CouleurVersChaine(0x000000ABu), "#AB0000");
}

TEST(TMethodesConversionChaine, ExtraireJusquASeparateur) {
    std::string s = "a;b;c";
    EXPECT_EQ(M::ExtraireJusquASeparateur(s, ";"), "a");
    EXPECT_EQ(s, "b;c");
    // A separator of several characters found at the start gives an empty token and is removed
    // with what follows it.
    EXPECT_EQ(M::ExtraireJusquASeparateur(s, "b;"), "");
    EXPECT_EQ(s, "c");
    // When no separator is found, the whole rest is returned and the source is emptied.
    EXPECT_EQ(M::ExtraireJusquASeparateur(s, ";"), "c");
    EXPECT_EQ(s, "");
    s = "xyz";
    // An empty separator returns the whole text and leaves the source untouched.
    EXPECT_EQ(M::ExtraireJusquASeparateur(s, ""), "xyz");
    EXPECT_EQ(s, "xyz");
}

TEST(TextesTypologie, ReservedNames) {
    EXPECT_EQ(TexteNomTypologie("Cours", false), "Cours");
    EXPECT_EQ(TexteNomTypologie("TD", false), "TD");
    EXPECT_EQ(TexteNomTypologie("Aucun", true), "");
    EXPECT_EQ(TexteNomTypologie("Aucun", false), "Aucun");
    // A non-reserved name comes back unchanged, whatever VideSiAucun says.
    EXPECT_EQ(TexteNomTypologie("Amphi", true), "Amphi");
}

// The texts of the rows of the typologies table, after its local reset (Aucun, Cours, TD, TP, Option).
TEST(TextesTypologie, RowsOfTheTable) {
    // Before the table exists there is no current row, so the text is empty.
    EXPECT_EQ(TexteTypologie(false), "");
    std::optional<essai_client_identifie::TClientNonConnecte> ClientLocal{std::in_place, true};
    TUniteTable<VelTypologieCours>::Creer();
    // The reset creates the rows in the order Aucun, Cours, TD, TP, Option, so record 3 is TD.
    ReinitialiserTableTypologies();
    ASSERT_EQ(XiNombreArticles(VelTypologieCours::Table), 5u);
    ASSERT_TRUE(XiLireNumero(VelTypologieCours::Table, 3));
    const std::string td = TexteTypologie(true);
    EXPECT_EQ(td, "TD");
    ASSERT_TRUE(ChercherTypologieAucun());
    const std::uint32_t aucun = XiNumeroCourant(VelTypologieCours::Table);
    EXPECT_EQ(TexteTypologie(true), "");
    EXPECT_EQ(TexteTypologie(false), "Aucun");
    ASSERT_TRUE(XiLireNumero(VelTypologieCours::Table, 3));
    // LibelleTypologie reads by record number; 99 does not exist, so it gives empty.
    EXPECT_EQ(LibelleTypologie(aucun, false), "Aucun");
    EXPECT_EQ(LibelleTypologie(99, false), "");
    EXPECT_EQ(XiNumeroCourant(VelTypologieCours::Table), 3u);  // the cursor is kept
    // The table is freed before the client that its change path used.
    TUniteTable<VelTypologieCours>::Liberer();
    ClientLocal.reset();
}

TEST(PlacerControleApres, OffsetByThePrecedingRightEdge) {
    TPositionControle precedent{10, 50}, c{0, 20};
    // Left is the previous Left plus its width plus the gap: 10 + 50 + 8 = 68.
    PlacerControleApres(c, &precedent, 8);
    EXPECT_EQ(c.Left, 68);
    // With no previous control, the gap alone becomes Left.
    PlacerControleApres(c, nullptr, 8);
    EXPECT_EQ(c.Left, 8);
}

}  // namespace
