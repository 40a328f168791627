// The tab strips' geometry and drawing choices, without widgets.
#include "ui/navigation/affichages/regles_onglets.h"

#include <gtest/gtest.h>

#include "ui/controls/menus/menu_utilitaires.h"

using namespace regles_onglets;

// Long captions need 8 + sum − Chevauchement × (tabs − 1) to be strictly below the strip width,
// and each case sits on one side of that bound. With no tab only the 8-pixel margin counts: 8 < 9
// gives mode 0, but 8 against 8 gives mode 1.
TEST(ReglesOnglets, CaptionModeFollowsTheRoomLeft) {
    struct Cas {
        std::vector<int> largeurs;
        int chevauchement, largeur, mode;
    } cas[] = {
        {{80, 80, 80, 80}, 5, 320, 0},  // 8 + 320 - 15 = 313 < 320
        {{80, 80, 80, 80}, 5, 300, 1},
        {{80, 80, 80, 80}, 5, 313, 1},  // equal is not below
        {{80, 80, 80, 80}, 0, 328, 1},
        {{100}, 5, 109, 0},             // one tab: no overlap subtracted
        {{}, 5, 9, 0},
        {{}, 5, 8, 1},
    };
    // Each case has its own strip width, so streaming it names the failing case.
    for (const Cas& c : cas)
        EXPECT_EQ(ModeLibelles(c.largeurs, c.chevauchement, c.largeur), c.mode) << c.largeur;
}

