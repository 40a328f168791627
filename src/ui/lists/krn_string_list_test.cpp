// The named-column list widget on the offscreen platform: the modification chain through real in-place
// entry fields, typed into with the test library (Tab to the next column, Enter to the next row, Escape
// ends), and the hint of a column header.
#include "ui/lists/krn_string_list.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <utility>

#include "ui/lists/saisie/saisie_en_place.h"

namespace {

TEST(KrnStringList, ChainThroughEntryFields) {
    TKrnStringList liste;
    liste.resize(300, 200);
    liste.show();
    TKrnStringListeNoyau& n = liste.Colonnes();
    n.SetRowCount(4);
    n.SetKrnOptions(OptionKrn(AvecModification));
    std::map<std::pair<int, int>, QString> cellules;
    int appels = 0, joues = 0;  // entries opened, steps played (one step per entry)
    const TProcSaisieColonne saisie = [&](TKrnStringListeNoyau&, std::int32_t C, std::int32_t R, bool& Continuer,
                                          TypeToucheDeValidation& Touche) {
        QString texte = cellules[{C, R}];
        ++appels;
        Touche = tvAucune;
        if (SaisirTexteDansCellule(liste, 0, C, texte, Touche, ValidationParRetourEtTabulation, false, false, 0, R))
            cellules[{C, R}] = texte;
        else
            Continuer = false;
    };
    n.AjouterColonne("Nom", 80, "Le nom", saisie);
    n.AjouterColonne("Prenom", 80, {}, saisie);
    n.SetFixedCols(0);

    // Each step waits for the next field to open, then types into it.
    std::deque<std::function<void(QLineEdit&)>> pas = {
        [](QLineEdit& c) {
            QTest::keyClicks(&c, "a");
            QTest::keyClick(&c, Qt::Key_Tab);
        },
        [](QLineEdit& c) {
            QTest::keyClicks(&c, "b");
            QTest::keyClick(&c, Qt::Key_Return);
        },
        [](QLineEdit& c) {
            QTest::keyClicks(&c, "c");
            QTest::keyClick(&c, Qt::Key_Escape);
        },
    };
    QTimer pilote;
    QObject::connect(&pilote, &QTimer::timeout, [&] {
        QLineEdit* champ = ChampSaisieOuvert();
        if (champ == nullptr || pas.empty() || joues == appels) return;
        ++joues;
        auto p = std::move(pas.front());
        pas.pop_front();
        p(*champ);
    });
    pilote.start(5);
    int fins = 0;
    n.SurTerminerEdition = [&] { ++fins; };
    // Double-click on record 1, column "Nom" (rows of 25 pixels under a header row).
    n.SourisEnfoncee(TBoutonListe::Gauche, 0, 20, 35, true);
    pilote.stop();

    EXPECT_TRUE(pas.empty());
    EXPECT_EQ(fins, 1);
    EXPECT_EQ((cellules[{0, 1}]), QStringLiteral("a"));
    EXPECT_EQ((cellules[{1, 1}]), QStringLiteral("b"));
    EXPECT_EQ((cellules[{1, 2}]), QString());  // cancelled
    ASSERT_EQ(n.NombreLignesSelectionnees(), 1u);
    EXPECT_EQ(n.LigneSelectionnee(1), 2u);
    EXPECT_EQ(n.Mode(), TModeListe::Aucun);

    // The header hint: OnKrnHint first, then the column's own.
    EXPECT_EQ(n.BulleColonne(0, 0), QStringLiteral("Le nom"));
    EXPECT_EQ(n.BulleColonne(1, 0), QString());
    n.OnKrnHint = [](std::int32_t, std::int32_t) { return QStringLiteral("h"); };
    EXPECT_EQ(n.BulleColonne(0, 0), QStringLiteral("h"));
}

}  // namespace
