// Header and cell text routines: the centred header's rectangle, the cell's rectangle and format, the
// format flags' mapping, and the embossed disabled header checked per pixel.
#include "ui/controls/dessin_texte.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

// Vertically both cases give 3, since (7 - 1) / 2 and 7 / 2 both round down to 3, so only the
// width tells enabled from disabled.
TEST(DessinTexte, TheCentredHeaderShrinksToItsTextLessTheEmbossingPixel) {
    struct Cas {
        QRect R;
        QSize Texte;
        bool Actif;
        QRect Attendu;
    };
    for (const Cas& c : {
             // spare width 100 - 40 - 4 = 56: (56 - 1) / 2 = 27 enabled, 28 disabled; spare height 20 - 13 = 7
             Cas{{0, 0, 100, 20}, {40, 13}, true, {27, 3, 46, 14}},
             Cas{{0, 0, 100, 20}, {40, 13}, false, {28, 3, 44, 14}},
             // no spare room: the rectangle stays
             Cas{{5, 5, 30, 10}, {40, 13}, true, {5, 5, 30, 10}},
             // spare width 1: (1 - 1) / 2 = 0 enabled
             Cas{{0, 0, 45, 13}, {40, 13}, true, {0, 0, 45, 13}},
         })
        EXPECT_EQ(RectangleTexteCentre(c.R, c.Texte, c.Actif), c.Attendu) << c.R.width() << " " << c.Actif;
}

TEST(DessinTexte, TheCellRectangleAndItsFormat) {
    struct Cas {
        unsigned Format;
        int Largeur;
        QRect Attendu;
        unsigned FormatAttendu;
    };
    // Cell (0, 0, 60, 20), margins 2 and 1: text rectangle (2, 1) 56 x 19.
    for (const Cas& c : {
             // With margins 2 and 1 the rectangle is 56 wide, so the threshold is 57: width 50
             // gives 54 and keeps centring, 54 gives 58 and loses it unless word break is set.
             Cas{kFormatGauche, 200, {2, 1, 56, 19}, kFormatGauche},
             Cas{kFormatCentre, 50, {2, 1, 56, 19}, kFormatCentre},
             // a wide centred text is drawn from the left, 3 pixels in
             Cas{kFormatCentre, 54, {5, 1, 50, 19}, kFormatGauche},
             Cas{kFormatCentre | kFormatCoupureMots, 80, {5, 1, 50, 19}, kFormatCentre | kFormatCoupureMots},
         }) {
        // A fresh copy per case, because RectangleTexteCellule writes the format back through its
        // reference.
        unsigned format = c.Format;
        EXPECT_EQ(RectangleTexteCellule({0, 0, 60, 20}, 2, 1, format, c.Largeur), c.Attendu) << c.Largeur;
        EXPECT_EQ(format, c.FormatAttendu) << c.Largeur;
    }
}

TEST(DessinTexte, FormatFlagsMapToThePaintersAlignment) {
    struct Cas {
        unsigned Format;
        int Attendu;
    };
    for (const Cas& c : {
             // A format of 0 carries the mnemonic flag, since only kFormatSansPrefixe removes it;
             // the other cases set that bit so their expected values leave it out.
             Cas{kFormatGauche, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic},
             Cas{kFormatCentre | kFormatCentreVertical | kFormatSansPrefixe, Qt::AlignHCenter | Qt::AlignVCenter},
             Cas{kFormatDroite | kFormatBas | kFormatLigneSimple | kFormatSansPrefixe,
                 Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine},
             Cas{kFormatCoupureMots | kFormatSansPrefixe, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap},
         })
        EXPECT_EQ(AlignementFormatTexte(c.Format), c.Attendu) << c.Format;
}

// Both routines fill the whole image with the brush before drawing, so the image needs no prior
// fill; the font has antialiasing turned off so that text pixels take exactly the pen or emboss
// colours and can be compared one by one.
QImage ImageTexteEssai(bool Actif, const QString& Texte, unsigned Format, bool Centre) {
    QImage image(120, 24, QImage::Format_RGB32);
    QPainter p(&image);
    QFont police(QStringLiteral("Arial"), 10);
    police.setStyleStrategy(QFont::NoAntialias);
    p.setFont(police);
    p.setBrush(QColor(0x20, 0x40, 0x60));
    p.setPen(Qt::black);
    if (Centre)
        DessinerTexteCentre(p, image.rect(), Texte, Actif);
    else
        DessinerTexteCellule(p, image.rect(), 2, Format, Texte, 1);
    return image;
}

// The shadow copy is drawn last and in place, so a highlight pixel stays visible only where the
// shadow glyph does not cover it, and its up-left neighbour is then a shadow pixel.
TEST(DessinTexte, ADisabledHeaderIsDrawnTwiceOnePixelApart) {
    const QImage image = ImageTexteEssai(false, QStringLiteral("Salles"), 0, true);
    const QRgb clair = CouleurSurbrillanceBouton().rgb(), ombre = CouleurOmbreBouton().rgb();
    int clairs = 0, ombres = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (c == ombre) ++ombres;
            if (c != clair) continue;
            ++clairs;
            // every highlight pixel left visible is the shadow copy's pixel moved by (1, 1)
            ASSERT_GT(x, 0);
            ASSERT_GT(y, 0);
            EXPECT_EQ(image.pixel(x - 1, y - 1), ombre) << x << "," << y;
        }
    // Both counts must be positive, so an image on which neither copy was drawn cannot pass.
    EXPECT_GT(clairs, 0);
    EXPECT_GT(ombres, 0);
    // The corner pixel is expected to lie outside the centred text and still hold the brush fill.
    EXPECT_EQ(QImage(image).pixel(0, 0), QColor(0x20, 0x40, 0x60).rgb());
}

TEST(DessinTexte, AnEmptyTextOnlyFillsAndAnAmpersandIsDrawnInACell) {
    // An empty text returns right after the fill, so every pixel must be the brush colour.
    const QImage vide = ImageTexteEssai(true, QString(), 0, true);
    for (int y = 0; y < vide.height(); ++y)
        for (int x = 0; x < vide.width(); ++x)
            ASSERT_EQ(vide.pixel(x, y), QColor(0x20, 0x40, 0x60).rgb());
    // "&" is drawn as itself: "a&b" covers more pixels than "ab".
    const auto encre = [](const QImage& i) {
        // Counts only pixels exactly in the black pen colour.
        int n = 0;
        for (int y = 0; y < i.height(); ++y)
            for (int x = 0; x < i.width(); ++x)
                n += i.pixel(x, y) == QColor(Qt::black).rgb();
        return n;
    };
    // The left format has no kFormatSansPrefixe, but DessinerTexteCellule adds it, so the "&" is
    // drawn as a glyph and adds ink instead of underlining the next letter.
    EXPECT_GT(encre(ImageTexteEssai(true, QStringLiteral("a&b"), kFormatGauche, false)),
              encre(ImageTexteEssai(true, QStringLiteral("ab"), kFormatGauche, false)));
}

}  // namespace
