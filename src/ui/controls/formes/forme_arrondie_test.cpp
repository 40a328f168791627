// Rounded forms: the hit-test table, the border-width floor, the band's place and the client height kept
// when the band is toggled, Escape, the band buttons, a fake resize rebuilding the region, the skin.
#include "ui/controls/formes/forme_arrondie.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QResizeEvent>
#include <QTest>

#include "ui/controls/bouton_image_plat.h"
#include "ui/controls/dessin.h"
#include "ui/controls/panel_titre.h"
#include "ui/skin/jeux_couleurs.h"

namespace {

// With this geometry the client origin is (4, 30) and the grip spans (412, 199) to (427, 214). For
// example (200, 210) gives client y 180 and dy = 26 + 180 - 211 = -5, inside the bottom zone,
// while (200, 207) gives dy = -8 and falls through to zAucune.
TEST(FormeArrondieZones, HitTestTableWithBorderWidth4AndTheBand) {
    TGeometrieForme g;
    g.Taille = {424, 211};
    g.BorderWidth = 4;
    g.HauteurBande = 22;
    g.Resizeable = true;
    g.TailleGrip = {16, 16};
    struct Cas {
        QPoint Point;
        bool SurBouton;
        TZoneForme Attendue;
    };
    const Cas cas[] = {
        {{200, 210}, false, zBas},     {{200, 208}, false, zBas},      {{200, 207}, false, zAucune},
        {{423, 100}, false, zDroite},  {{421, 100}, false, zDroite},   {{420, 100}, false, zAucune},
        {{200, 0}, false, zHaut},      {{200, 7}, false, zHaut},       {{200, 8}, false, zObjet},
        {{0, 100}, false, zGauche},    {{11, 100}, false, zGauche},    {{12, 100}, false, zAucune},
        {{415, 200}, false, zBasDroite}, {{300, 20}, true, zBordure},    {{100, 100}, false, zAucune},
    };
    // The point is streamed on failure so that the failing row of the table can be identified.
    for (const Cas& c : cas)
        EXPECT_EQ(ZoneForme(g, c.Point, c.SurBouton), c.Attendue) << c.Point.x() << "," << c.Point.y();
    // The grip passes the window's edge by the border width.
    EXPECT_EQ(RectangleGrip(g), QRect(412, 199, 16, 16));
    // Not resizeable: only the band answers, 18 over a button, 19 elsewhere.
    g.Resizeable = false;
    // Without Resizeable, ZoneForme returns the band answer before any edge test, so the bottom
    // and left edge points fall back to zAucune.
    EXPECT_EQ(ZoneForme(g, {200, 210}, false), zAucune);
    EXPECT_EQ(ZoneForme(g, {0, 100}, false), zAucune);
    EXPECT_EQ(ZoneForme(g, {200, 10}, true), zBordure);
    EXPECT_EQ(ZoneForme(g, {200, 10}, false), zObjet);
    // The band starts at y = 4, so y = 2 lies above it and gets no band answer.
    EXPECT_EQ(ZoneForme(g, {200, 2}, false), zAucune);
    // Without the band: no band zone.
    g.AvecTitre = false;
    // With neither the band nor Resizeable, no test can match.
    EXPECT_EQ(ZoneForme(g, {200, 10}, false), zAucune);
    EXPECT_EQ(RectangleBande(g), QRect());
}

TEST(FormeArrondieZones, BorderWidthFloor) {
    // The floor is outline + round(radius x 0.3): 2 + round(6) = 8 raises 1 to 8, 2 + round(2.4) =
    // 4 raises 0 to 4, and 10 is above its floor of 4 and kept.
    EXPECT_EQ(LargeurBordureForme(1, 2, 20), 8);
    EXPECT_EQ(LargeurBordureForme(0, 2, 8), 4);
    EXPECT_EQ(LargeurBordureForme(10, 2, 8), 10);
}

TEST(FormeArrondie, DefaultsBandAndClientHeightKeptWhenToggled) {
    TKSFormArrondie forme;
    EXPECT_EQ(forme.width(), 424);
    const int hauteur = forme.height(), bande = forme.Titre()->height();
    EXPECT_EQ(forme.BorderWidth(), 4);
    EXPECT_TRUE(forme.windowFlags() & Qt::FramelessWindowHint);
    ASSERT_NE(forme.Titre(), nullptr);
    EXPECT_TRUE(forme.Titre()->BoutonFermer());
    EXPECT_FALSE(forme.Titre()->BoutonAide());
    // The band sits at RectangleBande's place: (4, 4) and 424 - 8 = 416 wide.
    EXPECT_EQ(forme.Titre()->geometry(), QRect(4, 4, 416, forme.Titre()->height()));
    // 1 is below the floor of 4 given by the default radius 8 and outline 2, so the border width
    // stays 4.
    forme.SetBorderWidth(1);
    EXPECT_EQ(forme.BorderWidth(), 4);
    const int client = forme.contentsRect().height();
    // Toggling the band changes the form's height, not the client height, and the point (200, 10)
    // loses its band answer.
    forme.SetAvecTitre(false);
    EXPECT_EQ(forme.contentsRect().height(), client);
    EXPECT_EQ(forme.Zone({200, 10}), zAucune);
    forme.SetAvecTitre(true);
    EXPECT_EQ(forme.contentsRect().height(), client);
    EXPECT_EQ(forme.height(), hauteur);
    // A taller band makes the form taller by as much.
    forme.Titre()->SetCaption(QStringLiteral("Un titre bien trop long pour une seule ligne de ce bandeau-ci, "
                                             "qui passe donc \u00E0 la ligne suivante puis encore une fois"));
    // Disposer is called directly so that the band's new height, taken from the wrapped caption,
    // is applied before the checks.
    forme.Titre()->Disposer();
    EXPECT_GT(forme.Titre()->height(), bande);
    // The part of the form's height outside the band is unchanged, so the form grew by exactly the
    // band's growth.
    EXPECT_EQ(forme.height() - forme.Titre()->height(), hauteur - bande);
    EXPECT_EQ(forme.contentsRect().height(), client);
}

TEST(FormeArrondie, EscapeClosesFromAChildAndCloseButtonFiresItsEvent) {
    TKSFormArrondie forme;
    auto* edit = new QLineEdit(&forme);
    forme.show();
    edit->setFocus();
    ASSERT_TRUE(forme.isVisible());
    // Escape is sent to the focused child, not to the form, and must still close the form.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(forme.isVisible());

    TKSFormArrondie autre;
    int fermetures = 0;
    autre.OnBoutonFermerTitreClick = [&](QWidget*) { ++fermetures; };
    autre.show();
    // Clicking the band's close button must run the handler once and then close the form.
    QTest::mouseClick(autre.Titre()->BoutonFermerControle(), Qt::LeftButton);
    EXPECT_EQ(fermetures, 1);
    EXPECT_FALSE(autre.isVisible());
}

TEST(FormeArrondie, ResizeLaysOutTheBandAndRebuildsTheRegionAndRepaintsAreQueued) {
    TKSFormArrondie forme;
    forme.SetResizeable(true);
    const QRegion avant = forme.Arrondi().Region();
    forme.resize(300, 150);
    // Qt defers resize events for a widget that is not shown, so one is sent explicitly to drive
    // resizeEvent.
    QResizeEvent e(QSize(300, 150), QSize(424, 211));
    QApplication::sendEvent(&forme, &e);
    // The band spans the width less 8: 300 - 8 = 292.
    EXPECT_EQ(forme.Titre()->width(), 292);
    EXPECT_NE(forme.Arrondi().Region(), avant);
    // The rebuilt region's bounds are one pixel larger than the 300 x 150 window in each
    // direction.
    EXPECT_EQ(forme.Arrondi().Region().boundingRect(), QRect(0, 0, 301, 151));
    // The bottom-left corner is rounded, the top-left one square.
    EXPECT_FALSE(forme.Arrondi().Region().contains(QPoint(0, 149)));
    EXPECT_TRUE(forme.Arrondi().Region().contains(QPoint(0, 0)));
    // With client origin (4, 30), the point (150, 149) gives dy = 26 + 119 - 150 = -5, inside the
    // bottom zone.
    EXPECT_EQ(forme.Zone({150, 149}), zBas);
    const int repeints = forme.RepeintsBande();
    forme.SetCaption(QStringLiteral("Titre"));
    forme.SetAide(true);
    // Repaint requests are posted, not run, so the count stays the same until the queued calls are
    // delivered.
    EXPECT_EQ(forme.RepeintsBande(), repeints);
    QCoreApplication::sendPostedEvents(&forme, QEvent::MetaCall);
    // Two requests made before delivery give a single repaint.
    EXPECT_EQ(forme.RepeintsBande(), repeints + 1);
}

TEST(FormeArrondie, SkinGivesColoursAndThePostInitEvent) {
    TKSbsSkinData skin;
    skin.SetSkinJeuxCouleurs(JeuPredefini(3));
    TKSSkinFormArrondie forme;
    ASSERT_NE(forme.TitreDlg(), nullptr);
    int appels = 0;
    // The handler counts only calls that pass the very skin given to SetKSSkinData.
    forme.OnPostInitSkinData = [&](TKSbsSkinData* s) { appels += s == &skin; };
    forme.SetKSSkinData(&skin);
    EXPECT_EQ(appels, 1);
    // Entry 0 of the colour set becomes the form's background colour, and entry 5 becomes the
    // active outline colour.
    EXPECT_EQ(forme.palette().color(forme.backgroundRole()), CouleurQt(JeuPredefini(3)[0]));
    EXPECT_EQ(forme.Arrondi().CouleurBordure().CouleurActive(), JeuPredefini(3)[5]);
    EXPECT_EQ(forme.TitreDlg()->GetKSSkinData(), &skin);
}

}  // namespace
