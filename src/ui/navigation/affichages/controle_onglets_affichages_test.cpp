// The main window's tab strip on the offscreen platform: the view buttons beside the current caption, their
// clicks and refusals, their reveal on a hand-driven clock, and the pixels of the band, patch, arrow and tab
// marks at the rectangles the strip draws them.
#include "ui/navigation/affichages/controle_onglets_affichages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QImage>
#include <QTest>
#include <QToolTip>

#include <string>
#include <vector>

#include "platform/attente_test.h"
#include "ui/controls/dessin.h"
#include "ui/controls/horloge_ui.h"
#include "ui/controls/menus/fenetre_menu.h"
#include "ui/controls/menus/menu_utilitaires.h"
#include "ui/navigation/affichages/affichage.h"
#include "ui/navigation/affichages/groupe_de_travail.h"

namespace onglets_affichages_essai {

TJeuxCouleurs JeuOngletsEssai() {
    TJeuxCouleurs jeu;
    jeu.Couleurs = {
        TUtilitairesCouleur::CouleurRGB(250, 240, 230), TUtilitairesCouleur::CouleurRGB(200, 0, 0),
        TUtilitairesCouleur::CouleurRGB(0, 200, 0),     TUtilitairesCouleur::CouleurRGB(100, 150, 250),
        TUtilitairesCouleur::CouleurRGB(0, 0, 200),     TUtilitairesCouleur::CouleurRGB(20, 60, 120),
        TUtilitairesCouleur::CouleurRGB(10, 10, 10)};
    return jeu;
}

// Work group of four tabs A, B, C, D with eight-letter captions (a 40-pixel caption part at one pixel a
// letter) and three displays each, whose pictures are 90 x 18 strips (18 x 18 buttons). A is current with
// its second display.
class OngletsAffichages : public testing::Test {
  protected:
    void SetUp() override {
        TKSControleCollectionAffichage::DefinirHorloge(&Horloge, [this] { return Horloge.Maintenant(); });
        Groupe.SetJeuxCouleurs(JeuOngletsEssai());
        for (const char* nom : {"A", "B", "C", "D"}) {
            TOnglet* onglet = Groupe.GetOnglets().Creer(nom);
            onglet->Libelle = "Onglet " + std::string(nom);
            for (int i = 1; i <= 3; ++i) {
                TAffichage* affichage = onglet->GetAffichages().Creer(nom + std::to_string(i));
                QImage* image = affichage->ImageModifiable();
                *image = QImage(90, 18, QImage::Format_ARGB32);
                image->fill(QColor(255, 255, 255));
            }
            onglet->GetAffichages().SetCourant(onglet->GetAffichages().Objet(1));
            Onglets.push_back(onglet);
        }
        Groupe.GetOnglets().SetCourant(Onglets[0]);
        Bande.Mesureur = [](const QFont&, const QString& Texte) { return static_cast<int>(Texte.size()); };
        Bande.resize(600, Bande.height());
        Bande.OnPageActivate = [this](TKSControleCollectionAffichage&, TObjetAffichage* o) {
            Journal.push_back("page " + o->Nom());
        };
        Bande.OnAffichageActivate = [this](TKSControleCollectionAffichage&, TObjetAffichage* o) {
            Journal.push_back("vue " + (o != nullptr ? o->Nom() : std::string("-")));
        };
    }
    void TearDown() override {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        TKSControleCollectionAffichage::DefinirHorloge(nullptr, {});
    }

    TGraphicTab* Tab(int i) const { return Bande.OngletDe(Onglets[static_cast<std::size_t>(i)]); }
    std::vector<int> Gauches() const {
        std::vector<int> g;
        for (const TKSFlatBoutonImageOptim* b : Bande.Boutons())
            g.push_back(b->isHidden() ? -1 : b->x());
        return g;
    }
    QRgb Pixel(QPoint Point) { return Bande.grab().toImage().pixel(Point); }
    static QRgb Teinte(int i) { return CouleurQt(JeuOngletsEssai()[static_cast<std::size_t>(i)]).rgb(); }

