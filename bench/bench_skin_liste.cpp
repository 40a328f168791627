// The skinned list against the widget library's table view with the same cells (6 text columns answered
// from a vector, rows of 18 pixels), at 10,000, 50,000 and 200,000 records: the thumb of the vertical bar
// dragged from top to bottom in 500 steps and 100 page-downs through the bar's page button, each step
// painted; and the row count set followed by the bar's range update, with every row at the default height
// (sums as products) and with one row of another height (the running table of heights).
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/non_detruit.h"
#include "ui/controls/dessin_texte.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/lists/skinnee/skin_liste.h"

namespace {

// Six columns shared by the generated rows, the skinned list's columns and the model's
// columnCount, so both widgets paint the same cells.
constexpr int kColonnesSkin = 6;
constexpr int kLargeurSkin = 640, kHauteurSkin = 480, kHauteurLigneSkin = 18;
// Each iteration makes kPasPouce thumb steps or kPages page-downs; the same constants multiply the
// iteration count in the "pas" counters.
constexpr int kPasPouce = 500, kPages = 100;

// Called at the start of every benchmark; the static flag makes only the first call build the
// application, and later benchmarks reuse it.
void ApplicationBancSkin() {
    // The application lives to the end of the process: destroyed among the statics at exit, after the
    // widgets and fonts of the benchmarks, it would crash there.
    static bool faite = false;
    if (faite) return;
    faite = true;
    // The platform variable is set before the QApplication is built, because it is read at
    // construction; offscreen lets the widgets show and paint with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // argc and argv are static because QApplication keeps references to them for as long as it
    // lives, which here is the whole process.
    static int argc = 1;
    static char nom[] = "bench_skin_liste";
    static char* argv[] = {nom, nullptr};
    static plateforme::TNonDetruit<QApplication> application(argc, argv);
}

// Holds N rows of six lowercase words, each made of three syllables drawn from ten.
struct DonneesSkin {
    std::vector<std::array<QString, kColonnesSkin>> Textes;
    explicit DonneesSkin(int N) : Textes(static_cast<std::size_t>(N)) {
        static const char* const kSyllabes[] = {"ma", "ri", "du", "pon", "le", "ber", "tin", "ro", "cha", "vi"};
        // The fixed seed and linear congruential step give the same texts on every run and for
        // every benchmark of a given size.
        std::uint32_t graine = 12345;
        for (auto& ligne : Textes)
            for (QString& t : ligne) {
                std::string mot;
                for (int s = 0; s < 3; ++s) {
                    graine = graine * 1103515245u + 12345u;
                    // The syllable comes from the state's higher bits, shifted down by 16, rather
                    // than from its low bits, which vary less in such a generator.
                    mot += kSyllabes[(graine >> 16) % 10];
                }
                t = QString::fromLatin1(mot.c_str());
            }
    }
};

// One data set per row count, built on first request and shared by every benchmark with that
// count. References stay valid as the vector grows because each set is owned by its unique_ptr,
// and only the pointers move.
const DonneesSkin& DonneesBancSkin(int N) {
    static std::vector<std::pair<int, std::unique_ptr<DonneesSkin>>> cache;
    for (auto& [n, d] : cache)
        if (n == N) return *d;
    cache.emplace_back(N, std::make_unique<DonneesSkin>(N));
    return *cache.back().second;
}

// Donnees refers to cached data that outlives the list. Courant is written by the navigation
// callbacks and read by the column painters.
struct ListeBancSkin {
    const DonneesSkin& Donnees;
    int Courant = 0;
    TKSSkinListe Liste;
    explicit ListeBancSkin(const DonneesSkin& D) : Donnees(D) {
        TKrnStringListeNoyau& n = Liste.Noyau();
        n.SetDefaultRowHeight(kHauteurLigneSkin);
        // The record index is the list's row minus its fixed rows. For example, with one fixed
        // row, row 1 reads record 0.
        Liste.SurAccederAuPremier = [this](TKSSkinListe& L, TListCoord c) {
            Courant = c.Y - L.Noyau().FixedRows();
            return true;
        };
        // Advancing uses the same callback, so the painters always read the row that the latest
        // call set.
        Liste.SurAvancer = Liste.SurAccederAuPremier;
        for (int c = 0; c < kColonnesSkin; ++c) {
            // There is one painter per column, capturing c. It draws the text of row Courant,
            // column c, inside the cell rectangle, left-aligned and vertically centred.
            const TProcDessinColonne donnees = [this, c](TKrnStringListeNoyau&, QPainter& P, std::int32_t,
                                                         std::int32_t, TListKrnDrawState, const TRectListe& R) {
                DessinerTexteCellule(P, QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top), 3,
                                     kFormatGauche | kFormatCentreVertical,
                                     Donnees.Textes[static_cast<std::size_t>(Courant)][static_cast<std::size_t>(c)], 0);
            };
            // Columns are 100 pixels wide, the same as the table view's default section size.
            Liste.AjouterColonne(QStringLiteral("C%1").arg(c), 100, {}, {}, donnees);
        }
        n.SetFixedCols(0);
        // The size matches the table view. The row count is set after the columns exist, and
        // processEvents runs the pending show and layout events before any timing.
        Liste.resize(kLargeurSkin, kHauteurSkin);
        Liste.DefinirNombreLignes(static_cast<std::int32_t>(D.Textes.size()), 0, 0);
        Liste.show();
        QApplication::processEvents();
    }
};

