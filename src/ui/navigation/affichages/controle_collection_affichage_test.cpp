// The strip of displays on the offscreen platform: layout and captions, clicks and their refusal, the
// drop-down menu and its submenus, the hover timer on a hand-driven clock, refresh and enabling.
#include "ui/navigation/affichages/controle_collection_affichage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QTest>

#include <string>
#include <vector>

#include "platform/attente_test.h"
#include "ui/controls/horloge_ui.h"
#include "ui/controls/menus/fenetre_menu.h"
#include "ui/controls/menus/popup_menu.h"
#include "ui/navigation/affichages/affichage.h"
#include "ui/navigation/affichages/groupe_de_travail.h"

namespace bande_affichages_essai {

// Four tabs A, B, C, D: long captions of 57 characters, short ones of 10 (one pixel a character, so that
// a long-caption tab is 57 + 10 + 13 = 80 wide); D has no short caption. Each tab has two displays.
class BandeAffichages : public testing::Test {
  protected:
    void SetUp() override {
        TKSControleCollectionAffichage::DefinirHorloge(&Horloge, [this] { return Horloge.Maintenant(); });
        for (const char* nom : {"A", "B", "C", "D"}) {
            TOnglet* onglet = Groupe.GetOnglets().Creer(nom);
            onglet->Libelle = std::string(57, nom[0]);
            if (nom[0] != 'D') onglet->LibelleCourt = std::string(10, nom[0]);
            onglet->GetAffichages().Creer(std::string(nom) + "1")->Libelle = std::string("Vue ") + nom + "1";
            onglet->GetAffichages().Creer(std::string(nom) + "2")->Libelle = std::string("Vue ") + nom + "2";
            Onglets.push_back(onglet);
        }
        Bande.Mesureur = [](const QFont&, const QString& Texte) { return static_cast<int>(Texte.size()); };
        Bande.SetHauteurOnglet(20);
        Bande.resize(320, Bande.height());
        Bande.move(100, 100);
        Bande.show();
        Bande.OnPageActivate = [this](TKSControleCollectionAffichage&, TObjetAffichage* o) {
            Journal.push_back("page " + o->Nom());
        };
    }
    void TearDown() override {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        TKSControleCollectionAffichage::DefinirHorloge(nullptr, {});
    }
    // The tab of an object and a point inside its caption, in strip coordinates.
    TGraphicTab* Tab(int i) const { return Bande.OngletDe(Onglets[static_cast<std::size_t>(i)]); }
    QPoint Dans(int i) const { return Tab(i)->geometry().topLeft() + QPoint(20, 10); }

    THorlogeUiManuelle Horloge;
    TGroupeDeTravail Groupe{"G"};
    std::vector<TOnglet*> Onglets;
    TKSControleCollectionAffichage Bande;
    std::vector<std::string> Journal;
};

TEST_F(BandeAffichages, LongCaptionsWhileTheyFitElseShortOnes) {
    Bande.SetOnglets(&Groupe.GetOnglets());
    // No current tab: the last visible one became current, without events from the model.
    EXPECT_EQ(Groupe.GetOnglets().GetCourant(), Onglets[3]);
    ASSERT_EQ(Bande.Onglets().size(), 4u);
    EXPECT_EQ(&Bande.Onglets()[0]->Objet(), Onglets[3]);  // reverse collection order
    EXPECT_EQ(Bande.ModeLibelle(), 0);                     // 8 + 320 - 15 = 313 < 320
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Tab(i)->geometry(), QRect(8 + 75 * i, 3, 80, 20)) << i;
        EXPECT_EQ(Tab(i)->Texte(), QString::fromStdString(Onglets[static_cast<std::size_t>(i)]->Libelle));
    }

    Bande.resize(300, Bande.height());
    EXPECT_EQ(Bande.ModeLibelle(), 1);
    EXPECT_EQ(Tab(0)->Texte(), QStringLiteral("AAAAAAAAAA"));
    EXPECT_EQ(Tab(0)->width(), 40);  // 10 + 10 + 13 = 33, at least 40
    EXPECT_EQ(Tab(3)->Texte(), QString(57, QLatin1Char('D')));  // no short caption: the long one

    // Right alignment packs the collection's last tab at the right edge.
    Bande.resize(320, Bande.height());
    Bande.SetAlignement(TLeftRight::taRightJustify);
    EXPECT_EQ(Tab(3)->geometry().left(), 320 - 8 - 80);
    EXPECT_EQ(Tab(2)->geometry().left(), 320 - 8 - 160 + 5);
}

TEST_F(BandeAffichages, ACaptionlessTabIsAtLeastFortyWide) {
    Onglets[1]->Libelle.clear();
    Onglets[1]->LibelleCourt.clear();
    Bande.SetOnglets(&Groupe.GetOnglets());
    EXPECT_EQ(Tab(1)->width(), 40);
    EXPECT_EQ(Tab(1)->LargeurTexte(0), 40);
}

