// The list grid widget on the offscreen platform: keys and clicks reach the core (Page Down, Ctrl+End,
// arrows), a press while an entry field is open only validates it, the wheel scrolls, the cell rectangle
// the entry fields open over, the process's ghost window during a drag out of the list, and the form or
// frame a list belongs to.
#include "ui/lists/krn_custom_list.h"

#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "ui/dialogs/cadre.h"
#include "ui/lists/fantome.h"
#include "ui/lists/saisie_en_cours.h"

namespace {

struct BancWidgetListe {
    TKrnDrawList Liste;
    int Suppressions = 0;
    BancWidgetListe() {
        Liste.resize(304, 204);
        Liste.Noyau().SurSuppression = [this] { ++Suppressions; };
        Liste.DefinirNombreLignes(40, 0, 0);
        Liste.show();
        Liste.setFocus();
        QCoreApplication::processEvents();
    }
    std::uint32_t Premier() const { return Liste.Noyau().LigneSelectionnee(1); }
    QPoint Centre(int Colonne, int Ligne) { return Liste.RectangleCellules(Colonne, Ligne).center(); }
};

TEST(KrnCustomList, KeysAndClicksReachTheList) {
    BancWidgetListe b;
    TKrnListeNoyau& n = b.Liste.Noyau();
    ASSERT_TRUE(b.Liste.verticalScrollBar()->isVisible());
    EXPECT_EQ(b.Liste.verticalScrollBar()->maximum(), 32767);
    QTest::keyClick(&b.Liste, Qt::Key_Down);
    EXPECT_EQ(b.Premier(), 1u);
    QTest::keyClick(&b.Liste, Qt::Key_Down);
    EXPECT_EQ(b.Premier(), 2u);
    QTest::keyClick(&b.Liste, Qt::Key_PageDown);
    EXPECT_EQ(n.Row(), 2 + n.VisibleRowCount());
    QTest::keyClick(&b.Liste, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(n.Row(), 40);
    EXPECT_EQ(n.TopRow(), n.TopRowMax());
    EXPECT_EQ(b.Liste.verticalScrollBar()->value(), 32767);
    QTest::keyClick(&b.Liste, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(n.TopRow(), 1);
    QTest::mouseClick(b.Liste.viewport(), Qt::LeftButton, {}, b.Centre(1, 3));
    EXPECT_EQ(b.Premier(), 3u);
    QTest::mouseClick(b.Liste.viewport(), Qt::LeftButton, Qt::ShiftModifier, b.Centre(1, 5));
    EXPECT_EQ(n.NombreLignesSelectionnees(), 3u);

    QWheelEvent molette(QPointF(50, 50), b.Liste.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -240),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(b.Liste.viewport(), &molette);
    EXPECT_EQ(n.TopRow(), 3);
    EXPECT_EQ(n.NombreLignesSelectionnees(), 3u);

    // The scroll bar's actions go through the list's scroll codes.
    b.Liste.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(n.TopRow(), n.TopRowMax());
    b.Liste.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(n.TopRow(), n.TopRowMax() - 1);

    // The entry fields' side: the viewport and a cell's rectangle in it.
    EXPECT_EQ(b.Liste.WidgetListe(), b.Liste.viewport());
    EXPECT_EQ(b.Liste.RectangleCellules(1, 0), QRect(65, 0, 64, 24));
    EXPECT_EQ(b.Liste.RectangleEcran(1, 0), QRect(b.Liste.viewport()->mapToGlobal(QPoint(65, 0)), QSize(64, 24)));
    EXPECT_TRUE(b.Liste.RectangleCellules(1, 1).isEmpty());  // scrolled out of view
}

bool EntreeOuverteWidget() { return true; }
int FinsWidget = 0;
bool FinEntreeWidget(bool) {
    ++FinsWidget;
    return true;
}

TEST(KrnCustomList, PressWhileAFieldIsOpenOnlyValidatesIt) {
    BancWidgetListe b;
    InstallerSaisieEnCours(EntreeOuverteWidget, FinEntreeWidget);
    QTest::mouseClick(b.Liste.viewport(), Qt::LeftButton, {}, b.Centre(1, 2));
    InstallerSaisieEnCours(nullptr, nullptr);
    EXPECT_EQ(FinsWidget, 1);
    EXPECT_EQ(b.Liste.Noyau().NombreLignesSelectionnees(), 0u);
}

TEST(KrnCustomList, DragOutOfTheListDeletes) {
    BancWidgetListe b;
    b.Liste.Noyau().SetKrnOptions(OptionKrn(AvecSuppression));
    const QPoint depart = b.Centre(1, 2);
    QTest::mousePress(b.Liste.viewport(), Qt::LeftButton, {}, depart);
    QTest::mouseMove(b.Liste.viewport(), depart + QPoint(0, 8));
    ASSERT_NE(Fantome(), nullptr);
    EXPECT_TRUE(Fantome()->isVisible());
    EXPECT_FALSE(Fantome()->Bulle);
    QTest::mouseRelease(b.Liste.viewport(), Qt::LeftButton, {}, QPoint(depart.x(), 400));
    EXPECT_EQ(Fantome(), nullptr);
    EXPECT_EQ(b.Suppressions, 1);
}

// The list's container is its nearest form or skinned frame, through plain panels; none without either.
TEST(KrnCustomList, ContainerIsTheNearestFormOrFrame) {
    QWidget fiche;
    auto* panneau = new QWidget(&fiche);
    auto* listeDeFiche = new TKrnDrawList(panneau);
    auto* cadre = new TKSFrame(panneau);
    auto* listeDeCadre = new TKrnDrawList(new QWidget(cadre));
    EXPECT_EQ(listeDeFiche->ConteneurDeListe(), &fiche);
    EXPECT_EQ(listeDeCadre->ConteneurDeListe(), cadre);
    TKrnDrawList seule;
    EXPECT_EQ(seule.ConteneurDeListe(), nullptr);
}

}  // namespace