// Answers only the display role, so the table view gets text alone, like the skinned painters.
class ModeleBancSkin : public QAbstractTableModel {
  public:
    explicit ModeleBancSkin(const DonneesSkin& D) : Donnees_(D) {}
    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(Donnees_.Textes.size()); }
    int columnCount(const QModelIndex& = {}) const override { return kColonnesSkin; }
    QVariant data(const QModelIndex& Index, int Role) const override {
        if (Role != Qt::DisplayRole) return {};
        return Donnees_.Textes[static_cast<std::size_t>(Index.row())][static_cast<std::size_t>(Index.column())];
    }

  private:
    const DonneesSkin& Donnees_;
};

// The reference widget is set up to match: fixed 18-pixel rows, 100-pixel columns, the same 640 by
// 480 size, and whole-row selection.
struct AncreBancSkin {
    ModeleBancSkin Modele;
    QTableView Vue;
    explicit AncreBancSkin(const DonneesSkin& D) : Modele(D) {
        Vue.setModel(&Modele);
        Vue.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        Vue.verticalHeader()->setDefaultSectionSize(kHauteurLigneSkin);
        Vue.horizontalHeader()->setDefaultSectionSize(100);
        Vue.setSelectionBehavior(QAbstractItemView::SelectRows);
        Vue.resize(kLargeurSkin, kHauteurSkin);
        Vue.show();
        QApplication::processEvents();
    }
};

// Clears and renders the viewport into the caller's image, reused across steps. Each step then
// pays for a full paint of the visible rows without waiting on the event loop.
void PeindreSkin(QWidget* Viewport, QImage& Image) {
    Image.fill(Qt::white);
    Viewport->render(&Image);
}

