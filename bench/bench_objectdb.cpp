// The object database against two anchors, in the same run and at 25,000, 50,000 and 100,000 rows:
//   - a table of 10 columns (3 of them references to three tables of 2,000 rows each) with 3 indexes (a
//     unique Integer code, a String name without rule, and reference + date without rule), loaded in random
//     key order, then read once through every index (load + first read);
//   - a lookup by the unique key (per lookup);
//   - a checked write of an indexed column of an existing article (per write).
// Anchors: a std::vector of rows with an std::unordered_map on the key and two std::set indexes (the name
// in the same locale order as the String column), and SQLite in memory with the same three indexes (when
// the build found SQLite; it is a benchmark dependency only).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/columns/champ_reference.h"
#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/tables/table.h"
#include "dataengines/objectdb/tables/table_de_transitoires.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/rtti.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/resultat.h"
#include "foundation/serialization/serializable.h"
#include "platform/text/texte_locale.h"

#ifdef TV_BENCH_SQLITE
#include <sqlite3.h>
#endif

namespace {

// Defines an article class whose only published column is an Integer "Code" at position 0, used
// for the reference target tables.
#define TV_CIBLE_BANC(Nom)                                   \
    class Nom : public TArticle {                            \
        TV_DECLARER_CLASSE(Nom)                              \
      public:                                                \
        explicit Nom(TConstructionVierge v) : TArticle(v) {} \
    };                                                       \
    TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(Nom, TArticle, Publiee("Code", TypesPublies::Integer, 0))

// Three distinct classes, so each of the three reference columns points at its own table.
TV_CIBLE_BANC(TCibleBancA)
TV_CIBLE_BANC(TCibleBancB)
TV_CIBLE_BANC(TCibleBancC)

class TArticleBanc : public TArticle {
    TV_DECLARER_CLASSE(TArticleBanc)

  public:
    explicit TArticleBanc(TConstructionVierge v) : TArticle(v) {}
};

// The column positions 0 to 9 are the numbers used by EcrireEntier, EcrireChaine, GetChamp and the
// index specifications below. Columns 2, 3 and 4 are references to the target classes A, B and C,
// and column 5 is the date.
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(
    TArticleBanc, TArticle, Publiee("Code", TypesPublies::Integer, 0),
    Publiee("Nom", TypesPublies::String, 1), Publiee("CibleA", TypesPublies::Classe<TCibleBancA>(), 2),
    Publiee("CibleB", TypesPublies::Classe<TCibleBancB>(), 3),
    Publiee("CibleC", TypesPublies::Classe<TCibleBancC>(), 4), Publiee("Date", TypesPublies::TDateTime, 5),
    Publiee("Valeur", TypesPublies::Double, 6), Publiee("Quantite", TypesPublies::Cardinal, 7),
    Publiee("Rang", TypesPublies::Integer, 8), Publiee("Note", TypesPublies::String, 9))

constexpr int32_t kCibles = 2000;

// One row as plain values, fed unchanged to all three stores. Each of Cibles holds a target row
// number from 0 to 1999.
struct Ligne {
    int32_t Code;
    std::string Nom;
    int32_t Cibles[3];
    double Date;
    double Valeur;
    uint32_t Quantite;
    int32_t Rang;
    std::string Note;
};

// The same rows for every run of one size, in random key order.
std::vector<Ligne> Lignes(int32_t Nombre) {
    // Codes 1..N shuffled with a fixed seed, so each size gives the same rows on every run. The
    // codes are all distinct, so the unique index never refuses one.
    std::vector<int32_t> codes(static_cast<std::size_t>(Nombre));
    std::iota(codes.begin(), codes.end(), 1);
    std::mt19937 alea(42);
    std::shuffle(codes.begin(), codes.end(), alea);
    std::vector<Ligne> lignes;
    lignes.reserve(codes.size());
    for (const int32_t code : codes) {
        // Names repeat with period 5000: code 1 gives 7919 % 5000 = "nom-2919", and so does code
        // 5001. The generator draws run left to right, as a braced list guarantees, so the rows
        // stay deterministic.
        lignes.push_back({code,
                          "nom-" + std::to_string((code * 7919) % 5000),
                          {static_cast<int32_t>(alea() % kCibles), static_cast<int32_t>(alea() % kCibles),
                           static_cast<int32_t>(alea() % kCibles)},
                          45000.0 + alea() % 365,
                          (alea() % 100000) / 100.0,
                          static_cast<uint32_t>(alea() % 1000),
                          static_cast<int32_t>(alea() % 50),
                          "note " + std::to_string(alea() % 100)});
    }
    return lignes;
}

void Initialiser() {
    // The static initializer runs the module setup once per process, however many benchmarks call
    // Initialiser.
    static const bool fait = [] {
        InitialiserParametres();
        InitialiserModuleArrayOfTObject();
        InitialiserProprietesPubliees();
        InitialiserModuleResultat();
        InitialiserModuleChamps();
        InitialiserModuleTable();
        InitialiserModuleParametreReferenceArticle();
        // The word-sort tables are built on the first comparison, once per process: built here, so that
        // the first measured load does not pay for them.
        (void)plateforme::ComparerTexteLocaleMots("a", "b");
        return true;
    }();
    (void)fait;
}

// The object database: the three target tables, the table and its indexes.
struct Base {
    std::unique_ptr<TTable> Cibles[3];
    std::unique_ptr<TTable> Table;
    // Index numbers returned by AjouterIndex, passed later to ChercherSelonIndex and
    // ArticleAuRang.
    int32_t ParCode = 0, ParNom = 0, ParCibleDate = 0;

