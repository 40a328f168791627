// Hints: the balloon's radius and size, its placement and tail against its control, its region; the choice
// of the window class; the hint shown as plain text and the messages that hide it.
#include "ui/controls/hints.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

// {10, 13} gives min(5, 6, 8) = 5 and 10 + 10 + 10 = 30 wide, while {40, 30} hits the cap of 8 and
// becomes 40 + 16 + 10 = 66 by 40.
TEST(Hints, BalloonRadiusAndSize) {
    struct Cas {
        QSize Heritee;
        int Rayon;
        QSize Bulle;
    };
    // a one-line hint 13 pixels high: radius 6, 22 pixels wider
    for (const Cas& c : {Cas{{100, 13}, 6, {122, 23}}, Cas{{10, 13}, 5, {30, 23}}, Cas{{40, 30}, 8, {66, 40}}})
        EXPECT_EQ(RayonHint(c.Heritee), c.Rayon) << c.Heritee.width();
    for (const Cas& c : {Cas{{100, 13}, 6, {122, 23}}, Cas{{10, 13}, 5, {30, 23}}, Cas{{40, 30}, 8, {66, 40}}})
        EXPECT_EQ(TailleBulle(c.Heritee), c.Bulle) << c.Heritee.width();
}

TEST(Hints, TheBalloonIsPlacedAgainstItsControlInsideTheDesktop) {
    const QRect bureau(0, 0, 1024, 768);
    struct Cas {
        const char* Nom;
        QRect Hint, Controle, Attendu;
        int Queue;
    };
    for (const Cas& c : {
             // dessous: its top 140 lies past the control's bottom 120, so it moves up to start
             // there; it is neither left of nor above the control, so the tail is 0. dessus: its
             // bottom 70 is above the control's top 100, so it moves down to end at 100, and
             // starting above gives tail 2. gauche starts at x 5, left of 60, and ends at 85,
             // short of 110, so x stays and the tail is 1.
             Cas{"dessous", {120, 140, 80, 30}, {100, 100, 50, 20}, {120, 120, 80, 30}, 0},
             Cas{"dessus", {120, 40, 80, 30}, {100, 100, 50, 20}, {120, 70, 80, 30}, 2},
             // near the bottom-right corner: moved inside, its tail on the other side
             Cas{"coin", {1000, 770, 120, 30}, {980, 740, 30, 20}, {875, 720, 120, 30}, 3},
             Cas{"gauche", {5, 140, 80, 30}, {60, 100, 50, 20}, {5, 120, 80, 30}, 1},
         }) {
        const TPlacementBulle p = PlacerBulle(c.Hint, c.Controle, bureau);
        EXPECT_EQ(p.Rect, c.Attendu) << c.Nom;
        EXPECT_EQ(p.Queue, c.Queue) << c.Nom;
    }
}

TEST(Hints, TheBalloonRegionHasItsTailOnItsSide) {
    struct Cas {
        int Queue;
        QPoint Pointe, HorsCorps;
    };
    // With 100 by 40 and r 6, tail 0's body runs from (10, 10) to (99, 39) and its triangle starts
    // at (0, 0). So (3, 3) is inside and (60, 5), above the body and away from the tail, is not;
    // the other cases mirror this, and (50, 20) lies in every body.
    for (const Cas& c : {Cas{0, {3, 3}, {60, 5}}, Cas{1, {96, 3}, {40, 5}}, Cas{2, {3, 36}, {60, 34}},
                         Cas{3, {96, 36}, {40, 34}}}) {
        const QRegion r = RegionBulle({100, 40}, 6, c.Queue);
        EXPECT_TRUE(r.contains(c.Pointe)) << c.Queue;
        EXPECT_FALSE(r.contains(c.HorsCorps)) << c.Queue;
        EXPECT_TRUE(r.contains(QPoint(50, 20))) << c.Queue;
    }
    EXPECT_EQ(RectangleTexteBulle({100, 40}, 6, 0), QRect(QPoint(16, 11), QPoint(93, 38)));
    // Tail 3 loses 10 on the right and bottom, then 6 and 1 of inset, giving (6, 1) to (83, 28).
    EXPECT_EQ(RectangleTexteBulle({100, 40}, 6, 3), QRect(QPoint(6, 1), QPoint(83, 28)));
}

