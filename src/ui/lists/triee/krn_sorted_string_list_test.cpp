// The sorted string list on the offscreen platform: its band and cursors as drawn, and the cursors driven
// with the mouse over a list of five 50-pixel columns A..E (x = 3, 54, 105, 156, 207 unscrolled): a click,
// a drop on the other cursor's column, a drop past the last column, a drag to the band's right edge, a press
// while an in-place entry is open.
#include "ui/module_francais_essai_test.h"
#include "ui/lists/triee/krn_sorted_string_list.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "i18n/module_rcc.h"
#include "platform/files/modules.h"
#include "ui/controls/dessin_texte.h"
#include "ui/controls/panel_krn.h"
#include "ui/lists/krn_string_list.h"
#include "ui/lists/saisie/saisie_en_place.h"
#include "ui/lists/saisie_en_cours.h"
#include "ui/lists/triee/curseur_tri.h"

namespace {

// The French module as the program's resource module: the cursors' pictures come from it.
class ListeTriee : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        Module_ = std::make_unique<TModuleRessourcesEssai>();
        ASSERT_TRUE(Module_->Installe());
    }
    static void TearDownTestSuite() { Module_.reset(); }
    static inline std::unique_ptr<TModuleRessourcesEssai> Module_;
};

using ChangesTri = std::vector<TypeTrisChanges>;

struct BancListeTriee {
    TKrnSortedStringList Liste;
    ChangesTri Tris, Inversions;
    BancListeTriee(int NombreTris, int Largeur) {
        for (const char* nom : {"A", "B", "C", "D", "E"}) Liste.AjouterColonne(QString::fromLatin1(nom), 50, {});
        Liste.Colonnes().SetFixedCols(0);
        Liste.DefinirNombreLignes(3, 0, 0);
        Liste.resize(Largeur, 150);
        Liste.SetNombreTris(NombreTris);
        Liste.SurTrierColonnes = [this](TypeTrisChanges C) { Tris.push_back(C); };
        Liste.SurInverserTri = [this](TypeTrisChanges C) { Inversions.push_back(C); };
        Liste.show();
        QApplication::processEvents();
    }
    // A mouse event on cursor k's picture with the mouse at band x (and y 10).
    void Souris(int K, QEvent::Type Type, int XBande, Qt::MouseButton Bouton = Qt::LeftButton) {
        QWidget* image = Liste.Curseur(K).Image();
        const QPoint global = Liste.Bande().mapToGlobal(QPoint(XBande, 10));
        const Qt::MouseButtons boutons = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(Type, QPointF(image->mapFromGlobal(global)), QPointF(global),
                      Type == QEvent::MouseMove ? Qt::NoButton : Bouton, boutons, Qt::NoModifier);
        QApplication::sendEvent(image, &e);
    }
    // Band x of the centre of cursor k's picture.
    int Centre(int K) { return Liste.Curseur(K).x() + Liste.Curseur(K).LargeurImage() / 2; }
    // Drags cursor k by its picture's centre to band x.
    void Glisser(int K, int XBande) {
        const int depart = Centre(K);
        Souris(K, QEvent::MouseButtonPress, depart);
        Souris(K, QEvent::MouseMove, XBande);
        Souris(K, QEvent::MouseButtonRelease, XBande);
    }
};

// The left of a cursor's picture centred over unscrolled column x.
int GaucheSurColonne(const triee::TCurseurTri& Curseur, int XColonne) { return XColonne + (50 - Curseur.LargeurImage()) / 2; }

