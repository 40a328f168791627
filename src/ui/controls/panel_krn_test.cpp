// Bevelled panel: the inset of its children, the disabled colour and the children's state, the resize
// events, the bevel pixels; the graphic panel's owner painting last.
#include "ui/controls/panel_krn.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

namespace {

TEST(PanelKrn, TheInsetOfTheChildren) {
    using B = TBiseauPanel;
    struct Cas {
        B Exterieur, Interieur;
        int Biseau, Bordure;
        TBordurePanel Style;
        int Attendu;
    };
    for (const Cas& c : {Cas{B::bvRaised, B::bvNone, 2, 3, TBordurePanel::bsNone, 5},
                         Cas{B::bvRaised, B::bvLowered, 2, 3, TBordurePanel::bsNone, 7},
                         Cas{B::bvNone, B::bvNone, 2, 0, TBordurePanel::bsNone, 0},
                         Cas{B::bvLowered, B::bvNone, 1, 0, TBordurePanel::bsSingle, 2}})
        EXPECT_EQ(RetraitPanelKrn(c.Exterieur, c.Interieur, c.Biseau, c.Bordure, c.Style), c.Attendu);

    // A child of the panel's layout stands 5 pixels inside each edge.
    TKrnPanel panel;
    panel.SetBevelWidth(2);
    panel.SetBorderWidth(3);
    auto* disposition = new QVBoxLayout(&panel);
    disposition->setContentsMargins(0, 0, 0, 0);
    auto* enfant = new QWidget;
    disposition->addWidget(enfant);
    panel.resize(100, 60);
    disposition->activate();
    EXPECT_EQ(enfant->geometry(), QRect(5, 5, 90, 50));
}

TEST(PanelKrn, DisabledColourChildrenAndResizeEvents) {
    TKrnPanel panel;
    EXPECT_EQ(panel.size(), QSize(185, 41));
    panel.SetColor(QColor(10, 20, 30));
    auto* enfant = new QWidget(&panel);
    enfant->setEnabled(false);  // disabled on its own: comes back with the panel
    panel.setEnabled(false);
    EXPECT_EQ(panel.CouleurFond(), panel.DisabledColor());
    panel.SetDisabledColor(QColor());
    EXPECT_EQ(panel.CouleurFond(), QColor(10, 20, 30));
    EXPECT_FALSE(enfant->isEnabled());
    panel.setEnabled(true);
    EXPECT_TRUE(enfant->isEnabled());

    // Inside a shown window, as a panel is used (a hidden widget gets its size change only when shown).
    QWidget fenetre;
    auto* interieur = new TKrnPanel(&fenetre);
    auto* petit = new QWidget;
    auto* disposition = new QVBoxLayout(interieur);
    disposition->addWidget(petit);
    fenetre.show();
    std::vector<std::string> vus;
    interieur->OnPreResize = [&](QWidget*) { vus.push_back("avant " + std::to_string(petit->width())); };
    interieur->OnPostResize = [&](QWidget*) { vus.push_back("apres"); };
    interieur->Chargement = true;
    interieur->resize(120, 50);
    EXPECT_TRUE(vus.empty());
    interieur->Chargement = false;
    disposition->activate();
    const int largeur = petit->width();
    interieur->resize(200, 50);
    ASSERT_EQ(vus.size(), 2U);
    EXPECT_EQ(vus[0], "avant " + std::to_string(largeur));  // before the layout moved the child
    EXPECT_EQ(vus[1], "apres");
}

TEST(PanelKrn, BevelsAreDrawnFromTheOutsideInAndTheGraphicPanelPaintsLast) {
    TGraphicPanel panel;
    panel.resize(20, 10);
    panel.SetBevelOuter(TBiseauPanel::bvLowered);
    panel.SetBevelInner(TBiseauPanel::bvRaised);
    panel.BevelOuterShadowColor = Qt::red;
    panel.BevelOuterLightColor = Qt::green;
    panel.BevelInnerLightColor = Qt::blue;
    panel.BevelInnerShadowColor = Qt::yellow;
    panel.SetColor(Qt::white);
    bool peint = false;
    panel.OnPaint = [&](QPainter& p) {
        peint = true;
        p.fillRect(9, 4, 1, 1, Qt::black);
    };
    QImage image(panel.size(), QImage::Format_RGB32);
    panel.render(&image);
    EXPECT_TRUE(peint);
    struct Cas {
        int X, Y;
        QColor Couleur;
    };
    for (const Cas& c : {Cas{0, 0, Qt::red}, Cas{19, 9, Qt::green}, Cas{1, 1, Qt::blue}, Cas{18, 8, Qt::yellow},
                         Cas{5, 5, Qt::white}, Cas{9, 4, Qt::black}})
        EXPECT_EQ(image.pixel(c.X, c.Y), c.Couleur.rgb()) << c.X << "," << c.Y;
}

}  // namespace