    Base() {
        const TClass classes[3] = {TCibleBancA::Classe(), TCibleBancB::Classe(), TCibleBancC::Classe()};
        for (int t = 0; t < 3; ++t) {
            Cibles[t] = std::make_unique<TTable>(classes[t], 1024, true, nullptr);
            // One transient article is rewritten and added 2000 times. Its codes 0 to 1999 match
            // the target numbers drawn by Lignes.
            TArticle* copie = TArticle::NouveauTransitoire(classes[t], nullptr, kAucunArticle);
            for (int32_t i = 0; i < kCibles; ++i) {
                copie->EcrireEntier(0, i);
                Cibles[t]->AjouterArticle(copie);
            }
            copie->LibererTransitoire();
        }
        Table = std::make_unique<TTable>(TArticleBanc::Classe(), 1024, true, nullptr);
        // Each index column is given as a triple; the CibleDate index lists column 2 and then
        // column 5.
        ParCode = Table->AjouterIndex("Code", {0, 0, 0}, ruiCleUnique);
        ParNom = Table->AjouterIndex("Nom", {1, 0, 0}, ruiSansRegle);
        ParCibleDate = Table->AjouterIndex("CibleDate", {2, 0, 0, 5, 0, 0}, ruiSansRegle);
    }
    ~Base() {
        // The table goes first, while the target tables its references point to still exist.
        Table.reset();
        for (auto& t : Cibles)
            t.reset();
    }

    // Out of line, so that a profiler can tell the load from the first read.
    [[gnu::noinline]] bool Charger(const std::vector<Ligne>& lignes) {
        // One transient copy serves every row; fields without a typed writer on the article are
        // written through its table's fields at its own article index.
        TArticle* copie = TArticle::NouveauTransitoire(TArticleBanc::Classe(), nullptr, kAucunArticle);
        TCustomTable* t = copie->Table;
        const int32_t i = copie->IndiceArticle;
        bool ok = true;
        for (const Ligne& l : lignes) {
            copie->EcrireEntier(0, l.Code);
            copie->EcrireChaine(1, l.Nom);
            for (int c = 0; c < 3; ++c)
                static_cast<TChampReference*>(t->GetChamp(2 + c))
                    ->AffecterReference(l.Cibles[c], Cibles[c].get(), i);
            static_cast<TChampTDateTime*>(t->GetChamp(5))->EcrireValeur(i, l.Date);
            static_cast<TChampDouble*>(t->GetChamp(6))->EcrireValeur(i, l.Valeur);
            copie->EcrireCardinal(7, l.Quantite);
            copie->EcrireEntier(8, l.Rang);
            copie->EcrireChaine(9, l.Note);
            // Once an add returns kAucunArticle, ok stays false and the short-circuit skips
            // AjouterArticle for all later rows.
            ok = ok && Table->AjouterArticle(copie) != kAucunArticle;
        }
        copie->LibererTransitoire();
        return ok;
    }