TEST(ReglesOnglets, TabWidths) {
    // The 40-pixel floor holds even with no caption: 0 + 10 + 13 = 23 is raised to 40.
    EXPECT_EQ(LargeurTexteTab(0, 10, 13), 40);  // no caption: still 40
    // 16 + 10 + 13 = 39 is still one pixel short of the floor.
    EXPECT_EQ(LargeurTexteTab(16, 10, 13), 40);
    EXPECT_EQ(LargeurTexteTab(50, 10, 13), 73);
    // LargeurOnglet applies the same 40 floor to the width of whichever caption mode the strip
    // chose.
    EXPECT_EQ(LargeurOnglet(12), 40);
    EXPECT_EQ(LargeurOnglet(73), 73);

    // A current enabled tab adds 18 per display and 10 for each of the n + 1 gaps, so 3 displays
    // give 40 + 54 + 40. Other tabs only need the row of squares, 2 × MargeTexte + 7n − 2 + R, and
    // keep the base when that is smaller, as 45 is kept with no display.
    struct Cas {
        int base, n;
        bool courant;
        int marge, rayon, largeur;
    } cas[] = {
        {40, 3, true, 6, 5, 134},  // 40 + 54 + 40
        {40, 0, true, 6, 5, 40},
        {60, 1, true, 6, 7, 98},   // 60 + 18 + 20
        {40, 3, false, 6, 5, 40},  // 12 + 21 - 2 + 5 = 36 < 40
        {40, 5, false, 6, 5, 50},  // 12 + 35 - 2 + 5
        {45, 0, false, 6, 7, 45},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(LargeurTexteOnglet(c.base, c.n, c.courant, c.marge, c.rayon), c.largeur)
            << c.base << " " << c.n << " " << c.courant;
}

// Left alignment fills from x = 8 with the list's last entry: 70 wide at 8, 60 at 73, 50 at 128.
// Right alignment starts at 392 = 400 − 8 with the list's first entry: 50 at 342, 60 at 287, 70 at
// 222. Each step is pulled back by the 5-pixel overlap.
TEST(ReglesOnglets, PlacementLeftAndRightWithOverlap) {
    // Tab list order: the last object of the collection first.
    const std::vector<int> largeurs{50, 60, 70};
    EXPECT_EQ(PlacerOnglets(largeurs, false, 5, 400), (std::vector<int>{8 + 70 - 5 + 60 - 5, 8 + 70 - 5, 8}));
    EXPECT_EQ(PlacerOnglets(largeurs, false, 0, 400), (std::vector<int>{138, 78, 8}));
    EXPECT_EQ(PlacerOnglets(largeurs, true, 5, 400),
              (std::vector<int>{392 - 50, 392 - 50 - 60 + 5, 392 - 50 - 60 + 5 - 70 + 5}));
    // An empty list gives no position with either alignment.
    EXPECT_TRUE(PlacerOnglets({}, true, 5, 400).empty());

    // The current index appears twice, once in list order and again at the end, so it is raised
    // over all the others. With -1 only the list order remains.
    EXPECT_EQ(OrdreEmpilement(3, 1), (std::vector<int>{0, 1, 2, 1}));
    EXPECT_EQ(OrdreEmpilement(3, -1), (std::vector<int>{0, 1, 2}));
}

TEST(ReglesOnglets, RegionsRoundTheRightEnd) {
    // Strip tab 80 x 20, radius 13: square left part up to x = 66, quarter ellipse (54, 0, 80, 40) beyond.
    const QRegion tab = RegionTab(80, 20, 13);
    EXPECT_TRUE(tab.contains(QPoint(0, 0)));
    EXPECT_TRUE(tab.contains(QPoint(66, 0)));
    EXPECT_TRUE(tab.contains(QPoint(66, 19)));
    EXPECT_TRUE(tab.contains(QPoint(79, 19)));  // the ellipse's widest row is at the bottom
    // Near the top, the ellipse (centred at (67, 20), radii 13 and 20) is too narrow to reach x =
    // 79; this is what rounds the corner.
    EXPECT_FALSE(tab.contains(QPoint(79, 1)));
    // Row 20 is the exclusive bottom edge.
    EXPECT_FALSE(tab.contains(QPoint(10, 20)));

    // Main strip tab 80 x 21, radius 5: only the top-right corner is rounded.
    const QRegion onglet = RegionOnglet(80, 21, 5);
    // The rectangle ends at 80 − 5 = 75 exclusive, so 74 is the last square column on row 0.
    // Column 79 on that row lies outside the ellipse (70, 0, 80, 10).
    EXPECT_TRUE(onglet.contains(QPoint(74, 0)));
    EXPECT_FALSE(onglet.contains(QPoint(79, 0)));
    // From y = R = 5 the rectangle (75, 5, 80, 21) fills the right edge down to the bottom.
    EXPECT_TRUE(onglet.contains(QPoint(79, 5)));
    EXPECT_TRUE(onglet.contains(QPoint(79, 20)));
    EXPECT_FALSE(onglet.contains(QPoint(0, 21)));
    // A radius as large as the height: no square lower-right part.
    EXPECT_FALSE(RegionOnglet(80, 10, 10).contains(QPoint(79, 1)));

    // The current tab's clickable part is its base width by the full height, so the view buttons,
    // which start 10 pixels further right, lie outside it.
    EXPECT_EQ(ZoneCliquableOngletCourant(40, 21), QRect(0, 0, 40, 21));
    // The menu zone starts on row 21, the tab's exclusive bottom, and spans the whole 134-pixel
    // width for 5 rows.
    EXPECT_EQ(ZoneMenuOnglet(134, 21), QRect(0, 21, 134, 5));
}

TEST(ReglesOnglets, CaptionPositions) {
    // 20 / 2 − 14 / 2 = 3. With 21 and 15 both halves truncate to 10 − 7, which gives the same 3.
    EXPECT_EQ(PositionTexteTab(10, 20, 14), QPoint(10, 3));
    EXPECT_EQ(PositionTexteTab(10, 21, 15), QPoint(10, 3));
    // Displays reserve 7 rows at the bottom: (22 − 7) / 2 = 7, plus 2 when current and enabled or
    // 1 otherwise, minus 7. Without displays both a and c are 0, so current and non-current tabs
    // agree.
    struct Cas {
        int hauteur, n;
        bool courant;
        int y;
    } cas[] = {
        {22, 3, true, 2},   // (22 - 7) / 2 + 2 - 7
        {22, 3, false, 1},  // (22 - 7) / 2 + 1 - 7
        {22, 0, true, 4},   // 22 / 2 - 7
        {22, 0, false, 4},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(PositionTexteOnglet(6, c.hauteur, 14, c.n, c.courant), QPoint(6, c.y)) << c.n << c.courant;
}

TEST(ReglesOnglets, FillAndFontByState) {
    // A disabled tab gets the unselected fill even when it is also current and hovered.
    EXPECT_EQ(RemplissageTab(false, true, true), TRemplissage::NonSelectionne);
    EXPECT_EQ(RemplissageTab(true, false, false), TRemplissage::NonSelectionne);
    // Current wins over hover.
    EXPECT_EQ(RemplissageTab(true, true, true), TRemplissage::Courant);
    EXPECT_EQ(RemplissageTab(true, false, true), TRemplissage::Survol);
    // The font follows the same priority (disabled, then current, then hover), with Propre for an
    // enabled tab that is neither current nor hovered.
    EXPECT_EQ(PoliceTab(false, true, true), TPolice::Desactivee);
    EXPECT_EQ(PoliceTab(true, true, true), TPolice::Courante);
    EXPECT_EQ(PoliceTab(true, false, true), TPolice::Survol);
    EXPECT_EQ(PoliceTab(true, false, false), TPolice::Propre);
}

// The TEtatOnglet fields, in order, are Courant, Actif, ObjetActif, PremierVisible,
// PrecedentCourantActif, BoutonsEnAttente. In these cases the separator is dropped for the first
// visible tab and for the tab right after the enabled current one. On the current enabled tab,
// BoutonsEnAttente suppresses the patch and the separator as well.
TEST(ReglesOnglets, MarksOfAMainStripTab) {
    struct Cas {
        TEtatOnglet etat;
        bool carres;
        int teinte;
        bool separateur, patch;
    } cas[] = {
        // Not current: squares in shade 5, separator unless first or after the enabled current tab.
        {{false, true, true, false, false, false}, true, 5, true, false},
        {{false, true, true, true, false, false}, true, 5, false, false},
        {{false, true, true, false, true, false}, true, 5, false, false},
        // A disabled tab's object: shade 1.
        {{false, false, false, false, false, false}, true, 1, true, false},
        // Current but the strip disabled: drawn as not current.
        {{true, false, true, true, false, false}, true, 5, false, false},
        // Current and enabled: the patch, and the separator only for a disabled object.
        {{true, true, true, false, false, false}, false, 5, false, true},
        {{true, true, false, false, false, false}, false, 5, true, true},
        // Buttons pending: nothing.
        {{true, true, false, false, false, true}, false, 5, false, false},
    };
    // Each mark is checked on its own. The shade is checked only when squares are drawn, since it
    // matters only then.
    for (const Cas& c : cas) {
        const TMarquesOnglet m = MarquesOnglet(c.etat);
        EXPECT_EQ(m.Carres, c.carres);
        if (m.Carres) {
            EXPECT_EQ(m.TeinteCarres, c.teinte);
        }
        EXPECT_EQ(m.Separateur, c.separateur);
        EXPECT_EQ(m.Patch, c.patch);
    }
    // The squares start at x = MargeTexte + 2 = 8 and y = h − 7 = 15, and step by 7: 8, 15, 22.
    EXPECT_EQ(CarresAffichages(3, 6, 22),
              (std::vector<QRect>{QRect(8, 15, 5, 5), QRect(15, 15, 5, 5), QRect(22, 15, 5, 5)}));
    EXPECT_TRUE(CarresAffichages(0, 6, 22).empty());
    EXPECT_EQ(SeparateurOnglet(22), QRect(0, 0, 2, 22));
    // The patch widens the button by 4 on each side (left 46, width 26). It runs from 2 rows above
    // the button's top, y = 3, down to the tab's bottom: 3 + 19 = 22.
    EXPECT_EQ(PatchOnglet(QRect(50, 5, 18, 18), 22), QRect(46, 3, 26, 19));
}

TEST(ReglesOnglets, ViewButtonsBandPatchAndArrow) {
    // A 40-pixel caption part: buttons 50 in from the tab's left edge, 28 apart.
    EXPECT_EQ(GauchesBoutons(100, 40, {18, 18, 18}), (std::vector<int>{150, 178, 206}));
    // Widths may differ: the second button starts at 50 + 20 + 10 = 80, 10 pixels after the first
    // one's right edge.
    EXPECT_EQ(GauchesBoutons(0, 40, {20, 16}), (std::vector<int>{50, 80}));
    EXPECT_EQ(HautBouton(3, 21, 18), 8);  // 3 + 13 - 9 + 1
    EXPECT_EQ(HautBouton(3, 22, 17), 9);  // 3 + 13 - 8 + 1

    // Band of a 300 x 39 strip: from x 8, its right end rounded before 292.
    const QRegion bande = RegionBande(300, 39, 24);
    // The rectangle (8, 24, 282, 39) covers columns 8 to 281 and rows 24 to 38.
    EXPECT_TRUE(bande.contains(QPoint(8, 24)));
    EXPECT_TRUE(bande.contains(QPoint(281, 24)));
    EXPECT_TRUE(bande.contains(QPoint(281, 38)));
    // Column 7 lies in the left margin.
    EXPECT_FALSE(bande.contains(QPoint(7, 30)));
    // The ellipse (272, 24, 292, 49) is centred on row 36.5. At row 24 it is too narrow to reach
    // column 291, while at row 37 it reaches column 290.
    EXPECT_FALSE(bande.contains(QPoint(291, 24)));
    EXPECT_TRUE(bande.contains(QPoint(290, 37)));
    // Row 39 equals the client height, which is the exclusive bottom.
    EXPECT_FALSE(bande.contains(QPoint(200, 39)));

    const QRect bouton(150, 8, 18, 18);
    // The patch takes the button's column widened by 4 on each side (left 146, width 26), starting
    // at the band's top, CH − 15 = 24, and running for 10 rows.
    EXPECT_EQ(RectanglePatch(bouton, 39), QRect(146, 24, 26, 10));
    // The arrow's base spans from the button's left + 1 to its right edge (151 to 168) on row CH −
    // 10 = 29. Its tip is at the button's centre, 150 + 9, on the last row, 38.
    EXPECT_EQ(TriangleFleche(bouton, 39), (QPolygon{QPoint(151, 29), QPoint(168, 29), QPoint(159, 38)}));
    // Both repaint rectangles use the same 4-pixel widening. The column runs the full client
    // height, and the bottom part runs from CH − 10 = 29 to 39.
    EXPECT_EQ(ColonneBouton(bouton, 39), QRect(146, 0, 26, 39));
    EXPECT_EQ(BasSousBouton(bouton, 39), QRect(146, 29, 26, 10));
}

TEST(ReglesOnglets, MenuLookFromTheObjectColours) {
    // The test starts from the popup preset. The checks below cover the two sizes, the two flags
    // and the fields derived from the three colours.
    TStyleMenu style = TStyleMenu::Popup();
    const TCouleur rouge = TUtilitairesCouleur::CouleurRGB(255, 0, 0);
    const TCouleur gris = TUtilitairesCouleur::CouleurRGB(128, 128, 128);
    const TCouleur bleu = TUtilitairesCouleur::CouleurRGB(0, 0, 200);
    StyleMenuOnglet(style, rouge, gris, bleu);
    EXPECT_EQ(style.BarWidth, 26);
    EXPECT_EQ(style.MenuItemHeight, 20);
    EXPECT_TRUE(style.FlatMenu);
    EXPECT_TRUE(style.Degrade);
    // Red (0, 100, 50) less 0.3 and 0.07: (254, 0, 0); grey (0, 0, 50) plus as much: (128, 127, 127).
    EXPECT_EQ(style.Color, TUtilitairesCouleur::CouleurRGB(254, 0, 0));
    // The bar and the background share the lowered border colour.
    EXPECT_EQ(style.BarColor, style.Color);
    EXPECT_EQ(style.EndGradientColor, TUtilitairesCouleur::CouleurRGB(128, 127, 127));
    // The border and checked marks keep the border colour unchanged. The selection, selected
    // border and separator all take the selection colour.
    EXPECT_EQ(style.BorderColor, rouge);
    EXPECT_EQ(style.CheckedColor, rouge);
    EXPECT_EQ(style.SelectedColor, bleu);
    EXPECT_EQ(style.SelectedBorderColor, bleu);
    EXPECT_EQ(style.SeparatorColor, bleu);
}

// The TEntreeTic fields, in order, are MenuVisible, PointeurSurBande, PointeurDansOnglet,
// PointeurDansZoneMenu, PointeurSurMenu, DerniereFermeture, Maintenant. An open menu stays while
// the pointer is on the strip inside the tab or its menu zone, or is over the menu window, and
// closes otherwise. With the menu closed, the pointer must be both on the strip and in the tab, or
// the tab is left.
TEST(ReglesOnglets, HoverTickKeepsClosesOrOpensTheMenu) {
    struct Cas {
        TEntreeTic entree;
        TActionTic action;
    } cas[] = {
        {{true, true, true, false, false, {}, 0}, TActionTic::Rien},
        {{true, true, false, true, false, {}, 0}, TActionTic::Rien},
        {{true, true, false, false, false, {}, 0}, TActionTic::FermerMenu},
        {{true, false, false, false, true, {}, 0}, TActionTic::Rien},  // over the menu itself
        {{true, false, false, false, false, {}, 0}, TActionTic::FermerMenu},
        {{false, true, false, false, false, {}, 0}, TActionTic::Quitter},
        {{false, false, true, false, false, {}, 0}, TActionTic::Quitter},
        // A menu closed less than 1.5 s ago: the next tab's menu opens at once.
        {{false, true, true, false, false, 9000, 10499}, TActionTic::OuvrirMenu},
        {{false, true, true, false, false, 9000, 10500}, TActionTic::Rien},
    };
    for (const Cas& c : cas) {
        // The counter restarts at 0 for each case, so the case 1500 ms after the close cannot
        // reach the delay and gives Rien.
        int compteur = 0;
        EXPECT_EQ(DecisionTic(c.entree, compteur), c.action);
    }

    // Without a recent close the menu opens on the fifteenth tick (1500 ms).
    TEntreeTic survol;
    // With no recent close each tick adds 100 ms. After 14 ticks the count is 1400, and the
    // fifteenth tick brings it to 1500, which is kDelaiMenu.
    survol.PointeurSurBande = survol.PointeurDansOnglet = true;
    int compteur = 0;
    for (int i = 1; i < 15; ++i)
        ASSERT_EQ(DecisionTic(survol, compteur), TActionTic::Rien) << i;
    EXPECT_EQ(DecisionTic(survol, compteur), TActionTic::OuvrirMenu);
}
