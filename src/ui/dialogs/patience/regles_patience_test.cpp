// The rules of the wait window: values and steps, the gauge's text, the timed refresh, the size and layout,
// and the frames of the indeterminate gauge.
#include "ui/dialogs/patience/regles_patience.h"

#include <gtest/gtest.h>

namespace {

// Builds an option mask by OR-ing OptionPatience of each listed flag; an empty list gives 0, the
// mask the tests use for a plain, rising gauge.
constexpr TKSPatienceOptions Opt(std::initializer_list<TKSPatienceOption> Liste) {
    TKSPatienceOptions o = 0;
    for (TKSPatienceOption x : Liste) o |= OptionPatience(x);
    return o;
}

// Each case sets the bounds, the options and a start value, takes one step with Avancer, and
// checks that the result is clamped to the bounds.
TEST(ReglesPatience, StepsStayWithinTheBounds) {
    struct Cas {
        const char* Nom;
        TKSPatienceOptions Options;
        std::uint32_t Min, Max, Depart, Pas, Attendu;
    };
    // Worked cases: a rising 98 + 5 stops at 100, and a countdown from 10 by 4 gives 6. In the
    // last case 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits, yet the value is expected to stop
    // at the maximum.
    const Cas cas[] = {
        {"countdown past zero stops at 0", Opt({KSPODecroissant}), 0, 10, 3, 5, 0},
        {"countdown past zero stops at the minimum", Opt({KSPODecroissant}), 2, 10, 3, 5, 2},
        {"countdown step", Opt({KSPODecroissant}), 0, 10, 10, 4, 6},
        {"step up", 0, 0, 100, 10, 5, 15},
        {"step up past the maximum", 0, 0, 100, 98, 5, 100},
        {"maximum wins over a higher minimum", 0, 50, 20, 0, 1, 20},
        {"huge step does not wrap", 0, 0, 0xFFFFFFFFu, 0xFFFFFFF0u, 0x20u, 0xFFFFFFFFu},
    };
    for (const Cas& c : cas) {
        // The setters run maximum, minimum, options, then value. With minimum 50 and maximum 20,
        // the expected result is 20, so the maximum wins.
        TReglesPatience r(0);
        r.SetValeurMax(c.Max);
        r.SetValeurMin(c.Min);
        r.SetOptions(c.Options);
        r.SetValeur(c.Depart);
        r.Avancer(c.Pas);
        EXPECT_EQ(r.Valeur(), c.Attendu) << c.Nom;
    }
}

// A rising gauge moves to its new minimum (40 becomes 5), and a later lower maximum leaves it
// there. A countdown moves to its new maximum, and a later minimum leaves it there.
TEST(ReglesPatience, BoundsCarryTheValueAccordingToTheDirection) {
    TReglesPatience montant(0);
    montant.SetValeur(40);
    montant.SetValeurMin(5);
    EXPECT_EQ(montant.Valeur(), 5u);
    montant.SetValeurMax(30);
    EXPECT_EQ(montant.Valeur(), 5u);

    TReglesPatience descendant(Opt({KSPODecroissant}));
    descendant.SetValeurMax(30);
    EXPECT_EQ(descendant.Valeur(), 30u);
    descendant.SetValeurMin(5);
    EXPECT_EQ(descendant.Valeur(), 30u);
}

// With a maximum of 100 and a value of 30, the plain text is "30" and the remaining count is 100 -
// 30 = 70. A countdown's remaining count is the value itself, so it also shows "30".
TEST(ReglesPatience, GaugeTextShowsTheRemainingCountOrTheValue) {
    struct Cas {
        TKSPatienceOptions Options;
        const char* Attendu;
    };
    const Cas cas[] = {
        {Opt({KSPOChiffreProgression}), "30"},
        {Opt({KSPOChiffreProgression, KSPOAfficherRestant}), "70"},
        {Opt({KSPOChiffreProgression, KSPOAfficherRestant, KSPODecroissant}), "30"},
    };
    for (const Cas& c : cas) {
        TReglesPatience r(c.Options);
        r.SetValeurMax(100);
        r.SetValeur(30);
        EXPECT_EQ(r.TexteProgression(), c.Attendu) << c.Options;
    }
}

// The injected clock starts at 1000 ms. The first refresh is due because 1000 ms have passed since
// tick 0. At 1499 ms nothing is refreshed; at 1500 ms, exactly 500 ms after the last refresh, one
// is due.
TEST(ReglesPatience, TimedRefreshAtMostEvery500Ms) {
    std::int64_t maintenant = 1000;
    TReglesPatience r(Opt({KSPOActualisationSurTimer}), [&] { return maintenant; });
    int vues = 0;
    r.SurActualisation = [&] { ++vues; };
    r.SetValeur(1);  // 1000 ms since tick 0: due
    EXPECT_EQ(vues, 1);
    maintenant += 499;
    r.SetValeur(2);
    r.Avancer(1);
    EXPECT_EQ(vues, 1);
    EXPECT_EQ(r.Valeur(), 3u);  // the value moves on, only the refresh waits
    maintenant += 1;
    r.Avancer(1);
    EXPECT_EQ(vues, 2);
    r.SetValeurMax(50);  // bounds always refresh
    EXPECT_EQ(vues, 3);

    // Without KSPOActualisationSurTimer, every SetValeur refreshes, so two calls count 2.
    TReglesPatience toujours(0, [&] { return maintenant; });
    toujours.SetValeur(1);
    toujours.SetValeur(2);
    EXPECT_EQ(toujours.Actualisations(), 2);
}

// The widths and heights are the controls' measures plus the fixed gaps written out in each
// expectation.
TEST(ReglesPatience, SizeAndLayoutFollowTheShownControls) {
    TMesuresPatience m;
    m.Principal = {316, 15};
    m.Secondaire = {316, 30};
    m.Patientez = {100, 15};
    m.Bouton = {75, 25};
    // Main text, progress gauge, bottom row.
    EXPECT_EQ(AjusterTaillePatience(m), QSize(15 + 35 + 316 + 8, 15 + 35 + 4));

    m.SecondaireVisible = m.BoutonVisible = true;
    m.InfinieVisible = true;
    m.JaugeVisible = false;
    const int contenu = 15 + 34 + 20;
    EXPECT_EQ(AjusterTaillePatience(m), QSize(25 + contenu + 316 + 8, 25 + contenu + 4));

    // In a 400 x 98 client area, the logo is a square as tall as the client. Text starts at 98 + 4
    // = 102. The rows fall 4 apart: 0 + 15 + 4 = 19, 19 + 30 + 4 = 53, 53 + 16 + 4 = 73. The
    // indeterminate gauge fills 400 - 102 = 298, and the button starts at 102 + 100 + 4 = 206.
    const QSize client(400, 98);
    const TDispositionPatience d = DisposerPatience(m, client);
    EXPECT_EQ(d.Logo, QRect(0, 0, 98, 98));
    EXPECT_EQ(d.Principal, QRect(102, 0, 316, 15));
    EXPECT_EQ(d.Secondaire, QRect(102, 19, 316, 30));
    EXPECT_EQ(d.Infinie, QRect(102, 53, 298, 16));
    EXPECT_TRUE(d.Jauge.isEmpty());
    EXPECT_EQ(d.Patientez, QRect(102, 73, 100, 15));
    EXPECT_EQ(d.Bouton, QRect(206, 73, 75, 25));
}

// FrameAnimation returns the position it draws and advances the stored one by a pixel. At 98,
// which is the width 100 minus 2, it draws there and resets the position to the start, -43.
TEST(ReglesPatience, FramesAdvanceOnePixelAndWrap) {
    EXPECT_EQ(PositionInitialeAnimation(3, 13), 2 - 45);
    int position = PositionInitialeAnimation(3, 13);
    EXPECT_EQ(FrameAnimation(position, 3, 13, 100), -42);
    EXPECT_EQ(position, -42);
    position = 96;
    EXPECT_EQ(FrameAnimation(position, 3, 13, 100), 97);
    EXPECT_EQ(position, 97);
    EXPECT_EQ(FrameAnimation(position, 3, 13, 100), 98);  // drawn at width - 2, then back to the start
    EXPECT_EQ(position, -43);
}

}  // namespace
