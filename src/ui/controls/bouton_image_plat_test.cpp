// Flat image button: the frame of each state from a five-frame strip, the toggle group, enter and leave.
#include "ui/controls/bouton_image_plat.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QTest>

namespace {

// A 90 x 18 strip whose frame i is filled with a colour of its own.
QImage BandeBoutonPlatEssai() {
    QImage bande(90, 18, QImage::Format_ARGB32);
    QPainter p(&bande);
    const QColor couleurs[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    for (int i = 0; i < 5; ++i)
        p.fillRect(i * 18, 0, 18, 18, couleurs[i]);
    return bande;
}

TEST(BoutonImagePlat, AStripGivesTheButtonItsSizeAndEachStateItsFrame) {
    struct Cas {
        bool Desactive, Bas, Enfonce, Survole;
        int Index;
    };
    for (const Cas& c : {Cas{false, false, false, false, 0}, Cas{true, true, true, true, 1},
                         Cas{false, true, true, true, 3}, Cas{false, false, true, true, 2},
                         Cas{false, false, false, true, 4}})
        EXPECT_EQ(TKSFlatBoutonImage::IndexImage(c.Desactive, c.Bas, c.Enfonce, c.Survole), c.Index);

    QWidget parent;
    TKSFlatBoutonImage bouton(&parent);
    EXPECT_EQ(bouton.size(), QSize(20, 20));
    const QImage bande = BandeBoutonPlatEssai();
    bouton.DefinirImage(&bande);
    EXPECT_EQ(bouton.size(), QSize(18, 18));
    EXPECT_EQ(bouton.ImageEtat().pixel(5, 5), QColor(Qt::red).rgb());

    int entrees = 0, sorties = 0, clics = 0;
    bouton.OnMouseEnter = [&](QWidget*) { ++entrees; };
    bouton.OnMouseLeave = [&](QWidget*) { ++sorties; };
    bouton.OnClick = [&](QWidget*) { ++clics; };
    QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&bouton, &entree);
    EXPECT_EQ(bouton.ImageEtat().pixel(5, 5), QColor(Qt::cyan).rgb());  // hovered: frame 4
    QTest::mousePress(&bouton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(bouton.ImageEtat().pixel(5, 5), QColor(Qt::blue).rgb());  // pressed: frame 2
    QTest::mouseRelease(&bouton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clics, 1);
    QEvent sortie(QEvent::Leave);
    QApplication::sendEvent(&bouton, &sortie);
    EXPECT_EQ(entrees, 1);
    EXPECT_EQ(sorties, 1);
    bouton.setEnabled(false);
    EXPECT_EQ(bouton.ImageEtat().pixel(5, 5), QColor(Qt::green).rgb());  // disabled: frame 1

    // The transparent colour applies when the picture is loaded: a magenta frame is transparent.
    QImage magenta(90, 18, QImage::Format_ARGB32);
    magenta.fill(QColor(255, 0, 255));
    bouton.setEnabled(true);
    bouton.DefinirImage(&magenta);
    EXPECT_EQ(qAlpha(bouton.ImageEtat().pixel(5, 5)), 0);
    bouton.SetTransparentColor(0x00FF00);
    EXPECT_EQ(qAlpha(bouton.ImageEtat().pixel(5, 5)), 0);
    bouton.DefinirImage(nullptr);
    EXPECT_EQ(bouton.Image(), nullptr);
}

TEST(BoutonImagePlat, GroupThreeTogglesWithAndWithoutAllUp) {
    for (bool tousHaut : {false, true}) {
        QWidget parent;
        TKSFlatBoutonImage premier(&parent), second(&parent), autre(&parent);
        for (TKSFlatBoutonImage* b : {&premier, &second})
            b->SetGroupIndex(3);
        autre.SetGroupIndex(4);
        autre.SetDown(true);
        premier.SetAllowAllUp(tousHaut);  // told to the group
        EXPECT_EQ(second.AllowAllUp(), tousHaut);
        premier.Cliquer();
        EXPECT_TRUE(premier.Down());
        second.Cliquer();
        EXPECT_TRUE(second.Down());
        EXPECT_FALSE(premier.Down());
        EXPECT_TRUE(autre.Down());  // another group is left alone
        second.Cliquer();
        EXPECT_EQ(second.Down(), !tousHaut) << tousHaut;
    }
    // Without a group a click leaves the button up, and SetDown(true) does nothing.
    TKSFlatBoutonImage seul;
    seul.SetDown(true);
    EXPECT_FALSE(seul.Down());
}

}  // namespace
