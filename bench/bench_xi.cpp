// Loading and searching an Xi table with three keys (one unique), side by side with three std::multimap
// indexes over the same keys and the same comparisons.
//
// Load: 100,000 records inserted in random key order. Lookup: a key taken at random among the stored ones,
// searched with XiChercherParCle (the record becomes current) and with std::multimap::lower_bound. A
// load in the order of key 1 too (BM_XiChargementOrdonne). Reads without a position against the cursor's
// (below, at three table sizes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "dataengines/xi/xi.h"
#include "platform/text/texte_locale.h"

namespace {

struct Ligne {
    std::uint32_t Id;        // key 1, unique
    std::int32_t Groupe;     // key 2, about 100 records per value
    unsigned char Nom[16];   // key 3, short string compared in locale order
    std::int32_t Donnee[4];  // other fields
};

constexpr std::size_t kNombre = 100000;

struct LocaleAvant {
    bool operator()(const std::string& a, const std::string& b) const {
        return plateforme::ComparerTexteLocale(a, b) < 0;
    }
};

std::string NomDe(const Ligne& l) {
    return std::string(reinterpret_cast<const char*>(l.Nom + 1), l.Nom[0]);
}

// Nombre records in random order.
std::vector<Ligne> Generer(std::size_t Nombre) {
    {
        std::mt19937 hasard(20240611);
        std::vector<std::uint32_t> ids(Nombre);
        for (std::size_t i = 0; i < Nombre; ++i)
            ids[i] = static_cast<std::uint32_t>(i * 7 + 3);
        std::shuffle(ids.begin(), ids.end(), hasard);
        std::vector<Ligne> v(Nombre);
        const char lettres[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\xE9\xE8";
        for (std::size_t i = 0; i < Nombre; ++i) {
            Ligne& l = v[i];
            std::memset(&l, 0, sizeof l);
            l.Id = ids[i];
            l.Groupe = static_cast<std::int32_t>(hasard() % 1000);
            const std::size_t longueur = 6 + hasard() % 8;
            l.Nom[0] = static_cast<unsigned char>(longueur);
            for (std::size_t c = 0; c < longueur; ++c)
                l.Nom[1 + c] = lettres[hasard() % (sizeof lettres - 1)];
            l.Donnee[0] = static_cast<std::int32_t>(i);
        }
        return v;
    }
}

// The same records for every benchmark, in random order.
const std::vector<Ligne>& Lignes() {
    static const std::vector<Ligne> lignes = Generer(kNombre);
    return lignes;
}

Ligne* CreerTable() {
    Ligne* t = nullptr;
    XiCreerTable(t, 0, sizeof(Ligne), 3);
    XiDefinirCle(t, 1, 1, true);
    XiDefinirChampCle(t, 1, 1, &t->Id, 4, ComparerCardinal);
    XiDefinirCle(t, 2, 1, false);
    XiDefinirChampCle(t, 2, 1, &t->Groupe, 4, ComparerEntier);
    XiDefinirCle(t, 3, 1, false);
    XiDefinirChampCle(t, 3, 1, &t->Nom, sizeof t->Nom, ComparerChaineCourte);
    return t;
}

Ligne* TableChargee() {
    Ligne* t = CreerTable();
    for (const Ligne& l : Lignes()) {
        *t = l;
        if (!XiAjouter(t)) std::abort();
    }
    return t;
}

struct Index {
    std::vector<Ligne> lignes;
    std::multimap<std::uint32_t, std::uint32_t> parId;
    std::multimap<std::int32_t, std::uint32_t> parGroupe;
    std::multimap<std::string, std::uint32_t, LocaleAvant> parNom;
};

void Indexer(Index& x) {
    for (const Ligne& l : Lignes()) {
        const auto n = static_cast<std::uint32_t>(x.lignes.size() + 1);
        x.lignes.push_back(l);
        x.parId.emplace(l.Id, n);
        x.parGroupe.emplace(l.Groupe, n);
        x.parNom.emplace(NomDe(l), n);
    }
}

void BM_XiChargement(benchmark::State& state) {
    Lignes();
    for (auto _ : state) {
        Ligne* t = CreerTable();
        for (const Ligne& l : Lignes()) {
            *t = l;
            XiAjouter(t);
        }
        benchmark::DoNotOptimize(XiNombreArticles(t));
        XiDetruireTable(t);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kNombre));
}
BENCHMARK(BM_XiChargement)->Unit(benchmark::kMillisecond);

void BM_MultimapsChargement(benchmark::State& state) {
    Lignes();
    for (auto _ : state) {
        Index x;
        Indexer(x);
        benchmark::DoNotOptimize(x.parNom.size());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kNombre));
}
BENCHMARK(BM_MultimapsChargement)->Unit(benchmark::kMillisecond);

