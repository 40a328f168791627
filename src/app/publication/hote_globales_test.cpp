// The global data module's host: a windowed pairing makes the canvas destination, the colour dialog and the
// popup list with their settings; a headless one makes none; the module's weekly update runs either way.
#include "app/publication/hote_globales.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "timetable/global/fiche_globales.h"
#include "ui/controls/menus/popup_menu.h"
#include "ui/dialogs/skin_color_dialog.h"
#include "ui/printing/canvas_destination.h"

TEST(HoteGlobales, WindowedPairingMakesTheToolkitComponents) {
    THoteGlobales hote(true);
    EXPECT_TRUE(hote.Fiche().TimerClotureAuto->isActive());
    ASSERT_NE(hote.KrnCanvasDestination(), nullptr);
    EXPECT_FALSE(hote.KrnCanvasDestination()->AvecZoom());
    EXPECT_EQ(hote.KrnCanvasDestination()->Zoom(), 90u);
    ASSERT_NE(hote.ColorDialog(), nullptr);
    EXPECT_EQ(hote.ColorDialog()->Color, kCouleurNoire);
    ASSERT_NE(hote.PopUpListe(), nullptr);
    EXPECT_EQ(hote.PopUpListe()->Items().Count(), 0);
    // An empty list pops nothing up.
    hote.PopUpListe()->Popup(10, 10);
    EXPECT_EQ(hote.PopUpListe()->Fenetre(), nullptr);
}

TEST(HoteGlobales, HeadlessPairingMakesNone) {
    THoteGlobales hote(false);
    EXPECT_TRUE(hote.Fiche().TimerClotureAuto->isActive());
    EXPECT_EQ(hote.KrnCanvasDestination(), nullptr);
    EXPECT_EQ(hote.ColorDialog(), nullptr);
    EXPECT_EQ(hote.PopUpListe(), nullptr);
}