    THorlogeUiManuelle Horloge;
    TGroupeDeTravail Groupe{"PRNCP"};
    std::vector<TOnglet*> Onglets;
    TKSControleOngletsEtAffichages Bande;
    std::vector<std::string> Journal;
};

TEST_F(OngletsAffichages, ViewButtonsSitBesideTheCurrentCaption) {
    EXPECT_EQ(Bande.height(), 54);  // 21 + 18, and 15 more from the constructor
    Bande.SetOnglets(&Groupe.GetOnglets());
    Bande.show();
    EXPECT_EQ(Bande.GroupeDeTravail(), &Groupe);
    EXPECT_EQ(Bande.Couleur(), JeuOngletsEssai()[3]);
    EXPECT_EQ(Journal, (std::vector<std::string>{"page A", "vue A2"}));

    // 40 + 3 x 18 + 4 x 10 = 134; the buttons 50 in from the tab's left edge and 28 apart, shown at once.
    EXPECT_EQ(Tab(0)->geometry(), QRect(8, 3, 134, 21));
    EXPECT_EQ(Tab(1)->geometry(), QRect(142, 3, 40, 21));
    EXPECT_EQ(Gauches(), (std::vector<int>{58, 86, 114}));
    for (const TKSFlatBoutonImageOptim* b : Bande.Boutons())
        EXPECT_EQ(b->geometry().top(), 8);  // 3 + 26 / 2 - 18 / 2 + 1
    EXPECT_FALSE(Bande.Boutons()[0]->Down());
    EXPECT_TRUE(Bande.Boutons()[1]->Down());
    EXPECT_FALSE(Bande.BoutonsEnAttente());
    EXPECT_FALSE(TKSControleCollectionAffichage::PlacementBoutons());

    // Only the caption part of the current tab answers the pointer: the buttons' part belongs to them.
    EXPECT_TRUE(Tab(0)->ContientPoint(QPoint(39, 10)));
    EXPECT_FALSE(Tab(0)->ContientPoint(QPoint(41, 10)));
    EXPECT_TRUE(Tab(0)->DansZoneMenu(Tab(0)->mapToGlobal(QPoint(100, 23))));
    EXPECT_FALSE(Tab(0)->DansZoneMenu(Tab(0)->mapToGlobal(QPoint(100, 26))));

    // A hidden display has no button.
    Onglets[0]->GetAffichages().Objet(0)->Visible = false;
    Bande.Rafraichir(false);
    ASSERT_EQ(Bande.Boutons().size(), 2u);
    EXPECT_EQ(Bande.Boutons()[0]->Tag, 1);
    EXPECT_EQ(Tab(0)->width(), 40 + 36 + 30);
    EXPECT_EQ(Gauches(), (std::vector<int>{58, 86}));  // placed without animation
}

TEST_F(OngletsAffichages, AViewButtonActivatesItsDisplayARefusalKeepsTheOldOne) {
    Bande.SetOnglets(&Groupe.GetOnglets());
    Bande.show();
    Journal.clear();
    TAffichage* a1 = Onglets[0]->GetAffichages().Objet(0);
    TAffichage* a3 = Onglets[0]->GetAffichages().Objet(2);
    QTest::mouseClick(Bande.Boutons()[0], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(a1->EstCourant());
    EXPECT_EQ(Journal, (std::vector<std::string>{"vue A1"}));
    EXPECT_TRUE(Bande.Boutons()[0]->Down());
    EXPECT_FALSE(Bande.Boutons()[1]->Down());

    a3->SurAvantActivation = [](TObjetAffichage&, bool, bool& Autoriser) { Autoriser = false; };
    Journal.clear();
    QTest::mouseClick(Bande.Boutons()[2], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(a1->EstCourant());
    EXPECT_TRUE(Journal.empty());
    EXPECT_TRUE(Bande.Boutons()[0]->Down());
    EXPECT_FALSE(Bande.Boutons()[2]->Down());
}

TEST_F(OngletsAffichages, ATabClickRevealsItsButtonsOneAfterAnother) {
    Bande.SetOnglets(&Groupe.GetOnglets());
    Bande.show();
    Journal.clear();
    QTest::mouseClick(&Bande, Qt::LeftButton, {}, Tab(1)->geometry().topLeft() + QPoint(10, 10));
    EXPECT_EQ(Groupe.GetOnglets().GetCourant(), Onglets[1]);
    EXPECT_EQ(Journal, (std::vector<std::string>{"page B", "vue B2"}));
    EXPECT_EQ(Tab(0)->geometry(), QRect(8, 3, 40, 21));
    EXPECT_EQ(Tab(1)->geometry(), QRect(48, 3, 134, 21));
    EXPECT_TRUE(Bande.BoutonsEnAttente());
    EXPECT_TRUE(TKSControleCollectionAffichage::PlacementBoutons());
    EXPECT_EQ(Gauches(), (std::vector<int>{-1, -1, -1}));

    // While they are being placed, tab clicks and view buttons do nothing.
    QTest::mouseClick(&Bande, Qt::LeftButton, {}, Tab(2)->geometry().topLeft() + QPoint(10, 10));
    EXPECT_EQ(Groupe.GetOnglets().GetCourant(), Onglets[1]);

    Horloge.Avancer(10);
    EXPECT_EQ(Gauches(), (std::vector<int>{98, -1, -1}));
    Horloge.Avancer(10);
    EXPECT_EQ(Gauches(), (std::vector<int>{98, 126, -1}));
    EXPECT_FALSE(Bande.BoutonsEnAttente());  // the pressed button is placed
    Horloge.Avancer(10);
    EXPECT_EQ(Gauches(), (std::vector<int>{98, 126, 154}));
    EXPECT_FALSE(TKSControleCollectionAffichage::PlacementBoutons());

    QTest::mouseClick(&Bande, Qt::LeftButton, {}, Tab(2)->geometry().topLeft() + QPoint(10, 10));
    EXPECT_EQ(Groupe.GetOnglets().GetCourant(), Onglets[2]);
    // A placement asked by code finishes a running reveal at once.
    Bande.Rafraichir(true);
    EXPECT_FALSE(TKSControleCollectionAffichage::PlacementBoutons());
    EXPECT_EQ(Gauches(), (std::vector<int>{138, 166, 194}));
}

TEST_F(OngletsAffichages, BandPatchArrowAndMarksInTheGroupsShades) {
    Onglets[2]->Actif = false;
    Bande.SetOnglets(&Groupe.GetOnglets());
    Bande.show();
    const int ch = Bande.height();
    // The band: a 5-pixel line of shade 5 over a 10-pixel band of shade 0.
    EXPECT_EQ(Pixel(QPoint(400, ch - 13)), Teinte(5));
    EXPECT_EQ(Pixel(QPoint(400, ch - 5)), Teinte(0));
    EXPECT_EQ(Pixel(QPoint(4, ch - 5)), Teinte(3));  // the strip's own colour outside it
    // The pressed button (A2, at 86): its patch over the line and its arrow in the band.
    EXPECT_EQ(Pixel(QPoint(84, ch - 13)), Teinte(0));
    EXPECT_EQ(Pixel(QPoint(95, ch - 6)), Teinte(5));
    EXPECT_EQ(Pixel(QPoint(67, ch - 13)), Teinte(5));  // under A1: no patch
    // On the current tab, the patch goes from 2 pixels above the button to the tab's bottom.
    EXPECT_EQ(Pixel(QPoint(83, 10)), Teinte(0));
    EXPECT_EQ(Pixel(QPoint(81, 10)), Teinte(5));  // the current tab's fill
    // The other tabs: display squares under the caption, shade 5, or 1 for a disabled tab; a separator on
    // the left edge unless the tab follows the current one.
    const int bas = 3 + 21 - 7 + 2;
    EXPECT_EQ(Pixel(QPoint(Tab(1)->x() + 9, bas)), Teinte(5));
    EXPECT_EQ(Pixel(QPoint(Tab(2)->x() + 9, bas)), Teinte(1));
    EXPECT_EQ(Pixel(QPoint(Tab(1)->x() + 1, 10)), Teinte(3));
    EXPECT_EQ(Pixel(QPoint(Tab(2)->x() + 1, 10)), Teinte(5));

    // No current display: no patch and no arrow.
    Onglets[0]->GetAffichages().SetCourant(nullptr);
    Bande.SetOnglets(&Groupe.GetOnglets());
    EXPECT_TRUE(Bande.BoutonsEnAttente());
    EXPECT_EQ(Pixel(QPoint(84, ch - 13)), Teinte(5));
    EXPECT_EQ(Pixel(QPoint(95, ch - 6)), Teinte(0));
    EXPECT_EQ(Pixel(QPoint(83, 10)), Teinte(5));
}

TEST_F(OngletsAffichages, AHoveredButtonHasItsArrow) {
    Bande.SetOnglets(&Groupe.GetOnglets());
    Bande.show();
    const int ch = Bande.height();
    EXPECT_EQ(Pixel(QPoint(67, ch - 6)), Teinte(0));
    QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(Bande.Boutons()[0], &entree);
    EXPECT_EQ(Bande.BoutonSurvole(), Bande.Boutons()[0]);
    EXPECT_EQ(Pixel(QPoint(67, ch - 6)), Teinte(5));
    EXPECT_EQ(Pixel(QPoint(67, ch - 13)), Teinte(5));  // an arrow, no patch
    QEvent sortie(QEvent::Leave);
    QApplication::sendEvent(Bande.Boutons()[0], &sortie);
    EXPECT_EQ(Bande.BoutonSurvole(), nullptr);
    EXPECT_EQ(Pixel(QPoint(67, ch - 6)), Teinte(0));
    // The pressed button is never the hovered one.
    QApplication::sendEvent(Bande.Boutons()[1], &entree);
    EXPECT_EQ(Bande.BoutonSurvole(), nullptr);
}

TEST_F(OngletsAffichages, ATabsMenuListsItsDisplaysAndStaysOverTheZoneUnderIt) {
    Bande.SetOnglets(&Groupe.GetOnglets());
    Bande.move(100, 100);
    Bande.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Bande, attente_essais::kPlafondMs));
    const QPoint dansB = Tab(1)->geometry().topLeft() + QPoint(10, 10);
    QCursor::setPos(Bande.mapToGlobal(dansB));
    QTest::mouseMove(&Bande, dansB);
    Horloge.Avancer(1500);
    auto* fenetre = dynamic_cast<TKSFenetreMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(fenetre, nullptr);
    EXPECT_EQ(fenetre->objectName(), QStringLiteral("B"));
    // Placed 5 pixels under the tab, in the tab's colours.
    EXPECT_EQ(fenetre->mapToGlobal(QPoint(0, 0)), Tab(1)->mapToGlobal(QPoint(0, 26)));
    ASSERT_EQ(fenetre->Menu().Count(), 3);
    EXPECT_EQ(fenetre->Menu().Items(0)->Caption, QStringLiteral("B1 Oubli de la description !"));

    // The 5-pixel zone between the tab and its menu keeps the menu open.
    QCursor::setPos(Tab(1)->mapToGlobal(QPoint(10, 23)));
    Horloge.Avancer(100);
    ASSERT_EQ(QApplication::activePopupWidget(), fenetre);

    // A display chosen: activated with its tab, the strip refreshed with its buttons shown at once.
    Journal.clear();
    fenetre->Choisir(2);
    EXPECT_EQ(Groupe.GetOnglets().GetCourant(), Onglets[1]);
    EXPECT_TRUE(Onglets[1]->GetAffichages().Objet(2)->EstCourant());
    EXPECT_EQ(Journal, (std::vector<std::string>{"page B", "vue B3"}));
    EXPECT_EQ(Gauches(), (std::vector<int>{98, 126, 154}));
    EXPECT_TRUE(Bande.Boutons()[2]->Down());
    EXPECT_FALSE(TKSControleCollectionAffichage::PlacementBoutons());

    // Elsewhere on the strip, the menu closes on the next tick.
    const QPoint dansC = Tab(2)->geometry().topLeft() + QPoint(10, 10);
    QCursor::setPos(Bande.mapToGlobal(dansC));
    QTest::mouseMove(&Bande, dansC);
    Horloge.Avancer(100);  // within 1.5 s of the last close: at once
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QCursor::setPos(Bande.mapToGlobal(QPoint(500, 10)));
    Horloge.Avancer(100);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(OngletsAffichages, DisablingTheStripDropsTheButtons) {
    Bande.SetOnglets(&Groupe.GetOnglets());
    Bande.setEnabled(false);
    EXPECT_TRUE(Bande.Boutons().empty());
    EXPECT_EQ(Groupe.GetOnglets().GetCourant(), nullptr);
    Bande.setEnabled(true);
    Onglets[3]->Activer(false, false);
    Bande.Rafraichir(true);
    EXPECT_EQ(Bande.Boutons().size(), 3u);
    EXPECT_EQ(Gauches(), (std::vector<int>{8 + 3 * 40 + 50, 8 + 3 * 40 + 78, 8 + 3 * 40 + 106}));
}

// The strip's hint over a tab is the tab's Bulle: a disabled tab says why; a tab without one shows none.
TEST_F(OngletsAffichages, TheHintOverATabIsItsBulle) {
    Bande.SetOnglets(&Groupe.GetOnglets());
    Onglets[2]->Actif = false;
    Onglets[2]->Bulle = "Indisponible : connect\xC3\xA9";
    Bande.Rafraichir(false);
    Bande.show();
    QCoreApplication::processEvents();
    auto survol = [this](int i) {
        const QPoint point = Tab(i)->geometry().center();
        QHelpEvent aide(QEvent::ToolTip, point, Bande.mapToGlobal(point));
        QCoreApplication::sendEvent(&Bande, &aide);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_TRUE(survol(1).isEmpty());
    EXPECT_EQ(survol(2), QString::fromUtf8("Indisponible : connect\xC3\xA9"));
    QToolTip::hideText();
}

}  // namespace onglets_affichages_essai
