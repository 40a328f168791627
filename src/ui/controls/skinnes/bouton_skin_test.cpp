// Skinned button: the charter's width, the content placement, alignment groups kept packed, margins,
// toggle groups, the keyboard (Enter on the focused or default button, Escape on the cancel one only
// without shift keys, Space pressing and releasing) and the mouse's press (with the window active or not, the
// focus refused), and the caption a click acts on (the one the user saw) on the offscreen platform.
#include "ui/controls/skinnes/bouton_skin.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>

#include "platform/attente_test.h"
#include "ui/controls/skinnes/intervalle_double_clic_test.h"

namespace {

// Six pixels a character: sizes that do not depend on the machine's fonts.
int SixParCaractere(const QFont&, const QString& Texte) {
    return 6 * static_cast<int>(Texte.size());
}

TEST(BoutonSkinRegles, CharterWidthAndGlyphSection) {
    EXPECT_EQ(LargeurCharte(2, 12), 75);
    EXPECT_EQ(LargeurCharte(25, 100), 130);
    EXPECT_EQ(LargeurCharte(30, 180), 240);
    TKSbsSkinButton b;
    b.Mesureur = SixParCaractere;
    b.SetCaption(QStringLiteral("OK"));
    EXPECT_EQ(b.width(), 75);
    b.SetCaption(QString(30, QLatin1Char('x')));
    EXPECT_EQ(b.width(), 60 + 180);
    struct Cas {
        int N;
        bool Enfonce, Survol, Actif;
        int Attendue;
    };
    for (const Cas& c :
         {Cas{4, true, true, true, 3}, Cas{2, true, false, true, 1}, Cas{4, false, true, true, 4},
          Cas{3, false, true, true, 1}, Cas{2, false, false, false, 2}, Cas{1, false, false, false, 1}})
        EXPECT_EQ(SectionGlyphe(c.N, c.Enfonce, c.Survol, c.Actif), c.Attendue) << c.N;
}

TEST(BoutonSkinRegles, ContentPlacement) {
    const QRect contenu(0, 0, 100, 40);  // centre (50, 20)
    auto p = PlacerContenu(contenu, {16, 16}, {40, 12}, TbsButtonLayout::blGlyphLeft, -1, 4, false);
    EXPECT_EQ(p.Glyphe, QPoint(50 - 30, 12));
    EXPECT_EQ(p.Texte, QPoint(50 + 30 - 40, 14));
    p = PlacerContenu(contenu, {16, 16}, {40, 12}, TbsButtonLayout::blGlyphRight, 5, 4, true);
    EXPECT_EQ(p.Glyphe, QPoint(100 - 16 - 5 + 1, 13));
    EXPECT_EQ(p.Texte, QPoint(79 - 4 - 40 + 1, 15));
    p = PlacerContenu(contenu, {16, 16}, {40, 12}, TbsButtonLayout::blGlyphTop, -1, 2, false);
    EXPECT_EQ(p.Glyphe, QPoint(42, 20 - 15));
    EXPECT_EQ(p.Texte, QPoint(30, 20 + 15 - 12));
}

TEST(BoutonSkinRegles, RightPackedGroupStaysPackedAndMarginFloor) {
    QWidget fond;
    TKSbsSkinButton* boutons[3];
    for (int i = 0; i < 3; ++i) {
        boutons[i] = new TKSbsSkinButton(&fond);
        boutons[i]->Mesureur = SixParCaractere;
        boutons[i]->setGeometry(100 + 75 * i, 10, 75, 26);
        boutons[i]->SetGroupeAlignementIndex(1);
    }
    boutons[1]->SetCaption(QStringLiteral("Un libell\u00E9 bien plus long"));
    EXPECT_EQ(boutons[1]->width(), 30 + 6 * 25);
    EXPECT_EQ(boutons[1]->x() + boutons[1]->width(), boutons[2]->x());
    EXPECT_EQ(boutons[0]->x() + boutons[0]->width(), boutons[1]->x());
    EXPECT_EQ(boutons[2]->x() + 75, 325);
    // Left-justified: the right neighbours follow.
    std::vector<TBoutonAligne> g{{0, 50}, {50, 80}, {130, 50}};
    PackerGroupe(g, 1, false);
    EXPECT_EQ(g[2].Gauche, 130);
    g[1].Largeur = 100;
    PackerGroupe(g, 1, false);
    EXPECT_EQ(g[2].Gauche, 150);

    TKSbsSkinButton b;
    b.SetMargin(-2);
    EXPECT_EQ(b.Margin(), -1);
    b.SetMargin(3);
    b.SetMargin(-2);
    EXPECT_EQ(b.Margin(), 3);
    b.SetMargin(-1);
    EXPECT_EQ(b.Margin(), -1);
}

TEST(BoutonSkinRegles, ToggleGroupRaisesTheOthersUnlessAllowAllUp) {
    QWidget fond;
    auto* a = new TKSbsSkinButton(&fond);
    auto* b = new TKSbsSkinButton(&fond);
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    EXPECT_FALSE(a->CanFocused());
    a->SetDown(true);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    a->AllowAllUp = b->AllowAllUp = true;
    a->SetDown(true);
    EXPECT_TRUE(a->Down() && b->Down());
}

struct FenetreBoutons {
    FenetreBoutons() {
        Ok = new TKSbsSkinButton(&Fenetre);
        Annuler = new TKSbsSkinButton(&Fenetre);
        Edit = new QLineEdit(&Fenetre);
        Ok->SetDefault(true);
        Annuler->SetCancel(true);
        Ok->OnClick = [this](QWidget*) { ++Oks; };
        Annuler->OnClick = [this](QWidget*) { ++Annulations; };
        Fenetre.show();
    }
    QWidget Fenetre;
    TKSbsSkinButton *Ok, *Annuler;
    QLineEdit* Edit;
    int Oks = 0, Annulations = 0;
};

TEST(BoutonSkinClavier, EnterClicksTheFocusedButtonOrTheDefaultOne) {
    FenetreBoutons f;
    f.Edit->setFocus();
    QTest::keyClick(f.Edit, Qt::Key_Return);
    EXPECT_EQ(f.Oks, 1);
    f.Annuler->setFocus();
    EXPECT_FALSE(f.Ok->DefautActif());
    QTest::keyClick(f.Annuler, Qt::Key_Return);
    EXPECT_EQ(f.Oks, 1);
    EXPECT_EQ(f.Annulations, 1);
}

TEST(BoutonSkinClavier, EscapeClicksCancelOnlyWithoutShiftAndSpacePressesAndReleases) {
    FenetreBoutons f;
    f.Edit->setFocus();
    QTest::keyClick(f.Edit, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(f.Annulations, 0);
    QTest::keyClick(f.Edit, Qt::Key_Escape);
    EXPECT_EQ(f.Annulations, 1);
    f.Ok->setFocus();
    QTest::keyPress(f.Ok, Qt::Key_Space);
    EXPECT_TRUE(f.Ok->Down());
    EXPECT_EQ(f.Oks, 0);
    QTest::keyRelease(f.Ok, Qt::Key_Space);
    EXPECT_FALSE(f.Ok->Down());
    EXPECT_EQ(f.Oks, 1);
}

// An edit that keeps the focus: it takes it back whenever it loses it (an entry that refuses to be left).
class TEditRetenant : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;
    bool Retenir = false;

  protected:
    void focusOutEvent(QFocusEvent* Evenement) override {
        QLineEdit::focusOutEvent(Evenement);
        if (Retenir) setFocus();
    }
};

// A left click on a button acts when the button becomes its window's focused control, whether the window is
// the active one or not (on X the press that activates a window comes before the activation), and is dropped
// when a control that keeps the focus refuses to let it go.
TEST(BoutonSkinSouris, AClickActsInAnInactiveWindowAndIsDroppedWhenTheFocusIsRefused) {
    const struct {
        const char* Nom;
        bool FenetreActive, EditRetient, ClicAgit;
    } cas[] = {
        {"fenetre active", true, false, true},
        {"fenetre inactive", false, false, true},
        {"focus refuse", true, true, false},
        // Nothing has the focus in a window that is not active: nothing refuses.
        {"fenetre inactive, edit retenant", false, true, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        QWidget fenetre, autre;
        auto* edit = new TEditRetenant(&fenetre);
        auto* bouton = new TKSbsSkinButton(&fenetre);
        bouton->setGeometry(10, 40, 75, 26);
        int clics = 0;
        bouton->OnClick = [&clics](QWidget*) { ++clics; };
        fenetre.show();
        autre.show();
        fenetre.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre, attente_essais::kPlafondMs));
        edit->setFocus();
        ASSERT_EQ(fenetre.focusWidget(), edit);
        edit->Retenir = c.EditRetient;
        if (!c.FenetreActive) {
            autre.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&autre, attente_essais::kPlafondMs));
            ASSERT_FALSE(fenetre.isActiveWindow());
        }
        QTest::mouseClick(bouton, Qt::LeftButton);
        EXPECT_EQ(clics, c.ClicAgit ? 1 : 0);
        EXPECT_EQ(fenetre.focusWidget(), c.ClicAgit ? static_cast<QWidget*>(bouton) : edit);
        EXPECT_FALSE(bouton->Down());
        edit->Retenir = false;
    }
}

