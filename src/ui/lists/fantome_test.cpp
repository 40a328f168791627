// The ghost window's placement at a point (inside the desktop, the bubble's flip to the left with its tail
// on the right when skinned), its corner diameter and its shapes.
#include "ui/lists/fantome.h"

#include <gtest/gtest.h>

#include <QPainterPath>

namespace {

TEST(Fantome, Placement) {
    struct CasPlacement {
        const char* Nom;
        QPoint P;
        int LargeurTexte;
        bool Skinne, Bulle;
        QRect Attendu;
        bool QueueADroite;
    };
    const QRect bureau(0, 0, 1024, 768);
    const CasPlacement cas[] = {
        {"ghost in the middle, 3 pixels off the point", {100, 100}, 40, false, false, {103, 103, 50, 24}, false},
        {"ghost in the bottom-right corner stays 3 pixels inside", {1020, 760}, 40, false, false, {971, 741, 50, 24}, false},
        {"ghost left of and above the desktop", {-5, -8}, 40, false, false, {0, 0, 50, 24}, false},
        {"skinned ghost near the right edge", {1000, 100}, 40, true, false, {1024 - 66 - 3, 100, 66, 24}, false},
        {"skinned bubble 5 pixels below the point", {100, 100}, 60, true, true, {100, 105, 86, 24}, false},
        {"skinned bubble near the right edge flips left, tail on the right", {1000, 100}, 60, true, true,
         {1000 - 86, 105, 86, 24}, true},
        {"plain bubble near the right edge is kept inside", {1000, 100}, 60, false, true, {1024 - 70 - 3, 103, 70, 24},
         false},
        {"skinned bubble at the left edge goes to the area's left", {1, 50}, 60, true, true, {0, 55, 86, 24}, false},
        {"skinned bubble at the bottom is lifted", {100, 760}, 60, true, true, {100, 768 - 24 - 3, 86, 24}, false},
    };
    for (const CasPlacement& c : cas) {
        SCOPED_TRACE(c.Nom);
        const TPlacementFantome p = PlacerFantome(c.P, QSize(64, 24), c.LargeurTexte, c.Skinne, c.Bulle, bureau);
        EXPECT_EQ(p.Rect, c.Attendu);
        EXPECT_EQ(p.QueueADroite, c.QueueADroite);
    }
}

TEST(Fantome, CornersAndShapes) {
    EXPECT_EQ(DiametreCoinsFantome(QSize(80, 10)), 10);
    EXPECT_EQ(DiametreCoinsFantome(QSize(80, 30)), 16);
    EXPECT_EQ(DiametreCoinsFantome(QSize(12, 30)), 12);
    const QSize taille(100, 40);
    const QPainterPath gauche = FormeFantome(taille, true, false);
    const QPainterPath droite = FormeFantome(taille, true, true);
    // The tail's tip at the lower left, or the lower right.
    EXPECT_TRUE(gauche.contains(QPointF(3, 37)));
    EXPECT_FALSE(gauche.contains(QPointF(97, 37)));
    EXPECT_TRUE(droite.contains(QPointF(97, 37)));
    EXPECT_FALSE(droite.contains(QPointF(3, 37)));
    // The body: from x = 5 with the tail on the left, up to height - 4.
    EXPECT_TRUE(gauche.contains(QPointF(50, 20)));
    EXPECT_FALSE(gauche.contains(QPointF(50, 38)));
    EXPECT_FALSE(gauche.contains(QPointF(5.5, 0.5)));  // a rounded corner
    const QPainterPath fantome = FormeFantome(QSize(80, 10), false, false);
    EXPECT_TRUE(fantome.contains(QPointF(40, 5)));
    EXPECT_FALSE(fantome.contains(QPointF(0.5, 0.5)));
    EXPECT_EQ(TailleBulleFantome(QSize(50, 14), true), QSize(77, 23));
    EXPECT_EQ(TailleBulleFantome(QSize(50, 14), false), QSize(56, 18));
}

}  // namespace
