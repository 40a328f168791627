// The pick list's window on the offscreen platform: the keyboard (typed letters search, arrows move, Enter
// validates, Escape cancels) inside the modal loop, check mode's clicks and pictures, the size for the rows,
// the placement beside the anchor, the width shares after a resize and for a docked frame wider than the
// list, the own loop's run and the cell hints.
#include "ui/navigation/fenetre_selec.h"
#include "ui/module_francais_essai_test.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <fstream>

#include "i18n/module_rcc.h"
#include "platform/files/modules.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/dialogs/messages/pilote_modal_test.h"
#include "ui/lists/skinnee/skin_liste.h"

using namespace selec;

namespace {

// The ceiling after which a window that should have closed fails its case instead of hanging the run: far
// beyond what a busy machine takes, as the window normally closes within the keys or clicks themselves.
constexpr int kPlafondFenetreSelecMs = 30000;

// The French module as the program's resource module: the check pictures.
class FenetreSelecModule : public testing::Test {
  protected:
    // Installed once before the suite's first case and released after its last, so every window
    // built in any case finds the check pictures; a failed install stops the whole suite.
    static void SetUpTestSuite() {
        Module_ = std::make_unique<TModuleRessourcesEssai>();
        ASSERT_TRUE(Module_->Installe());
    }
    static void TearDownTestSuite() { Module_.reset(); }
    static inline std::unique_ptr<TModuleRessourcesEssai> Module_;
};

// Names under one header row; the provider keeps what was validated.
class NomsSelecEssai : public INotifiableSelec {
  public:
    // Data rows 0, 1 and 2 in this order; with the one header row in grid row 0, grid row r shows
    // name r-1, so grid row 3 is "Dupont", data row 2.
    std::vector<QString> Noms{"Albert", "Durand", "Dupont"};
    std::vector<std::int32_t> Validee;
    int Etat = 0;
    // Records the validated data rows and accepts them; each case compares this vector with the
    // rows it expects.
    bool Valider(TKSSelec&, const std::vector<std::int32_t>& s) override {
        Validee = s;
        return true;
    }
    // Gives the row count through n, one row per name, so changing Noms before Executer changes
    // the rows shown.
    bool Charger(TKSSelec&, std::vector<std::int32_t>&, bool, int& n) override {
        n = static_cast<int>(Noms.size());
        return false;
    }
    void Preparer(TKSSelec&) override {}
    // Every row answers the same state; at 0 the rows start without a check picture.
    int EtatLigne(TKSSelec&, int) override { return Etat; }
    bool Nouveau(TKSSelec&) override { return false; }
    void SelectionChangee(TKSSelec&, const std::vector<std::int32_t>&) override {}
    bool LigneSelectionnable(TKSSelec&, int, int) override { return true; }
    int ClicCellule(TKSSelec&, int, const QRect&, int) override { return 0; }
    int ChercherTexte(TKSSelec&, const QString&) override { return -2; }
};

struct SelecNoms {
    NomsSelecEssai Fournisseur;
    QString Hint;  // every data cell's hint
    TKSSelecAvecHandlers Dialogue;
    // Declared after Dialogue, so it is built after the dialog and destroyed before it, as the
    // window requires of the dialog it attaches to.
    TFenetreSelec Fenetre;
    explicit SelecNoms(QRect Ancre = {})
        : Dialogue([this](TKSSelec&, int, int, QString& t) { t = Hint; }, {},
                   [this](TKSSelec&, int, int l, QString& t, int&, QRect&, QBrush*, QFont*, bool) {
                       // A negative row is the header, captioned "Nom"; any other row indexes Noms
                       // directly, so rows must stay below the count Charger reported.
                       t = l < 0 ? QStringLiteral("Nom") : Fournisseur.Noms[static_cast<std::size_t>(l)];
                   },
                   Ancre, nullptr, "Choix"),
          Fenetre(Dialogue) {
        // One entry, so one header row above the names.
        Dialogue.DefinirHauteursEntete({0});
    }
};

// The list's inner widget, where keys land (clicks land on its viewport).
TKrnStringList& Grille(TFenetreSelec& f) {
    return f.ListeChoix().Liste();
}

QPoint CentreCellule(TFenetreSelec& f, int Colonne, int Ligne) {
    // A one-cell rectangle; its centre is the middle of each pair of edges, so a cell from x 3 to
    // 153 gives x 78.
    const TRectListe r = f.ListeChoix().Noyau().RectangleCellules(Colonne, Ligne, Colonne, Ligne);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

}  // namespace

TEST_F(FenetreSelecModule, KeyboardInTheModalLoop) {
    struct Cas {
        const char* nom;
        bool ordonnee;
        std::function<void(TFenetreSelec&)> touches;
        int resultat;
        std::vector<std::int32_t> validee;
    } cas[] = {
        {"typed letters then Enter",
         true,
         [](TFenetreSelec& f) {
             QWidget& g = Grille(f);
             QTest::keyClicks(&g, "du");
             QTest::keyClick(&g, Qt::Key_Return);
         },
         1,
         {1}},
        {"prefix search",
         false,
         [](TFenetreSelec& f) {
             QWidget& g = Grille(f);
             QTest::keyClicks(&g, "dup");
             QTest::keyClick(&g, Qt::Key_Return);
         },
         1,
         {2}},
        {"arrow down then Enter",
         true,
         [](TFenetreSelec& f) {
             QWidget& g = Grille(f);
             QTest::keyClicks(&g, "a");
             QTest::keyClick(&g, Qt::Key_Down);
             QTest::keyClick(&g, Qt::Key_Return);
         },
         1,
         {1}},
        {"Escape", true, [](TFenetreSelec& f) { QTest::keyClick(&Grille(f), Qt::Key_Escape); }, 2, {}},
        {"double click on a row",
         true,
         [](TFenetreSelec& f) {
             // The press of a real double click comes first, the double click after it.
             QTest::mouseClick(Grille(f).viewport(), Qt::LeftButton, {}, CentreCellule(f, 0, 3));
             QTest::mouseDClick(Grille(f).viewport(), Qt::LeftButton, {}, CentreCellule(f, 0, 3));
         },
         1,
         {2}},
    };
    // Each case builds its own names, dialog and window, so nothing typed or ticked in one case
    // reaches the next.
    for (const Cas& c : cas) {
        SelecNoms s;
        // The case's ordered flag picks the search kind: "du" in an ordered search lands on Durand
        // (row 1), while "dup" in the other lands on Dupont (row 2).
        s.Dialogue.DefinirRecherche(c.ordonnee, 0, 0);
        TPiloteModal pilote;
        // The action runs while Executer is still inside its modal loop, the only time the keys
        // can reach the list.
        pilote.Ajouter([&](QWidget&) {
            Grille(s.Fenetre).setFocus();
            c.touches(s.Fenetre);
            // A key that does not end the loop fails the case instead of hanging it.
            QTimer::singleShot(kPlafondFenetreSelecMs, &s.Fenetre, [&] {
                ADD_FAILURE() << c.nom << ": still open";
                s.Fenetre.close();
            });
        });
        // 1 after a validation, 2 after Escape, the Annuler button's result.
        EXPECT_EQ(s.Dialogue.Executer(&s.Fournisseur, kSelecModal), c.resultat) << c.nom;
        EXPECT_EQ(s.Fournisseur.Validee, c.validee) << c.nom;
        EXPECT_EQ(pilote.Inattendues(), 0);
    }
}

// In check mode grid column 0 is the check column and column 1 the names; clicking the name in
// grid row 2 ticks data row 1, and double clicking it validates.
TEST_F(FenetreSelecModule, CheckModeClicksAndPictures) {
    SelecNoms s;
    TPiloteModal pilote;
    QImage image;
    QRect entete, ligne1;
    pilote.Ajouter([&](QWidget&) {
        QWidget& g = *Grille(s.Fenetre).viewport();
        EXPECT_TRUE(s.Fenetre.BoutonValider().isEnabled()) << "click mode";
        QTest::mouseClick(&g, Qt::LeftButton, {}, CentreCellule(s.Fenetre, 1, 2));
        image = g.grab().toImage();
        const TRectListe e = s.Fenetre.ListeChoix().Noyau().RectangleCellules(0, 0, 0, 0);
        const TRectListe l = s.Fenetre.ListeChoix().Noyau().RectangleCellules(0, 2, 0, 2);
        // Width and height are Right - Left and Bottom - Top, so with Left 3 and Right 23 the
        // QRect's right() is 22 and the pixel scan stops one pixel short of Right.
        entete = QRect(e.Left, e.Top, e.Right - e.Left, e.Bottom - e.Top);
        ligne1 = QRect(l.Left, l.Top, l.Right - l.Left, l.Bottom - l.Top);
        QTest::mouseDClick(&g, Qt::LeftButton, {}, CentreCellule(s.Fenetre, 1, 2));
        QTimer::singleShot(kPlafondFenetreSelecMs, &s.Fenetre, [&] {
            ADD_FAILURE() << "still open";
            s.Fenetre.close();
        });
    });
    EXPECT_EQ(s.Dialogue.Executer(&s.Fournisseur, kSelecModal | kSelecCochage), 1);
    EXPECT_EQ(s.Fournisseur.Validee, (std::vector<std::int32_t>{1}));

    // The green tick in the header check cell and in the ticked row, none in an unticked row.
    auto vert = [&](QRect r) {
        // Exact colour match with no tolerance, so a scaled or blended picture would not count.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixelColor(x, y) == QColor(0x3D, 0x99, 0x50)) return true;
        return false;
    };
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(vert(entete));
    EXPECT_TRUE(vert(ligne1));
    // One row height up lands on grid row 1, Albert, which was never clicked.
    EXPECT_FALSE(vert(ligne1.translated(0, -ligne1.height())));
}

TEST_F(FenetreSelecModule, SizedForTheRowsAndPlacedBesideTheAnchor) {
    QScreen* ecran = QGuiApplication::primaryScreen();
    ASSERT_NE(ecran, nullptr);
    const QRect zone = ecran->availableGeometry();
    SelecNoms s(QRect(zone.left() + 10, zone.top() + 10, 40, 20));
    s.Fournisseur.Noms = {"Seul"};
    s.Dialogue.Executer(&s.Fournisseur, kSelecDetache);
    // 25 visible rows with one row: two rows and the header.
    const int trait = s.Fenetre.ListeChoix().Noyau().LargeurLigneHorizontale();
    // With a 1-pixel line: 3 + 19 × 3 + 3 + 1 + 26 + 6 = 96 pixels.
    EXPECT_EQ(s.Fenetre.TailleClient().height(), 3 + (18 + trait) * 3 + 3 + trait + 26 + 6);
    // The anchor spans x from left + 10 to left + 50 and y from top + 10 to top + 30, so the
    // window sits 5 pixels past its right and bottom edges.
    EXPECT_EQ(s.Fenetre.pos(), QPoint(zone.left() + 55, zone.top() + 35));
    EXPECT_TRUE(s.Dialogue.Ancre().isEmpty()) << "a window that is not modal forgets its anchor";
    s.Fenetre.close();
    // Closing a window that is not modal records 2, the same result as Annuler.
    EXPECT_EQ(s.Dialogue.ResultatModal(), 2);
}

TEST_F(FenetreSelecModule, ResizingRedistributesTheShares) {
    SelecNoms s;
    // Column 0 takes a share of the free width; column 1, negative, keeps its size.
    s.Dialogue.DefinirLargeursColonnes({60, -30});
    s.Dialogue.Executer(&s.Fournisseur, kSelecDetache | kSelecRedimensionnable | kSelecResteOuverte);
    const int avant = s.Dialogue.LargeursColonnes()[0];
    s.Fenetre.resize(s.Fenetre.width() + 100, s.Fenetre.height());
    EXPECT_EQ(s.Dialogue.LargeursColonnes()[1], -30);
    // Of the 100 pixels gained, more than 50 must reach the sharing column while the fixed one
    // stays at -30.
    EXPECT_GT(s.Dialogue.LargeursColonnes()[0], avant + 50);
    // The new layout keeps exactly the two data columns, with no check column outside check mode.
    EXPECT_EQ(s.Fenetre.ListeChoix().Noyau().ColCount(), 2);
    QTest::mouseDClick(Grille(s.Fenetre).viewport(), Qt::LeftButton, {}, CentreCellule(s.Fenetre, 0, 3));
    s.Fenetre.close();
}

TEST_F(FenetreSelecModule, DetachedWindowFreesItselfOnceClosed) {
    NomsSelecEssai p;
    auto trouver = [] {
        QPointer<TFenetreSelec> f;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = dynamic_cast<TFenetreSelec*>(w)) f = s;
        return f;
    };
    // 0 answers a run whose load went on; the caller keeps no pointer, so the window is found
    // among the top-level widgets.
    EXPECT_EQ(TFenetreSelec::ExecuterDetache(std::make_unique<TKSSelec>(QRect(), nullptr, "Choix"), &p, 0),
              0);
    QPointer<TFenetreSelec> f = trouver();
    ASSERT_FALSE(f.isNull());
    EXPECT_TRUE(f->isVisible());
    f->close();
    // The window is freed through a deferred delete, so those are run before the guarded pointer
    // is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
}

