/*
 * Tests stored durations: value access and copying, and the tolerant comparison in both argument
 * orders. It also covers the debugging text and the general number format it relies on, the
 * reading of texts back, and the error message. Duree builds a duration through Initialiser, and
 * EnChaine formats one with a fresh formatter, so most cases pair a value with its expected text.
 * The locale test switches the process-wide C locale to one with a decimal comma, and sets it back
 * to "C" at its end.
 */
#include "foundation/system/duree_stockee.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// NaN never compares equal to itself, so cases expecting it check with std::isnan or EstNaN rather
// than EXPECT_EQ.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TypeDureeStockee Duree(double v) {
    TypeDureeStockee d;
    Initialiser(d, v);
    return d;
}

std::string EnChaine(double v) {
    return TFormateurDureePourDebogage().EnChaine(Duree(v));
}

TEST(TypeDureeStockee, ValueCopyAndKinds) {
    TypeDureeStockee d;
    EXPECT_EQ(Valeur(d), 0.0);
    EXPECT_EQ(d.Reference, nullptr);
    Initialiser(d, 2.5);
    EXPECT_EQ(Valeur(d), 2.5);

    // A reference in the destination does not survive a copy, and none is carried from the source.
    struct Faux : IInterface {
        // Only the address of this object is stored; the test checks that Copier neither copies it
        // nor keeps the destination's.
        int32_t QueryInterface(const TGUID&, void**) override { return E_NOINTERFACE; }
        int32_t _AddRef() override { return -1; }
        int32_t _Release() override { return -1; }
    } faux;
    TypeDureeStockee source = Duree(-7.25);
    source.Reference = &faux;
    TypeDureeStockee destination = Duree(1.0);
    destination.Reference = &faux;
    Copier(source, destination);
    EXPECT_EQ(Valeur(destination), -7.25);
    EXPECT_EQ(destination.Reference, nullptr);

    struct Cas {
        double v;
        bool nan, infinie;
    };
    // -1e308 is huge but finite, so neither predicate holds for it.
    for (const Cas c : {Cas{0.0, false, false}, Cas{-1e308, false, false}, Cas{kNaN, true, false},
                        Cas{kInf, false, true}, Cas{-kInf, false, true}})
        EXPECT_TRUE(EstNaN(Duree(c.v)) == c.nan && EstInfinie(Duree(c.v)) == c.infinie) << c.v;

    EXPECT_EQ(Multiplier(Duree(1.5), 3), 4.5);
    // -2147483647 - 1 spells the smallest int32 without an overflowing literal; times 0.25 it
    // gives -536870912 exactly.
    EXPECT_EQ(Multiplier(Duree(0.25), -2147483647 - 1), -536870912.0);
    EXPECT_TRUE(std::isnan(Multiplier(Duree(kNaN), 2)));
    EXPECT_EQ(Multiplier(Duree(kInf), -1), -kInf);
}

TEST(TypeDureeStockee, ComparerWithTolerance) {
    struct Cas {
        const char* nom;
        double a, b;
        int attendu;
    };
    // At magnitude 1 the tolerance is 1e-12, so 1e-11 apart differs and 1e-13 apart does not. Next
    // to 0 the floor 1e-12 applies, making 1e-12 equal and 2e-12 different.
    const Cas cas[] = {
        {"1 and 1 + 1e-13 are equal", 1.0, 1.0 + 1e-13, 0},
        {"1 and 1 + 1e-11 differ", 1.0, 1.0 + 1e-11, -1},
        {"1 + 1e-11 and 1 differ", 1.0 + 1e-11, 1.0, 1},
        {"-1 and -1 - 1e-13 are equal", -1.0, -1.0 - 1e-13, 0},
        {"tolerance relative to the smaller: 1e6 and 1e6 + 5e-7", 1e6, 1e6 + 5e-7, 0},
        {"1e6 and 1e6 + 2e-6", 1e6, 1e6 + 2e-6, -1},
        {"0 equals 1e-12", 0.0, 1e-12, 0},
        {"0 does not equal 2e-12", 0.0, 2e-12, -1},
        {"0 and -0", 0.0, -0.0, 0},
        {"ordinary order", -3.0, 2.0, -1},
        {"+infinity equals itself", kInf, kInf, 0},
        {"-infinity equals itself", -kInf, -kInf, 0},
        {"-infinity below +infinity", -kInf, kInf, -1},
        {"the largest double below +infinity", 1.7976931348623157e308, kInf, -1},
        {"-infinity below every number", -kInf, -1e308, -1},
        {"NaN equals NaN", kNaN, kNaN, 0},
        {"NaN after +infinity", kNaN, kInf, 1},
        {"a number before NaN", 0.0, kNaN, -1},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(Comparer(Duree(c.a), Duree(c.b)), c.attendu) << c.nom;
        EXPECT_EQ(ComparerA(Duree(c.a), c.b), c.attendu) << c.nom;
        EXPECT_EQ(EgaleA(Duree(c.a), c.b), c.attendu == 0) << c.nom;
        EXPECT_EQ(SuperieureA(Duree(c.a), c.b), c.attendu == 1) << c.nom;
        // The reversed call must give the opposite sign, including for the NaN and infinity rows.
        EXPECT_EQ(Comparer(Duree(c.b), Duree(c.a)), -c.attendu) << c.nom << " (reversed)";
    }
}

