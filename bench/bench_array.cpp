// The sparse Cardinal array against std::vector on the same work, in the same run: appending one million
// Cardinals, sorting them, and one million binary searches (std::vector::push_back, std::sort,
// std::lower_bound). The values and the searched keys come from a fixed seed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "foundation/containers/arrays/array_of_cardinal.h"

namespace {

constexpr int32_t kNombre = 1000000;

// The values are built once, on the first call, from seed 42, and every benchmark of this file
// reads the same vector, so both containers get the same million Cardinals in the same order.
const std::vector<uint32_t>& Valeurs() {
    static const std::vector<uint32_t> valeurs = [] {
        std::mt19937 alea(42);
        std::vector<uint32_t> v(kNombre);
        for (auto& x : v)
            x = static_cast<uint32_t>(alea());
        return v;
    }();
    return valeurs;
}

// Half of the keys are present, half are not (most likely).
const std::vector<uint32_t>& Cles() {
    static const std::vector<uint32_t> cles = [] {
        std::mt19937 alea(7);
        std::vector<uint32_t> c(kNombre);
        for (size_t i = 0; i < c.size(); ++i)
            c[i] = i % 2 == 0 ? Valeurs()[alea() % kNombre] : static_cast<uint32_t>(alea());
        return c;
    }();
    return cles;
}

void BM_Ajouter_TArrayOfCardinal(benchmark::State& state) {
    for (auto _ : state) {
        // A new array each iteration, so the timed appends include all growth from empty.
        TArrayOfCardinal a(32, true, false, false);
        for (uint32_t v : Valeurs())
            a.Ajouter(v);
        // Reading the count keeps the filled array observed, so the appends cannot be dropped.
        benchmark::DoNotOptimize(a.GetNombreElements());
    }
    // Iterations times one million items, so the reported rate is per appended Cardinal.
    state.SetItemsProcessed(state.iterations() * kNombre);
}
BENCHMARK(BM_Ajouter_TArrayOfCardinal)->Unit(benchmark::kMillisecond);

void BM_Ajouter_Vector(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<uint32_t> v;
        for (uint32_t x : Valeurs())
            v.push_back(x);
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * kNombre);
}
BENCHMARK(BM_Ajouter_Vector)->Unit(benchmark::kMillisecond);

void BM_Trier_TArrayOfCardinal(benchmark::State& state) {
    for (auto _ : state) {
        // The fill runs with the clock paused, so only Trier is timed, and each iteration sorts a
        // fresh unsorted copy rather than data left sorted by the previous one.
        state.PauseTiming();
        TArrayOfCardinal a(32, true, false, false);
        for (uint32_t v : Valeurs())
            a.Ajouter(v);
        state.ResumeTiming();
        a.Trier();
        // Reading the first place keeps the sorted result observed.
        benchmark::DoNotOptimize(a.LirePlace(0));
    }
    state.SetItemsProcessed(state.iterations() * kNombre);
}
BENCHMARK(BM_Trier_TArrayOfCardinal)->Unit(benchmark::kMillisecond);

void BM_Trier_Vector(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // The copy of the unsorted values is made while the clock is paused, for the same reason
        // as above.
        std::vector<uint32_t> v = Valeurs();
        state.ResumeTiming();
        std::sort(v.begin(), v.end());
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * kNombre);
}
BENCHMARK(BM_Trier_Vector)->Unit(benchmark::kMillisecond);

void BM_Chercher_TArrayOfCardinal(benchmark::State& state) {
    // Built once outside the loop: only the million searches are timed.
    TArrayOfCardinal a(32, true, false, false);
    for (uint32_t v : Valeurs())
        a.Ajouter(v);
    a.SetToujoursTrie(true);
    for (auto _ : state) {
        int32_t trouves = 0;
        for (uint32_t c : Cles()) {
            int32_t position = 0;
            trouves += a.Chercher(c, position, -1) ? 1 : 0;
            benchmark::DoNotOptimize(position);
        }
        benchmark::DoNotOptimize(trouves);
    }
    state.SetItemsProcessed(state.iterations() * kNombre);
}
BENCHMARK(BM_Chercher_TArrayOfCardinal)->Unit(benchmark::kMillisecond);

void BM_Chercher_Vector(benchmark::State& state) {
    std::vector<uint32_t> v = Valeurs();
    // Sorted once, because std::lower_bound needs a sorted range.
    std::sort(v.begin(), v.end());
    for (auto _ : state) {
        int32_t trouves = 0;
        for (uint32_t c : Cles()) {
            const auto it = std::lower_bound(v.begin(), v.end(), c);
            // A key counts as found only when lower_bound stops on an equal element. The end test
            // avoids reading past the last element when the key is above every value.
            trouves += it != v.end() && *it == c ? 1 : 0;
            benchmark::DoNotOptimize(it);
        }
        benchmark::DoNotOptimize(trouves);
    }
    state.SetItemsProcessed(state.iterations() * kNombre);
}
BENCHMARK(BM_Chercher_Vector)->Unit(benchmark::kMillisecond);

}  // namespace
