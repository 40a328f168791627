// Modification orders received by the data client: N modify orders on a table of 50,000 rows of 100-byte
// records with three keys (article number, identifier, a 16-byte field), sent as order lists of 1,000
// entries each and applied through the data client's order routine, against the record store alone doing
// the same find-by-number and XiModifier, in the same run. The same orders held back during a base
// transfer, then replayed. Goals: at most 3x the record store applied at once, at most 3.5x held back and
// replayed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "clientserver/data/net_base.h"
#include "clientserver/dataclient/ks_client_donnees.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "platform/streams/flux_memoire.h"
#include "table_banc_reseau.h"

namespace {

using namespace banc;

constexpr uint32_t kLignes = 50000;
constexpr int kParListe = 1000;

// The record of identifier Id with a name that changes with Tour.
void Enregistrement(uint8_t* R, uint32_t Id, uint32_t Tour) {
    std::memset(R, 0, kTaille);
    std::memcpy(R, &Id, 4);
    const std::string nom = "Nom" + std::to_string((Id + Tour) % 500);
    R[8] = static_cast<uint8_t>(nom.size());
    std::memcpy(R + 9, nom.data(), nom.size());
    std::memcpy(R + 40, &Tour, 4);
}

// The table filled with kLignes rows: article number k x 100 holds identifier k.
void Remplir() {
    CreerTable();
    for (uint32_t k = 1; k <= kLignes; ++k) {
        Courante()->Numero = k * kTaille;
        Enregistrement(Courante()->Enregistrement, k, 0);
        XiAjouter(gTable);
    }
}

class TBaseBanc : public TNetBase {
  public:
    TBaseBanc() { DeclarerTable(*this); }
};

// N modify orders on random articles, as order lists (u32 size, then the order) of kParListe entries.
std::vector<std::vector<uint8_t>> Listes(int64_t N, std::vector<uint32_t>* Articles = nullptr) {
    std::mt19937 alea(7);
    std::vector<std::vector<uint8_t>> listes;
    uint8_t ordre[9 + kTaille];
    for (int64_t i = 0; i < N; ++i) {
        if (i % kParListe == 0) listes.emplace_back();
        const uint32_t k = alea() % kLignes + 1;
        if (Articles != nullptr) Articles->push_back(k);
        ordre[0] = GM_Modification;
        const int32_t table = 0;
        const int32_t article = static_cast<int32_t>(k) * kTaille;
        std::memcpy(ordre + 1, &table, 4);
        std::memcpy(ordre + 5, &article, 4);
        Enregistrement(ordre + 9, k, static_cast<uint32_t>(i + 1));
        auto& l = listes.back();
        const uint32_t n = sizeof ordre;
        l.insert(l.end(), reinterpret_cast<const uint8_t*>(&n), reinterpret_cast<const uint8_t*>(&n) + 4);
        l.insert(l.end(), ordre, ordre + sizeof ordre);
    }
    return listes;
}

class TClientBanc : public TKsClientDonnees {
  public:
    using TKsClient::RecevoirOrdresModifs;
};

void Client(benchmark::State& state, bool Retenir) {
    InitialiserModuleDonneesReseau();
    TBaseBanc base;
    DefinirNetBaseZero(&base);
    SetBaseChargee(true);
    TClientBanc client;
    client.TraiterOrdreModif = [](TKsClient&, const uint8_t* d, uint32_t n) {
        AppliquerOrdreModification(d, n);
    };
    const auto listes = Listes(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Remplir();
        state.ResumeTiming();
        if (Retenir) client.DebuterMiseEnAttente();
        for (const auto& l : listes)
            client.RecevoirOrdresModifs(l.data(), static_cast<uint32_t>(l.size()));
        if (Retenir) client.TerminerMiseEnAttente();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    DefinirNetBaseZero(nullptr);
    XiDetruireTable(gTable);
    gTable = nullptr;
}

void BM_OrdresAppliques(benchmark::State& state) {
    Client(state, false);
}

void BM_OrdresRetenusPuisRejoues(benchmark::State& state) {
    Client(state, true);
}

// The record store alone: the same find-by-number and XiModifier with the same records.
void BM_MagasinSeul(benchmark::State& state) {
    std::vector<uint32_t> articles;
    const auto listes = Listes(state.range(0), &articles);
    std::vector<uint8_t> r(kTaille);
    for (auto _ : state) {
        state.PauseTiming();
        Remplir();
        state.ResumeTiming();
        for (size_t i = 0; i < articles.size(); ++i) {
            Courante()->Numero = articles[i] * kTaille;
            XiChercherParCle(gTable, 1);
            if (XiStatut != 1) continue;
            Enregistrement(r.data(), articles[i], static_cast<uint32_t>(i + 1));
            std::memcpy(Courante()->Enregistrement, r.data(), kTaille);
            Courante()->Numero = articles[i] * kTaille;
            XiModifier(gTable);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    XiDetruireTable(gTable);
    gTable = nullptr;
}

}  // namespace

BENCHMARK(BM_MagasinSeul)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrdresAppliques)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrdresRetenusPuisRejoues)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);
