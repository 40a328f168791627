// The sort cursors' rules over a named-column list of five 50-pixel columns A..E (x = 3, 54, 105, 156,
// 207 unscrolled): drops, clicks, double-clicks, the swap, the drag's scrolling and the coordinates.
#include <gtest/gtest.h>

#include <vector>

#include "ui/controls/horloge_ui.h"
#include "ui/lists/noyau_liste_colonnes.h"
#include "ui/lists/regles_tri.h"
#include "ui/lists/saisie_en_cours.h"
#include "ui/lists/vue_liste_essai_test.h"

namespace {

constexpr int kImage = 10;

struct BancTri {
    VueListeEssai Vue;
    THorlogeUiManuelle Horloge;
    TKrnStringListeNoyau Liste{Vue, &Horloge};
    TReglesTri Tri{Liste};
    std::vector<TypeTrisChanges> Tris, Inversions;
    explicit BancTri(int NombreTris) {
        for (const char* nom : {"A", "B", "C", "D", "E"}) Liste.AjouterColonne(QString::fromLatin1(nom), 50, {});
        Liste.SetFixedCols(0);
        Tri.SetNombreTris(NombreTris);
        Tri.SurTrierColonnes = [this](TypeTrisChanges C) { Tris.push_back(C); };
        Tri.SurInverserTri = [this](TypeTrisChanges C) { Inversions.push_back(C); };
    }
    // Drops cursor k with its centre over the middle of grid column p as it shows now.
    void DeposerSur(int K, int Position) { Tri.Deposer(K, Tri.VersVisible(3 + Position * 51) + 25, 300, kImage); }
};

using Changes = std::vector<TypeTrisChanges>;

TEST(ReglesTri, CountIsClamped) {
    BancTri b(0);
    for (auto [donne, attendu] : {std::pair{5, 2}, {-1, 0}, {1, 1}}) {
        b.Tri.SetNombreTris(donne);
        EXPECT_EQ(b.Tri.NombreTris(), attendu) << donne;
    }
}

TEST(ReglesTri, DropsClicksAndDoubleClicks) {
    {  // A click on a placed cursor (dropped where it was) inverts its order.
        BancTri b(1);
        b.Tri.DefinirColonneCurseur(1, 2);
        b.DeposerSur(1, 1);
        EXPECT_EQ(b.Inversions, Changes{TriChange(1)});
        EXPECT_TRUE(b.Tris.empty());
        EXPECT_FALSE(b.Tri.DepotEnCours());
    }
    {  // Cursor 2 dropped on cursor 1's column: swapped, one sort with both.
        BancTri b(2);
        b.Tri.DefinirColonneCurseur(1, 1);
        b.Tri.DefinirColonneCurseur(2, 2);
        b.DeposerSur(2, 0);
        EXPECT_EQ(b.Tris, Changes{TriChange(1) | TriChange(2)});
        EXPECT_TRUE(b.Inversions.empty());
        EXPECT_EQ(b.Tri.ColonneCurseur(1), 2);
        EXPECT_EQ(b.Tri.ColonneCurseur(2), 1);
    }
    {  // A drop beyond the last column takes the last shown one.
        BancTri b(1);
        b.Tri.DefinirColonneCurseur(1, 1);
        b.Tri.Deposer(1, 290, 300, kImage);
        EXPECT_EQ(b.Tri.ColonneCurseur(1), 5);
        EXPECT_EQ(b.Tris, Changes{TriChange(1)});
    }
    {  // The first drop of cursor 2 with one sort in use changes its column and says nothing.
        BancTri b(1);
        b.Tri.DefinirColonneCurseur(1, 1);
        b.DeposerSur(2, 3);
        EXPECT_EQ(b.Tri.ColonneCurseur(2), 4);
        EXPECT_TRUE(b.Tris.empty() && b.Inversions.empty());
    }
    {  // A double-click sorts again by that cursor; with no sort in use nothing is said.
        BancTri b(1);
        b.Tri.DefinirColonneCurseur(1, 3);
        b.Tri.DoubleClic(1);
        EXPECT_EQ(b.Tris, Changes{TriChange(1)});
        b.Tri.SetNombreTris(0);
        b.Tri.DoubleClic(1);
        b.DeposerSur(1, 0);
        EXPECT_EQ(b.Tris.size(), 1u);
        EXPECT_TRUE(b.Inversions.empty());
    }
    {  // Re-placing after a layout moves nothing and says nothing.
        BancTri b(2);
        b.Tri.DefinirColonneCurseur(1, 4);
        b.Tri.DefinirColonneCurseur(2, 2);
        b.Tri.ReplacerCurseurs();
        EXPECT_EQ(b.Tri.ColonneCurseur(1), 4);
        EXPECT_EQ(b.Tri.ColonneCurseur(2), 2);
        EXPECT_TRUE(b.Tris.empty() && b.Inversions.empty());
    }
}

TEST(ReglesTri, DraggingScrollsAndCoordinatesFollow) {
    BancTri b(1);
    b.Vue.Largeur = 150;  // two columns and a half show: the list scrolls horizontally
    b.Tri.DefinirColonneCurseur(1, 2);
    int gauche = 0;
    ASSERT_TRUE(b.Tri.GaucheCurseur(1, kImage, gauche));
    EXPECT_EQ(gauche, 54 + 20);

    // Past the band's right edge: stops at the edge, one column per move.
    EXPECT_EQ(b.Tri.Glisser(170, 0, 150, kImage), 150);
    EXPECT_EQ(b.Liste.LeftCol(), 1);
    EXPECT_EQ(b.Tri.Glisser(171, 0, 150, kImage), 150);
    EXPECT_EQ(b.Liste.LeftCol(), 2);
    // Scrolled by two columns, B shows 102 pixels further left.
    ASSERT_TRUE(b.Tri.GaucheCurseur(1, kImage, gauche));
    EXPECT_EQ(gauche, 54 - 102 + 20);
    EXPECT_EQ(b.Tri.VersNonDefile(b.Tri.VersVisible(130)), 130);
    // A drop at the band's left now lands on C.
    b.Tri.Deposer(1, 28, 150, kImage);
    EXPECT_EQ(b.Tri.ColonneCurseur(1), 3);
    // At the left edge: stops at half the image + 1 and scrolls one column back.
    EXPECT_EQ(b.Tri.Glisser(2, 0, 150, kImage), kImage / 2 + 1);
    EXPECT_EQ(b.Liste.LeftCol(), 1);
    b.Liste.ScrollBars = TScrollStyle::ssVertical;  // no horizontal bar: no scrolling left
    b.Tri.Glisser(2, 0, 150, kImage);
    EXPECT_EQ(b.Liste.LeftCol(), 1);
}

bool gSaisieOuverte = true;
int gFinsSaisie = 0;

TEST(ReglesTri, PressWhileAnEntryIsOpenOnlyValidatesIt) {
    BancTri b(1);
    InstallerSaisieEnCours([] { return gSaisieOuverte; },
                           [](bool) {
                               ++gFinsSaisie;
                               gSaisieOuverte = false;
                               return true;
                           });
    int decalage = 99;
    EXPECT_FALSE(b.Tri.Appuyer(3, kImage, decalage));
    EXPECT_EQ(gFinsSaisie, 1);
    EXPECT_EQ(decalage, 99);
    EXPECT_TRUE(b.Tri.Appuyer(3, kImage, decalage));
    EXPECT_EQ(decalage, 2);
    InstallerSaisieEnCours(nullptr, nullptr);
}

}  // namespace