void BM_SkinListe_PouceGlisse(benchmark::State& State) {
    ApplicationBancSkin();
    ListeBancSkin l(DonneesBancSkin(static_cast<int>(State.range(0))));
    TKSAscenseurVListe& v = l.Liste.BarreVerticale();
    QWidget* vue = l.Liste.Liste().viewport();
    QImage image(vue->size(), QImage::Format_RGB32);
    for (auto _ : State) {
        // The skinned bar is driven from 1 to its maximum. With a maximum of 9001, step 0 goes to
        // 1 and step 499 goes to 1 + 9000 * 499 / 499 = 9001.
        v.Barre().setValue(1);
        // DebutGlissement and FinGlissement bracket the steps as one drag of the thumb.
        v.DebutGlissement();
        const int max = v.Barre().maximum();
        for (int i = 0; i < kPasPouce; ++i) {
            // Widening to 64 bits keeps the product exact for any maximum before the division.
            v.SuivrePouce(1 + static_cast<int>(std::int64_t{max - 1} * i / (kPasPouce - 1)));
            PeindreSkin(vue, image);
        }
        v.FinGlissement();
    }
    // Counts every step across all iterations. kIsRate with kInvert reports the time per step.
    State.counters["pas"] = benchmark::Counter(static_cast<double>(State.iterations()) * kPasPouce,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Ancre_PouceGlisse(benchmark::State& State) {
    ApplicationBancSkin();
    AncreBancSkin a(DonneesBancSkin(static_cast<int>(State.range(0))));
    QScrollBar* barre = a.Vue.verticalScrollBar();
    QImage image(a.Vue.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : State) {
        barre->setValue(0);
        // Holding the slider down makes the position changes a drag. With tracking on by default,
        // each setSliderPosition also moves the value and scrolls the view.
        barre->setSliderDown(true);
        const int max = barre->maximum();
        for (int i = 0; i < kPasPouce; ++i) {
            barre->setSliderPosition(static_cast<int>(std::int64_t{max} * i / (kPasPouce - 1)));
            PeindreSkin(a.Vue.viewport(), image);
        }
        barre->setSliderDown(false);
    }
    State.counters["pas"] = benchmark::Counter(static_cast<double>(State.iterations()) * kPasPouce,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SkinListe_CentPages(benchmark::State& State) {
    ApplicationBancSkin();
    ListeBancSkin l(DonneesBancSkin(static_cast<int>(State.range(0))));
    QScrollBar& barre = l.Liste.BarreVerticale().Barre();
    QWidget* vue = l.Liste.Liste().viewport();
    QImage image(vue->size(), QImage::Format_RGB32);
    for (auto _ : State) {
        // Putting the first data row back at the top makes every iteration page through the same
        // 100 pages.
        l.Liste.Noyau().SetTopRow(l.Liste.Noyau().FixedRows());
        for (int i = 0; i < kPages; ++i) {
            // triggerAction with SliderPageStepAdd acts as a click on the bar's page area.
            barre.triggerAction(QAbstractSlider::SliderPageStepAdd);
            PeindreSkin(vue, image);
        }
    }
    State.counters["pas"] = benchmark::Counter(static_cast<double>(State.iterations()) * kPages,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Ancre_CentPages(benchmark::State& State) {
    ApplicationBancSkin();
    AncreBancSkin a(DonneesBancSkin(static_cast<int>(State.range(0))));
    QScrollBar* barre = a.Vue.verticalScrollBar();
    QImage image(a.Vue.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : State) {
        barre->setValue(0);
        for (int i = 0; i < kPages; ++i) {
            barre->triggerAction(QAbstractSlider::SliderPageStepAdd);
            PeindreSkin(a.Vue.viewport(), image);
        }
    }
    State.counters["pas"] = benchmark::Counter(static_cast<double>(State.iterations()) * kPages,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// DefinirNombreLignes(N) and the range update it brings, alternating N and N - 1 so that each call changes
// the count; with range(1) 1, row 5 has its own height (the running table of heights).
void BM_SkinListe_NombreLignes(benchmark::State& State) {
    ApplicationBancSkin();
    // The data set is always 10,000 records; it serves only construction, since the loop sets
    // counts up to 200,000 and never calls PeindreSkin.
    ListeBancSkin l(DonneesBancSkin(10'000));
    const auto n = static_cast<std::int32_t>(State.range(0));
    // Row 5 gets 30 pixels against the default 18, set before the timed loop.
    if (State.range(1) != 0) l.Liste.Noyau().SetRowHeight(5, 30);
    bool pair = false;
    for (auto _ : State) {
        l.Liste.DefinirNombreLignes(pair ? n : n - 1, 0, 0);
        pair = !pair;
    }
    // Reading the bar's range maximum after the loop keeps the count updates from being optimised
    // away.
    benchmark::DoNotOptimize(l.Liste.BarreVerticale().Plage().Maximum);
}

}  // namespace

// The drag and paging runs report in milliseconds, the row-count runs in microseconds.
BENCHMARK(BM_SkinListe_PouceGlisse)->Arg(10'000)->Arg(50'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ancre_PouceGlisse)->Arg(10'000)->Arg(50'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkinListe_CentPages)->Arg(10'000)->Arg(50'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ancre_CentPages)->Arg(10'000)->Arg(50'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkinListe_NombreLignes)
    ->Args({10'000, 0})->Args({50'000, 0})->Args({200'000, 0})
    ->Args({10'000, 1})->Args({50'000, 1})->Args({200'000, 1})
    ->Unit(benchmark::kMicrosecond);
