// The indeterminate gauge: a frame drawn as a pure routine, the picture strip, and the animation thread
// drawing frames and joined with its gauge. These tests also run alone under ThreadSanitizer (the program
// gauge_infinie_tsan of the ThreadSanitizer build, scripts/test.sh), so they need nothing but a widget
// application.
#include "ui/dialogs/patience/gauge_infinie.h"

#include <gtest/gtest.h>

#include <QTest>

#include "platform/attente_test.h"
#include "ui/controls/horloge_ui.h"

namespace {

TEST(GaugeInfinie, FrameDrawsCellsAndLeavesTransparentPixelsOut) {
    TParametresFrame p;
    p.LargeurJauge = 24;
    p.HauteurCellule = p.LargeurCellule = 5;
    p.NbImage = 2;
    const QImage cellules = DessinerFrameJauge(p, 1, QImage());
    ASSERT_EQ(cellules.size(), QSize(20, 5));
    const QRgb rouge = qRgb(255, 0, 0), blanc = qRgb(255, 255, 255);
    EXPECT_EQ(cellules.pixel(0, 2), blanc);
    EXPECT_EQ(cellules.pixel(3, 2), rouge);   // cell 0: x 1 to 6
    EXPECT_EQ(cellules.pixel(7, 2), blanc);   // the gap
    EXPECT_EQ(cellules.pixel(10, 2), rouge);  // cell 1 from x 8
    EXPECT_EQ(cellules.pixel(16, 2), blanc);

    QImage bande(4, 5, QImage::Format_ARGB32);
    bande.fill(Qt::transparent);
    bande.setPixel(1, 1, qRgb(0, 0, 255));
    const QImage frame = DessinerFrameJauge(p, 3, bande);
    EXPECT_EQ(frame.pixel(4, 1), qRgb(0, 0, 255));
    EXPECT_EQ(frame.pixel(3, 1), blanc);
}

TEST(GaugeInfinie, PictureStripAndThreadJoinedWithTheGauge) {
    THorlogeUiManuelle horloge;
    QImage image(6, 9, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    image.setPixel(2, 2, qRgb(10, 200, 10));
    {
        TKSGaugeInfinie jauge(nullptr, &horloge);
        jauge.SetStartAuto(false);
        jauge.SetPicture(image);
        EXPECT_EQ(jauge.height(), 13);
        const QImage bande = jauge.Bande();
        ASSERT_EQ(bande.size(), QSize(3 * 8 - 2, 9));
        EXPECT_EQ(qAlpha(bande.pixel(0, 0)), 0);  // magenta is left out
        EXPECT_EQ(bande.pixel(8 + 2, 2), qRgb(10, 200, 10));
        jauge.Demarrer();
        EXPECT_FALSE(jauge.Anime());  // not shown yet
        jauge.show();
        jauge.Demarrer();
        EXPECT_TRUE(jauge.Anime());
        QTRY_VERIFY_WITH_TIMEOUT(jauge.Frames() > 0, attente_essais::kPlafondMs);
        EXPECT_EQ(jauge.FrameCourante().size(), QSize(96, 9));
        horloge.Avancer(20);  // the repaint timer paints the latest frame
    }  // destroyed while the thread runs: joined here (the sanitizers watch it)
}

}  // namespace