TEST(TFormateurDureePourDebogage, EnChaine) {
    struct Cas {
        double v;
        const char* attendu;
    };
    // Splits traced through the factor chain. 0.0009765625 days is 0.0234375 hours, 1.40625
    // minutes (1 minute), then 24.375 seconds (24), then 375 milliseconds. 1.52587890625e-05 days
    // gives 1.318359375 seconds, so 1 second and 318 milliseconds.
    const Cas cas[] = {
        {kNaN, "NAN"},
        {kInf, "+ infini"},
        {-kInf, "- infini"},
        {0.0, "0"},
        {-0.0, "0"},
        {1e-13, "0"},
        {-1e-12, "0"},
        {1.0, "1 soit 1 jour"},
        {2.0, "2 soit 2 jours"},
        {0.5, "0.5 soit 12 heures"},
        {1.5, "1.5 soit 1 jour 12 heures"},
        {0.75, "0.75 soit 18 heures"},
        {-0.25, "-0.25 soit-  6 heures"},
        {-1.5, "-1.5 soit-  1 jour 12 heures"},
        {3.0625, "3.0625 soit 3 jours 1 heure 30 minutes"},
        {0.0009765625, "0.0009765625 soit 1 minute 24 secondes 375 milli-secondes"},
        {1.52587890625e-05, "1.52587890625E-5 soit 1 seconde 318 milli-secondes"},
        {123456.5, "123456.5 soit 123456 jours 12 heures"},
        {1e20, "1E20 soit 100000000000000000000 jours"},
        {2e-12, "2E-12 soit"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(EnChaine(c.v), c.attendu) << c.v;
}

TEST(TFormateurDureePourDebogage, GeneralNumberFormat) {
    struct Cas {
        double v;
        const char* attendu;
    };
    // Fixed notation starts at 0.0001; 0.00001 switches to the E form. Rounding to 15 significant
    // digits can add an integer digit. 999999999999999.9 becomes 1000000000000000, 16 digits, so
    // it is written 1E15. 99999999999999.99 becomes 100000000000000, 15 digits, and stays fixed.
    const Cas cas[] = {
        {0.0, "0"},
        {1.0, "1"},
        {100.0, "100"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {4.42615029219009E-5, "4.42615029219009E-5"},
        {0.000442615029219009, "0.000442615029219009"},
        {0.0004426150292190091, "0.000442615029219009"},
        {1234567890.123456789, "1234567890.12346"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {1234567890123456.123, "1.23456789012346E15"},
        {1e100, "1E100"},
        {1.5e-300, "1.5E-300"},
        {-1.7976931348623157e308, "-1.79769313486232E308"},
        {9.9999999999999999, "10"},
        {0.99999999999999999, "1"},
        {99999999999999.99, "100000000000000"},
        {999999999999999.9, "1E15"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(detail::TexteNombreGeneral(c.v), c.attendu) << c.v;
}

TEST(TFormateurDureePourDebogage, EssayerLireDuree) {
    struct Cas {
        const char* texte;
        bool lu;
        double attendu;  // NaN when not read
    };
    // Only the token before the first space is read, whatever follows. 1.79769313486231E308 is
    // within range and reads directly, 1.79769313486232E308 clamps to the largest double, and
    // 1.79769313486233E308 is past kPlusGrandEcrit and fails.
    const Cas cas[] = {
        {"NAN", true, kNaN},
        {"+ infini", true, kInf},
        {"- infini", true, -kInf},
        {"0", true, 0.0},
        {"1.5 soit 1 jour 12 heures", true, 1.5},
        {"-0.25 soit-  6 heures", true, -0.25},
        {"1E-5 soit 864 milli-secondes", true, 1e-5},
        {"1.79769313486231E308", true, 1.79769313486231E308},
        {"1.79769313486232E308", true, std::numeric_limits<double>::max()},
        {"-1.79769313486232E308", true, -std::numeric_limits<double>::max()},
        {"1.79769313486233E308", false, kNaN},
        {"+2", true, 2.0},
        {".5", true, 0.5},
        {"5.", true, 5.0},
        {"1e3", true, 1000.0},
        {"2E+2", true, 200.0},
        {"abc", false, kNaN},
        {"", false, kNaN},
        {" 1.5", false, kNaN},
        {"1,5", false, kNaN},
        {"nan", false, kNaN},
        {"inf", false, kNaN},
        {"infinity", false, kNaN},
        {"+ infini ", false, kNaN},
        {"- infinity", false, kNaN},
        {".", false, kNaN},
        {"1e", false, kNaN},
        {"e5", false, kNaN},
        {"--1", false, kNaN},
        {"+-1", false, kNaN},
        {"1.5x soit", false, kNaN},
        {"0x10", false, kNaN},
        {"1e400", false, kNaN},
        {"1e-400", true, 0.0},
        {"-1e-400", true, -0.0},
        {"1e5000", false, kNaN},
    };
    for (const Cas& c : cas) {
        // Starting from 42 shows that a failed read replaces the value with NaN rather than
        // leaving it.
        TypeDureeStockee d = Duree(42.0);
        EXPECT_EQ(TFormateurDureePourDebogage::EssayerLireDuree(c.texte, d), c.lu) << '"' << c.texte << '"';
        if (std::isnan(c.attendu))
            EXPECT_TRUE(EstNaN(d)) << '"' << c.texte << '"';
        else
            EXPECT_EQ(Valeur(d), c.attendu) << '"' << c.texte << '"';
    }
}

TEST(TFormateurDureePourDebogage, TextsReadBackWithinTheTolerance) {
    const TFormateurDureePourDebogage formateur;
    // Fifteen significant digits do not always give back the same double, so the check is Comparer
    // within the tolerance rather than exact equality. 1.7976931348623157e308 writes as
    // 1.79769313486232E308 and comes back as the largest double through the clamp.
    for (double v :
         {1.0, 0.5, 1.5, -0.25, 1.0 / 3, -2.0 / 3, 0.1, 1e-5, 4.42615029219009E-5, 12345.678901234567,
          1e15 + 0.5, -1e300, 1.7976931348623157e308, 2e-12, kNaN, kInf, -kInf, 0.0}) {
        const std::string texte = formateur.EnChaine(Duree(v));
        TypeDureeStockee d;
        ASSERT_TRUE(TFormateurDureePourDebogage::EssayerLireDuree(texte, d)) << texte;
        EXPECT_EQ(Comparer(d, Duree(v)), 0) << texte;
    }
}

TEST(TFormateurDureePourDebogage, FullStopWhateverTheLocale) {
    // Needs an installed locale whose decimal separator is a comma; the test is skipped when
    // neither is available.
    if (std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr && std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    // The formatter still writes "." under this locale, and reading accepts "0.25" but refuses
    // "0,25".
    EXPECT_EQ(EnChaine(1.5), "1.5 soit 1 jour 12 heures");
    TypeDureeStockee d;
    EXPECT_TRUE(TFormateurDureePourDebogage::EssayerLireDuree("0.25", d));
    EXPECT_EQ(Valeur(d), 0.25);
    EXPECT_FALSE(TFormateurDureePourDebogage::EssayerLireDuree("0,25", d));
    // Restores the C locale for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

TEST(TFormateurDureePourDebogage, ErrorMessage) {
    // The text is quoted inside the resource string; a non-empty complement follows after one
    // space.
    EXPECT_EQ(detail::MessageErreurChaineEnDuree("abc", ""),
              "Impossible de convertir en dur\xE9"
              "e la cha\xEEne \"abc\".");
    EXPECT_EQ(detail::MessageErreurChaineEnDuree("abc", "(colonne 3)"),
              "Impossible de convertir en dur\xE9"
              "e la cha\xEEne \"abc\". (colonne 3)");
    // A text holding "%s" appears literally; the replacement is done once.
    EXPECT_EQ(detail::MessageErreurChaineEnDuree("%s", ""),
              "Impossible de convertir en dur\xE9"
              "e la cha\xEEne \"%s\".");
    // Checks that the class registration links the debugging formatter to its abstract parent.
    EXPECT_EQ(TFormateurDureePourDebogage::Classe()->Parent, TCustomFormateurDuree::Classe());
}

}  // namespace
