// The skinned memo: the external bar's rules (table) and their effect on a shown memo, the bar and the wheel
// scrolling it, the rounded outline, the read-only memo's menu, the menu asked from the keyboard at the centre.
#include "ui/controls/skinnes/memo_skin.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "ui/controls/menus/fenetre_menu.h"
#include "ui/controls/menus/popup_menu.h"
#include "ui/controls/skinnes/controles_skin.h"

namespace {

TEST(MemoSkin, ScrollBarRules) {
    struct Cas {
        const char* Nom;
        bool Visible;
        int Lignes, Visibles, Premiere;
        TReglageAscenseur Attendu;
    };
    for (const Cas& c : {
             Cas{"tient", true, 5, 5, 0, {false, 0, 0, 0, 0}},
             Cas{"une de trop", true, 6, 5, 0, {true, 0, 6, 6, 0}},
             Cas{"defile", true, 40, 5, 12, {true, 0, 40, 6, 12}},
             Cas{"cache", false, 40, 5, 12, {false, 0, 0, 0, 0}},
             Cas{"vide", true, 0, 1, 0, {false, 0, 0, 0, 0}},
         })
        EXPECT_EQ(ReglageAscenseurMemo(c.Visible, c.Lignes, c.Visibles, c.Premiere), c.Attendu) << c.Nom;
}

QString LignesMemo(int N) {
    QStringList l;
    for (int i = 1; i <= N; ++i) l << QStringLiteral("ligne %1").arg(i);
    return l.join(QLatin1Char('\n'));
}

// A window holding a memo that shows 5 lines and its bar.
struct FenetreMemo {
    FenetreMemo() {
        Fenetre.resize(300, 200);
        Memo = new TKSSkinMemo(&Fenetre);
        Barre = new TKSbsSkinScrollBar(Qt::Vertical, &Fenetre);
        const int ligne = QFontMetrics(Memo->font()).height();
        Memo->setGeometry(10, 10, 200, 5 * ligne + ligne / 2);
        Barre->setGeometry(212, 10, 16, 80);
        Memo->SetVScrollBar(Barre);
        Fenetre.show();
    }
    QWidget Fenetre;
    TKSSkinMemo* Memo;
    TKSbsSkinScrollBar* Barre;
};

TEST(MemoSkin, BarFollowsTheTextAndScrollsTheMemo) {
    FenetreMemo f;
    ASSERT_EQ(f.Memo->LignesVisibles(), 5);
    f.Memo->setPlainText(LignesMemo(5));
    EXPECT_FALSE(f.Barre->isVisible());
    EXPECT_EQ(f.Barre->maximum(), 0);
    f.Memo->setPlainText(LignesMemo(6));
    EXPECT_TRUE(f.Barre->isVisible());
    // Maximum 6 and page 6: positions 0 and 1.
    EXPECT_EQ(f.Barre->minimum(), 0);
    EXPECT_EQ(f.Barre->maximum(), 1);
    EXPECT_EQ(f.Barre->pageStep(), 6);

    f.Memo->setPlainText(LignesMemo(30));
    f.Barre->setValue(10);
    EXPECT_EQ(f.Memo->PremiereLigneVisible(), 10);
    QWheelEvent bas(QPointF(20, 20), f.Memo->mapToGlobal(QPointF(20, 20)), {}, QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.Memo->viewport(), &bas);
    EXPECT_EQ(f.Memo->PremiereLigneVisible(), 11);
    EXPECT_EQ(f.Barre->value(), 11);
    QWheelEvent haut(QPointF(20, 20), f.Memo->mapToGlobal(QPointF(20, 20)), {}, QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.Memo->viewport(), &haut);
    EXPECT_EQ(f.Barre->value(), 10);
    // A hidden memo hides its bar.
    f.Memo->hide();
    EXPECT_FALSE(f.Barre->isVisible());
}

TEST(MemoSkin, RoundedOutline) {
    FenetreMemo f;
    QImage image(f.Memo->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    f.Memo->render(&image);
    const QColor contour(0xB3, 0xB3, 0xB3);
    const int w = f.Memo->width(), h = f.Memo->height();
    EXPECT_EQ(QColor(image.pixel(w / 2, 0)), contour);
    EXPECT_EQ(QColor(image.pixel(0, h / 2)), contour);
    EXPECT_EQ(QColor(image.pixel(w - 1, h / 2)), contour);
    EXPECT_EQ(QColor(image.pixel(w / 2, h - 1)), contour);
    // All four corners are cut off the window.
    for (QPoint p : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
        EXPECT_FALSE(f.Memo->mask().contains(p)) << p.x() << "," << p.y();
}

TEST(MemoSkin, ReadOnlyMenuAndKeyboardMenuAtTheCentre) {
    FenetreMemo f;
    f.Memo->setPlainText(QStringLiteral("Salle 12\nSalle 14"));
    f.Memo->setReadOnly(true);
    f.Memo->selectAll();
    int popups = 0;
    f.Memo->OnPopup = [&](TKSSkinPopupMenu& Menu) {
        EXPECT_EQ(Menu.Items().Count(), 8);
        ++popups;
    };
    TKSSkinPopupMenu& menu = f.Memo->CreerMenuEdition();
    EXPECT_EQ(popups, 1);
    std::vector<QString> inactifs;
    for (int i = 0; i < menu.Items().Count(); ++i)
        if (!menu.Items().Items(i)->Enabled && !menu.Items().Items(i)->EstSeparateur())
            inactifs.push_back(menu.Items().Items(i)->Caption);
    EXPECT_EQ(inactifs, (std::vector<QString>{QStringLiteral("Annuler"), QStringLiteral("Couper"),
                                              QStringLiteral("Coller"), QStringLiteral("Supprimer"),
                                              QStringLiteral("S\u00E9lectionner tout")}));

    const QPoint centre = f.Memo->mapToGlobal(QPoint(f.Memo->width() / 2, f.Memo->height() / 2));
    struct Cas {
        Qt::Key Touche;
        Qt::KeyboardModifiers Modificateurs;
    };
    for (const Cas& c : {Cas{Qt::Key_F10, Qt::ShiftModifier}, Cas{Qt::Key_Menu, Qt::NoModifier}}) {
        popups = 0;
        QTest::keyClick(f.Memo, c.Touche, c.Modificateurs);
        ASSERT_NE(f.Memo->MenuEdition(), nullptr);
        ASSERT_NE(f.Memo->MenuEdition()->Fenetre(), nullptr);
        EXPECT_EQ(f.Memo->MenuEdition()->Fenetre()->pos(), centre) << c.Touche;
        EXPECT_EQ(popups, 1);
        f.Memo->MenuEdition()->Fenetre()->close();
    }
    // F10 alone is an ordinary key.
    popups = 0;
    QTest::keyClick(f.Memo, Qt::Key_F10);
    EXPECT_EQ(popups, 0);
    // A pointer's menu opens at the pointer; the memo's own menu replaces the edit menu.
    QContextMenuEvent souris(QContextMenuEvent::Mouse, QPoint(5, 5), f.Memo->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(f.Memo->viewport(), &souris);
    EXPECT_EQ(f.Memo->MenuEdition()->Fenetre()->pos(), f.Memo->mapToGlobal(QPoint(5, 5)));
    f.Memo->MenuEdition()->Fenetre()->close();
    TKSPopupMenu propre;
    propre.Items().Ajouter(QStringLiteral("Propre"));
    f.Memo->PopupMenu = &propre;
    popups = 0;
    QTest::keyClick(f.Memo, Qt::Key_Menu);
    ASSERT_NE(propre.Fenetre(), nullptr);
    EXPECT_EQ(propre.Fenetre()->pos(), centre);
    EXPECT_EQ(popups, 0);
    propre.Fenetre()->close();
}

}  // namespace
