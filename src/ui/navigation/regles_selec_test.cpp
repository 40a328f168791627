/*
 * Tests the selection list's pure rules, with every expected value given in a table or traced by
 * hand. The rules covered are option implications, the order and toggling of selected rows, window
 * sizing, column width sharing, placement beside an anchor, and the default text search. Each test
 * builds its inputs, calls one free function or one method of TSelectionSelec, and compares the
 * result with the expected value. No test shares state with another.
 */
#include "ui/navigation/regles_selec.h"

#include <gtest/gtest.h>

#include <string>

using namespace selec;

// Ticking implies click mode, and ticking together with multi-selection drops the multi-selection
// flag. The remaining options pass through unchanged.
TEST(ReglesSelec, OptionsAndTheirImplications) {
    struct Cas {
        std::uint16_t donnees, effectives;
    } cas[] = {
        {kSelecCochage, kSelecCochage | kSelecModeClic},
        {kSelecCochage | kSelecMultiSelection, kSelecCochage | kSelecModeClic},
        {kSelecMultiSelection | kSelecModal, kSelecMultiSelection | kSelecModal},
        {kSelecModeClic | kSelecResteOuverte | kSelecRedimensionnable | kSelecToujoursHints,
         kSelecModeClic | kSelecResteOuverte | kSelecRedimensionnable | kSelecToujoursHints},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(OptionsEffectives(c.donnees), c.effectives) << c.donnees;

    // The four flags come from the effective options, so ticking with multi-selection gives only
    // the first flag. Options of 0 give the default-constructed value.
    EXPECT_EQ(OptionsListe(OptionsEffectives(kSelecCochage | kSelecMultiSelection)),
              (TOptionsListeSelec{true, false, false, false}));
    EXPECT_EQ(OptionsListe(kSelecMultiSelection | kSelecModification | kSelecCreation),
              (TOptionsListeSelec{false, true, true, true}));
    EXPECT_EQ(OptionsListe(0), (TOptionsListeSelec{}));
}

TEST(ReglesSelec, SelectionKeepsRowsBeforeUntickMarks) {
    TSelectionSelec s;
    // Duplicates go and rows sort ascending before the untick marks (negative values). Among the
    // marks, ~2 (-3) comes before ~0 (-1).
    s.Assigner({~2, 5, 1, 5});
    EXPECT_EQ(s.Valeurs(), (std::vector<std::int32_t>{1, 5, ~2}));
    s.Ajouter(0);
    s.Ajouter(~0);
    s.Retirer(5);
    EXPECT_EQ(s.Valeurs(), (std::vector<std::int32_t>{0, 1, ~2, ~0}));
    EXPECT_TRUE(s.Contient(~2));
    EXPECT_FALSE(s.Contient(2));
}

// A row's provider state cycles as follows: unticked gives 0,1,0,1, ticked gives 1,0,1,0, and
// partial gives 2,1,0,2. The toggled row is the only one ever stored.
TEST(ReglesSelec, ToggleCyclesFollowTheProviderState) {
    // Shown state before any toggle, then after each of three toggles.
    struct Cas {
        int etat;
        int montres[4];
    } cas[] = {
        {kEtatDecochee, {0, 1, 0, 1}},
        {kEtatCochee, {1, 0, 1, 0}},
        {kEtatPartielle, {2, 1, 0, 2}},
    };
    for (const Cas& c : cas) {
        TSelectionSelec s;
        EXPECT_EQ(s.EtatAffiche(3, c.etat), c.montres[0]);
        for (int i = 1; i < 4; ++i) {
            s.Basculer(3, c.etat);
            EXPECT_EQ(s.EtatAffiche(3, c.etat), c.montres[i]) << "state " << c.etat << " toggle " << i;
            EXPECT_LE(s.Nombre(), 1);
        }
        EXPECT_EQ(s.EtatAffiche(4, c.etat), c.etat) << "another row keeps the provider's state";
    }
}

// The visible rows are 2 at the least and are capped at the visible count, with headers added
// after the cap. For example, 10 visible, 30 rows and 2 headers give 12. A visible count of 0
// means no cap, so 7 rows give 7.
TEST(ReglesSelec, RowsTheWindowIsSizedFor) {
    struct Cas {
        int visibles, lignes, entetes, attendu;
    } cas[] = {
        {25, 1, 0, 2}, {25, 0, 0, 2}, {25, 10, 1, 11}, {25, 40, 0, 25}, {0, 7, 0, 7}, {10, 30, 2, 12},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(LignesDimensionnees(c.visibles, c.lignes, c.entetes), c.attendu)
            << c.visibles << " " << c.lignes << " " << c.entetes;
    // The header is the ratio times the row height, 1.5 × 18 = 27. A ratio of 0 falls back to one
    // row height.
    EXPECT_EQ(HauteurEntete(1.5, 18), 27);
    EXPECT_EQ(HauteurEntete(0, 18), 18);
}

TEST(ReglesSelec, ClientSizeAddsRowsPanelAndMargins) {
    TMesuresSelec m;
    m.LargeurNecessaire = 150;
    m.ListeGauche = 3;
    m.ListeMargeDroite = 3;
    m.ListeHaut = 3;
    m.ListeMargeBas = 3;
    m.PanelMargeBas = 3;
    m.HauteurSupplementaire = 9;
    // 3 + 19 x 2 + 3 + 1 + 26 + 6 + 9
    EXPECT_EQ(TailleClient(m, 2), QSize(156, 86));
}

TEST(ReglesSelec, ColumnWidths) {
    struct Cas {
        int donnee, normalisee;
    } cas[] = {{0, 0}, {5, 10}, {9, 10}, {10, 10}, {-1, -10}, {-9, -10}, {-10, -10}, {-30, -30}, {140, 140}};
    for (const Cas& c : cas)
        EXPECT_EQ(LargeurNormalisee(c.donnee), c.normalisee) << c.donnee;

    TRepartitionLargeurs r;
    r.Largeurs = {60, -30};
    r.LargeurDonnee = 200;
    r.LargeurMinimale = 4;
    r.LargeurClientMinimale = 100;
    // Negative widths are fixed. The positive share receives the given width minus the fixed
    // widths and LargeurMinimale: 200 − 30 − 4 = 166.
    EXPECT_EQ(RepartirLargeurs(r), (std::vector<int>{166, -30}));

    // The check column is fixed; the remainder of the division goes to the last share.
    r.Largeurs = {1, -20, 2};
    r.LargeurCoche = 18;
    r.LargeurDonnee = 145;
    r.LargeurMinimale = 4;
    // The space to share is 145 − 18 − 20 − 4 = 103, split 1:2. That gives 34 and 68, and the
    // remainder 1 makes the last share 69.
    EXPECT_EQ(RepartirLargeurs(r), (std::vector<int>{34, -20, 69}));

    // A width other than the window's keeps LargeurMinimale; the minimum client width is a floor.
    r.Largeurs = {50};
    r.LargeurCoche = 0;
    r.LargeurDonnee = 120;
    r.LargeurDeLaFenetre = false;
    EXPECT_EQ(RepartirLargeurs(r), (std::vector<int>{120}));
    r.LargeurDeLaFenetre = true;
    r.LargeurDonnee = 20;
    // The floor of 100 applies before LargeurMinimale is taken off, giving 100 − 4 = 96.
    EXPECT_EQ(RepartirLargeurs(r), (std::vector<int>{96}));

    // A share below 10 refuses the size.
    r.Largeurs = {1, 100};
    r.LargeurDonnee = 504;
    // Here the space is 504 − 4 = 500, and the share of 1 in 101 is 4, below 10.
    EXPECT_EQ(RepartirLargeurs(r), std::nullopt);
    EXPECT_EQ(LargeurMinimaleClient(75, 75, 75, 6, false), 156);
    // The flag adds one more 75 to 75 + 75 + 6.
    EXPECT_EQ(LargeurMinimaleClient(75, 75, 75, 6, true), 231);
}

TEST(ReglesSelec, PlacementBesideTheAnchorOnItsScreen) {
    const QRect ecran(0, 0, 1000, 800);
    struct Cas {
        const char* nom;
        QRect ancre;
        QSize taille;
        QRect ecran;
        QPoint attendu;
    } cas[] = {
        {"fits", {100, 100, 50, 20}, {200, 150}, ecran, {155, 125}},
        {"past the right edge", {900, 100, 50, 20}, {200, 150}, ecran, {800, 125}},
        {"past the bottom", {100, 700, 50, 20}, {200, 150}, ecran, {155, 650}},
        {"past both, wider than high", {900, 700, 50, 20}, {200, 150}, ecran, {695, 650}},
        {"past both, higher than wide", {900, 700, 50, 20}, {150, 200}, ecran, {850, 495}},
        {"second screen", {1900, 100, 50, 20}, {200, 150}, {1000, 0, 1000, 800}, {1800, 125}},
    };
    // The window goes 5 pixels right of and below the anchor, and is shifted back inside the
    // screen at an edge. Past both edges, it goes beside the anchor on the side of its longer
    // dimension. A wide window moves left, 900 − 200 − 5 = 695. A tall window moves up, 700 − 200
    // − 5 = 495.
    for (const Cas& c : cas)
        EXPECT_EQ(PlacerPresAncre(c.ancre, c.taille, c.ecran), c.attendu) << c.nom;
}

TEST(ReglesSelec, DefaultTextSearch) {
    const QString noms[] = {"Albert", "Durand", "  Dupont "};
    auto texte = [&](int l) { return noms[l]; };
    struct Cas {
        const char* tape;
        bool ordonnee;
        int premiere, attendu;
    } cas[] = {
        {"du", true, 0, 1},   {"du", false, 0, 1}, {"DUP", false, 0, 2}, {"zz", true, 0, 2},
        {"zz", false, 0, -1}, {"", true, 0, -1},   {"du", false, 2, 2},  {"a", true, 0, 0},
    };
    // The match is a case-insensitive prefix that ignores leading blanks. An unmatched text
    // answers -1, except in ordered lists, where "zz" answers the last row, 2. The search starts
    // at the given row, and an empty text or zero rows answers -1.
    for (const Cas& c : cas)
        EXPECT_EQ(RechercheParDefaut(c.tape, c.ordonnee, c.premiere, 3, texte), c.attendu)
            << c.tape << " ordered " << c.ordonnee;
    EXPECT_EQ(RechercheParDefaut("du", true, 0, 0, texte), -1);
}
