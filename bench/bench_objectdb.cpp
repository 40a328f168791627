// Creating 100,000 articles in an object-database table with two indexes (a unique one on an Integer column,
// one without rule on a String column), then looking each article up by the unique index, side by side with
// a std::vector of structs sorted with std::sort (once per key, the text key in locale order as the String
// column compares) and searched with std::lower_bound. Each iteration builds and searches everything anew.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "dataengines/objectdb/article.h"
#include "dataengines/objectdb/champs.h"
#include "dataengines/objectdb/table.h"
#include "dataengines/objectdb/table_de_transitoires.h"
#include "foundation/containers/array_of_tobject.h"
#include "foundation/parametre.h"
#include "foundation/resultat.h"
#include "foundation/rtti.h"
#include "foundation/serializable.h"
#include "platform/texte_locale.h"

namespace {

class TArticleBanc : public TArticle {
    TV_DECLARER_CLASSE(TArticleBanc)

  public:
    explicit TArticleBanc(TConstructionVierge v) : TArticle(v) {}
};

TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleBanc, TArticle, Publiee("Code", TypesPublies::Integer, 0),
                                 Publiee("Nom", TypesPublies::String, 1))

constexpr int32_t kNombre = 100000;

struct Cle {
    int32_t Code;
    std::string Nom;
};

// The same keys for every run, in random order.
const std::vector<Cle>& Cles() {
    static const std::vector<Cle> cles = [] {
        std::vector<int32_t> codes(kNombre);
        std::iota(codes.begin(), codes.end(), 1);
        std::mt19937 alea(42);
        std::shuffle(codes.begin(), codes.end(), alea);
        std::vector<Cle> v;
        v.reserve(kNombre);
        for (int32_t code : codes)
            v.push_back({code, "nom" + std::to_string((code * 7919) % 1000)});
        return v;
    }();
    return cles;
}

void Initialiser() {
    static const bool fait = [] {
        InitialiserParametres();
        InitialiserModuleArrayOfTObject();
        InitialiserProprietesPubliees();
        InitialiserModuleResultat();
        InitialiserModuleChamps();
        InitialiserModuleTable();
        return true;
    }();
    (void)fait;
}

void BM_TableObjectDb(benchmark::State& state) {
    Initialiser();
    const std::vector<Cle>& cles = Cles();
    for (auto _ : state) {
        TTable table(TArticleBanc::Classe(), 1024, true, nullptr);
        const int32_t parCode = table.AjouterIndex("Code", {0, 0, 0}, ruiCleUnique);
        table.AjouterIndex("Nom", {1, 0, 0}, ruiSansRegle);
        TArticle* copie = TArticle::NouveauTransitoire(TArticleBanc::Classe(), nullptr, kAucunArticle);
        for (const Cle& c : cles) {
            copie->EcrireEntier(0, c.Code);
            copie->EcrireChaine(1, c.Nom);
            if (table.AjouterArticle(copie) == kAucunArticle) state.SkipWithError("création refusée");
        }
        // The text index is placed at its first read, as a reader would see it.
        benchmark::DoNotOptimize(table.ArticleAuRang(1, parCode + 1));
        int64_t trouves = 0;
        for (const Cle& c : cles) {
            copie->EcrireEntier(0, c.Code);
            int32_t resultat = 0;
            const int32_t rang = table.ChercherSelonIndex(copie, parCode, resultat);
            trouves += resultat == 0 && table.ArticleAuRang(rang, parCode) != kAucunArticle;
        }
        if (trouves != kNombre) state.SkipWithError("article introuvable");
        copie->LibererTransitoire();
    }
    state.SetItemsProcessed(state.iterations() * kNombre);
}
BENCHMARK(BM_TableObjectDb)->Unit(benchmark::kMillisecond);

void BM_VectorTrieLowerBound(benchmark::State& state) {
    const std::vector<Cle>& cles = Cles();
    for (auto _ : state) {
        std::vector<Cle> lignes;
        for (const Cle& c : cles)
            lignes.push_back(c);
        std::vector<int32_t> parCode(lignes.size()), parNom(lignes.size());
        std::iota(parCode.begin(), parCode.end(), 0);
        std::iota(parNom.begin(), parNom.end(), 0);
        std::sort(parCode.begin(), parCode.end(),
                  [&](int32_t a, int32_t b) { return lignes[a].Code < lignes[b].Code; });
        std::sort(parNom.begin(), parNom.end(), [&](int32_t a, int32_t b) {
            const int r = plateforme::ComparerTexteLocale(lignes[a].Nom, lignes[b].Nom);
            return r < 0 || (r == 0 && a < b);
        });
        int64_t trouves = 0;
        for (const Cle& c : cles) {
            auto it = std::lower_bound(parCode.begin(), parCode.end(), c.Code,
                                       [&](int32_t i, int32_t code) { return lignes[i].Code < code; });
            trouves += it != parCode.end() && lignes[*it].Code == c.Code;
        }
        if (trouves != kNombre) state.SkipWithError("ligne introuvable");
        benchmark::DoNotOptimize(parNom.data());
    }
    state.SetItemsProcessed(state.iterations() * kNombre);
}
BENCHMARK(BM_VectorTrieLowerBound)->Unit(benchmark::kMillisecond);

}  // namespace