TEST_F(FenetreSelecModule, DockedFrameWiderThanTheListSharesItsWidth) {
    struct Cas {
        const char* nom;
        int largeurCadre;
        std::vector<int> attendues;
    } cas[] = {
        {"wider frame: the free width shared, the fixed column kept", 400, {370, -30}},
        {"narrower frame: widths kept", 50, {60, -30}},
    };
    for (const Cas& c : cas) {
        QWidget cadre;  // outlives the window, which undocks it when freed
        cadre.resize(c.largeurCadre, 24);
        SelecNoms s;
        s.Dialogue.DefinirLargeursColonnes({60, -30});
        // Docked before Executer, so the first layout already shares the frame's width.
        s.Fenetre.AncrerCadre(&cadre, false);
        s.Dialogue.Executer(&s.Fournisseur, kSelecDetache | kSelecResteOuverte);
        EXPECT_EQ(s.Dialogue.LargeursColonnes(), c.attendues) << c.nom;
        EXPECT_EQ(s.Fenetre.ListeChoix().Noyau().ColWidth(0), c.attendues[0]) << c.nom;
        // The window is never narrower than the frame docked on it.
        EXPECT_GE(s.Fenetre.TailleClient().width(), cadre.width()) << c.nom;
        s.Fenetre.DesancrerCadre(&cadre);
        s.Fenetre.close();
    }
}