TEST_F(ListeTriee, BandCursorsAndLayout) {
    BancListeTriee b(0, 300);
    TKrnSortedStringList& l = b.Liste;
    // No sort: no band, the list fills the control.
    EXPECT_FALSE(l.Bande().isVisible());
    EXPECT_EQ(l.Bande().height(), 0);
    EXPECT_EQ(l.Liste().geometry(), QRect(0, 0, 300, 150));

    struct Cas {
        int Donne, Attendu;
    };
    for (const Cas& c : {Cas{5, 2}, Cas{-1, 0}, Cas{1, 1}, Cas{2, 2}}) {
        l.SetNombreTris(c.Donne);
        EXPECT_EQ(l.NombreTris(), c.Attendu) << c.Donne;
        const int bande = c.Attendu > 0 ? kHauteurBandeListeTriee : 0;
        EXPECT_EQ(l.Bande().isVisible(), c.Attendu > 0) << c.Donne;
        EXPECT_EQ(l.Bande().height(), bande) << c.Donne;
        EXPECT_EQ(l.Liste().geometry(), QRect(0, bande, 300, 150 - bande)) << c.Donne;
        EXPECT_EQ(l.Curseur(1).isVisible(), c.Attendu >= 1) << c.Donne;
        EXPECT_EQ(l.Curseur(2).isVisible(), c.Attendu >= 2) << c.Donne;
    }

    // Placed by the owner: centred over its column, 1 pixel below the band's top, 2 pixels lower than it.
    l.DefinirColonneCurseur(1, 2);
    l.DefinirColonneCurseur(2, 4);
    triee::TCurseurTri& c1 = l.Curseur(1);
    ASSERT_GT(c1.LargeurImage(), 2);
    EXPECT_EQ(c1.geometry(), QRect(GaucheSurColonne(c1, 54), 1, c1.LargeurImage(), kHauteurBandeListeTriee - 2));
    EXPECT_EQ(l.Curseur(2).x(), GaucheSurColonne(l.Curseur(2), 156));
    EXPECT_EQ(l.ColonneCurseur(1), 2);
    EXPECT_EQ(l.ColonneCurseur(2), 4);
    EXPECT_TRUE(b.Tris.empty() && b.Inversions.empty());

    // Drawn: the picture's opaque top-left over the band, its transparent bottom-left showing the band.
    QImage image(l.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    l.render(&image);
    const int haut = 1 + (c1.height() - c1.HauteurImage()) / 2;
    EXPECT_EQ(image.pixelColor(c1.x() + 1, haut + 1), QColor(0x63, 0x66, 0x0A));
    const QColor bande = image.pixelColor(c1.x() - 5, 10);
    EXPECT_EQ(image.pixelColor(c1.x(), haut + c1.HauteurImage() - 1), bande);
    EXPECT_NE(bande, QColor(Qt::black));

    // A column width changed through the list moves the cursors with it, then the owner hears of it.
    std::vector<std::int32_t> tailles;
    int largeurs = 0;
    l.SurTailleColonneChangee = [&](std::int32_t Numero) { tailles.push_back(Numero); };
    l.OnColWidthsChanged = [&] { ++largeurs; };
    l.Colonnes().SetColWidth(0, 80);
    EXPECT_EQ(l.Curseur(1).x(), GaucheSurColonne(c1, 84));
    EXPECT_EQ(tailles, std::vector<std::int32_t>{1});
    EXPECT_EQ(largeurs, 1);
}

TEST_F(ListeTriee, ClicksAndDropsOfTheCursors) {
    {  // A click on a placed cursor inverts its order.
        BancListeTriee b(1, 300);
        b.Liste.DefinirColonneCurseur(1, 2);
        const int x = b.Centre(1);
        b.Souris(1, QEvent::MouseButtonPress, x);
        EXPECT_TRUE(b.Liste.Curseur(1).Glissement());
        b.Souris(1, QEvent::MouseButtonRelease, x);
        EXPECT_FALSE(b.Liste.Curseur(1).Glissement());
        EXPECT_EQ(b.Inversions, ChangesTri{TriChange(1)});
        EXPECT_TRUE(b.Tris.empty());
        // A double-click sorts again by it; a right press does not drag.
        b.Souris(1, QEvent::MouseButtonDblClick, x);
        EXPECT_EQ(b.Tris, ChangesTri{TriChange(1)});
        b.Souris(1, QEvent::MouseButtonPress, x, Qt::RightButton);
        EXPECT_FALSE(b.Liste.Curseur(1).Glissement());
    }
    {  // Cursor 2 dropped on cursor 1's column: the two swap, one sort with both.
        BancListeTriee b(2, 300);
        b.Liste.DefinirColonneCurseur(1, 1);
        b.Liste.DefinirColonneCurseur(2, 2);
        b.Glisser(2, 3 + 25);
        EXPECT_EQ(b.Tris, ChangesTri{TriChange(1) | TriChange(2)});
        EXPECT_TRUE(b.Inversions.empty());
        EXPECT_EQ(b.Liste.ColonneCurseur(1), 2);
        EXPECT_EQ(b.Liste.ColonneCurseur(2), 1);
        EXPECT_EQ(b.Liste.Curseur(1).x(), GaucheSurColonne(b.Liste.Curseur(1), 54));
        EXPECT_EQ(b.Liste.Curseur(2).x(), GaucheSurColonne(b.Liste.Curseur(2), 3));
    }
    {  // A drop past the last column takes the last shown one.
        BancListeTriee b(1, 400);
        b.Liste.DefinirColonneCurseur(1, 1);
        b.Glisser(1, 380);
        EXPECT_EQ(b.Liste.ColonneCurseur(1), 5);
        EXPECT_EQ(b.Tris, ChangesTri{TriChange(1)});
        EXPECT_EQ(b.Liste.Curseur(1).x(), GaucheSurColonne(b.Liste.Curseur(1), 207));
    }
}

TEST_F(ListeTriee, DraggingToTheRightEdgeScrollsOneColumnPerMove) {
    BancListeTriee b(2, 150);
    TKrnStringListeNoyau& n = b.Liste.Colonnes();
    b.Liste.DefinirColonneCurseur(1, 1);
    b.Liste.DefinirColonneCurseur(2, 2);
    ASSERT_GE(n.LeftColMax(), 2);
    const int image = b.Liste.Curseur(1).LargeurImage();
    b.Souris(1, QEvent::MouseButtonPress, b.Centre(1));
    b.Souris(1, QEvent::MouseMove, 100);
    EXPECT_EQ(n.LeftCol(), 0);
    EXPECT_EQ(b.Centre(1), 100);
    for (int coup = 1; coup <= 2; ++coup) {
        b.Souris(1, QEvent::MouseMove, 160 + coup);
        EXPECT_EQ(n.LeftCol(), coup);
        // The dragged cursor stops at the edge; the other follows its column as the list scrolls.
        EXPECT_EQ(b.Liste.Curseur(1).x(), 150 - image / 2);
        EXPECT_EQ(b.Liste.Curseur(2).x(), GaucheSurColonne(b.Liste.Curseur(2), 54 - 51 * coup));
    }
    // Dropped at the edge, scrolled by two columns: 150 shows unscrolled 252, in E.
    b.Souris(1, QEvent::MouseButtonRelease, 162);
    EXPECT_EQ(b.Liste.ColonneCurseur(1), 5);
    EXPECT_EQ(b.Tris, ChangesTri{TriChange(1)});
    EXPECT_EQ(b.Liste.Curseur(1).x(), GaucheSurColonne(b.Liste.Curseur(1), 207 - 102));
}

TEST_F(ListeTriee, PressWhileAnEntryIsOpenOnlyValidatesIt) {
    InstallerChampsSaisie();
    BancListeTriee b(1, 300);
    b.Liste.DefinirColonneCurseur(1, 2);
    bool glissement = true;
    QTimer::singleShot(10, [&] {
        QLineEdit* champ = ChampSaisieOuvert();
        if (champ == nullptr) return;
        QTest::keyClicks(champ, "x");
        const int x = b.Centre(1);
        b.Souris(1, QEvent::MouseButtonPress, x);
        glissement = b.Liste.Curseur(1).Glissement();
        b.Souris(1, QEvent::MouseButtonRelease, x);
    });
    QString texte;
    TypeToucheDeValidation genre = tvAucune;
    const bool valide =
        SaisirTexteDansCellule(b.Liste.Liste(), 0, 0, texte, genre, ValidationParRetourEtTabulation, false, false, 0, 1);
    InstallerSaisieEnCours(nullptr, nullptr);
    EXPECT_TRUE(valide);
    EXPECT_EQ(texte, QStringLiteral("x"));
    EXPECT_FALSE(glissement);
    EXPECT_EQ(b.Liste.ColonneCurseur(1), 2);
    EXPECT_TRUE(b.Tris.empty() && b.Inversions.empty());
}

}  // namespace