// A button whose caption names its command (ClicSelonLegendeVue): a click the user starts on the caption the
// screen shows acts; one started while a caption the program changed is not on the screen yet (input queued
// before the window came round to paint it) does nothing, by the mouse or the keyboard; a click made by code
// sees the caption; without the flag every click acts. Once the new caption is on the screen, a click acts on
// it (the double-click interval at 0: no click is too close to the change).
TEST(BoutonSkinSouris, AClickActsOnTheCaptionTheUserSaw) {
    const TIntervalleDoubleClic intervalle(0);
    enum class Geste { Souris, Entree, Code };
    const struct {
        const char* Nom;
        bool Selon, Change;
        Geste G;
        int Clics;
        const char* Vue;
    } cas[] = {
        {"legende montree", true, false, Geste::Souris, 1, "Publier"},
        {"legende changee, pas encore montree", true, true, Geste::Souris, 0, "Publier"},
        {"au clavier", true, true, Geste::Entree, 0, "Publier"},
        {"par le code", true, true, Geste::Code, 1, "Arreter"},
        {"sans le drapeau", false, true, Geste::Souris, 1, "Publier"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        QWidget fenetre;
        auto* bouton = new TKSbsSkinButton(&fenetre);
        bouton->setGeometry(10, 10, 75, 26);
        bouton->ClicSelonLegendeVue = c.Selon;
        int clics = 0;
        bouton->OnClick = [&clics](QWidget*) { ++clics; };
        bouton->SetCaption(QStringLiteral("Publier"));
        fenetre.show();
        fenetre.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre, attente_essais::kPlafondMs));
        bouton->setFocus();
        // Painted, then the loop comes round: the caption is on the screen.
        const auto montrer = [bouton] {
            bouton->repaint();
            QCoreApplication::processEvents();
        };
        montrer();
        if (c.Change) bouton->SetCaption(QStringLiteral("Arreter"));
        if (c.G == Geste::Souris) QTest::mouseClick(bouton, Qt::LeftButton);
        if (c.G == Geste::Entree) QTest::keyClick(bouton, Qt::Key_Return);
        if (c.G == Geste::Code) bouton->Cliquer();
        EXPECT_EQ(clics, c.Clics);
        EXPECT_EQ(bouton->LegendeVue(), QString::fromLatin1(c.Vue));
        montrer();
        QTest::mouseClick(bouton, Qt::LeftButton);
        EXPECT_EQ(clics, c.Clics + 1);
        EXPECT_EQ(bouton->LegendeVue(), bouton->Caption());
    }
}