// Loading 1,000,000 records (250,000 and 500,000 to show how the cost grows) against the floor of any
// sorted store: sorting the record numbers once per key with the same comparators.
// Adds the lines to a new table, timed, and destroys it untimed.
void ChargerLignes(benchmark::State& state, const std::vector<Ligne>& lignes) {
    for (auto _ : state) {
        Ligne* t = CreerTable();
        for (const Ligne& l : lignes) {
            *t = l;
            XiAjouter(t);
        }
        benchmark::DoNotOptimize(XiNombreArticles(t));
        state.PauseTiming();
        XiDetruireTable(t);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_XiChargementGrand(benchmark::State& state) {
    ChargerLignes(state, Generer(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_XiChargementGrand)->Arg(250000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same load with the records arriving in the order of key 1 (as a replica's rows often come, by
// identifier): key 1 takes each record after its last entry, keys 2 and 3 still in random order.
void BM_XiChargementOrdonne(benchmark::State& state) {
    std::vector<Ligne> lignes = Generer(static_cast<std::size_t>(state.range(0)));
    std::sort(lignes.begin(), lignes.end(), [](const Ligne& a, const Ligne& b) { return a.Id < b.Id; });
    ChargerLignes(state, lignes);
}
BENCHMARK(BM_XiChargementOrdonne)->Arg(100000)->Arg(250000)->Arg(500000)->Unit(benchmark::kMillisecond);

void BM_TriParCleGrand(benchmark::State& state) {
    const std::vector<Ligne> lignes = Generer(static_cast<std::size_t>(state.range(0)));
    using Comparateur = std::int32_t (*)(const void*, const void*, std::int32_t);
    struct Cle {
        std::size_t Decalage;
        std::int32_t Taille;
        Comparateur Comparer;
    };
    const Cle cles[] = {{offsetof(Ligne, Id), 4, ComparerCardinal},
                        {offsetof(Ligne, Groupe), 4, ComparerEntier},
                        {offsetof(Ligne, Nom), sizeof(Ligne::Nom), ComparerChaineCourte}};
    for (auto _ : state) {
        for (const Cle& c : cles) {
            std::vector<std::uint32_t> numeros(lignes.size());
            for (std::size_t i = 0; i < numeros.size(); ++i)
                numeros[i] = static_cast<std::uint32_t>(i);
            std::sort(numeros.begin(), numeros.end(), [&](std::uint32_t a, std::uint32_t b) {
                const auto* pa = reinterpret_cast<const unsigned char*>(&lignes[a]) + c.Decalage;
                const auto* pb = reinterpret_cast<const unsigned char*>(&lignes[b]) + c.Decalage;
                const std::int32_t r = c.Comparer(pa, pb, c.Taille);
                return r < 0 || (r == 0 && a < b);
            });
            benchmark::DoNotOptimize(numeros.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TriParCleGrand)->Arg(250000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Keys searched: stored records picked at random.
std::vector<std::size_t> Tirages() {
    std::mt19937 hasard(7);
    std::vector<std::size_t> v(4096);
    for (std::size_t& i : v)
        i = hasard() % kNombre;
    return v;
}

void BM_XiChercherId(benchmark::State& state) {
    Ligne* t = TableChargee();
    const std::vector<std::size_t> tirages = Tirages();
    std::size_t i = 0;
    for (auto _ : state) {
        t->Id = Lignes()[tirages[i++ & 4095]].Id;
        benchmark::DoNotOptimize(XiChercherParCle(t, 1));
    }
    XiDetruireTable(t);
}
BENCHMARK(BM_XiChercherId);

void BM_MultimapLowerBoundId(benchmark::State& state) {
    Index x;
    Indexer(x);
    const std::vector<std::size_t> tirages = Tirages();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto it = x.parId.lower_bound(Lignes()[tirages[i++ & 4095]].Id);
        benchmark::DoNotOptimize(it);
    }
}
BENCHMARK(BM_MultimapLowerBoundId);

void BM_XiChercherNom(benchmark::State& state) {
    Ligne* t = TableChargee();
    const std::vector<std::size_t> tirages = Tirages();
    std::size_t i = 0;
    for (auto _ : state) {
        std::memcpy(t->Nom, Lignes()[tirages[i++ & 4095]].Nom, sizeof t->Nom);
        benchmark::DoNotOptimize(XiChercherParCle(t, 3));
    }
    XiDetruireTable(t);
}
BENCHMARK(BM_XiChercherNom);

void BM_MultimapLowerBoundNom(benchmark::State& state) {
    Index x;
    Indexer(x);
    const std::vector<std::size_t> tirages = Tirages();
    std::vector<std::string> noms;
    for (std::size_t k : tirages)
        noms.push_back(NomDe(Lignes()[k]));
    std::size_t i = 0;
    for (auto _ : state) {
        const auto it = x.parNom.lower_bound(noms[i++ & 4095]);
        benchmark::DoNotOptimize(it);
    }
}
BENCHMARK(BM_MultimapLowerBoundNom);

// Reading without moving the table's position against the cursor, at 1,000, 10,000 and 100,000 records:
// a walk of key 2 (Groupe) summing one field of every record, reads of records by number at random, and
// the records of one group (about a thousandth of the table) found from the group's value. The cursor copies
// each record into the buffer and keeps the key's rank; the iterator reads the stored record in place.
Ligne* TableDe(std::size_t nombre) {
    Ligne* t = CreerTable();
    for (const Ligne& l : Generer(nombre)) {
        *t = l;
        if (!XiAjouter(t)) std::abort();
    }
    return t;
}

void BM_XiParcoursCurseur(benchmark::State& state) {
    Ligne* t = TableDe(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::int64_t somme = 0;
        for (bool lu = XiPremier(t, 2); lu; lu = XiSuivant(t, 2))
            somme += t->Donnee[0];
        benchmark::DoNotOptimize(somme);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    XiDetruireTable(t);
}
BENCHMARK(BM_XiParcoursCurseur)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_XiParcoursIterateur(benchmark::State& state) {
    Ligne* t = TableDe(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::int64_t somme = 0;
        TIterateurXi i(t, 2);
        for (bool lu = i.Premier(); lu; lu = i.Suivant())
            somme += static_cast<const Ligne*>(i.Article())->Donnee[0];
        benchmark::DoNotOptimize(somme);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    XiDetruireTable(t);
}
BENCHMARK(BM_XiParcoursIterateur)->Arg(1000)->Arg(10000)->Arg(100000);

std::vector<std::uint32_t> NumerosTires(std::size_t nombre) {
    std::mt19937 hasard(11);
    std::vector<std::uint32_t> v(4096);
    for (std::uint32_t& n : v)
        n = static_cast<std::uint32_t>(1 + hasard() % nombre);
    return v;
}

void BM_XiLireNumeroCurseur(benchmark::State& state) {
    Ligne* t = TableDe(static_cast<std::size_t>(state.range(0)));
    const std::vector<std::uint32_t> numeros = NumerosTires(static_cast<std::size_t>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        XiLireNumero(t, numeros[i++ & 4095]);
        benchmark::DoNotOptimize(t->Donnee[0]);
    }
    XiDetruireTable(t);
}
BENCHMARK(BM_XiLireNumeroCurseur)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_XiVoirArticle(benchmark::State& state) {
    Ligne* t = TableDe(static_cast<std::size_t>(state.range(0)));
    const std::vector<std::uint32_t> numeros = NumerosTires(static_cast<std::size_t>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        const auto* l = static_cast<const Ligne*>(XiVoirArticle(t, numeros[i++ & 4095]));
        benchmark::DoNotOptimize(l->Donnee[0]);
    }
    XiDetruireTable(t);
}
BENCHMARK(BM_XiVoirArticle)->Arg(1000)->Arg(10000)->Arg(100000);

// One group's records: the cursor seeks the group's value in its buffer and reads on while XiStatut says
// equal (the callers' usual loop); the iterator takes the equal range of an image of its own.
void BM_XiGroupeCurseur(benchmark::State& state) {
    Ligne* t = TableDe(static_cast<std::size_t>(state.range(0)));
    std::int32_t g = 0;
    for (auto _ : state) {
        std::int64_t somme = 0;
        const std::int32_t groupe = g++ % 1000;
        t->Groupe = groupe;
        for (XiChercherParCle(t, 2); XiStatut > 0 && t->Groupe == groupe; XiSuivant(t, 2))
            somme += t->Donnee[0];
        benchmark::DoNotOptimize(somme);
    }
    XiDetruireTable(t);
}
BENCHMARK(BM_XiGroupeCurseur)->Arg(1000)->Arg(10000)->Arg(100000);

// Arg 1: the keys' counts brought up to date first (XiPreparerLecture, or any cursor read), as a table
// is read between changes; arg 0: as the load left them, each rank a pass over the key's blocks.
void BM_XiGroupeIterateur(benchmark::State& state) {
    Ligne* t = TableDe(static_cast<std::size_t>(state.range(0)));
    if (state.range(1) != 0) XiPreparerLecture(t);
    std::int32_t g = 0;
    Ligne image{};
    for (auto _ : state) {
        std::int64_t somme = 0;
        image.Groupe = g++ % 1000;
        TIterateurXi i(t, 2);
        const TIterateurXi::Intervalle r = i.IntervalleEgal(&image, 1);
        for (std::uint32_t k = r.Debut; k < r.Fin; ++k, i.Suivant())
            somme += static_cast<const Ligne*>(i.Article())->Donnee[0];
        benchmark::DoNotOptimize(somme);
    }
    XiDetruireTable(t);
}
BENCHMARK(BM_XiGroupeIterateur)->ArgsProduct({{1000, 10000, 100000}, {0, 1}});

}  // namespace