TEST(Hints, TheWindowClassOfAControl) {
    THintManager gestionnaire;
    QWidget simple;
    QLabel etiquette, autre;
    // A fresh manager gives the plain TKSHint for any control.
    EXPECT_NE(dynamic_cast<TKSHint*>(gestionnaire.ClassePour(&simple)().get()), nullptr);
    EXPECT_EQ(dynamic_cast<TKSHintBulle*>(gestionnaire.ClassePour(&simple)().get()), nullptr);
    gestionnaire.ClasseParDefaut = ClasseHint<TKSHintBulle>();
    gestionnaire.ClassesParClasse[std::type_index(typeid(QLabel))] = ClasseHint<TKSHintArrondiBlanc>();
    gestionnaire.AssocierObjet(&autre, ClasseHint<TKSHintArrondi>());
    // simple is a plain QWidget, not a QLabel, so it gets the new default.
    EXPECT_NE(dynamic_cast<TKSHintBulle*>(gestionnaire.ClassePour(&simple)().get()), nullptr);
    EXPECT_NE(dynamic_cast<TKSHintArrondiBlanc*>(gestionnaire.ClassePour(&etiquette)().get()), nullptr);
    // autre is a QLabel too, so its own association has to win over the class entry.
    const auto objet = gestionnaire.ClassePour(&autre)();
    EXPECT_NE(dynamic_cast<TKSHintArrondi*>(objet.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TKSHintArrondiBlanc*>(objet.get()), nullptr);
}

TEST(Hints, APlainTextHintHiddenByAClickButNotByAKeyWhenAsked) {
    EXPECT_TRUE(EstMessageCachantHint(QEvent::KeyPress, true));
    EXPECT_FALSE(EstMessageCachantHint(QEvent::KeyPress, false));
    EXPECT_TRUE(EstMessageCachantHint(QEvent::MouseButtonPress, false));
    EXPECT_FALSE(EstMessageCachantHint(QEvent::MouseMove, true));

    THintManager gestionnaire;
    // Installed so events sent to the control pass through the manager's filter; its destructor at
    // the end clears the installed pointer.
    gestionnaire.Installer();
    gestionnaire.ClasseParDefaut = ClasseHint<TKSHintBulle>();
    gestionnaire.Proprietes().CacherSurTousMessages = false;
    QWidget fenetre;
    fenetre.resize(200, 100);
    auto* controle = new QWidget(&fenetre);
    controle->setGeometry(10, 10, 50, 20);
    // Markup and the ampersand must survive unchanged in the stored text.
    controle->setToolTip(QStringLiteral("<b>Salle</b> & co"));
    fenetre.show();

    // sendEvent runs the application filters first, so the manager shows its own window and
    // swallows the event.
    QHelpEvent aide(QEvent::ToolTip, QPoint(5, 5), controle->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(controle, &aide);
    ASSERT_NE(gestionnaire.HintAffiche(), nullptr);
    EXPECT_TRUE(gestionnaire.HintAffiche()->isVisible());
    EXPECT_EQ(gestionnaire.HintAffiche()->Texte(), QStringLiteral("<b>Salle</b> & co"));
    EXPECT_EQ(gestionnaire.HintAffiche()->Control(), controle);

    // CacherSurTousMessages is false, so a key leaves the window shown.
    QKeyEvent touche(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(controle, &touche);
    EXPECT_NE(gestionnaire.HintAffiche(), nullptr);
    QMouseEvent clic(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    // A click always hides the hint, and Cacher leaves the manager with no window.
    QApplication::sendEvent(controle, &clic);
    EXPECT_EQ(gestionnaire.HintAffiche(), nullptr);

    // No window for an empty hint.
    controle->setToolTip(QString());
    EXPECT_FALSE(gestionnaire.AfficherBulle(controle, QPoint(0, 0)));
}

}  // namespace
