// The inactivity controller over the widget application's events and a real timer (offscreen). The rules are
// tested without widgets in app_tests (controleur_activite_test.cpp).
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "app/fenetres/controleur_activite_qt.h"
#include "app/fenetres/controleur_activite_serveur.h"

namespace controleur_activite_qt_essai {

using namespace std::chrono_literals;

// Classifies each kind of event, then checks that a move reports its screen position and not its
// local one.
TEST(ControleurActiviteQt, EventsThatCount) {
    using G = TGenreMessageActivite;
    const QPointF local(3, 4);
    // The local and screen points differ, so the expected 103,204 shows which one
    // ClasserEvenementActivite reads.
    const QPointF ecran(103, 204);
    QKeyEvent touche(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QKeyEvent relache(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    QMouseEvent deplacement(QEvent::MouseMove, local, ecran, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent appui(QEvent::MouseButtonPress, local, ecran, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent double_(QEvent::MouseButtonDblClick, local, ecran, Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QWheelEvent molette(local, ecran, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    QEvent focus(QEvent::FocusIn);
    QEvent survol(QEvent::Enter);
    // The genre is compared only for events that count; the events that do not count carry Touche,
    // which is never checked.
    struct Cas {
        QEvent* evenement;
        bool compte;
        G genre;
    } cas[] = {
        {&touche, true, G::Touche},
        {&relache, true, G::Touche},
        {&deplacement, true, G::DeplacementSouris},
        {&appui, true, G::AutreSouris},
        {&double_, true, G::AutreSouris},
        {&molette, true, G::AutreSouris},
        {&focus, false, G::Touche},
        {&survol, false, G::Touche},
    };
    for (const Cas& c : cas) {
        // Reset before each call, so a result cannot carry over from the previous case.
        G genre = G::Touche;
        int x = -1;
        int y = -1;
        EXPECT_EQ(ClasserEvenementActivite(*c.evenement, genre, x, y), c.compte) << c.evenement->type();
        if (c.compte) {
            EXPECT_EQ(genre, c.genre) << c.evenement->type();
        }
    }
    TGenreMessageActivite genre{};
    int x = 0;
    int y = 0;
    ASSERT_TRUE(ClasserEvenementActivite(deplacement, genre, x, y));
    EXPECT_EQ(x, 103);
    EXPECT_EQ(y, 204);
}

class TControleurQtEssai : public TControleurActiviteUtilisateur {
  public:
    using TControleurActiviteUtilisateur::TControleurActiviteUtilisateur;

  protected:
    void SurInactivite() override {}
};

// Drives the real filter by sending events to a widget; the application-wide filter sees each
// event before the widget does.
TEST(ControleurActiviteQt, TheApplicationsEventsRestartTheTimer) {
    // A clock that moves one second at each reading.
    auto maintenant = std::make_shared<IPlateformeActivite::TInstant>();
    // The platform reads this at each mouse move, so the test can put the application in the
    // background.
    bool active = true;
    // Each clock reading adds one second, so every Relancer yields a later FinPrevue: a greater
    // value proves a restart, and an equal one proves none.
    TControleurQtEssai controleur(
        PlateformeActiviteQt([maintenant] { return *maintenant += 1s; }, [&active] { return active; }));
    QWidget fenetre;
    fenetre.resize(50, 50);
    auto envoyerDeplacement = [&](QPointF Ecran) {
        QMouseEvent e(QEvent::MouseMove, QPointF(1, 1), Ecran, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&fenetre, &e);
    };

    EXPECT_FALSE(controleur.CompteAReboursEnCours());
    controleur.DefinirDelai(30);
    EXPECT_TRUE(controleur.CompteAReboursEnCours());
    IPlateformeActivite::TInstant fin = controleur.FinPrevue();

    QKeyEvent touche(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&fenetre, &touche);
    EXPECT_GT(controleur.FinPrevue(), fin);

    fin = controleur.FinPrevue();
    envoyerDeplacement(QPointF(10, 10));
    EXPECT_GT(controleur.FinPrevue(), fin);
    fin = controleur.FinPrevue();
    // The same screen position again does not count.
    envoyerDeplacement(QPointF(10, 10));
    EXPECT_EQ(controleur.FinPrevue(), fin);

    // In the background, moves are dropped but keys still count.
    active = false;
    envoyerDeplacement(QPointF(20, 20));
    EXPECT_EQ(controleur.FinPrevue(), fin);
    QApplication::sendEvent(&fenetre, &touche);
    EXPECT_GT(controleur.FinPrevue(), fin);

    controleur.DefinirDelai(0);
    EXPECT_FALSE(controleur.CompteAReboursEnCours());
}

// The test expects a QApplication to exist, so a controller is made with delay 0 and its countdown
// stopped.
TEST(ControleurActiviteQt, TheApplicationOwnsItsController) {
    TControleurActiviteUtilisateurServeurHttp* controleur = CreerControleurActiviteServeurHttp();
    ASSERT_NE(controleur, nullptr);
    EXPECT_EQ(TControleurActiviteUtilisateurServeurHttp::EnUsage(), controleur);
    EXPECT_EQ(controleur->Delai(), 0);
    EXPECT_FALSE(controleur->CompteAReboursEnCours());
    // The newest holder is the last child of that name (a windowed start-up run earlier may have left one).
    const QList<QObject*> porteurs = qApp->findChildren<QObject*>(
        QStringLiteral("ControleurActiviteUtilisateur"), Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(porteurs.isEmpty());
    // Deleting the holder destroys the controller it owns, and that clears the controller in use.
    delete porteurs.back();
    EXPECT_EQ(TControleurActiviteUtilisateur::EnUsage(), nullptr);
}

}  // namespace controleur_activite_qt_essai