    // The first read through every index (the indexes without rule place their pending articles then).
    [[gnu::noinline]] int64_t PremiereLecture() {
        // Sums the first article through each table index and each reference column's index; the
        // sum only keeps the reads alive.
        int64_t somme = 0;
        for (int32_t n = 0; n < Table->NombreIndex(); ++n)
            somme += Table->ArticleAuRang(1, n);
        for (int c = 0; c < 3; ++c)
            somme += static_cast<TChampReference*>(Table->GetChamp(2 + c))->Index->ArticleAuRang(1);
        return somme;
    }
};

void BM_ObjectDb_ChargementPremiereLecture(benchmark::State& state) {
    Initialiser();
    const std::vector<Ligne> lignes = Lignes(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        // Building the base (three tables of 2000 targets) and destroying it are left out of the
        // time, which covers only the load and the first read.
        state.PauseTiming();
        auto base = std::make_unique<Base>();
        state.ResumeTiming();
        if (!base->Charger(lignes)) state.SkipWithError("création refusée");
        benchmark::DoNotOptimize(base->PremiereLecture());
        state.PauseTiming();
        base.reset();
        state.ResumeTiming();
    }
    // Counts rows, so the report gives rows per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

struct Vecteur {
    std::vector<Ligne> Lignes;
    std::unordered_map<int32_t, std::size_t> ParCode;
    struct AvantNom {
        const std::vector<Ligne>* Lignes;
        // Equal names are ordered by row number, so all rows enter the set even though only 5000
        // names exist; without the tie-break, repeats would be dropped as duplicates.
        bool operator()(std::size_t a, std::size_t b) const {
            const int r = plateforme::ComparerTexteLocaleMots((*Lignes)[a].Nom, (*Lignes)[b].Nom);
            return r != 0 ? r < 0 : a < b;
        }
    };
    // The comparator holds the address of this object's Lignes, so the set reads the rows stored
    // here.
    std::set<std::size_t, AvantNom> ParNom{AvantNom{&Lignes}};
    // Ordered like the reference + date index, with the row number making every entry distinct.
    std::set<std::tuple<int32_t, double, std::size_t>> ParCibleDate;

    void Charger(const std::vector<Ligne>& lignes) {
        Lignes.reserve(lignes.size());
        for (const Ligne& l : lignes) {
            // Taken before push_back, it is the index of the row about to be stored.
            const std::size_t i = Lignes.size();
            // A repeated code is skipped, like a unique key refusing it; Lignes never produces
            // one.
            if (ParCode.count(l.Code) != 0) continue;
            Lignes.push_back(l);
            ParCode.emplace(l.Code, i);
            ParNom.insert(i);
            ParCibleDate.emplace(l.Cibles[0], l.Date, i);
        }
    }
};

void BM_Vecteur_ChargementPremiereLecture(benchmark::State& state) {
    Initialiser();
    const std::vector<Ligne> lignes = Lignes(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        Vecteur v;
        v.Charger(lignes);
        // The first element of each set stands in for the first read through the index.
        benchmark::DoNotOptimize(*v.ParNom.begin() + std::get<2>(*v.ParCibleDate.begin()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ObjectDb_ChercherCleUnique(benchmark::State& state) {
    Initialiser();
    const std::vector<Ligne> lignes = Lignes(static_cast<int32_t>(state.range(0)));
    Base base;
    base.Charger(lignes);
    base.PremiereLecture();
    // A transient article holding only the code being searched for.
    TArticle* cle = TArticle::NouveauTransitoire(TArticleBanc::Classe(), nullptr, kAucunArticle);
    std::size_t k = 0;
    for (auto _ : state) {
        cle->EcrireEntier(0, lignes[k].Code);
        int32_t resultat = 0;
        // Finds the rank of the code in the unique index, then reads the article at that rank. k
        // walks the shuffled rows, so lookups come in random key order.
        const int32_t rang = base.Table->ChercherSelonIndex(cle, base.ParCode, resultat);
        benchmark::DoNotOptimize(base.Table->ArticleAuRang(rang, base.ParCode));
        if (++k == lignes.size()) k = 0;
    }
    cle->LibererTransitoire();
    state.SetItemsProcessed(state.iterations());
}

void BM_UnorderedMap_ChercherCleUnique(benchmark::State& state) {
    // No Initialiser here: the first name comparison in Charger builds the word-sort tables, but
    // before the timed loop.
    const std::vector<Ligne> lignes = Lignes(static_cast<int32_t>(state.range(0)));
    Vecteur v;
    v.Charger(lignes);
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(v.ParCode.find(lignes[k].Code)->second);
        if (++k == lignes.size()) k = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

// A new name for an existing article, through a transient copy and a checked write (the name index takes
// the article out and files it again).
void BM_ObjectDb_ModifierColonneIndexee(benchmark::State& state) {
    Initialiser();
    const std::vector<Ligne> lignes = Lignes(static_cast<int32_t>(state.range(0)));
    Base base;
    base.Charger(lignes);
    base.PremiereLecture();
    std::size_t k = 0;
    int64_t tour = 0;
    for (auto _ : state) {
        // Takes a transient copy of article k + 1, so the numbers run from 1 to N.
        TArticle* copie = base.Table->Article(static_cast<int32_t>(k) + 1, true);
        // The pass counter shifts the names each full pass: article 0 gets "autre-0", then
        // "autre-1" on the next pass.
        copie->EcrireChaine(1, "autre-" + std::to_string((k * 31 + static_cast<std::size_t>(tour)) % 5000));
        // Modifier returns null when the write is accepted.
        if (copie->Modifier(nullptr) != nullptr) state.SkipWithError("écriture refusée");
        copie->LibererTransitoire();
        if (++k == lignes.size()) {
            k = 0;
            ++tour;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

#ifdef TV_BENCH_SQLITE
// SQLite in memory, with columns a, b and c for the three references and the same three indexes as
// the object table.
struct Sqlite {
    sqlite3* Db = nullptr;
    Sqlite() {
        sqlite3_open(":memory:", &Db);
        Executer(
            "CREATE TABLE t(code INTEGER, nom TEXT, a INTEGER, b INTEGER, c INTEGER, date REAL, valeur REAL, "
            "quantite INTEGER, rang INTEGER, note TEXT);"
            "CREATE UNIQUE INDEX t_code ON t(code);"
            "CREATE INDEX t_nom ON t(nom);"
            "CREATE INDEX t_cible_date ON t(a, date);");
    }
    ~Sqlite() { sqlite3_close(Db); }
    void Executer(const char* sql) { sqlite3_exec(Db, sql, nullptr, nullptr, nullptr); }
    sqlite3_stmt* Preparer(const char* sql) {
        sqlite3_stmt* requete = nullptr;
        sqlite3_prepare_v2(Db, sql, -1, &requete, nullptr);
        return requete;
    }

    bool Charger(const std::vector<Ligne>& lignes) {
        // Prepared once and reset after each row; SQLITE_STATIC suffices because the strings live
        // in lignes through each step.
        sqlite3_stmt* inserer = Preparer("INSERT INTO t VALUES(?,?,?,?,?,?,?,?,?,?)");
        bool ok = true;
        // One transaction around all inserts. Rowids come out 1..N in insertion order, which the
        // modification benchmark relies on.
        Executer("BEGIN");
        for (const Ligne& l : lignes) {
            sqlite3_bind_int(inserer, 1, l.Code);
            sqlite3_bind_text(inserer, 2, l.Nom.data(), static_cast<int>(l.Nom.size()), SQLITE_STATIC);
            for (int c = 0; c < 3; ++c)
                sqlite3_bind_int(inserer, 3 + c, l.Cibles[c]);
            sqlite3_bind_double(inserer, 6, l.Date);
            sqlite3_bind_double(inserer, 7, l.Valeur);
            // Quantite is unsigned 32-bit, so it is bound as a 64-bit value to keep its full
            // range.
            sqlite3_bind_int64(inserer, 8, l.Quantite);
            sqlite3_bind_int(inserer, 9, l.Rang);
            sqlite3_bind_text(inserer, 10, l.Note.data(), static_cast<int>(l.Note.size()), SQLITE_STATIC);
            // As in Base::Charger, once ok is false the short-circuit skips sqlite3_step for later
            // rows, while the binds and resets still run.
            ok = ok && sqlite3_step(inserer) == SQLITE_DONE;
            sqlite3_reset(inserer);
        }
        Executer("COMMIT");
        sqlite3_finalize(inserer);
        return ok;
    }

    int64_t PremiereLecture() {
        int64_t somme = 0;
        // Each ORDER BY ... LIMIT 1 matches one of the three indexes.
        for (const char* sql :
             {"SELECT rowid FROM t ORDER BY code LIMIT 1", "SELECT rowid FROM t ORDER BY nom LIMIT 1",
              "SELECT rowid FROM t ORDER BY a, date LIMIT 1"}) {
            sqlite3_stmt* requete = Preparer(sql);
            if (sqlite3_step(requete) == SQLITE_ROW) somme += sqlite3_column_int64(requete, 0);
            sqlite3_finalize(requete);
        }
        return somme;
    }
};

void BM_Sqlite_ChargementPremiereLecture(benchmark::State& state) {
    const std::vector<Ligne> lignes = Lignes(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        Sqlite db;
        if (!db.Charger(lignes)) state.SkipWithError("insertion refusée");
        benchmark::DoNotOptimize(db.PremiereLecture());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Sqlite_ChercherCleUnique(benchmark::State& state) {
    const std::vector<Ligne> lignes = Lignes(static_cast<int32_t>(state.range(0)));
    Sqlite db;
    db.Charger(lignes);
    // Looks up the code through the unique index; the statement is prepared once and reset after
    // each step.
    sqlite3_stmt* chercher = db.Preparer("SELECT rowid FROM t WHERE code = ?");
    std::size_t k = 0;
    for (auto _ : state) {
        sqlite3_bind_int(chercher, 1, lignes[k].Code);
        if (sqlite3_step(chercher) != SQLITE_ROW) state.SkipWithError("ligne introuvable");
        benchmark::DoNotOptimize(sqlite3_column_int64(chercher, 0));
        sqlite3_reset(chercher);
        if (++k == lignes.size()) k = 0;
    }
    sqlite3_finalize(chercher);
    state.SetItemsProcessed(state.iterations());
}

void BM_Sqlite_ModifierColonneIndexee(benchmark::State& state) {
    const std::vector<Ligne> lignes = Lignes(static_cast<int32_t>(state.range(0)));
    Sqlite db;
    db.Charger(lignes);
    sqlite3_stmt* modifier = db.Preparer("UPDATE t SET nom = ? WHERE rowid = ?");
    std::size_t k = 0;
    int64_t tour = 0;
    for (auto _ : state) {
        const std::string nom = "autre-" + std::to_string((k * 31 + static_cast<std::size_t>(tour)) % 5000);
        // SQLITE_TRANSIENT makes SQLite copy the text, since nom is destroyed at the end of each
        // iteration.
        sqlite3_bind_text(modifier, 1, nom.data(), static_cast<int>(nom.size()), SQLITE_TRANSIENT);
        // Rowid k + 1 is the k-th row inserted.
        sqlite3_bind_int64(modifier, 2, static_cast<int64_t>(k) + 1);
        if (sqlite3_step(modifier) != SQLITE_DONE) state.SkipWithError("modification refusée");
        sqlite3_reset(modifier);
        if (++k == lignes.size()) {
            k = 0;
            ++tour;
        }
    }
    sqlite3_finalize(modifier);
    state.SetItemsProcessed(state.iterations());
}
#endif

// The three sizes each database benchmark runs at.
void Tailles(benchmark::internal::Benchmark* b) {
    b->Arg(25000)->Arg(50000)->Arg(100000);
}

// Loads report in milliseconds; the lookups and writes keep the default unit.
BENCHMARK(BM_ObjectDb_ChargementPremiereLecture)->Apply(Tailles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vecteur_ChargementPremiereLecture)->Apply(Tailles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjectDb_ChercherCleUnique)->Apply(Tailles);
BENCHMARK(BM_UnorderedMap_ChercherCleUnique)->Apply(Tailles);
BENCHMARK(BM_ObjectDb_ModifierColonneIndexee)->Apply(Tailles);
#ifdef TV_BENCH_SQLITE
BENCHMARK(BM_Sqlite_ChargementPremiereLecture)->Apply(Tailles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_ChercherCleUnique)->Apply(Tailles);
BENCHMARK(BM_Sqlite_ModifierColonneIndexee)->Apply(Tailles);
#endif

}  // namespace