TEST_F(FenetreSelecModule, OwnLoopRunsUntilTheWindowHasAResult) {
    SelecNoms s;
    s.Dialogue.DefinirRecherche(true, 0, 0);
    // Sent 10 ms later, once Executer has entered its own loop; typing "du" then Enter validates
    // Durand.
    QTimer::singleShot(10, &s.Fenetre, [&] {
        QWidget& g = Grille(s.Fenetre);
        g.setFocus();
        QTest::keyClicks(&g, "du");
        QTest::keyClick(&g, Qt::Key_Return);
    });
    QTimer::singleShot(kPlafondFenetreSelecMs, &s.Fenetre, [&] {
        ADD_FAILURE() << "still open";
        s.Fenetre.close();
    });
    // Options 0: the window runs its own loop, not the modal one, and still answers 1 after
    // validation.
    EXPECT_EQ(s.Dialogue.Executer(&s.Fournisseur, 0), 1);
    EXPECT_EQ(s.Fournisseur.Validee, (std::vector<std::int32_t>{1}));
    // Validation ends the own loop and leaves the window hidden.
    EXPECT_FALSE(s.Fenetre.isVisible());
}

TEST_F(FenetreSelecModule, CellHints) {
    // Far wider than the 150-pixel default column, so this hint never fits its cell.
    const QString longue = QStringLiteral("Durand, responsable des emplois du temps du second cycle");
    struct Cas {
        const char* nom;
        std::uint16_t options;
        QString hint;
        int colonne;  // of the list
        QString attendu;
    } cas[] = {
        {"a hint that fits is not shown", 0, QStringLiteral("Durand"), 0, {}},
        {"bit 12: every hint shown", kSelecToujoursHints, QStringLiteral("Durand"), 0,
         QStringLiteral("Durand")},
        {"a hint that does not fit is shown", 0, longue, 0, longue},
        {"the check column has none", kSelecCochage | kSelecToujoursHints, QStringLiteral("Durand"), 0, {}},
        {"a data column in check mode", kSelecCochage | kSelecToujoursHints, QStringLiteral("Durand"), 1,
         QStringLiteral("Durand")},
    };
    for (const Cas& c : cas) {
        SelecNoms s;
        s.Hint = c.hint;
        s.Dialogue.Executer(&s.Fournisseur, kSelecDetache | kSelecResteOuverte | c.options);
        // Grid row 2 is data row 1, whose every cell answers the case's hint.
        const QPoint p = CentreCellule(s.Fenetre, c.colonne, 2);
        EXPECT_EQ(s.Fenetre.ListeChoix().HintCellule(p.x(), p.y()), c.attendu) << c.nom;
        s.Fenetre.close();
    }
}
