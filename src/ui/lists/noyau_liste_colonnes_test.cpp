// The named-column core without a display: names and their warnings, lookups, widths and their
// notifications, LargeurNecessaire, and the creation and modification chains driven by scripted entry
// routines (each answers the key it is given and may end the chain).
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "ui/controls/horloge_ui.h"
#include "ui/lists/noyau_liste_colonnes.h"
#include "ui/lists/vue_liste_essai_test.h"

namespace {

struct EtapeScript {
    TypeToucheDeValidation Touche = tvRetour;
    bool Continuer = true;
};

// A list with a creation line (row 0) and 5 records (rows 1..5); columns added by the tests. The entry
// routine records each cell it is run on and plays the next step of the script (the chain ends when the
// script is empty).
struct BancColonnes {
    VueListeEssai Vue;
    THorlogeUiManuelle Horloge;
    TKrnStringListeNoyau Liste{Vue, &Horloge};
    std::vector<QString> Avertissements;
    std::vector<TListCoord> Cellules;
    std::vector<bool> DrapeauxPendant;
    std::deque<EtapeScript> Script;
    int Terminaisons = 0, Selections = 0;
    std::vector<std::int32_t> Tailles;

    BancColonnes() {
        Liste.Avertir = [this](const QString& T) { Avertissements.push_back(T); };
        Liste.SurTerminerEdition = [this] { ++Terminaisons; };
        Liste.SurSelection = [this] { ++Selections; };
        Liste.SurTailleColonneChangee = [this](std::int32_t N) { Tailles.push_back(N); };
    }
    TProcSaisieColonne Saisie() {
        return [this](TKrnStringListeNoyau& L, std::int32_t C, std::int32_t R, bool& Continuer,
                      TypeToucheDeValidation& Touche) {
            Cellules.push_back({C, R});
            DrapeauxPendant.push_back(L.SaisieCellule() && EntreeChaineActive());
            if (Script.empty()) {
                Continuer = false;
                return;
            }
            Touche = Script.front().Touche;
            Continuer = Script.front().Continuer;
            Script.pop_front();
        };
    }
    void TroisColonnes(bool AvecSaisie = true) {
        for (const char* nom : {"A", "B", "C"})
            Liste.AjouterColonne(QString::fromLatin1(nom), 50, {}, AvecSaisie ? Saisie() : TProcSaisieColonne{});
        Liste.SetFixedCols(0);
    }
    void AvecCreationModification() {
        Liste.SetRowCount(6);
        Liste.SetKrnOptions(OptionKrn(AvecCreation) | OptionKrn(AvecModification));
    }
    // Press on the creation line (row 0) or double-click a data row; cell (column, row) centres.
    void Appuyer(std::int32_t Colonne, std::int32_t Ligne, bool Double) {
        const int x = Colonne * 51 + 20, y = Ligne * 25 + 10;
        Liste.SourisEnfoncee(TBoutonListe::Gauche, 0, x, y, Double);
        Liste.SourisRelachee(TBoutonListe::Gauche, 0, x, y);
    }
};

using CellulesAttendues = std::vector<TListCoord>;

TEST(ListeColonnes, NamesWarningsAndLookups) {
    BancColonnes b;
    EXPECT_EQ(b.Liste.AjouterColonne("", 40, {}), 1);
    ASSERT_EQ(b.Avertissements.size(), 1u);
    EXPECT_EQ(b.Avertissements[0], QStringLiteral("ATTENTION : impossible de gérer une colonne nommée '' "));

    const QString long40 = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCD");
    EXPECT_EQ(b.Liste.AjouterColonne(long40, 40, {}), 2);
    EXPECT_EQ(b.Liste.NomColonne(2), long40.left(30));
    EXPECT_EQ(b.Liste.NumeroColonne(long40.left(30) + QStringLiteral("zz")), 2);  // compared as 30

    EXPECT_EQ(b.Liste.AjouterColonne("Nom", 40, {}), 3);
    EXPECT_EQ(b.Liste.AjouterColonne("Nom", 60, {}), 4);
    ASSERT_EQ(b.Avertissements.size(), 2u);
    EXPECT_EQ(b.Avertissements[1], QStringLiteral("ATTENTION : la colonne nommée 'Nom' existe déjà "));
    EXPECT_EQ(b.Liste.NombreColonnes(), 4);
    EXPECT_EQ(b.Liste.ColCount(), 4);
    EXPECT_EQ(b.Liste.NumeroColonne("Nom"), 3);  // the first added wins
    EXPECT_EQ(b.Liste.NumeroColonne("nom"), -1);  // case-sensitive
    EXPECT_EQ(b.Liste.ColWidth(3), 60);

    // Lookups out of range answer their neutral values.
    EXPECT_EQ(b.Liste.NomColonne(0), QString());
    EXPECT_EQ(b.Liste.NomColonne(5), QString());
    EXPECT_EQ(b.Liste.NumeroColonneAffichee(5), -1);
    EXPECT_EQ(b.Liste.NumeroColonneDefinie(0), -1);
    EXPECT_EQ(b.Liste.PositionDefinition(9), 0);
    EXPECT_FALSE(b.Liste.ColonneAffichee(9));
    EXPECT_EQ(b.Liste.LargeurColonne("absente"), b.Liste.ColWidth(0));
    b.Liste.DefinirLargeurColonne("absente", 99);
    EXPECT_EQ(b.Liste.ColWidth(0), 40);

    b.Liste.SupprimerColonnes();
    EXPECT_EQ(b.Liste.NombreColonnes(), 0);
    EXPECT_EQ(b.Liste.AjouterColonne("X", 30, {}), 1);  // numbers start again
}

TEST(ListeColonnes, MovingColumnsKeepsBothOrders) {
    BancColonnes b;
    b.TroisColonnes();
    b.Liste.DeplacerColonne(1, 3);  // A to the end of the definition order, and of the display
    EXPECT_EQ(b.Liste.NumeroColonneDefinie(3), 1);
    EXPECT_EQ(b.Liste.NumeroColonneAffichee(3), 1);
    EXPECT_EQ(b.Liste.NomColonneAffichee(1), QStringLiteral("B"));
    b.Liste.DeplacerColonne(1, 0);  // position 0: nothing
    EXPECT_EQ(b.Liste.PositionDefinition(1), 3);

    // A mouse move of grid column 2 (A) to 0: shown first, first in the definition order.
    b.Liste.SetOptions(b.Liste.Options() | OptionListe(goColMoving));
    std::vector<std::pair<int, int>> deplacements;
    b.Liste.OnColumnMoved = [&](std::int32_t De, std::int32_t A) { deplacements.push_back({De, A}); };
    b.Liste.SourisEnfoncee(TBoutonListe::Gauche, 0, 2 * 51 + 20, 10, false);
    b.Liste.SourisDeplacee(0, 5, 10);
    b.Liste.SourisRelachee(TBoutonListe::Gauche, 0, 5, 10);
    ASSERT_EQ(deplacements.size(), 1u);
    EXPECT_EQ(b.Liste.NumeroColonneAffichee(1), 1);
    EXPECT_EQ(b.Liste.NumeroColonneDefinie(1), 1);
    EXPECT_EQ(b.Liste.XColonne("B"), 3 + 51);
    EXPECT_EQ(b.Liste.XColonne("absente"), 3 + 3 * 51);
}

TEST(ListeColonnes, WidthNotificationsAndNeededWidth) {
    BancColonnes b;
    b.TroisColonnes();
    b.Liste.DefinirLargeurColonneId(2, 80);  // programmed: rebuilt, no notification
    EXPECT_EQ(b.Liste.ColWidth(1), 80);
    EXPECT_TRUE(b.Tailles.empty());

    // The user drags the line after grid column 0 (x = 50) by 10 pixels.
    b.Liste.SetOptions(b.Liste.Options() | OptionListe(goColSizing));
    b.Liste.SourisDeplacee(0, 51, 10);
    b.Liste.SourisEnfoncee(TBoutonListe::Gauche, 0, 51, 10, false);
    b.Liste.SourisDeplacee(0, 62, 10);
    b.Liste.SourisRelachee(TBoutonListe::Gauche, 0, 62, 10);
    EXPECT_EQ(b.Tailles, std::vector<std::int32_t>{1});
    EXPECT_GT(b.Liste.LargeurColonneId(1), 50);
    EXPECT_EQ(b.Liste.LargeurColonneId(1), b.Liste.ColWidth(0));
    b.Liste.DefinirLargeurColonneId(1, 60);
    EXPECT_EQ(b.Tailles.size(), 1u);

    // 1 + (60 + 1) + (80 + 1) + (50 + 1) + 4 with a single border; rows 5 x 25 fit in 204.
    b.Liste.LargeurBarreSysteme = 17;
    EXPECT_EQ(b.Liste.LargeurNecessaire(), 198);
    b.Liste.SetRowCount(20);  // 500 pixels of rows
    EXPECT_EQ(b.Liste.LargeurNecessaire(), 198 + 17);
    b.Liste.ScrollBars = TScrollStyle::ssHorizontal;
    EXPECT_EQ(b.Liste.LargeurNecessaire(), 198);
}

TEST(ListeColonnes, NameUnderX) {
    BancColonnes b;
    b.TroisColonnes();
    struct Cas {
        int X;
        const char* Nom;
    };
    for (const Cas& c : {Cas{-1, ""}, Cas{0, "A"}, Cas{1, "A"}, Cas{30, "A"}, Cas{53, "A"}, Cas{54, "B"},
                         Cas{120, "C"}, Cas{1000, "C"}})
        EXPECT_EQ(b.Liste.NomColonneSousX(c.X), QString::fromLatin1(c.Nom)) << c.X;
}

TEST(ListeColonnes, CreationChain) {
    {  // Without SurTerminerCreation: a new line after each completed line, until a routine says stop.
        BancColonnes b;
        b.AvecCreationModification();
        b.TroisColonnes();
        b.Script = {{}, {}, {}, {}, {tvRetour, false}};
        b.Appuyer(1, 0, false);
        EXPECT_EQ(b.Cellules, (CellulesAttendues{{0, 0}, {1, 0}, {2, 0}, {0, 0}, {1, 0}}));
        EXPECT_EQ(b.DrapeauxPendant, std::vector<bool>(5, true));
        EXPECT_FALSE(EntreeChaineActive());
        EXPECT_FALSE(b.Liste.SaisieCellule());
        EXPECT_EQ(b.Terminaisons, 1);
        EXPECT_EQ(b.Liste.Mode(), TModeListe::Aucun);
        EXPECT_TRUE(b.Liste.AOption(goRangeSelect));
        EXPECT_FALSE(b.Liste.AOption(goEditing));
    }
    {  // SurTerminerCreation decides; a key other than Enter enters the same column again.
        BancColonnes b;
        b.AvecCreationModification();
        b.TroisColonnes();
        int questions = 0;
        b.Liste.SurTerminerCreation = [&] { return ++questions < 1; };
        b.Script = {{tvTabulationAvant, true}, {}, {}, {}};
        b.Appuyer(0, 0, false);
        EXPECT_EQ(b.Cellules, (CellulesAttendues{{0, 0}, {0, 0}, {1, 0}, {2, 0}}));
        EXPECT_EQ(questions, 1);
    }
    {  // The entry order and a non-enterable column.
        BancColonnes b;
        b.AvecCreationModification();
        b.TroisColonnes();
        b.Liste.DefinirSaisiePermise(2, false);
        b.Liste.DefinirOrdreEdition(3, 1);
        b.Liste.SurTerminerCreation = [] { return false; };
        b.Script = {{}, {}, {}};
        b.Appuyer(0, 0, false);
        // Step 1 is C, step 2 (B) cannot be entered, step 3 is C again.
        EXPECT_EQ(b.Cellules, (CellulesAttendues{{2, 0}, {2, 0}}));
    }
    {  // No enterable column: the chain ends at once.
        BancColonnes b;
        b.AvecCreationModification();
        b.TroisColonnes(false);
        b.Appuyer(0, 0, false);
        EXPECT_TRUE(b.Cellules.empty());
        EXPECT_EQ(b.Terminaisons, 1);
        EXPECT_EQ(b.Liste.Mode(), TModeListe::Aucun);
    }
}

TEST(ListeColonnes, ModificationChain) {
    struct Cas {
        const char* Nom;
        std::int32_t Colonne, Ligne;
        std::deque<EtapeScript> Script;
        CellulesAttendues Attendues;
        std::uint32_t SelectionFinale;
    };
    const std::vector<Cas> cas = {
        // Tab past the last enterable column ends the chain.
        {"tab", 1, 2, {{tvTabulationAvant, true}, {tvTabulationAvant, true}}, {{1, 2}, {2, 2}}, 2},
        // Enter goes to the same column of the next row and selects its record.
        {"enter", 1, 2, {{tvRetour, true}, {tvRetour, true}, {tvRetour, false}}, {{1, 2}, {1, 3}, {1, 4}}, 4},
        // Enter on the last row ends; Shift+Tab steps back.
        {"last", 0, 5, {{tvTabulationArriere, true}}, {{0, 5}}, 5},
        {"up", 2, 3, {{tvFlecheHaut, true}, {tvFlecheGauche, true}, {tvAucune, false}}, {{2, 3}, {2, 2}, {1, 2}}, 2},
    };
    for (const Cas& c : cas) {
        BancColonnes b;
        b.AvecCreationModification();
        b.TroisColonnes();
        b.Script = c.Script;
        b.Appuyer(c.Colonne, c.Ligne, true);
        EXPECT_EQ(b.Cellules, c.Attendues) << c.Nom;
        EXPECT_EQ(b.Terminaisons, 1) << c.Nom;
        ASSERT_EQ(b.Liste.NombreLignesSelectionnees(), 1u) << c.Nom;
        EXPECT_EQ(b.Liste.LigneSelectionnee(1), c.SelectionFinale) << c.Nom;
        EXPECT_EQ(b.Liste.CelluleEnSaisie(), (TListCoord{-1, -1})) << c.Nom;
        EXPECT_EQ(b.Liste.Mode(), TModeListe::Aucun) << c.Nom;
    }
    {  // A horizontal step skips columns that cannot be entered; SurContinuerEdition sets the offset.
        BancColonnes b;
        b.AvecCreationModification();
        b.TroisColonnes();
        b.Liste.DefinirSaisiePermise(2, false);
        b.Script = {{tvTabulationAvant, true}, {tvRetour, true}};
        std::vector<TypeToucheDeValidation> touches;
        b.Liste.SurContinuerEdition = [&](TListCoord, TypeToucheDeValidation T, TListCoord& Offset) {
            touches.push_back(T);
            if (T == tvRetour) Offset = {-2, 0};  // straight to column 0
        };
        b.Appuyer(0, 1, true);
        EXPECT_EQ(b.Cellules, (CellulesAttendues{{0, 1}, {2, 1}, {0, 1}}));
        EXPECT_EQ(touches, (std::vector<TypeToucheDeValidation>{tvTabulationAvant, tvRetour}));
    }
}

}  // namespace
