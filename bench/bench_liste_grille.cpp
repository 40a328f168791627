// The list grid against the widget library's table view, 10,000 and 50,000 records of 6 text columns
// answered from a vector: one page painted after scrolling to the middle, 100 page-downs (each one painted),
// and a sort by a text column (the owner orders its record numbers with the program's word order, the list
// repaints with the selection kept in view; the anchor sorts through a locale-aware sort proxy).
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "platform/non_detruit.h"
#include "platform/text/texte_locale.h"
#include "ui/controls/dessin_texte.h"
#include "ui/lists/krn_custom_list.h"

namespace {

// The grid has one more column than this: column 0 is a 40-pixel column left blank, and columns 1
// to 6 show the six texts, so cell column c reads text c - 1.
constexpr int kColonnes = 6;
// Both the list grid and the table view are sized to this, so one page holds the same area in
// each.
constexpr int kLargeur = 640, kHauteur = 480;

void ApplicationBanc() {
    // The application lives to the end of the process: destroyed among the statics at exit, after the
    // widgets and fonts of the benchmarks, it would crash there.
    static bool faite = false;
    if (faite) return;
    faite = true;
    // Set before the QApplication below is constructed, so no display server is needed to create
    // and paint the widgets.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // argc and argv are static because QApplication keeps references to them for its whole life.
    static int argc = 1;
    static char nom[] = "bench_liste_grille";
    static char* argv[] = {nom, nullptr};
    static plateforme::TNonDetruit<QApplication> application(argc, argv);
}

// Rows of pseudo-random words, as 8-bit texts (for the word order) and as the texts drawn.
struct DonneesBanc {
    std::vector<std::array<std::string, kColonnes>> Octets;
    std::vector<std::array<QString, kColonnes>> Textes;
    // The word-order keys of each column, built once with the data as an owner keeps them.
    std::vector<std::array<std::string, kColonnes>> Cles;
    // A linear congruential generator with the fixed seed 12345 makes the same N give the same
    // words on every run. Each word is three syllables of two or three letters (6 to 9 letters),
    // each syllable picked from bits 16 and up of the seed, modulo 10.
    explicit DonneesBanc(int N) {
        static const char* const kSyllabes[] = {"ma", "ri", "du", "pon", "le", "ber", "tin", "ro", "cha", "vi"};
        std::uint32_t graine = 12345;
        Octets.resize(N);
        Textes.resize(N);
        for (int i = 0; i < N; ++i)
            for (int c = 0; c < kColonnes; ++c) {
                std::string mot;
                for (int s = 0; s < 3; ++s) {
                    graine = graine * 1103515245u + 12345u;
                    mot += kSyllabes[(graine >> 16) % 10];
                }
                // Column 0 words start with a capital: subtracting 32 turns a lowercase ASCII
                // letter into uppercase, e.g. 'm' into 'M'.
                if (c == 0) mot[0] = static_cast<char>(mot[0] - 32);
                Octets[i][c] = mot;
                // The words are plain ASCII, so Latin-1 conversion keeps them unchanged.
                Textes[i][c] = QString::fromLatin1(mot.c_str());
            }
        Cles.resize(N);
        // Keys are built outside every timed loop, since Donnees() runs before the loops start.
        for (int i = 0; i < N; ++i)
            for (int c = 0; c < kColonnes; ++c) plateforme::AjouterCleTexteLocaleMots(Octets[i][c], Cles[i][c]);
    }
};

// The owner of the list grid: an order of record indices over the vector.
struct ProprietaireBanc {
    // Only a reference: the data must outlive the owner, which Donnees() ensures by keeping each
    // data set for the whole process.
    const DonneesBanc& Donnees;
    // Display row (after the fixed rows) to record index; sorting reorders only this vector, never
    // the data.
    std::vector<int> Ordre;
    // Record of the row being drawn, set by the row callbacks before OnDrawCell reads it.
    int Courant = 0;
    TKrnDrawList Liste;
    explicit ProprietaireBanc(const DonneesBanc& D) : Donnees(D), Ordre(D.Octets.size()) {
        std::iota(Ordre.begin(), Ordre.end(), 0);
        TKrnListeNoyau& n = Liste.Noyau();
        n.SetColCount(kColonnes + 1);
        n.SetColWidth(0, 40);
        n.SetDefaultColWidth(100);
        n.SetColWidth(0, 40);
        // Maps the list row to its record through Ordre, subtracting the fixed rows. The same
        // callback serves as both the first and the next row, so every drawn row updates Courant.
        n.SurAccederAuPremier = [this](TListCoord c) {
            Courant = Ordre[c.Y - Liste.Noyau().FixedRows()];
            return true;
        };
        n.SurAvancer = n.SurAccederAuPremier;
        n.OnDrawCell = [this](std::int32_t Colonne, std::int32_t Ligne, TRectListe& R, QPainter& P, TListKrnDrawState) {
            // Column 0 and the fixed header rows draw nothing.
            if (Colonne == 0 || Ligne < Liste.Noyau().FixedRows()) return;
            DessinerTexteCellule(P, QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top), 3,
                                 kFormatGauche | kFormatCentreVertical, Donnees.Textes[Courant][Colonne - 1], 0);
        };
        Liste.resize(kLargeur, kHauteur);
        Liste.DefinirNombreLignes(static_cast<std::int32_t>(Ordre.size()), 0, 0);
        Liste.show();
        // Handles the pending show and resize events now, so the first measured paint does not pay
        // for them.
        QApplication::processEvents();
    }
    // Sorts the records by a column in word order, keeps the selected record selected and in view.
    void Trier(int Colonne) {
        TKrnListeNoyau& n = Liste.Noyau();
        // Record under the selected line, taken before Ordre changes; the line number is offset by
        // one from Ordre, and -1 means nothing is selected.
        const int selectionne = n.NombreLignesSelectionnees() ? Ordre[n.LigneSelectionnee(1) - 1] : -1;
        const auto& cles = Donnees.Cles;
        // A stable sort keeps records with equal keys in their previous relative order. The keys
        // compare as plain byte strings because they are the precomputed word-order keys.
        std::stable_sort(Ordre.begin(), Ordre.end(),
                         [&](int a, int b) { return cles[a][Colonne] < cles[b][Colonne]; });
        if (selectionne >= 0) {
            n.ViderSelection();
            // Linear search for the record's new place, then selects that line with the same
            // offset of one used above.
            n.SelectionnerLigne(static_cast<std::uint32_t>(std::find(Ordre.begin(), Ordre.end(), selectionne) - Ordre.begin()) + 1);
        }
        Liste.DefinirNombreLignes(static_cast<std::int32_t>(Ordre.size()), 2, 0);
    }
};

