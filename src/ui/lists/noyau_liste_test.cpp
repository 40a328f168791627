// The list grid's core: layout and hit tests against hand-computed positions (fixed columns, right-fixed
// columns, scrolled, a one-column list wider than the view scrolled by pixels, a taller row), the scroll
// mapping onto 0..32767, the property rules and their errors, and the rollback of a size change.
#include "ui/lists/noyau_liste.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/controls/horloge_ui.h"
#include "ui/lists/vue_liste_essai_test.h"

namespace {

// The default list: 5 columns of 64 and rows of 24 with 1-pixel lines, one fixed column and row, 20 records,
// a client area of 296 x 200: the fixed boundaries are 65 and 25, columns 1..3 fit (col 4 partly shown),
// rows 1..7 fit.
struct BancDisposition {
    VueListeEssai Vue;
    THorlogeUiManuelle Horloge;
    TKrnListeNoyau Liste{Vue, &Horloge};
    BancDisposition() { Liste.SetRowCount(21); }
};

struct PointCellule {
    int X, Y;
    TListCoord Attendue;
};

struct CasDisposition {
    const char* Nom;
    void (*Preparer)(TKrnListeNoyau& Liste);
    int LimiteFixeX, LimiteDroite, DerniereColonne, DerniereLigne, LeftColMax, TopRowMax;
    std::vector<PointCellule> Points;
    TRectListe Cellules;  // RectangleCellules(CellulesDe..CellulesA)
    TListCoord CellulesDe, CellulesA;
};

TEST(NoyauListe, LayoutAndHitTests) {
    const CasDisposition cas[] = {
        {"fixed column and row", [](TKrnListeNoyau&) {}, 65, 296, 3, 7, 2, 14,
         {{10, 10, {0, 0}}, {64, 10, {0, 0}}, {65, 10, {1, 0}}, {129, 30, {1, 1}}, {130, 49, {2, 1}},
          {295, 199, {4, 7}}, {296, 10, {-1, -1}}, {-1, 5, {-1, -1}}, {10, 200, {-1, -1}}},
         {65, 25, 296, 49}, {1, 1}, {4, 1}},
        {"right-fixed column", [](TKrnListeNoyau& L) { L.SetColCount(6); L.SetRightFixedCols(1); }, 65, 231, 2, 7,
         3, 14, {{230, 5, {3, 0}}, {231, 5, {5, 0}}, {295, 5, {5, 0}}, {194, 5, {2, 0}}},
         {195, 0, 295, 24}, {3, 0}, {5, 0}},
        {"scrolled to column 2, row 5",
         [](TKrnListeNoyau& L) {
             L.SetLeftCol(2);
             L.SetTopRow(5);
         },
         65, 296, 4, 11, 2, 14, {{66, 26, {2, 5}}, {200, 60, {4, 6}}, {64, 60, {0, 6}}}, {0, 0, 259, 74}, {0, 0}, {4, 6}},
        {"a column scrolled out of view", [](TKrnListeNoyau& L) { L.SetLeftCol(2); }, 65, 296, 4, 7, 2, 14, {},
         {}, {1, 1}, {1, 1}},
        {"one column wider than the view, scrolled by 100 pixels",
         [](TKrnListeNoyau& L) {
             L.SetColCount(1);
             L.SetColWidth(0, 500);
             L.Defiler(false, TCodeDefilement::Position, 100);
         },
         0, 296, 0, 7, 0, 14, {{10, 30, {0, 1}}, {295, 30, {0, 1}}}, {0, 25, 296, 49}, {0, 1}, {0, 1}},
        {"a taller row",
         [](TKrnListeNoyau& L) { L.SetRowHeight(2, 50); }, 65, 296, 3, 6, 2, 14,
         {{5, 100, {0, 2}}, {5, 101, {0, 3}}, {5, 49, {0, 1}}}, {0, 50, 64, 100}, {0, 2}, {0, 2}},
        {"no line options", [](TKrnListeNoyau& L) { L.SetOptions(0); }, 64, 296, 3, 7, 2, 14,
         {{64, 10, {1, 0}}, {255, 10, {3, 0}}, {256, 10, {4, 0}}}, {64, 24, 128, 48}, {1, 1}, {1, 1}},
    };
    for (const CasDisposition& c : cas) {
        SCOPED_TRACE(c.Nom);
        BancDisposition b;
        c.Preparer(b.Liste);
        TKrnListeNoyau& l = b.Liste;
        EXPECT_EQ(l.LimiteFixeX(), c.LimiteFixeX);
        EXPECT_EQ(l.LimiteDroite(), c.LimiteDroite);
        EXPECT_EQ(l.DerniereColonneVisible(), c.DerniereColonne);
        EXPECT_EQ(l.DerniereLigneVisible(), c.DerniereLigne);
        EXPECT_EQ(l.LeftColMax(), c.LeftColMax);
        EXPECT_EQ(l.TopRowMax(), c.TopRowMax);
        for (const PointCellule& p : c.Points) {
            SCOPED_TRACE(std::to_string(p.X) + "," + std::to_string(p.Y));
            EXPECT_EQ(l.CelluleSousPoint(p.X, p.Y), p.Attendue);
        }
        EXPECT_EQ(l.RectangleCellules(c.CellulesDe.X, c.CellulesDe.Y, c.CellulesA.X, c.CellulesA.Y), c.Cellules);
    }
}

TEST(NoyauListe, ScrollMapping) {
    BancDisposition b;
    TKrnListeNoyau& l = b.Liste;
    EXPECT_EQ(l.MaximumBarre(true), 32767);
    l.SetTopRow(14);
    EXPECT_EQ(l.PositionBarre(true), 32767);
    l.SetTopRow(99);  // clamped to the greatest useful row
    EXPECT_EQ(l.TopRow(), 14);
    l.SetTopRow(7);
    EXPECT_EQ(l.PositionBarre(true), 6 * 32767 / 13);
    l.Defiler(true, TCodeDefilement::Position, 16384);
    EXPECT_EQ(l.TopRow(), 1 + 16384 * 13 / 32767);
    l.Defiler(true, TCodeDefilement::PageBas, 0);
    EXPECT_EQ(l.TopRow(), 14);
    l.Defiler(true, TCodeDefilement::LigneHaut, 0);
    EXPECT_EQ(l.TopRow(), 13);
    l.Defiler(true, TCodeDefilement::Haut, 0);
    EXPECT_EQ(l.TopRow(), 1);
    // Rows that fit exactly: no range, and position 0 rather than a division by zero.
    l.SetRowCount(8);
    EXPECT_EQ(l.TopRowMax(), 1);
    EXPECT_EQ(l.MaximumBarre(true), 0);
    EXPECT_EQ(l.PositionBarre(true), 0);
    // Scroll codes are ignored while a cell entry runs.
    l.SetRowCount(21);
    l.SetSaisieCellule(true);
    l.Defiler(true, TCodeDefilement::Bas, 0);
    EXPECT_EQ(l.TopRow(), 1);
    l.SetSaisieCellule(false);
    // The one-column pixel scroll: line = the width of "0", page = the client width, within the range.
    l.SetColCount(1);
    l.SetColWidth(0, 500);
    EXPECT_EQ(l.MaximumBarre(false), 204);
    l.Defiler(false, TCodeDefilement::LigneBas, 0);
    EXPECT_EQ(l.DecalagePixels(), 8);
    l.Defiler(false, TCodeDefilement::PageBas, 0);
    EXPECT_EQ(l.DecalagePixels(), 204);
    EXPECT_EQ(l.PositionBarre(false), 204);
}

TEST(NoyauListe, PropertyRulesAndErrors) {
    struct CasErreur {
        const char* Nom;
        void (*Agir)(TKrnListeNoyau& Liste);
        const char* Message;
    };
    const CasErreur erreurs[] = {
        {"negative FixedCols", [](TKrnListeNoyau& L) { L.SetFixedCols(-1); }, kIndiceGrilleHorsLimites},
        {"FixedCols reaching ColCount", [](TKrnListeNoyau& L) { L.SetFixedCols(5); }, kColonnesFixesTropNombreuses},
        {"RightFixedCols past ColCount", [](TKrnListeNoyau& L) { L.SetRightFixedCols(5); }, kColonnesFixesTropNombreuses},
        {"negative FixedRows", [](TKrnListeNoyau& L) { L.SetFixedRows(-1); }, kIndiceGrilleHorsLimites},
        {"FixedRows above RowCount", [](TKrnListeNoyau& L) { L.SetFixedRows(22); }, kLignesFixesTropNombreuses},
        {"width of column ColCount", [](TKrnListeNoyau& L) { L.SetColWidth(5, 10); }, kIndiceGrilleHorsLimites},
        {"height of row RowCount", [](TKrnListeNoyau& L) { L.SetRowHeight(21, 10); }, kIndiceGrilleHorsLimites},
        {"current cell outside", [](TKrnListeNoyau& L) { L.DeplacerCourant(5, 1, true, true); }, kIndiceGrilleHorsLimites},
    };
    for (const CasErreur& e : erreurs) {
        SCOPED_TRACE(e.Nom);
        BancDisposition b;
        try {
            e.Agir(b.Liste);
            ADD_FAILURE() << "no error";
        } catch (const EInvalidListOperation& x) {
            EXPECT_STREQ(x.what(), e.Message);
        }
        EXPECT_EQ(b.Liste.ColCount(), 5);
        EXPECT_EQ(b.Liste.FixedCols(), 1);
    }

    BancDisposition b;
    TKrnListeNoyau& l = b.Liste;
    l.SetColCount(-3);
    EXPECT_EQ(l.ColCount(), 1);
    EXPECT_EQ(l.FixedCols(), 0);
    l.SetColCount(4);
    l.SetFixedCols(2);
    l.SetRightFixedCols(1);
    l.SetColCount(3);  // FixedCols + RightFixedCols reaches ColCount: no right-fixed column left
    EXPECT_EQ(l.RightFixedCols(), 0);
    EXPECT_EQ(l.FixedCols(), 2);
    l.SetColCount(0);
    EXPECT_EQ(l.FixedCols(), 0);
    EXPECT_EQ(l.RightFixedCols(), 0);
    l.SetColCount(5);
    l.SetFixedRows(3);
    l.SetRowCount(2);  // below FixedRows
    EXPECT_EQ(l.FixedRows(), 2);
    l.SetRowCount(0);
    EXPECT_EQ(l.RowCount(), 1);
    EXPECT_EQ(l.FixedRows(), 1);

    // A fixed count resets the positions; SansSelection drops AvecMultiSelec; AvecCreation needs a fixed row.
    l.SetRowCount(30);
    l.SetFixedRows(0);
    l.SetTopRow(4);
    l.SetFixedCols(1);
    EXPECT_EQ(l.TopRow(), 0);
    EXPECT_EQ(l.Courant(), (TListCoord{1, 0}));
    l.SetKrnOptions(OptionKrn(AvecMultiSelec) | OptionKrn(SansSelection));
    EXPECT_FALSE(l.AOptionKrn(AvecMultiSelec));
    l.SetKrnOptions(OptionKrn(AvecCreation));
    EXPECT_EQ(l.FixedRows(), 1);

    // The size arrays: the default until a size is set, then resized with the counts; a new default drops it.
    EXPECT_FALSE(l.ColWidths().Existe());
    l.SetColWidth(1, 80);
    l.SetColCount(7);
    EXPECT_EQ(l.ColWidths().Nombre(), 7);
    EXPECT_EQ(l.ColWidth(6), 64);
    EXPECT_EQ(l.ColWidth(1), 80);
    l.SetDefaultColWidth(50);
    EXPECT_FALSE(l.ColWidths().Existe());
    EXPECT_EQ(l.ColWidth(1), 50);
    l.SetDefaultColWidth(3);  // raised to the minimum
    EXPECT_EQ(l.DefaultColWidth(), 5);
}

TEST(NoyauListe, SizeChangeRollsBackWhenAnArrayCannotGrow) {
    BancDisposition b;
    TKrnListeNoyau& l = b.Liste;
    l.SetColWidth(1, 80);
    l.SetRowHeight(2, 30);
    for (bool colonnes : {true, false}) {
        SCOPED_TRACE(colonnes ? "columns" : "rows");
        try {
            if (colonnes)
                l.SetColCount(134'217'725);
            else
                l.SetRowCount(134'217'725);
            ADD_FAILURE() << "no error";
        } catch (const EInvalidListOperation& e) {
            EXPECT_STREQ(e.what(), kGrilleTropGrande);
        }
        EXPECT_EQ(l.ColCount(), 5);
        EXPECT_EQ(l.RowCount(), 21);
        EXPECT_EQ(l.ColWidths().Nombre(), 5);
        EXPECT_EQ(l.RowHeights().Nombre(), 21);
        EXPECT_EQ(l.ColWidth(1), 80);
        EXPECT_EQ(l.RowHeight(2), 30);
    }
    // Without arrays a large grid costs nothing, and layout does not walk its rows.
    l.SetDefaultColWidth(64);
    l.SetDefaultRowHeight(24);
    l.SetRowCount(100'000'001);
    EXPECT_EQ(l.TopRowMax(), 100'000'000 - 6);
    l.SetTopRow(50'000'000);
    EXPECT_EQ(l.CelluleSousPoint(10, 30), (TListCoord{0, 50'000'000}));
    EXPECT_EQ(l.PositionBarre(true), static_cast<int>(std::int64_t{49'999'999} * 32767 / (100'000'000 - 7)));

    TTableauTailles t;
    t.Definir(0, 9, 3, 4);
    // Shrinking removes the last entries, growing adds default ones.
    TTableauTailles u;
    u.Definir(1, 9, 4, 4);
    u.Redimensionner(2, 4);
    EXPECT_EQ(u.Nombre(), 2);
    EXPECT_EQ(u.Lire(1, 4), 9);
    u.Redimensionner(3, 5);
    EXPECT_EQ(u.Lire(2, 4), 5);
    for (auto [indice, montant, message] : {std::tuple{4, std::int64_t{1}, kIndexGrilleHorsLimites},
                                            std::tuple{-1, std::int64_t{1}, kIndexGrilleHorsLimites},
                                            std::tuple{0, std::int64_t{-4}, kTropDeLignesSupprimees}}) {
        try {
            t.Modifier(indice, montant, 4);
            ADD_FAILURE() << "no error";
        } catch (const EInvalidListOperation& e) {
            EXPECT_STREQ(e.what(), message);
        }
        EXPECT_EQ(t.Nombre(), 3);
    }
}

}  // namespace
