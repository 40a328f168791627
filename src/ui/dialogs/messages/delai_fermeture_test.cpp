// The closing delay on the hand-driven clock: SetDelai 0 without a timer, a second delay restarting the
// count, the repeating timer that closes a queued box only once it is shown.
#include "ui/dialogs/messages/delai_fermeture.h"

#include <gtest/gtest.h>

#include "ui/controls/horloge_ui.h"

namespace {

// A box that keeps the last modal result, counts every expiry in Ticks, and can be closed only
// while Affichee is set; closing clears it.
struct TBoiteDelaiEssai : ICibleDelaiFermeture {
    void DefinirResultatModal(int Resultat) override {
        Resultat_ = Resultat;
        // Expirer always sets the result first, so Ticks counts every tick, whether or not the box
        // is shown.
        ++Ticks;
    }
    bool AfficheeModalement() const override { return Affichee; }
    void FermerCommeLeSysteme() override {
        ++Fermetures;
        Affichee = false;
    }
    int Resultat_ = 0, Ticks = 0, Fermetures = 0;
    bool Affichee = false;
};

TEST(DelaiFermeture, ZeroWithoutTimerDoesNothing) {
    THorlogeUiManuelle horloge;
    TBoiteDelaiEssai boite;
    TKSCustomDelai delai(boite, &horloge);
    delai.SetDelai(0);
    EXPECT_FALSE(delai.AMinuteur());
    EXPECT_EQ(delai.GetDelai(), 0);
    // Ten seconds pass without a timer, and no tick reaches the box.
    horloge.Avancer(10000);
    EXPECT_EQ(boite.Ticks, 0);

    delai.SetDelai(500);
    EXPECT_EQ(delai.GetDelai(), 500);
    delai.SetDelai(0);
    EXPECT_FALSE(delai.AMinuteur());
    horloge.Avancer(1000);
    EXPECT_EQ(boite.Ticks, 0);
}

TEST(DelaiFermeture, SecondDelayRestartsTheCount) {
    THorlogeUiManuelle horloge;
    TBoiteDelaiEssai boite;
    boite.Affichee = true;
    TKSCustomDelai delai(boite, &horloge);
    delai.SetDelai(1000);
    horloge.Avancer(800);
    delai.SetDelai(500);
    EXPECT_EQ(delai.GetDelai(), 500);
    // At 800 ms into the first 1000, the new delay counts from zero: 499 ms close nothing, and the
    // 500th closes once with result 1.
    horloge.Avancer(499);
    EXPECT_EQ(boite.Fermetures, 0);
    horloge.Avancer(1);
    EXPECT_EQ(boite.Fermetures, 1);
    EXPECT_EQ(boite.Resultat_, 1);
}

TEST(DelaiFermeture, TicksWhileQueuedDoNotCloseTheFirstShownOneDoes) {
    THorlogeUiManuelle horloge;
    TBoiteDelaiEssai boite;
    TKSCustomDelai delai(boite, &horloge);
    delai.SetDelai(100);
    horloge.Avancer(250);  // two ticks while queued
    EXPECT_EQ(boite.Ticks, 2);
    EXPECT_EQ(boite.Fermetures, 0);
    // The ticks fall at 100, 200 and 300 ms. The box is shown at 250, so the next 40 ms bring no
    // tick and the following 10 bring the third, which closes it.
    boite.Affichee = true;
    horloge.Avancer(40);
    EXPECT_EQ(boite.Fermetures, 0);
    horloge.Avancer(10);
    EXPECT_EQ(boite.Fermetures, 1);
    EXPECT_EQ(boite.Ticks, 3);
}

}  // namespace