class ModeleBanc : public QAbstractTableModel {
  public:
    explicit ModeleBanc(const DonneesBanc& D) : Donnees_(D) {}
    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(Donnees_.Textes.size()); }
    int columnCount(const QModelIndex& = {}) const override { return kColonnes; }
    // Only the display role returns text; every other role gets an empty value.
    QVariant data(const QModelIndex& Index, int Role) const override {
        if (Role != Qt::DisplayRole) return {};
        return Donnees_.Textes[Index.row()][Index.column()];
    }

  private:
    const DonneesBanc& Donnees_;
};

struct AncreBanc {
    ModeleBanc Modele;
    QSortFilterProxyModel Tri;
    QTableView Vue;
    explicit AncreBanc(const DonneesBanc& D) : Modele(D) {
        Tri.setSourceModel(&Modele);
        // Makes the proxy compare the texts with the locale's string comparison, the anchor's
        // counterpart to the word-order keys.
        Tri.setSortLocaleAware(true);
        Vue.setModel(&Tri);
        // 25-pixel rows and 100-pixel columns, the same column width as the list grid's default.
        Vue.verticalHeader()->setDefaultSectionSize(25);
        Vue.horizontalHeader()->setDefaultSectionSize(100);
        Vue.setSelectionBehavior(QAbstractItemView::SelectRows);
        Vue.resize(kLargeur, kHauteur);
        Vue.show();
        QApplication::processEvents();
    }
};

// The image is allocated once by each caller and reused, so each call measures only clearing and
// painting the viewport.
void Peindre(QWidget* Viewport, QImage& Image) {
    Image.fill(Qt::white);
    Viewport->render(&Image);
}

// A synthetic key press delivered synchronously, so navigation is done when this returns.
void Touche(QWidget* W, int T) {
    QKeyEvent e(QEvent::KeyPress, T, Qt::NoModifier);
    QApplication::sendEvent(W, &e);
}

// One data set per size, built on first use and kept to process end. Any N other than 10,000
// shares the second slot with whatever size built it first.
const DonneesBanc& Donnees(int N) {
    static std::unique_ptr<DonneesBanc> d10, d50;
    auto& d = N == 10'000 ? d10 : d50;
    if (!d) d = std::make_unique<DonneesBanc>(N);
    return *d;
}