// Offscreen (no window-system time) the press is placed by the program's clock as it reaches the button: a
// press within the double-click interval of the change of the caption on the screen does nothing, by the
// mouse, Space or Enter, with ClicSelonLegendeVue (a press made before the caption changed, delivered late,
// or the second click of a double click); a click made by code, or on a button without the flag, acts. The
// interval is set far above the test's own steps; at 0, the same press acts on the caption shown.
TEST(BoutonSkinSouris, APressWithinTheDoubleClickIntervalOfAChangeDoesNothing) {
    enum class Geste { Souris, Espace, Entree, Code };
    const struct {
        const char* Nom;
        bool Selon;
        int Intervalle;
        Geste G;
        int Clics;
    } cas[] = {
        {"souris", true, 600000, Geste::Souris, 0},           {"espace", true, 600000, Geste::Espace, 0},
        {"entree", true, 600000, Geste::Entree, 0},           {"par le code", true, 600000, Geste::Code, 1},
        {"sans le drapeau", false, 600000, Geste::Souris, 1}, {"intervalle nul", true, 0, Geste::Souris, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        const TIntervalleDoubleClic intervalle(c.Intervalle);
        QWidget fenetre;
        auto* bouton = new TKSbsSkinButton(&fenetre);
        bouton->setGeometry(10, 10, 75, 26);
        bouton->ClicSelonLegendeVue = c.Selon;
        int clics = 0;
        bouton->OnClick = [&clics](QWidget*) { ++clics; };
        bouton->SetCaption(QStringLiteral("Publier"));
        fenetre.show();
        fenetre.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre, attente_essais::kPlafondMs));
        bouton->setFocus();
        const auto montrer = [bouton] {
            bouton->repaint();
            QCoreApplication::processEvents();
        };
        montrer();
        // Before any change the press acts at once, whatever the interval.
        QTest::mouseClick(bouton, Qt::LeftButton);
        ASSERT_EQ(clics, 1);
        bouton->SetCaption(QStringLiteral("Arreter"));
        montrer();
        if (c.G == Geste::Souris) QTest::mouseClick(bouton, Qt::LeftButton);
        if (c.G == Geste::Espace) QTest::keyClick(bouton, Qt::Key_Space);
        if (c.G == Geste::Entree) QTest::keyClick(bouton, Qt::Key_Return);
        if (c.G == Geste::Code) bouton->Cliquer();
        EXPECT_EQ(clics, 1 + c.Clics);
        EXPECT_EQ(bouton->LegendeVue(), QStringLiteral("Arreter"));
        EXPECT_FALSE(bouton->Down());
    }
}

