// Group boxes: the border-width rule (table), the client area below the caption's line, the outline broken by
// the caption and whole without one, the grey caption and disabled contents of a disabled box, the skin.
#include "ui/controls/cases/groupe_box.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/controls/dessin.h"
#include "ui/skin/jeux_couleurs.h"
#include "ui/skin/skin_data.h"

namespace {

TEST(GroupeBox, BorderWidthRule) {
    struct Cas {
        unsigned Contour;
        int Rayon, Demande, Attendue;
    };
    for (const Cas& c : {Cas{1, 8, 0, 3}, Cas{1, 8, 10, 10}, Cas{1, 5, 0, 3}, Cas{1, 15, 0, 5},
                         Cas{2, 8, 1, 4}, Cas{1, 0, -4, 1}}) {
        EXPECT_EQ(std::max(c.Demande, LargeurBordureMinimale(c.Contour, c.Rayon)), c.Attendue)
            << c.Contour << " " << c.Rayon << " " << c.Demande;
    }
    TKSCustomGroupBox box;
    EXPECT_EQ(box.BorderWidth(), 10);
    box.SetBorderWidth(0);
    EXPECT_EQ(box.BorderWidth(), 3);
    // The client area: inset by the border on every side, moved down by the caption's line.
    box.resize(200, 100);
    const int h = box.HauteurTexte();
    EXPECT_EQ(box.ZoneClient(), QRect(3, 3 + h, 194, 94 - h));
    auto* disposition = new QVBoxLayout(&box);
    disposition->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(&box);
    disposition->addWidget(edit);
    disposition->addStretch();
    box.show();
    disposition->activate();
    EXPECT_EQ(edit->x(), 3);
    EXPECT_EQ(edit->y(), 3 + h);
    EXPECT_EQ(box.RectContour(), QRect(0, h / 2 + 3, 199, 99 - (h / 2 + 3)));
}

QImage RenduBox(TKSCustomGroupBox& Box) {
    QImage image(Box.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    Box.render(&image);
    return image;
}

TEST(GroupeBox, CaptionBreaksTheOutlineOnlyWhenThere) {
    QWidget fond;
    QPalette p = fond.palette();
    p.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    fond.setPalette(p);
    auto* box = new TKSCustomGroupBox(&fond);
    box->resize(200, 100);
    const QColor contour(0xB3, 0xB3, 0xB3);
    const int haut = box->RectContour().top();
    // Without a caption the top of the outline runs whole from the square top-left corner.
    QImage image = RenduBox(*box);
    for (int x = 0; x < 150; ++x)
        EXPECT_EQ(QColor(image.pixel(x, haut)), contour) << x;
    for (int y = haut; y < 80; ++y)
        EXPECT_EQ(QColor(image.pixel(0, y)), contour) << y;
    // A caption is written over it on the box's colour.
    box->SetCaption(QStringLiteral("Salles"));
    image = RenduBox(*box);
    const QRect texte = box->RectCaption();
    ASSERT_GT(texte.width(), 10);
    EXPECT_EQ(texte.topLeft(), QPoint(0, 0));
    int surContour = 0;
    for (int x = 0; x < texte.width(); ++x)
        surContour += QColor(image.pixel(x, haut)) == contour;
    EXPECT_LT(surContour, texte.width() / 2);
    for (int x = texte.width() + 1; x < 150; ++x)
        EXPECT_EQ(QColor(image.pixel(x, haut)), contour) << x;
}

// The darkest pixel of the caption's rectangle.
QColor PlusSombre(const QImage& Image, const QRect& R) {
    QColor sombre(Qt::white);
    for (int y = R.top(); y <= R.bottom(); ++y)
        for (int x = R.left(); x <= R.right(); ++x)
            if (qGray(Image.pixel(x, y)) < qGray(sombre.rgb())) sombre = QColor(Image.pixel(x, y));
    return sombre;
}

TEST(GroupeBox, DisabledCaptionAndContents) {
    QWidget fond;
    QPalette p = fond.palette();
    p.setColor(QPalette::Window, Qt::white);
    fond.setPalette(p);
    auto* box = new TKSCustomGroupBox(&fond);
    box->resize(200, 100);
    box->SetCaption(QStringLiteral("HWH"));
    auto* panneau = new QWidget(box);
    panneau->setGeometry(box->ZoneClient().adjusted(0, 0, 0, -30));
    auto* edit = new QLineEdit(panneau);
    auto* seul = new QLineEdit(box);
    seul->setGeometry(box->ZoneClient().adjusted(0, box->ZoneClient().height() - 25, 0, 0));
    seul->setEnabled(false);
    int activations = 0;
    box->SetSurActivation([&](QWidget* e) {
        EXPECT_EQ(e, box);
        ++activations;
    });
    const QRect texte = box->RectCaption();
    // Anti-aliased text is never darker than its colour: black enabled, #B3B3B3 disabled.
    EXPECT_LT(qGray(PlusSombre(RenduBox(*box), texte).rgb()), 0x60);
    box->setEnabled(false);
    EXPECT_FALSE(panneau->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    const int gris = qGray(PlusSombre(RenduBox(*box), texte).rgb());
    EXPECT_GE(gris, 0xB3);
    EXPECT_LT(gris, 0xE0);
    EXPECT_EQ(activations, 0);
    box->setEnabled(true);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(seul->isEnabled());
    EXPECT_EQ(activations, 1);
    // Without GestionActivation the contents follow only the widget library's own rule.
    seul->setEnabled(false);
    box->GestionActivation = false;
    box->setEnabled(false);
    box->setEnabled(true);
    EXPECT_FALSE(seul->isEnabled());
}

TEST(GroupeBox, SkinnedOutlineAndFont) {
    TKSbsSkinData skin;
    skin.SetSkinJeuxCouleurs(JeuPredefini(3));
    QFont police(QStringLiteral("Verdana"));
    police.setPointSize(12);
    skin.DefinirPolice(police, 4);
    TKSSkinGroupBox box;
    box.SetKSSkinData(&skin);
    EXPECT_EQ(box.Arrondi().CouleurBordure().CouleurActive(), JeuPredefini(3)[3]);
    EXPECT_EQ(box.Arrondi().CouleurBordure().CouleurInactive(), 0xB3B3B3u);
    EXPECT_EQ(box.font().pointSize(), 12);
    EXPECT_EQ(box.ZoneClient().top(), box.BorderWidth() + box.HauteurTexte());
    // The caption is painted in the skin font's colour.
    TKSSkinGroupBox rouge;
    skin.DefinirCouleurPolice(QColor(Qt::red), 4);
    rouge.SetCaption(QStringLiteral("MMMMMMMM"));
    rouge.resize(200, 60);
    rouge.SetKSSkinData(&skin);
    QImage image(rouge.size(), QImage::Format_RGB32);
    rouge.render(&image);
    int rouges = 0;
    for (int y = 0; y < rouge.HauteurTexte(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 80 && c.blue() < 80) ++rouges;
        }
    EXPECT_GT(rouges, 10);
    // A box put in a skinned parent takes its skin at once.
    TKSSkinGroupBox parent;
    parent.SetKSSkinData(&skin);
    auto* enfant = new TKSSkinGroupBox;
    enfant->setParent(&parent);
    EXPECT_EQ(enfant->GetKSSkinData(), &skin);
}

}  // namespace