TEST_F(BandeAffichages, TheCurrentTabsAreStackedAboveTheirNeighbours) {
    Groupe.GetOnglets().SetCourant(Onglets[1]);
    Bande.SetOnglets(&Groupe.GetOnglets());
    // In the 5-pixel overlap of A and B, B (current) is above; in that of C and D, C is.
    EXPECT_EQ(Bande.OngletEn(QPoint(85, 10)), Tab(1));
    EXPECT_EQ(Bande.OngletEn(QPoint(235, 18)), Tab(2));
    EXPECT_EQ(Bande.OngletEn(QPoint(4, 10)), nullptr);
}

TEST_F(BandeAffichages, ClicksActivateUnlessCurrentOrRefused) {
    Groupe.GetOnglets().SetCourant(Onglets[0]);
    Bande.SetOnglets(&Groupe.GetOnglets());
    Journal.clear();
    int questions = 0;
    bool accepter = false;
    Bande.OnQueryPageActivate = [&](TKSControleCollectionAffichage&, TObjetAffichage*, bool& Activer) {
        ++questions;
        Activer = accepter;
    };
    for (TOnglet* o : Onglets)
        o->SurActivation = [this](TObjetAffichage& s, bool u, bool d) {
            Journal.push_back("+" + s.Nom() + (u ? " u" : "") + (d ? " d" : ""));
        };

    // The current tab: nothing, not even the question.
    QTest::mouseClick(&Bande, Qt::LeftButton, {}, Dans(0));
    EXPECT_EQ(questions, 0);
    EXPECT_TRUE(Journal.empty());

    // Refused: nothing changes.
    QTest::mouseClick(&Bande, Qt::LeftButton, {}, Dans(2));
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(Journal.empty());
    EXPECT_EQ(Groupe.GetOnglets().GetCourant(), Onglets[0]);

    // Accepted: the object is activated by the user, then the strip tells.
    accepter = true;
    QTest::mouseClick(&Bande, Qt::LeftButton, {}, Dans(2));
    EXPECT_EQ(Groupe.GetOnglets().GetCourant(), Onglets[2]);
    EXPECT_EQ(Journal, (std::vector<std::string>{"+C u d", "page C"}));

    // A press outside every tab and a release on one is no click.
    Journal.clear();
    QTest::mousePress(&Bande, Qt::LeftButton, {}, QPoint(316, 10));
    QTest::mouseRelease(&Bande, Qt::LeftButton, {}, Dans(1));
    EXPECT_TRUE(Journal.empty());

    // A disabled object's tab does not click.
    Onglets[3]->Actif = false;
    Bande.Rafraichir(false);
    EXPECT_FALSE(Tab(3)->isEnabled());
    QTest::mouseClick(&Bande, Qt::LeftButton, {}, Dans(3));
    EXPECT_EQ(Groupe.GetOnglets().GetCourant(), Onglets[2]);
}

TEST_F(BandeAffichages, MenuItemWithChildrenOpensASubmenuOnly) {
    // A strip over a collection holding the work group: its menu lists the tabs, each with its displays.
    TCollectionAffichage racine(nullptr);
    auto groupe = std::make_unique<TGroupeDeTravail>("PRNCP");
    groupe->Libelle = "Principal";
    TGroupeDeTravail* g = groupe.get();
    TOnglet* t1 = g->GetOnglets().Creer("T1");
    t1->Libelle = "Premier";
    TAffichage* d11 = t1->GetAffichages().Creer("D11");
    d11->Libelle = "Vue 1";
    TAffichage* d12 = t1->GetAffichages().Creer("D12");  // no caption
    TOnglet* t2 = g->GetOnglets().Creer("T2");
    t2->Libelle = "Sans vue";
    TOnglet* cache = g->GetOnglets().Creer("T3");
    cache->Visible = false;
    g->GetOnglets().SetCourant(t2);
    t1->GetAffichages().SetCourant(d11);
    ASSERT_EQ(racine.Ajouter(std::move(groupe)), 0);
    Bande.CocheSurMenuObjetCourant = true;
    Bande.SetOnglets(&racine);

    const QPoint point = Bande.Onglets()[0]->geometry().topLeft() + QPoint(10, 10);
    QContextMenuEvent clic(QContextMenuEvent::Mouse, point, Bande.mapToGlobal(point));
    QApplication::sendEvent(&Bande, &clic);
    EXPECT_TRUE(clic.isAccepted());
    ASSERT_NE(Bande.Menu(), nullptr);
    TKSFenetreMenu* fenetre = Bande.Menu()->Fenetre();
    ASSERT_NE(fenetre, nullptr);
    EXPECT_EQ(fenetre->objectName(), QStringLiteral("PRNCP"));
    EXPECT_EQ(QApplication::activePopupWidget(), fenetre);
    EXPECT_EQ(fenetre->mapToGlobal(QPoint(0, 0)), Bande.Onglets()[0]->mapToGlobal(QPoint(0, 20)));
    TKSMenuItem& items = fenetre->Menu();
    ASSERT_EQ(items.Count(), 2);  // the hidden tab has no item
    EXPECT_EQ(items.Items(0)->Caption, QStringLiteral("Premier"));
    EXPECT_EQ(items.Items(0)->Count(), 2);
    EXPECT_FALSE(items.Items(0)->OnClick);
    EXPECT_TRUE(items.Items(1)->Checked);  // the current tab
    EXPECT_EQ(items.Items(0)->Items(1)->Caption, QStringLiteral("D12 Oubli de la description !"));

    // The item with children opens its submenu and activates nothing.
    fenetre->Choisir(0);
    EXPECT_EQ(g->GetOnglets().GetCourant(), t2);
    ASSERT_NE(fenetre->SousFenetre(), nullptr);
    // A display chosen in it is activated with its parents, and the menus close.
    fenetre->SousFenetre()->Choisir(1);
    EXPECT_EQ(g->GetOnglets().GetCourant(), t1);
    EXPECT_EQ(t1->GetAffichages().GetCourant(), d12);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // The closed menu is destroyed from the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(Bande.Menu(), nullptr);
}

