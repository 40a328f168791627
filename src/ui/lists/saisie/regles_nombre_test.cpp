// What the number fields accept, what a typed character becomes, the decimal comma of the result, the spin
// button's step, and where the field and its spin button go.
#include "ui/lists/saisie/regles_nombre.h"

#include <gtest/gtest.h>

#include "ui/lists/saisie/placement_saisie.h"

namespace {

using E = EEtatTexteNombre;

// The default separator is ',', so the cases behave as under a comma locale, while masks still
// mark the separator's place with '.'.
TReglesNombre ReglesDe(int Type, bool Negatif, const char* Masque, char Separateur = ',') {
    TReglesNombre r;
    r.TypeDonnee = Type;
    r.NegatifAutorise = Negatif;
    r.Masque = QString::fromLatin1(Masque);
    r.Separateur = QLatin1Char(Separateur);
    return r;
}

// Among the cases: "-1" with negatives refused fails at the sign; "-2147483649" parses, with 10
// digits under the cap, but fails the range; "123456789012" fails at the 12th digit. Under
// "99.99", "123" is refused by the mask's two whole digits.
TEST(ReglesNombre, TextsAcceptedByTypeMaskAndSign) {
    struct {
        int Type;
        bool Negatif;
        const char* Masque;
        const char* Texte;
        E Etat;
    } const cas[] = {
        {tdsEntier, false, "", "", E::Intermediaire},
        {tdsEntier, false, "", "123", E::Acceptable},
        {tdsEntier, false, "", "-1", E::Invalide},
        {tdsEntier, true, "", "-", E::Intermediaire},
        {tdsEntier, true, "", "-2147483648", E::Acceptable},
        {tdsEntier, true, "", "-2147483649", E::Invalide},
        {tdsEntier, false, "", "2147483647", E::Acceptable},
        {tdsEntier, false, "", "2147483648", E::Invalide},
        {tdsEntier, false, "", "123456789012", E::Invalide},
        {tdsEntier, false, "", "1-2", E::Invalide},
        {tdsEntier, false, "", "12a", E::Invalide},
        {tdsEntier, false, "", "1,5", E::Invalide},     // no decimals without a mask that gives some
        {tdsEntier, false, "", "\u0661", E::Invalide},  // digits other than ASCII
        {tdsEntierNonSigne16, false, "", "65535", E::Acceptable},
        {tdsEntierNonSigne16, false, "", "65536", E::Invalide},
        {tdsEntierNonSigne16, true, "", "-1", E::Invalide},  // never negative, whatever the caller allows
        {tdsEntier, false, "9999", "9999", E::Acceptable},
        {tdsEntier, false, "9999", "10000", E::Invalide},
        {tdsEntier, true, "9999", "-9999", E::Acceptable},
        {tdsEntier, false, "99.99", "12,34", E::Acceptable},
        {tdsEntier, false, "99.99", "12,", E::Acceptable},
        {tdsEntier, false, "99.99", ",5", E::Acceptable},
        {tdsEntier, false, "99.99", "12,345", E::Invalide},
        {tdsEntier, false, "99.99", "123", E::Invalide},
        {tdsEntier, false, "99.99", "1,2,3", E::Invalide},
        {tdsEntier, false, "99.99", "1.5", E::Invalide},  // the separator is the locale's only
        {3, true, "", "-7", E::Acceptable},               // another type reads as a whole number
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Texte);
        const QString texte = QString::fromUtf8(c.Texte);
        EXPECT_EQ(EtatTexteNombre(ReglesDe(c.Type, c.Negatif, c.Masque), texte), c.Etat);
    }
}

