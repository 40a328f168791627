// The named-column list widget on the offscreen platform: the modification chain through real in-place
// entry fields, typed into with the test library (Tab to the next column, Enter to the next row, Escape
// ends), the hint of a column header and the named cursor shown over it.
#include "ui/lists/krn_string_list.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/files/modules.h"
#include "ui/controls/curseurs.h"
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

// A cursor picture whose hot spot tells which named cursor it is.
std::string PngCurseurListe(int HotSpot) {
    QImage image(QSize(16, 16), QImage::Format_ARGB32);
    image.fill(Qt::blue);
    image.setText(QStringLiteral("HotSpotX"), QString::number(HotSpot));
    image.setText(QStringLiteral("HotSpotY"), QString::number(HotSpot));
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
    return octets.toStdString();
}

// Over a header cell whose column has a hint the list shows the named cursor HintCursor (2, the right-click
// cursor, unless set otherwise); elsewhere the default cursor comes back.
TEST(KrnStringList, HeaderHintShowsTheNamedHintCursor) {
    auto ressources = std::make_shared<plateforme::TRessourcesModule>();
    ressources->Ressources["CURSOR"] = {{"CurseurDoubleClic", PngCurseurListe(5)},
                                        {"CurseurClicDroit", PngCurseurListe(3)}};
    const plateforme::THandleModule module =
        plateforme::ChargerModuleDonnees("curseurs_liste.rcc", ressources);
    const plateforme::THandleModule precedent = plateforme::FindResourceHInstance(plateforme::HInstance());
    plateforme::DefinirModuleDeRessources(plateforme::HInstance(), module);
    {
        TKrnStringList liste;  // loads the named cursors from the module installed now
        liste.resize(300, 200);
        TKrnStringListeNoyau& n = liste.Colonnes();
        n.SetRowCount(3);
        n.ShowKrnHint = true;
        n.AjouterColonne("Nom", 80, "Le nom", {});
        n.AjouterColonne("Prenom", 80, {}, {});
        n.SetFixedCols(0);
        QWidget& vue = *liste.viewport();

        n.SourisDeplacee(0, 20, 5);  // header of "Nom", which has a hint
        EXPECT_EQ(vue.cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(vue.cursor().hotSpot(), QPoint(3, 3));
        n.SourisDeplacee(0, 100, 5);  // header of "Prenom": no hint
        EXPECT_EQ(vue.cursor().shape(), Qt::ArrowCursor);
        n.HintCursor = 1;
        n.SourisDeplacee(0, 20, 5);
        EXPECT_EQ(vue.cursor().hotSpot(), QPoint(5, 5));
        n.SourisDeplacee(0, 20, 40);  // a record's cell
        EXPECT_EQ(vue.cursor().shape(), Qt::ArrowCursor);
    }
    plateforme::DefinirModuleDeRessources(plateforme::HInstance(),
                                          precedent == plateforme::HInstance() ? 0 : precedent);
    plateforme::LibererModule(module);
}

}  // namespace
