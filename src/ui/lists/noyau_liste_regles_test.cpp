// The list grid's rules at its edges, one table: empty lists, the Delete key, the first Down, Shift and
// Ctrl clicks, "sans sélection", entry-chain lists, the wheel, incremental search timing and length,
// drag-to-delete inside and outside, the ghost's delays, grey lines on silver, minimum widths, the row
// count notification, the header bubble and the popup menu; then the navigation keys with and without
// Ctrl, a press while an in-place entry is open, and the order of the events of a press.
#include <QImage>
#include <QPainter>
#include <QtCore/qnamespace.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/controls/horloge_ui.h"
#include "ui/lists/noyau_liste.h"
#include "ui/lists/saisie_en_cours.h"
#include "ui/lists/vue_liste_essai_test.h"

namespace {

// A list of 20 records (rows 1..20) in a 296 x 200 client area: 7 rows fit from TopRow; the centre of
// data row r is at y = 25 r + 12, column 1 spans x = 65..128.
struct BancRegles {
    // Records what the core shows (the ghost, the cursor, the hint suspension count), so that
    // cases can inspect it after each input.
    VueListeEssai Vue;
    // Manual clock; Avancer drives the delayed ghost. The incremental search is timed by Temps
    // instead, through the Horloge callback, so the two time sources move independently.
    THorlogeUiManuelle Horloge;
    // Built on Vue and Horloge, which are declared above it; members are initialised in
    // declaration order, so both exist before the core is constructed.
    TKrnListeNoyau Liste{Vue, &Horloge};
    // Milliseconds read by Liste.Horloge; the search case adds 1000 and then 1001 to it.
    std::int64_t Temps = 0;
    // One counter for each handler installed in the constructor; the cases compare them to
    // expected counts.
    int Selections = 0, Suppressions = 0, RequetesSelection = 0, Comptages = 0, Deplacements = 0;
    std::vector<QString> Recherches;
    BancRegles() {
        // 21 rows: row 0 is the header row and rows 1..20 are the records. OnRowCountChanged is
        // not installed yet, so this call is not counted.
        Liste.SetRowCount(21);
        // Captures this, so a case changes the time seen by the core just by adding to b.Temps.
        Liste.Horloge = [this] { return Temps; };
        Liste.SurSelection = [this] { ++Selections; };
        Liste.SurSuppression = [this] { ++Suppressions; };
        // Every selection request is accepted and counted; the "sans sélection" case checks that
        // none is made.
        Liste.SurRequeteSelection = [this](TListCoord) {
            ++RequetesSelection;
            return true;
        };
        Liste.OnRowCountChanged = [this] { ++Comptages; };
        Liste.SurDeplacement = [this](TBoutonListe, unsigned, int, int) { ++Deplacements; };
        // Records each search text passed to the parser and returns 4; the search case then
        // expects record 4 to be selected.
        Liste.SurParseur = [this](const QString& Texte) {
            Recherches.push_back(Texte);
            return 4;
        };
    }
    // Reads the selected rows through LigneSelectionnee, from index 1 to NombreLignesSelectionnees
    // inclusive; empty when nothing is selected.
    std::vector<std::uint32_t> Selection() const {
        std::vector<std::uint32_t> s;
        for (std::uint32_t i = 1; i <= Liste.NombreLignesSelectionnees(); ++i) s.push_back(Liste.LigneSelectionnee(i));
        return s;
    }
    // Press, then release, at x = 97 (inside column 1, 65..128) and at the centre of screen row
    // Ligne, e.g. Ligne 3 gives y = 87. The final false is the double-click flag.
    void Clic(int Ligne, unsigned Etat = 0, TBoutonListe Bouton = TBoutonListe::Gauche) {
        Liste.SourisEnfoncee(Bouton, Etat, 97, 25 * Ligne + 12, false);
        Liste.SourisRelachee(Bouton, Etat, 97, 25 * Ligne + 12);
    }
    // Etat carries modifier flags such as ssShift, ssCtrl or ssAlt.
    void Touche(int T, unsigned Etat = 0) { Liste.ToucheEnfoncee(T, Etat); }
};

using Sel = std::vector<std::uint32_t>;

// One named scenario; each one runs on a fresh bench, so no state carries over between cases.
struct CasRegle {
    const char* Nom;
    std::function<void(BancRegles&)> Scenario;
};

TEST(NoyauListeRegles, EdgeCases) {
    const CasRegle cas[] = {
        {"no records: keys, search and Delete do nothing",
         [](BancRegles& b) {
             // Deletion is allowed here, so the case shows that the absence of records alone
             // blocks Delete.
             b.Liste.SetKrnOptions(OptionKrn(AvecSuppression));
             // A single row leaves only the header row, so there are no records.
             b.Liste.SetRowCount(1);
             for (int t : {Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_Delete}) b.Touche(t);
             b.Touche(Qt::Key_End, ssCtrl);
             // False: the character is not taken when there are no records.
             EXPECT_FALSE(b.Liste.Caractere(QLatin1Char('a')));
             EXPECT_TRUE(b.Selection().empty());
             EXPECT_TRUE(b.Recherches.empty());
             EXPECT_EQ(b.Suppressions, 0);
             // The current cell stays at (1, 1) after every key.
             EXPECT_EQ(b.Liste.Courant(), (TListCoord{1, 1}));
         }},
        {"Delete needs AvecSuppression; without a handler it deletes at once",
         [](BancRegles& b) {
             b.Liste.SelectionnerLigne(3);
             // Without AvecSuppression, Delete on a selected record raises no deletion.
             b.Touche(Qt::Key_Delete);
             EXPECT_EQ(b.Suppressions, 0);
             b.Liste.SetKrnOptions(OptionKrn(AvecSuppression));
             // No SurRequeteSuppression handler is installed yet, so the deletion happens at once.
             b.Touche(Qt::Key_Delete);
             EXPECT_EQ(b.Suppressions, 1);
             // Refuses row 3, which is the selected one, so the next Delete is blocked and the
             // count stays at 1.
             b.Liste.SurRequeteSuppression = [](TListCoord c) { return c.Y != 3; };
             b.Touche(Qt::Key_Delete);
             EXPECT_EQ(b.Suppressions, 1);
         }},
        {"Down on an empty selection selects without moving; the next Down moves",
         [](BancRegles& b) {
             // The first Down only selects record 1; Row stays at 1.
             b.Touche(Qt::Key_Down);
             EXPECT_EQ(b.Selection(), (Sel{1}));
             EXPECT_EQ(b.Liste.Row(), 1);
             b.Touche(Qt::Key_Down);
             EXPECT_EQ(b.Selection(), (Sel{2}));
             EXPECT_EQ(b.Liste.Row(), 2);
         }},
        {"Shift+click on an empty selection or a selected record changes nothing",
         [](BancRegles& b) {
             // With nothing selected, a Shift+click selects nothing.
             b.Clic(3, ssShift);
             EXPECT_TRUE(b.Selection().empty());
             b.Clic(3);
             const int selections = b.Selections;
             // Shift+click on the already selected record changes neither the selection nor the
             // SurSelection count.
             b.Clic(3, ssShift);
             EXPECT_EQ(b.Selection(), (Sel{3}));
             EXPECT_EQ(b.Selections, selections);
             // The range runs from the selected record 3 to the clicked record 6, both included.
             b.Clic(6, ssShift);
             EXPECT_EQ(b.Selection(), (Sel{3, 4, 5, 6}));
             b.Clic(1, ssShift);  // below the first: from the clicked one to the last
             EXPECT_EQ(b.Selection(), (Sel{1, 2, 3, 4, 5, 6}));
         }},
        {"Ctrl+click without multi-selection selects alone, then deselects",
         [](BancRegles& b) {
             // Options 0 removes multi-selection, so the Ctrl+click on 4 replaces the selection of
             // 2.
             b.Liste.SetKrnOptions(0);
             b.Clic(2);
             b.Clic(4, ssCtrl);
             EXPECT_EQ(b.Selection(), (Sel{4}));
             // A second Ctrl+click on the same record removes it from the selection.
             b.Clic(4, ssCtrl);
             EXPECT_TRUE(b.Selection().empty());
             // With AvecMultiSelec, Ctrl+clicks add to the selection.
             b.Liste.SetKrnOptions(OptionKrn(AvecMultiSelec));
             b.Clic(2, ssCtrl);
             b.Clic(5, ssCtrl);
             EXPECT_EQ(b.Selection(), (Sel{2, 5}));
         }},
        {"sans sélection: no request and no highlight",
         [](BancRegles& b) {
             // SansSelection takes effect even with AvecMultiSelec set.
             b.Liste.SetKrnOptions(OptionKrn(SansSelection) | OptionKrn(AvecMultiSelec));
             b.Clic(2);
             b.Touche(Qt::Key_Down);
             EXPECT_EQ(b.RequetesSelection, 0);
             EXPECT_TRUE(b.Selection().empty());
             // A row selected directly must still not be painted as selected.
             b.Liste.SelectionnerLigne(2);
             std::vector<TListKrnDrawState> etats;
             // Collects the draw state of every cell painted in row 2.
             b.Liste.OnDrawCell = [&](std::int32_t, std::int32_t Ligne, TRectListe&, QPainter&, TListKrnDrawState E) {
                 if (Ligne == 2) etats.push_back(E);
             };
             QImage image(296, 200, QImage::Format_RGB32);
             QPainter p(&image);
             b.Liste.Peindre(p, {0, 0, 296, 200});
             ASSERT_FALSE(etats.empty());
             // No state for row 2 carries gdSelected.
             for (TListKrnDrawState e : etats) EXPECT_EQ(e & gdSelected, 0u);
         }},
        {"creation or modification options: Up and Down move the selection, not the cell",
         [](BancRegles& b) {
             // Three Downs: the first selects record 1 without moving, as in the empty-selection
             // case, and the next two reach record 3.
             b.Liste.SetKrnOptions(OptionKrn(AvecModification));
             b.Touche(Qt::Key_Down);
             b.Touche(Qt::Key_Down);
             b.Touche(Qt::Key_Down);
             EXPECT_EQ(b.Selection(), (Sel{3}));
             b.Touche(Qt::Key_Up);
             EXPECT_EQ(b.Selection(), (Sel{2}));
             // The current cell never left row 1.
             EXPECT_EQ(b.Liste.Row(), 1);
         }},
        {"the wheel scrolls one row a notch, selection and cell stay",
         [](BancRegles& b) {
             b.Clic(2);
             // Negative notches scroll down: -1 moves TopRow from 1 to 2, then -2 moves it from 2
             // to 4.
             b.Liste.Molette(-1);
             EXPECT_EQ(b.Liste.TopRow(), 2);
             b.Liste.Molette(-2);
             EXPECT_EQ(b.Liste.TopRow(), 4);
             // +9 from 4 would give -5; TopRow stops at 1, the first record.
             b.Liste.Molette(9);
             EXPECT_EQ(b.Liste.TopRow(), 1);
             EXPECT_EQ(b.Selection(), (Sel{2}));
             EXPECT_EQ(b.Liste.Courant(), (TListCoord{1, 1}));
         }},
        {"search: two quick letters, a letter after a second, the 21st character",
         [](BancRegles& b) {
             // Letters typed within one second join: 'u' 1000 ms after 'd' gives "du", while 'p'
             // 1001 ms later starts a new text.
             b.Liste.Caractere(QLatin1Char('d'));
             b.Temps += 1000;
             b.Liste.Caractere(QLatin1Char('u'));
             b.Temps += 1001;
             b.Liste.Caractere(QLatin1Char('p'));
             EXPECT_EQ(b.Recherches, (std::vector<QString>{"d", "du", "p"}));
             EXPECT_EQ(b.Selection(), (Sel{4}));
             // Twenty more 'a' would make 21 characters; the text stops at 20 ("p" plus 19 'a'),
             // so the last two searches carry the same text.
             for (int i = 0; i < 20; ++i) b.Liste.Caractere(QLatin1Char('a'));
             EXPECT_EQ(b.Recherches.back(), QString("p") + QString(19, QLatin1Char('a')));
             EXPECT_EQ(b.Recherches[b.Recherches.size() - 2], b.Recherches.back());
             // Backspace removes one character, taking the text from 20 to 19.
             b.Liste.Caractere(QLatin1Char('\b'));
             EXPECT_EQ(b.Recherches.back().size(), 19);
             // '-' is not taken by the search.
             EXPECT_FALSE(b.Liste.Caractere(QLatin1Char('-')));
         }},
        {"drag-to-delete released inside does nothing, outside deletes once",
         [](BancRegles& b) {
             b.Liste.SetKrnOptions(OptionKrn(AvecSuppression));
             // y = 87 is the centre of row 3.
             b.Liste.SourisEnfoncee(TBoutonListe::Gauche, 0, 97, 87, false);
             b.Liste.SourisDeplacee(0, 97, 93);  // 6 pixels: at once
             EXPECT_TRUE(b.Vue.FantomeVisible);
             // y = 190 is still inside the 200-pixel-high client area, so the ghost is hidden and
             // nothing is deleted.
             b.Liste.SourisRelachee(TBoutonListe::Gauche, 0, 97, 190);
             EXPECT_FALSE(b.Vue.FantomeVisible);
             EXPECT_EQ(b.Suppressions, 0);
             b.Liste.SourisEnfoncee(TBoutonListe::Gauche, 0, 97, 87, false);
             // y = 300 is below the client area.
             b.Liste.SourisDeplacee(0, 97, 300);
             EXPECT_EQ(b.Vue.Fantome.Fond, 0x0000FFu);  // red outside
             b.Liste.SourisRelachee(TBoutonListe::Gauche, 0, 97, 300);
             EXPECT_EQ(b.Suppressions, 1);
             // Hint suspension is back to 0 once the drag ends.
             EXPECT_EQ(b.Vue.HintsSuspendus, 0);
         }},
        {"the ghost after 400 ms held, after 10 ms with Ctrl+Alt",
         [](BancRegles& b) {
             b.Liste.SetKrnOptions(OptionKrn(AvecSuppression) | OptionKrn(AvecDeplacement));
             b.Liste.SourisEnfoncee(TBoutonListe::Gauche, 0, 97, 87, false);
             // 399 ms is one short of the 400 ms delay.
             b.Horloge.Avancer(399);
             EXPECT_FALSE(b.Vue.FantomeVisible);
             b.Horloge.Avancer(1);
             ASSERT_TRUE(b.Vue.FantomeVisible);
             EXPECT_EQ(b.Vue.Fantome.Fond, 0x0000FFu);
             // With no SurAccederInfoFantome handler, the ghost text is 12 spaces.
             EXPECT_EQ(b.Vue.Fantome.Texte, QString(12, QLatin1Char(' ')));
             // (1097, 587) is the press point (97, 87) shifted by 1000 and 500.
             EXPECT_EQ(b.Vue.Fantome.Position, QPoint(1097, 587));
             b.Liste.SourisRelachee(TBoutonListe::Gauche, 0, 97, 87);
             b.Liste.SurAccederInfoFantome = [](std::int32_t c, std::int32_t l) {
                 return QString("%1/%2").arg(c).arg(l);
             };
             // Ctrl+Alt press on row 2 (y = 62); here the delay is 10 ms.
             b.Liste.SourisEnfoncee(TBoutonListe::Gauche, ssCtrl | ssAlt, 97, 62, false);
             b.Horloge.Avancer(9);
             EXPECT_FALSE(b.Vue.FantomeVisible);
             b.Horloge.Avancer(1);
             ASSERT_TRUE(b.Vue.FantomeVisible);
             // A different background from the deletion ghost's 0x0000FF.
             EXPECT_EQ(b.Vue.Fantome.Fond, 0x008000u);
             // The handler receives column 1 and row 2, giving "1/2".
             EXPECT_EQ(b.Vue.Fantome.Texte, "1/2");
             b.Liste.SourisDeplacee(ssCtrl | ssAlt, 100, 100);
             EXPECT_EQ(b.Vue.Fantome.Fond, 0x800000u);  // navy inside the client area
             b.Liste.SourisRelachee(TBoutonListe::Gauche, 0, 100, 100);
             // The release inside the area raised exactly one SurDeplacement.
             EXPECT_EQ(b.Deplacements, 1);
             // Released before the ghost: only disarmed.
             b.Liste.SourisEnfoncee(TBoutonListe::Gauche, ssCtrl | ssAlt, 97, 62, false);
             b.Liste.SourisRelachee(TBoutonListe::Gauche, 0, 97, 62);
             // 50 ms is well past the 10 ms delay, yet the early release has already disarmed the
             // drag.
             b.Horloge.Avancer(50);
             EXPECT_FALSE(b.Vue.FantomeVisible);
             EXPECT_FALSE(b.Liste.GlisserArme());
             EXPECT_EQ(b.Deplacements, 1);
         }},
        {"a refused deletion shows no ghost",
         [](BancRegles& b) {
             b.Liste.SetKrnOptions(OptionKrn(AvecSuppression));
             // Refuses every deletion request.
             b.Liste.SurRequeteSuppression = [](TListCoord) { return false; };
             b.Liste.SourisEnfoncee(TBoutonListe::Gauche, 0, 97, 87, false);
             // Even past the 400 ms delay no ghost appears, and the mode returns to Aucun.
             b.Horloge.Avancer(400);
             EXPECT_FALSE(b.Vue.FantomeVisible);
             EXPECT_EQ(b.Liste.Mode(), TModeListe::Aucun);
         }},
        {"grey data lines on silver",
         [](BancRegles& b) {
             // The default data line colour is 0xC0C0C0; once the background is set to that same
             // value, the lines switch to 0x808080.
             EXPECT_EQ(b.Liste.LignesDonnees(), 0xC0C0C0u);
             b.Liste.SetColor(0xC0C0C0);
             EXPECT_EQ(b.Liste.LignesDonnees(), 0x808080u);
         }},
        {"minimum column widths: 40 over 30, 2 stored as 5",
         [](BancRegles& b) {
             // Width 30 is stored before the minimum is raised to 40; reading it then returns 40.
             b.Liste.SetColWidth(2, 30);
             b.Liste.SetDefaultMinColWidth(40);
             EXPECT_EQ(b.Liste.ColWidth(2), 40);
             // Column 3 keeps the default 64, which is already above 40.
             EXPECT_EQ(b.Liste.ColWidth(3), 64);
             b.Liste.SetDefaultMinColWidth(5);
             // With a minimum of 5, a stored 2 reads back as 5.
             b.Liste.SetColWidth(3, 2);
             EXPECT_EQ(b.Liste.ColWidth(3), 5);
         }},
        {"the same row count still notifies",
         [](BancRegles& b) {
             // The count is already 21 from the constructor, and each of the two calls still
             // notifies.
             b.Liste.SetRowCount(21);
             b.Liste.SetRowCount(21);
             EXPECT_EQ(b.Comptages, 2);
             // DefinirNombreLignes notifies as well.
             b.Liste.DefinirNombreLignes(20, 0, 0);
             EXPECT_EQ(b.Comptages, 3);
         }},
        {"a left press during a bubble is ignored; the right release hides it",
         [](BancRegles& b) {
             b.Liste.ShowKrnHint = true;
             b.Liste.OnKrnHint = [](std::int32_t c, std::int32_t) { return c == 2 ? QString("Nom") : QString(); };
             // (140, 10) is in the header row over column 2, since column 1 ends at 128.
             b.Liste.SourisDeplacee(0, 140, 10);
             EXPECT_EQ(b.Vue.Curseur, TCurseurListe::Hint);
             b.Liste.SourisEnfoncee(TBoutonListe::Droit, 0, 140, 10, false);
             ASSERT_TRUE(b.Liste.BulleAffichee());
             EXPECT_TRUE(b.Vue.Fantome.Bulle);
             EXPECT_EQ(b.Vue.Fantome.Texte, "Nom");
             EXPECT_EQ(b.Vue.Fantome.Fond, 0xE1FFFFu);
             EXPECT_EQ(b.Vue.Fantome.Position, QPoint(1130, 525));  // the cell one row below the header
             // A left press on row 2 during the bubble selects nothing.
             b.Liste.SourisEnfoncee(TBoutonListe::Gauche, 0, 97, 62, false);
             EXPECT_TRUE(b.Selection().empty());
             b.Liste.SourisRelachee(TBoutonListe::Droit, 0, 140, 10);
             EXPECT_FALSE(b.Liste.BulleAffichee());
             EXPECT_FALSE(b.Vue.FantomeVisible);
             // After the bubble, moving over a data cell gives the default cursor again.
             b.Liste.SourisDeplacee(0, 97, 62);
             EXPECT_EQ(b.Vue.Curseur, TCurseurListe::Defaut);
         }},
        {"a right click on an unselected row opens no menu",
         [](BancRegles& b) {
             // Record 3 is selected: a point in row 4 refuses the menu, row 3 allows it, and y =
             // 10 in the header refuses it.
             b.Clic(3);
             EXPECT_FALSE(b.Liste.MenuContextuelPermis(97, 25 * 4 + 12));
             EXPECT_TRUE(b.Liste.MenuContextuelPermis(97, 25 * 3 + 12));
             EXPECT_FALSE(b.Liste.MenuContextuelPermis(97, 10));
         }},
    };
    // SCOPED_TRACE labels any failure with the case name; a new bench is built for each case.
    for (const CasRegle& c : cas) {
        SCOPED_TRACE(c.Nom);
        BancRegles b;
        c.Scenario(b);
    }
}

TEST(NoyauListeRegles, NavigationKeys) {
    struct CasTouche {
        const char* Nom;
        int Touche;
        unsigned Etat;
        std::int32_t Row, TopRow;
        Sel Selection;
    };
    // From record 10 selected (row 10), current cell (1, 10), TopRow 5 (rows 5..11 shown).
    const CasTouche cas[] = {
        {"Page Up", Qt::Key_PageUp, 0, 3, 3, {3}},
        {"Page Down", Qt::Key_PageDown, 0, 17, 14, {17}},
        {"Home", Qt::Key_Home, 0, 1, 1, {1}},
        {"End", Qt::Key_End, 0, 20, 14, {20}},
        {"Up", Qt::Key_Up, 0, 9, 5, {9}},
        {"Down", Qt::Key_Down, 0, 11, 5, {11}},
        {"Left does not move", Qt::Key_Left, 0, 10, 5, {10}},
        {"Ctrl+Page Up: the top row", Qt::Key_PageUp, ssCtrl, 5, 5, {10}},
        {"Ctrl+Page Down: the last visible row", Qt::Key_PageDown, ssCtrl, 11, 5, {10}},
        {"Ctrl+Home", Qt::Key_Home, ssCtrl, 1, 1, {10}},
        {"Ctrl+End", Qt::Key_End, ssCtrl, 20, 14, {10}},
        {"Ctrl+Up scrolls only", Qt::Key_Up, ssCtrl, 10, 4, {10}},
        {"Ctrl+Down scrolls only", Qt::Key_Down, ssCtrl, 10, 6, {10}},
    };
    for (const CasTouche& c : cas) {
        SCOPED_TRACE(c.Nom);
        BancRegles b;
        // TopRow 5 shows rows 5..11, so screen row 6 (10 - 4) is record 10.
        b.Liste.SetTopRow(5);
        b.Clic(10 - 4);
        // Sets the current cell to (1, 10) after the click, so every key starts from the same
        // cell.
        b.Liste.DeplacerCourant(1, 10, true, false);
        ASSERT_EQ(b.Selection(), (Sel{10}));
        int clics = 0;
        // Installed after the setup, so only the key is counted: one OnClick when the row changes,
        // none otherwise.
        b.Liste.OnClick = [&] { ++clics; };
        b.Touche(c.Touche, c.Etat);
        // Page keys move by the 7 rows that fit: 10 - 7 = 3 and 10 + 7 = 17. Row 20 gives TopRow
        // 14, so rows 14..20 fill the 7 visible rows.
        EXPECT_EQ(b.Liste.Row(), c.Row);
        EXPECT_EQ(b.Liste.TopRow(), c.TopRow);
        EXPECT_EQ(b.Selection(), c.Selection);
        EXPECT_EQ(clics, c.Row != 10 ? 1 : 0);
    }
}

TEST(NoyauListeRegles, SizingAndMovingColumnsAndRows) {
    BancRegles b;
    TKrnListeNoyau& l = b.Liste;
    int largeurs = 0;
    std::vector<std::pair<int, int>> colonnes, lignes;
    l.OnColWidthsChanged = [&] { ++largeurs; };
    l.OnColumnMoved = [&](std::int32_t De, std::int32_t A) { colonnes.emplace_back(De, A); };
    l.OnRowMoved = [&](std::int32_t De, std::int32_t A) { lignes.emplace_back(De, A); };
    // Without goColSizing a press on a header line is a plain press.
    l.SourisEnfoncee(TBoutonListe::Gauche, 0, 129, 10, false);
    // Without goColSizing, a press at x = 129 on the header line leaves Etat at Normal.
    EXPECT_EQ(l.Etat(), TEtatListe::Normal);
    l.SetOptions(l.Options() | OptionListe(goColSizing) | OptionListe(goColMoving) | OptionListe(goRowMoving));
    // Column 1's line (x = 129) within 3 pixels, in the header row: sizing to x = 150.
    l.SourisDeplacee(0, 131, 10);
    EXPECT_EQ(b.Vue.Curseur, TCurseurListe::SeparationHorizontale);
    l.SourisEnfoncee(TBoutonListe::Gauche, 0, 131, 10, false);
    ASSERT_EQ(l.Etat(), TEtatListe::TailleColonne);
    l.SourisDeplacee(0, 150, 10);
    l.SourisRelachee(TBoutonListe::Gauche, 0, 150, 10);
    // 85 is the release x 150 minus column 1's left edge 65.
    EXPECT_EQ(l.ColWidth(1), 85);
    EXPECT_EQ(largeurs, 1);
    EXPECT_EQ(l.Etat(), TEtatListe::Normal);
    // A width of 1 pixel or less is not applied; a small one is raised to the minimum.
    l.SourisEnfoncee(TBoutonListe::Gauche, 0, 150, 10, false);
    // 66 - 65 = 1 pixel, so the width stays 85.
    l.SourisRelachee(TBoutonListe::Gauche, 0, 66, 10);
    EXPECT_EQ(l.ColWidth(1), 85);
    l.SourisEnfoncee(TBoutonListe::Gauche, 0, 150, 10, false);
    // 68 - 65 = 3 pixels, stored as 5.
    l.SourisRelachee(TBoutonListe::Gauche, 0, 68, 10);
    EXPECT_EQ(l.ColWidth(1), 5);
    // Row sizing in the fixed column: row 1's line is at y = 49.
    l.SetColWidth(1, 85);
    // y = 48 is within reach of row 1's line at 49, and x = 30 is in the fixed column.
    l.SourisEnfoncee(TBoutonListe::Gauche, 0, 30, 48, false);
    ASSERT_EQ(l.Etat(), TEtatListe::TailleLigne);
    l.SourisRelachee(TBoutonListe::Gauche, 0, 30, 60);
    // 35 is the release y 60 minus row 1's top edge 25.
    EXPECT_EQ(l.RowHeight(1), 35);
    // Moving column 1 (85 wide) to column 3's place, its width with it.
    l.SourisEnfoncee(TBoutonListe::Gauche, 0, 97, 10, false);
    ASSERT_EQ(l.Etat(), TEtatListe::DeplacementColonne);
    l.SourisDeplacee(0, 280, 10);
    l.SourisRelachee(TBoutonListe::Gauche, 0, 280, 10);
    EXPECT_EQ(colonnes, (std::vector<std::pair<int, int>>{{1, 3}}));
    EXPECT_EQ(l.ColWidth(3), 85);
    // The width travelled with the column; column 1 now reads 64.
    EXPECT_EQ(l.ColWidth(1), 64);
    // Moving row 4 before row 2 from the fixed column; the current row follows.
    l.DeplacerCourant(1, 4, true, false);
    // Row 1 is now 35 tall, so every later row sits 10 pixels lower; the +20 offset keeps y = 120
    // in row 4 and y = 70 in row 2.
    l.SourisEnfoncee(TBoutonListe::Gauche, 0, 30, 25 * 4 + 20, false);
    ASSERT_EQ(l.Etat(), TEtatListe::DeplacementLigne);
    l.SourisDeplacee(0, 30, 25 * 2 + 20);
    l.SourisRelachee(TBoutonListe::Gauche, 0, 30, 25 * 2 + 20);
    EXPECT_EQ(lignes, (std::vector<std::pair<int, int>>{{4, 2}}));
    // The current row followed record 4 to its new place at 2.
    EXPECT_EQ(l.Row(), 2);
}

// A press on the list while an in-place entry is open only validates that entry.
bool EntreeOuverteRegles() { return true; }
// Counts calls to the end-of-entry function; it is never reset.
int FinsEntreeRegles = 0;
bool FinEntreeRegles(bool Annuler) {
    // The press validates the entry and never cancels it.
    EXPECT_FALSE(Annuler);
    ++FinsEntreeRegles;
    return true;
}

TEST(NoyauListeRegles, PressWhileAnEntryIsOpenOnlyValidatesIt) {
    BancRegles b;
    // Installed only around the click and removed right after, so later code sees no open entry.
    InstallerSaisieEnCours(EntreeOuverteRegles, FinEntreeRegles);
    b.Clic(3);
    InstallerSaisieEnCours(nullptr, nullptr);
    // Exactly one validation, and the click itself selected nothing.
    EXPECT_EQ(FinsEntreeRegles, 1);
    EXPECT_TRUE(b.Selection().empty());
    // A running cell entry: the selection request ends it and answers False.
    b.Liste.SetSaisieCellule(true);
    // The request for cell (1, 3) answers false while a cell entry is running.
    EXPECT_FALSE(b.Liste.RequeteSelection({1, 3}));
    b.Liste.SetSaisieCellule(false);
    // With both entries cleared, a click selects as usual.
    b.Clic(3);
    EXPECT_EQ(b.Selection(), (Sel{3}));
}

// The events a left press raises, in order: the creation request refused gives OnClick; the double-click
// event comes after the modification chain, or after its refusal; a double-click elsewhere raises it before
// the press is handled (then OnClick); a press that only validates an open entry raises nothing.
bool EntreeOuverteOrdre() {
    // Always reports an open entry.
    return true;
}
// Accepts every end of entry.
bool FinEntreeOrdre(bool) {
    return true;
}

TEST(NoyauListeRegles, EventsOfAPressInOrder) {
    struct CasOrdre {
        const char* Nom;
        TKrnOptions Options;
        bool Accepter, EntreeOuverte;
        int Ligne;  // 0: the creation line (the header row)
        bool DoubleClic;
        std::vector<std::string> Evenements;
    };
    const CasOrdre cas[] = {
        {"creation refused", OptionKrn(AvecCreation), false, false, 0, false, {"requete creation", "click"}},
        {"modification chain",
         OptionKrn(AvecModification),
         true,
         false,
         3,
         true,
         {"requete modification", "modification", "double-click"}},
        {"modification refused",
         OptionKrn(AvecModification),
         false,
         false,
         3,
         true,
         {"requete modification", "double-click"}},
        {"double-click without entry chains", 0, true, false, 3, true, {"double-click", "click"}},
        {"double-click while a field is open", OptionKrn(AvecModification), true, true, 3, true, {}},
    };
    for (const CasOrdre& c : cas) {
        SCOPED_TRACE(c.Nom);
        BancRegles b;
        b.Liste.SetKrnOptions(c.Options);
        std::vector<std::string> evenements;
        // Both request handlers answer with the case's Accepter.
        b.Liste.SurRequeteCreation = [&](TListCoord) {
            evenements.push_back("requete creation");
            return c.Accepter;
        };
        b.Liste.SurRequeteModification = [&](TListCoord) {
            evenements.push_back("requete modification");
            return c.Accepter;
        };
        b.Liste.SurModification = [&] { evenements.push_back("modification"); };
        b.Liste.OnClick = [&] { evenements.push_back("click"); };
        b.Liste.OnDblClick = [&] { evenements.push_back("double-click"); };
        // Installed only for the case that needs it and removed right after the press, so the next
        // case starts without it.
        if (c.EntreeOuverte) InstallerSaisieEnCours(EntreeOuverteOrdre, FinEntreeOrdre);
        // Only a press, with no release: the expected events come from the press alone. Ligne 0
        // gives y = 12, in the header row.
        b.Liste.SourisEnfoncee(TBoutonListe::Gauche, 0, 97, 25 * c.Ligne + 12, c.DoubleClic);
        InstallerSaisieEnCours(nullptr, nullptr);
        EXPECT_EQ(evenements, c.Evenements);
    }
}

// Ctrl+End goes to the last column of the grid (a right-fixed one included) and the last row.
TEST(NoyauListeRegles, CtrlEndGoesToTheLastColumnAndRow) {
    BancRegles b;
    // Six columns with the last one (5) right-fixed; Ctrl+End reaches it and record 20.
    b.Liste.SetColCount(6);
    b.Liste.SetRightFixedCols(1);
    b.Touche(Qt::Key_End, ssCtrl);
    EXPECT_EQ(b.Liste.Col(), 5);
    EXPECT_EQ(b.Liste.Row(), 20);
}

}  // namespace