// A button whose appearance counts as a change (ApparitionCommeChangement, with ClicSelonLegendeVue: one that
// shows up where the pointer may be, in the place of another): a press made before it showed (shown, not
// painted yet), by the mouse or Enter, or within the double-click interval after its caption showed, does
// nothing; once that interval has passed, the press acts. Without the flag a button's first caption is no
// change, and the same presses act.
TEST(BoutonSkinSouris, AButtonWhoseAppearanceIsAChangeTakesNoPressMadeBeforeOrJustAfterItShowed) {
    enum class Geste { Souris, Entree };
    const struct {
        const char* Nom;
        bool Apparition, Montre;
        int Intervalle;
        Geste G;
        int Clics;
    } cas[] = {
        {"avant l'apparition", true, false, 0, Geste::Souris, 0},
        {"avant l'apparition, au clavier", true, false, 0, Geste::Entree, 0},
        {"dans l'intervalle", true, true, 600000, Geste::Souris, 0},
        {"dans l'intervalle, au clavier", true, true, 600000, Geste::Entree, 0},
        {"apres l'intervalle", true, true, 0, Geste::Souris, 1},
        {"sans le drapeau, avant l'apparition", false, false, 600000, Geste::Souris, 1},
        {"sans le drapeau, dans l'intervalle", false, true, 600000, Geste::Souris, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        const TIntervalleDoubleClic intervalle(c.Intervalle);
        QWidget fenetre;
        fenetre.resize(200, 100);
        fenetre.show();
        fenetre.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre, attente_essais::kPlafondMs));
        // The button shows up in a window already on the screen: not painted until the loop comes round.
        auto* bouton = new TKSbsSkinButton(&fenetre);
        bouton->setGeometry(10, 10, 75, 26);
        bouton->ClicSelonLegendeVue = true;
        bouton->ApparitionCommeChangement = c.Apparition;
        int clics = 0;
        bouton->OnClick = [&clics](QWidget*) { ++clics; };
        bouton->SetCaption(QStringLiteral("Oui"));
        bouton->show();
        bouton->setFocus();
        if (c.Montre) {
            bouton->repaint();
            QCoreApplication::processEvents();
        }
        if (c.G == Geste::Souris) QTest::mouseClick(bouton, Qt::LeftButton);
        if (c.G == Geste::Entree) QTest::keyClick(bouton, Qt::Key_Return);
        EXPECT_EQ(clics, c.Clics);
        EXPECT_FALSE(bouton->Down());
    }
}

}  // namespace
