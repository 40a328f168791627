// The global data module's host without a window: none of the toolkit's components, the module's weekly
// update enabled. (The windowed pairing needs a widget application: the probe of the program's start checks
// it, fenetre_programme_test.cpp.)
#include "app/publication/hote_globales.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "timetable/global/fiche_globales.h"

TEST(HoteGlobales, HeadlessPairingMakesNone) {
    THoteGlobales hote;  // no widget application here
    EXPECT_TRUE(hote.Fiche().TimerClotureAuto->isActive());
    EXPECT_EQ(hote.KrnCanvasDestination(), nullptr);
    EXPECT_EQ(hote.ColorDialog(), nullptr);
    EXPECT_EQ(hote.PopUpListe(), nullptr);
}