void BM_Liste_PageAuMilieu(benchmark::State& State) {
    ApplicationBanc();
    ProprietaireBanc p(Donnees(static_cast<int>(State.range(0))));
    // Scrolls to the middle record before timing, e.g. row 25,000 of 50,000.
    p.Liste.Noyau().SetTopRow(static_cast<std::int32_t>(State.range(0) / 2));
    QImage image(p.Liste.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : State) Peindre(p.Liste.viewport(), image);
}

void BM_Ancre_PageAuMilieu(benchmark::State& State) {
    ApplicationBanc();
    AncreBanc a(Donnees(static_cast<int>(State.range(0))));
    a.Vue.scrollTo(a.Tri.index(static_cast<int>(State.range(0) / 2), 0), QAbstractItemView::PositionAtTop);
    QImage image(a.Vue.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : State) Peindre(a.Vue.viewport(), image);
}

void BM_Liste_CentPagesSuivantes(benchmark::State& State) {
    ApplicationBanc();
    ProprietaireBanc p(Donnees(static_cast<int>(State.range(0))));
    QImage image(p.Liste.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : State) {
        // Home first, so every iteration pages through the same 100 pages from the top.
        Touche(&p.Liste, Qt::Key_Home);
        for (int i = 0; i < 100; ++i) {
            Touche(&p.Liste, Qt::Key_PageDown);
            Peindre(p.Liste.viewport(), image);
        }
    }
}

void BM_Ancre_CentPagesSuivantes(benchmark::State& State) {
    ApplicationBanc();
    AncreBanc a(Donnees(static_cast<int>(State.range(0))));
    // Gives the view a current index, so the key presses have a starting point.
    a.Vue.setCurrentIndex(a.Tri.index(0, 0));
    QImage image(a.Vue.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : State) {
        Touche(&a.Vue, Qt::Key_Home);
        for (int i = 0; i < 100; ++i) {
            Touche(&a.Vue, Qt::Key_PageDown);
            Peindre(a.Vue.viewport(), image);
        }
    }
}

void BM_Liste_Tri(benchmark::State& State) {
    ApplicationBanc();
    ProprietaireBanc p(Donnees(static_cast<int>(State.range(0))));
    // Selects a record a third of the way down, so Trier has a selection to keep in view.
    p.Liste.Noyau().SelectionnerLigne(static_cast<std::uint32_t>(State.range(0) / 3));
    QImage image(p.Liste.viewport()->size(), QImage::Format_RGB32);
    int colonne = 0;
    for (auto _ : State) {
        p.Trier(colonne);
        // Cycles through the six columns, so each sort starts from the order the previous column
        // left.
        colonne = (colonne + 1) % kColonnes;
        Peindre(p.Liste.viewport(), image);
    }
}

// The owner's part of the sort alone: ordering the record numbers by their keys.
void BM_Proprietaire_Tri(benchmark::State& State) {
    const DonneesBanc& d = Donnees(static_cast<int>(State.range(0)));
    std::vector<int> ordre(d.Cles.size());
    int colonne = 0;
    for (auto _ : State) {
        // Resets the order each iteration, so every sort starts from record order, unlike the list
        // grid's sort.
        std::iota(ordre.begin(), ordre.end(), 0);
        std::stable_sort(ordre.begin(), ordre.end(),
                         [&](int a, int b) { return d.Cles[a][colonne] < d.Cles[b][colonne]; });
        colonne = (colonne + 1) % kColonnes;
        benchmark::DoNotOptimize(ordre.data());
    }
}

void BM_Ancre_Tri(benchmark::State& State) {
    ApplicationBanc();
    AncreBanc a(Donnees(static_cast<int>(State.range(0))));
    a.Vue.selectRow(static_cast<int>(State.range(0) / 3));
    QImage image(a.Vue.viewport()->size(), QImage::Format_RGB32);
    int colonne = 0;
    for (auto _ : State) {
        a.Vue.sortByColumn(colonne, Qt::AscendingOrder);
        // Brings the current row into view, matching the list grid keeping its selection visible.
        a.Vue.scrollTo(a.Vue.currentIndex());
        colonne = (colonne + 1) % kColonnes;
        Peindre(a.Vue.viewport(), image);
    }
}

}  // namespace

// Only 10,000 and 50,000 are registered, the two sizes Donnees() caches.
BENCHMARK(BM_Liste_PageAuMilieu)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ancre_PageAuMilieu)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Liste_CentPagesSuivantes)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ancre_CentPagesSuivantes)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Liste_Tri)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Proprietaire_Tri)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ancre_Tri)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);
