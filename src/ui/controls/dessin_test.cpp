// Drawing routines pixel by pixel on images: gradient stops, hatching, the text rectangle rule through a
// measurer of fixed widths, the dominant colour; the active colour pair.
#include "ui/controls/dessin.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <string>

#include "ui/controls/couleur_active.h"

namespace {

TEST(Dessin, GradientStopsAndHatchingPixelByPixel) {
    EXPECT_EQ(TKSDessinerObjet::PositionsDegrade(100, 3), (std::vector<int>{0, 50, 100}));
    EXPECT_EQ(TKSDessinerObjet::PositionsDegrade(10, 4), (std::vector<int>{0, 3, 7, 10}));  // 3.33, 6.67
    EXPECT_TRUE(TKSDessinerObjet::PositionsDegrade(10, 1).empty());

    // Red, green, blue across 100 pixels: the middle stop at x = 50.
    const std::vector<TCouleur> couleurs{0x0000FF, 0x00FF00, 0xFF0000};
    for (bool horizontal : {true, false}) {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            QPainter p(&image);
            TKSDessinerObjet::DessinerDegrade(p, QRect(0, 0, 100, 100), couleurs, horizontal);
        }
        const auto px = [&](int i) { return horizontal ? image.pixel(i, 10) : image.pixel(10, i); };
        EXPECT_EQ(px(0), qRgb(255, 0, 0)) << horizontal;
        EXPECT_EQ(px(50), qRgb(0, 255, 0)) << horizontal;
        EXPECT_NEAR(qRed(px(25)), 128, 3) << horizontal;
        EXPECT_NEAR(qGreen(px(25)), 128, 3) << horizontal;
        EXPECT_GT(qBlue(px(99)), 240) << horizontal;
    }
    // A rectangle away from the origin: its stops start at its own edge and nothing is painted outside it.
    QImage decale(60, 60, QImage::Format_RGB32);
    decale.fill(Qt::black);
    {
        QPainter p(&decale);
        TKSDessinerObjet::DessinerDegrade(p, QRect(20, 30, 40, 20), couleurs, false);
    }
    EXPECT_EQ(decale.pixel(19, 35), qRgb(0, 0, 0));
    EXPECT_EQ(decale.pixel(20, 30), qRgb(255, 0, 0));
    EXPECT_EQ(decale.pixel(59, 40), qRgb(0, 255, 0));
    EXPECT_EQ(decale.pixel(30, 29), qRgb(0, 0, 0));
    EXPECT_EQ(decale.pixel(30, 50), qRgb(0, 0, 0));

    QImage image(12, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    TKSDessinerObjet::Hachurer(image, QRect(1, 0, 10, 3), 0x000000, 2, 2);
    std::string lignes;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 12; ++x)
            lignes += image.pixel(x, y) == qRgb(0, 0, 0) ? 'X' : '.';
        lignes += '\n';
    }
    EXPECT_EQ(lignes,
              ".X..XX..XX..\n"
              ".XX..XX..XX.\n"
              "...XX..XX...\n"
              "............\n");

    // Lengths at the edges end and draw nothing or everything, never loop or divide by zero.
    struct CasLongueurs {
        int Espace, Trait;
        int Remplis;  // filled pixels of the 10 x 3 rectangle
    };
    for (const CasLongueurs& c :
         {CasLongueurs{0, 0, 0}, CasLongueurs{2, 0, 0}, CasLongueurs{0, -1, 0}, CasLongueurs{3, -1, 0},
          CasLongueurs{0, 1, 30}, CasLongueurs{-2, 2, 30}, CasLongueurs{1, 1, 15}}) {
        SCOPED_TRACE(std::to_string(c.Espace) + "/" + std::to_string(c.Trait));
        QImage bord(12, 4, QImage::Format_RGB32);
        bord.fill(Qt::white);
        TKSDessinerObjet::Hachurer(bord, QRect(1, 0, 10, 3), 0x000000, c.Espace, c.Trait);
        int remplis = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 12; ++x)
                remplis += bord.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
        EXPECT_EQ(remplis, c.Remplis);
    }
}

TEST(Dessin, TextRectangleDominantColourAndActiveColours) {
    // A measurer of fixed widths: 6 pixels a character.
    const TMesureurTexte mesureur = [](const QFont&, const QString& t) {
        return 6 * static_cast<int>(t.size());
    };
    EXPECT_EQ(TKSRetaillageObjet::LargeurTexte(QFont(), QStringLiteral("abcd"), mesureur), 24);
    struct Cas {
        int Largeur, LargeurTexte;
        bool Recule;
    };
    for (const Cas& c : {Cas{40, 20, false}, Cas{23, 20, false}, Cas{22, 20, true}, Cas{10, 60, true}}) {
        int alignement = Qt::AlignHCenter | Qt::AlignVCenter;
        const QRect r =
            TKSEcrireTexte::RectangleTexte(QRect(0, 0, c.Largeur, 10), alignement, c.LargeurTexte);
        EXPECT_EQ(r.left(), c.Recule ? 3 : 0) << c.Largeur;
        EXPECT_EQ((alignement & Qt::AlignLeft) != 0, c.Recule) << c.Largeur;
        EXPECT_NE(alignement & Qt::AlignVCenter, 0);
    }
    int gauche = Qt::AlignLeft;
    EXPECT_EQ(TKSEcrireTexte::RectangleTexte(QRect(0, 0, 10, 10), gauche, 60), QRect(0, 0, 10, 10));

    // Three red and three blue pixels: blue reaches three first.
    QImage image(6, 1, QImage::Format_RGB32);
    const QRgb r = qRgb(255, 0, 0), b = qRgb(0, 0, 255);
    const QRgb pixels[6] = {r, b, b, r, b, r};
    for (int x = 0; x < 6; ++x)
        image.setPixel(x, 0, pixels[x]);
    EXPECT_EQ(CouleurDominante(image), 0xFF0000u);
    EXPECT_EQ(CouleurDominante(QImage()), 0u);

    QWidget w;
    TKSCouleurActive couleur(&w);
    EXPECT_EQ(couleur.Couleur(true), 0u);
    EXPECT_EQ(couleur.Couleur(false), 0xB3B3B3u);
    couleur.DefinirCouleur(false, 0x123456);
    EXPECT_EQ(couleur.CouleurInactive(), 0x123456u);
    EXPECT_EQ(couleur.CouleurActive(), 0u);
}

}  // namespace