TEST(ReglesNombre, TypedCharactersAndTheDecimalComma) {
    // The separator given wins for a typed '.'. A refused '-' comes back as a null QChar, which is
    // what isNull tests.
    EXPECT_EQ(CaractereTapeNombre(QLatin1Char('.'), false, QLatin1Char(',')), QLatin1Char(','));
    EXPECT_EQ(CaractereTapeNombre(QLatin1Char('.'), false, QLatin1Char('.')), QLatin1Char('.'));
    EXPECT_TRUE(CaractereTapeNombre(QLatin1Char('-'), false, QLatin1Char(',')).isNull());
    EXPECT_EQ(CaractereTapeNombre(QLatin1Char('-'), true, QLatin1Char(',')), QLatin1Char('-'));
    EXPECT_EQ(CaractereTapeNombre(QLatin1Char('7'), false, QLatin1Char(',')), QLatin1Char('7'));

    // Only the first comma changes. With ',' as the separator the text comes back unchanged.
    EXPECT_EQ(RemplacerVirguleDecimale(QStringLiteral("1,5,2"), QLatin1Char('.')), QStringLiteral("1.5,2"));
    EXPECT_EQ(RemplacerVirguleDecimale(QStringLiteral("15"), QLatin1Char('.')), QStringLiteral("15"));
    EXPECT_EQ(RemplacerVirguleDecimale(QStringLiteral("1,5"), QLatin1Char(',')), QStringLiteral("1,5"));
}

// Among the cases: "0" -1 without negatives clamps at 0. "-" counts as 0 and steps to "1". "2,5"
// +1 gives "3,50", padded to the mask's two decimals. "2" +1 gives "3", since the text had no
// separator.
TEST(ReglesNombre, TheSpinStepStaysInTheRangeAndTheMask) {
    struct {
        int Type;
        bool Negatif;
        const char* Masque;
        const char* Texte;
        int Sens;
        const char* Apres;
    } const cas[] = {
        {tdsEntier, false, "", "5", 1, "6"},
        {tdsEntier, false, "", "5", -1, "4"},
        {tdsEntier, false, "", "", 1, "1"},
        {tdsEntier, false, "", "0", -1, "0"},
        {tdsEntier, true, "", "0", -1, "-1"},
        {tdsEntier, true, "", "-", 1, "1"},
        {tdsEntier, false, "9999", "9999", 1, "9999"},
        {tdsEntierNonSigne16, false, "", "65535", 1, "65535"},
        {tdsEntier, false, "", "2147483647", 1, "2147483647"},
        {tdsEntier, false, "99.99", "2,5", 1, "3,50"},
        {tdsEntier, false, "99.99", "2", 1, "3"},
        {tdsEntier, false, "99.99", "99,5", 1, "99,99"},
        {tdsEntier, true, "99.99", "0,5", -1, "-0,50"},
        {tdsEntier, false, "", "abc", 1, "1"},  // a text that is not a number counts as 0
    };
    for (const auto& c : cas) {
        // The trace carries the direction too, since the same text is stepped both ways.
        SCOPED_TRACE(std::string(c.Texte) + (c.Sens > 0 ? " +" : " -"));
        EXPECT_EQ(PasSpin(ReglesDe(c.Type, c.Negatif, c.Masque), QString::fromLatin1(c.Texte), c.Sens),
                  QString::fromLatin1(c.Apres));
    }
}

TEST(PlacementSaisie, TheCellFieldAndTheSpinButton) {
    // A 60x18 cell gives a 59x17 field at the same origin.
    EXPECT_EQ(RectangleChampCellule(QRect(60, 36, 60, 18)), QRect(60, 36, 59, 17));
    EXPECT_TRUE(RectangleChampCellule(QRect()).isEmpty());
    // A zero-width cell gives an empty rectangle, not one of negative width.
    EXPECT_TRUE(RectangleChampCellule(QRect(10, 10, 0, 18)).isEmpty());
    // A 21-pixel high rectangle: the field loses 10 pixels of width; the button is 10 wide, 23 high.
    const TPlacementSpin p = PlacerSpin(QRect(10, 20, 100, 21));
    // Width 100 - 21 / 2 = 90; the field keeps the left, top and height.
    EXPECT_EQ(p.Champ, QRect(10, 20, 90, 21));
    // The button starts at 10 + 90 = 100, one pixel higher at 19, 21 / 2 = 10 wide and 21 + 2 = 23
    // high.
    EXPECT_EQ(p.Spin, QRect(100, 19, 10, 23));
}

}  // namespace
