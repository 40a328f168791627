// Rounded corners: the region as a pure function (cap of the radius, square corners), and the settings that
// follow the nearest rounded ancestor; the rounded panel's mask and outline on the offscreen platform.
#include "ui/controls/arrondi.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ui/controls/panel_arrondi.h"

namespace {

using K = TCoinsArrondisKind;

TEST(RegionArrondie, TheRadiusIsCappedAndOnlyTheChosenCornersAreRounded) {
    // A 10 x 40 panel with radius 8: 10 is less than 16, the radius becomes 10.
    EXPECT_EQ(CreerRegion({0, 0, 10, 40}, 8, kCoinsArrondisParDefaut).Rayon, 10);
    EXPECT_EQ(CreerRegion({0, 0, 40, 10}, 8, kCoinsArrondisParDefaut).Rayon, 10);
    EXPECT_EQ(CreerRegion({0, 0, 40, 40}, 8, kCoinsArrondisParDefaut).Rayon, 8);

    struct Cas {
        TCoinsArrondis Coins;
        bool HautGauche, BasGauche, HautDroit, BasDroit;  // the corner pixel is inside the region
    };
    for (const Cas& c : {Cas{TCoinsArrondis{K::akHautDroit}, true, true, false, true},
                         Cas{kCoinsArrondisParDefaut, true, false, false, false},
                         Cas{TCoinsArrondis{}, true, true, true, true},
                         Cas{TCoinsArrondis(0x0F), false, false, false, false}}) {
        const TRegionArrondie r = CreerRegion({0, 0, 40, 30}, 8, c.Coins);
        const int coins = c.Coins.Octet();
        EXPECT_EQ(r.Contient(0, 0), c.HautGauche) << coins;
        EXPECT_EQ(r.Contient(0, 29), c.BasGauche) << coins;
        EXPECT_EQ(r.Contient(39, 0), c.HautDroit) << coins;
        EXPECT_EQ(r.Contient(39, 29), c.BasDroit) << coins;
        // The middle of each edge and the centre are always inside; nothing outside the rectangle + 1.
        for (auto [x, y] : {std::pair{20, 0}, {0, 15}, {39, 15}, {20, 29}, {20, 15}})
            EXPECT_TRUE(r.Contient(x, y)) << coins << " " << x << "," << y;
        EXPECT_FALSE(r.Contient(42, 15));
        EXPECT_FALSE(r.Contient(-1, 15));
    }
    // A rounded corner leaves its diagonal pixels out up to about radius x (1 - 1/sqrt 2).
    const TRegionArrondie r = CreerRegion({0, 0, 40, 30}, 8, TCoinsArrondis(0x0F));
    EXPECT_FALSE(r.Contient(1, 1));
    EXPECT_TRUE(r.Contient(4, 4));
    EXPECT_EQ(TCoinsArrondis({K::akHautGauche, K::akBasDroit}).Octet(), 9);
}

TEST(Arrondi, AChildFollowsItsAncestorsRadiusUntilItsOwnIsSet) {
    TKSPanelArrondi parent;
    auto* intermediaire = new QWidget(&parent);  // without rounding: looked through
    auto* enfant = new TKSPanelArrondi(intermediaire);
    for (int rayon : {12, 4, 20}) {
        parent.Arrondi().SetRayonCourbure(rayon);
        EXPECT_EQ(enfant->Arrondi().RayonCourbure(), rayon);
        EXPECT_TRUE(enfant->Arrondi().ParentRayonCourbure());
    }
    // With no rounded ancestor, setting the radius of the top panel stops its own following.
    EXPECT_FALSE(parent.Arrondi().ParentRayonCourbure());
    enfant->Arrondi().SetRayonCourbure(5);
    EXPECT_FALSE(enfant->Arrondi().ParentRayonCourbure());
    parent.Arrondi().SetRayonCourbure(9);
    EXPECT_EQ(enfant->Arrondi().RayonCourbure(), 5);
    // Following again takes the ancestor's value at once.
    enfant->Arrondi().SetParentRayonCourbure(true);
    EXPECT_EQ(enfant->Arrondi().RayonCourbure(), 9);

    // Loading a stored radius keeps the flag; corners follow as the radius does.
    auto* charge = new TKSPanelArrondi(&parent);
    charge->Arrondi().Chargement = true;
    charge->Arrondi().SetRayonCourbure(3);
    charge->Arrondi().Chargement = false;
    EXPECT_TRUE(charge->Arrondi().ParentRayonCourbure());
    parent.Arrondi().SetCoinsArrondis(TCoinsArrondis{K::akHautGauche});
    EXPECT_EQ(charge->Arrondi().CoinsArrondis(), TCoinsArrondis{K::akHautGauche});
    EXPECT_EQ(enfant->Arrondi().CoinsArrondis(), TCoinsArrondis{K::akHautGauche});
}

TEST(Arrondi, ThePanelIsMaskedToItsRegionAndFramedInItsOutlineColour) {
    TKSPanelArrondi panel;
    panel.resize(40, 30);
    panel.Arrondi().SetCoinsArrondis(TCoinsArrondis(0x0F));
    panel.Arrondi().SetBordure(true);
    panel.Arrondi().SetLargeurBordure(2);
    panel.Arrondi().CouleurBordure().SetCouleurActive(0x0000FF);  // #FF0000
    QPalette p = panel.palette();
    p.setColor(panel.backgroundRole(), Qt::white);
    panel.setPalette(p);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::black);
    // Without the window background render() would fill first: only the panel's own paint is kept.
    panel.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Painted inside its region only: the corner keeps what was under it.
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_FALSE(panel.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(panel.mask().contains(QPoint(20, 15)));
    EXPECT_EQ(image.pixel(20, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(20, 1), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(20, 2), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(20, 15), qRgb(255, 255, 255));
    // Disabled, the outline takes the inactive colour.
    panel.setEnabled(false);
    panel.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixel(20, 0), qRgb(0xB3, 0xB3, 0xB3));
}

}  // namespace