TEST_F(BandeAffichages, HoverOpensTheMenuAfterADelayAndAtOnceRightAfterAClose) {
    Groupe.GetOnglets().SetCourant(Onglets[0]);
    Bande.SetOnglets(&Groupe.GetOnglets());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Bande, attente_essais::kPlafondMs));
    std::vector<std::string> survols;
    Bande.OnPageEnter = [&](TKSControleCollectionAffichage&, TObjetAffichage* o) { survols.push_back("+" + o->Nom()); };
    Bande.OnPageLeave = [&](TKSControleCollectionAffichage&, TObjetAffichage* o) { survols.push_back("-" + o->Nom()); };

    auto survoler = [&](int i) {
        QCursor::setPos(Bande.mapToGlobal(Dans(i)));
        QTest::mouseMove(&Bande, Dans(i));
    };
    survoler(1);
    EXPECT_TRUE(Tab(1)->Survole());
    EXPECT_EQ(survols, (std::vector<std::string>{"+B"}));
    Horloge.Avancer(1400);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    Horloge.Avancer(100);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget()->objectName(), QStringLiteral("B"));

    // The pointer in the menu zone under the tab keeps the menu (a strip tab has none: it closes).
    QCursor::setPos(Bande.mapToGlobal(Dans(1)));
    Horloge.Avancer(100);
    EXPECT_NE(QApplication::activePopupWidget(), nullptr);

    // On to the next tab: the next tick closes B's menu, and C's opens on the tick after its hover.
    survols.clear();
    QCursor::setPos(Bande.mapToGlobal(Dans(2)));
    Horloge.Avancer(100);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(Tab(1)->Survole());
    QTest::mouseMove(&Bande, Dans(2));
    EXPECT_EQ(survols, (std::vector<std::string>{"-B", "+C"}));
    Horloge.Avancer(100);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget()->objectName(), QStringLiteral("C"));
    QApplication::activePopupWidget()->close();

    // 1.5 s after a close, the full delay applies again.
    QCursor::setPos(Bande.mapToGlobal(QPoint(316, 10)));
    QTest::mouseMove(&Bande, QPoint(316, 10));  // off every tab: the timer stops
    EXPECT_FALSE(Tab(2)->Survole());
    Horloge.Avancer(1500);
    survoler(0);
    Horloge.Avancer(1400);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    Horloge.Avancer(100);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget()->objectName(), QStringLiteral("A"));
}

TEST_F(BandeAffichages, RefreshFollowsVisibilityAndEnablingClearsTheCurrent) {
    Groupe.GetOnglets().SetCourant(Onglets[0]);
    Bande.SetOnglets(&Groupe.GetOnglets());
    TGraphicTab* a = Tab(0);
    Onglets[1]->Visible = false;
    Bande.Rafraichir(false);
    ASSERT_EQ(Bande.Onglets().size(), 3u);
    EXPECT_EQ(Tab(1), nullptr);
    EXPECT_EQ(Tab(0), a);  // kept
    EXPECT_EQ(Tab(2)->geometry().left(), 8 + 75);
    Onglets[1]->Visible = true;
    Bande.Rafraichir(false);
    ASSERT_EQ(Bande.Onglets().size(), 4u);
    EXPECT_EQ(Bande.Onglets()[2], Tab(1));  // back in its place, in reverse order
    EXPECT_EQ(Tab(1)->geometry().left(), 8 + 75);

    Bande.setEnabled(false);
    for (TGraphicTab* t : Bande.Onglets())
        EXPECT_FALSE(t->isEnabled());
    EXPECT_EQ(Groupe.GetOnglets().Courant(), nullptr);
    Onglets[2]->Actif = false;
    Bande.setEnabled(true);
    EXPECT_TRUE(Tab(0)->isEnabled());
    EXPECT_FALSE(Tab(2)->isEnabled());
}

}  // namespace bande_affichages_essai
