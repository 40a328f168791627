// The binary formatter over a memory stream against plain memcpy of the same bytes.
//
// 10 million Int32 values and 1 million short strings (8 to 15 characters), written into a fresh memory
// stream and read back from a filled one. The baselines move exactly the bytes the formatter's stream holds:
// one memcpy of the whole, and one memcpy per value into a buffer sized in advance. Compare the times of the
// same payload (Entiers or Chaines) within one run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/serialization/binary_formatter.h"
#include "platform/streams/flux_bloc.h"
#include "platform/streams/flux_memoire.h"

namespace {

// SetBytesProcessed counts 4 bytes per integer, so each integer pass reports 40,000,000 bytes, the
// size EcrireFluxDimensionne gives its stream.
constexpr int32_t kEntiers = 10'000'000;
constexpr int32_t kChaines = 1'000'000;

// Built once, on the first call, and shared by every string benchmark. Entry i is "salle-" plus i
// % 100000, with "-b" when i is a multiple of 3: i = 1 gives "salle-1" and i = 3 gives
// "salle-3-b". Texts repeat across the million entries.
const std::vector<std::string>& Chaines() {
    static const std::vector<std::string> chaines = [] {
        std::vector<std::string> c;
        c.reserve(kChaines);
        for (int32_t i = 0; i < kChaines; ++i)
            c.push_back("salle-" + std::to_string(i % 100000) + (i % 3 == 0 ? "-b" : ""));
        return c;
    }();
    return chaines;
}

// The bytes the formatter writes for the integers, and for the strings.
const std::vector<uint8_t>& OctetsEcrits(bool chaines) {
    // Reads the written bytes through GetMemoire and GetTaille into a vector that outlives the
    // formatter, so the baselines and readers get a stable copy.
    static const auto ecrire = [](bool c) {
        TBinaryFormatter f(nullptr, nullptr, false);
        if (c) {
            for (const std::string& s : Chaines())
                f.EcrireChaine(s);
        } else {
            for (int32_t i = 0; i < kEntiers; ++i)
                f.EcrireEntier(i);
        }
        return std::vector<uint8_t>(f.GetMemoire(), f.GetMemoire() + f.GetTaille());
    };
    // Both statics are built on the first call, whichever payload is asked for, so that call pays
    // for both writes. Later calls only return a reference.
    static const std::vector<uint8_t> entiers = ecrire(false);
    static const std::vector<uint8_t> textes = ecrire(true);
    return chaines ? textes : entiers;
}

// A fresh formatter on each pass, so the growth of its memory is timed along with the writes.
void Entiers_Formatter_Ecrire(benchmark::State& state) {
    for (auto _ : state) {
        TBinaryFormatter f(nullptr, nullptr, false);
        for (int32_t i = 0; i < kEntiers; ++i)
            f.EcrireEntier(i);
        benchmark::DoNotOptimize(f.GetMemoire());
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kEntiers} * 4);
}

// The same writes into a stream already of the final size: what the formatter costs without the growth of
// the memory stream's block.
void Entiers_Formatter_EcrireFluxDimensionne(benchmark::State& state) {
    plateforme::TMemoryStream flux;
    // Sized once outside the loop. Each pass rewinds to 0 and overwrites the same bytes, so no
    // allocation is timed.
    flux.SetSize(int64_t{kEntiers} * 4);
    for (auto _ : state) {
        flux.SetPosition(0);
        TBinaryFormatter f(&flux, nullptr, false);
        for (int32_t i = 0; i < kEntiers; ++i)
            f.EcrireEntier(i);
        benchmark::DoNotOptimize(f.GetMemoire());
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kEntiers} * 4);
}

void Entiers_Formatter_Lire(benchmark::State& state) {
    const std::vector<uint8_t>& octets = OctetsEcrits(false);
    for (auto _ : state) {
        // Rebuilt on each pass so reading starts at the first byte. The sum of the values keeps
        // the reads from being optimised away.
        plateforme::TMemoryBlockStream flux(octets.data(), static_cast<int64_t>(octets.size()));
        TBinaryFormatter f(&flux, nullptr, false);
        int64_t somme = 0;
        for (int32_t i = 0; i < kEntiers; ++i) {
            int32_t v;
            f.LireEntier(v);
            somme += v;
        }
        benchmark::DoNotOptimize(somme);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kEntiers} * 4);
}

void Entiers_Memcpy_ParValeur(benchmark::State& state) {
    // Allocated once outside the loop so only the copies are timed. ClobberMemory below makes the
    // stores count as used.
    std::vector<uint8_t> destination(static_cast<size_t>(kEntiers) * 4);
    for (auto _ : state) {
        uint8_t* p = destination.data();
        for (int32_t i = 0; i < kEntiers; ++i) {
            std::memcpy(p, &i, 4);
            p += 4;
        }
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kEntiers} * 4);
}

// memcpy per value into a fresh vector that grows as it goes, as the formatter's memory stream does: the
// same first touches of new memory.
void Entiers_Memcpy_VecteurQuiGrandit(benchmark::State& state) {
    for (auto _ : state) {
        // A new, empty vector on each pass. Growing it 4 bytes at a time reallocates whenever the
        // capacity runs out, as a growing stream would.
        std::vector<uint8_t> destination;
        for (int32_t i = 0; i < kEntiers; ++i) {
            const size_t fin = destination.size();
            destination.resize(fin + 4);
            std::memcpy(destination.data() + fin, &i, 4);
        }
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kEntiers} * 4);
}

void Entiers_Memcpy_Bloc(benchmark::State& state) {
    const std::vector<uint8_t>& octets = OctetsEcrits(false);
    // One memcpy of exactly the formatter's integer bytes, and the rate is computed on that size.
    // This is the floor for Lire and Ecrire.
    std::vector<uint8_t> destination(octets.size());
    for (auto _ : state) {
        std::memcpy(destination.data(), octets.data(), octets.size());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(octets.size()));
}

void Chaines_Formatter_Ecrire(benchmark::State& state) {
    const std::vector<std::string>& chaines = Chaines();
    for (auto _ : state) {
        TBinaryFormatter f(nullptr, nullptr, false);
        for (const std::string& s : chaines)
            f.EcrireChaine(s);
        benchmark::DoNotOptimize(f.GetMemoire());
    }
    // Counted on the formatter's own output size, so Ecrire, Lire and the baselines of the string
    // payload report rates over the same byte count.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(OctetsEcrits(true).size()));
}

void Chaines_Formatter_Lire(benchmark::State& state) {
    const std::vector<uint8_t>& octets = OctetsEcrits(true);
    // Allocated once and kept across passes, so reading fills existing strings instead of building
    // the vector each time.
    std::vector<std::string> lues(kChaines);
    for (auto _ : state) {
        plateforme::TMemoryBlockStream flux(octets.data(), static_cast<int64_t>(octets.size()));
        TBinaryFormatter f(&flux, nullptr, false);
        for (std::string& s : lues)
            f.LireChaine(s);
        benchmark::DoNotOptimize(lues.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(octets.size()));
}

void Chaines_Memcpy_ParValeur(benchmark::State& state) {
    const std::vector<std::string>& chaines = Chaines();
    // Sized to the formatter's output. The loop lays out each string as an Int32 length and then
    // its characters: "salle-3-b" takes 4 + 9 = 13 bytes.
    std::vector<uint8_t> destination(OctetsEcrits(true).size());
    for (auto _ : state) {
        uint8_t* p = destination.data();
        for (const std::string& s : chaines) {
            const auto n = static_cast<int32_t>(s.size());
            std::memcpy(p, &n, 4);
            std::memcpy(p + 4, s.data(), s.size());
            p += 4 + s.size();
        }
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(destination.size()));
}

// One block copy of the formatter's string bytes: the floor that Chaines_Formatter_Lire and
// Chaines_Formatter_Ecrire are compared against.
void Chaines_Memcpy_Bloc(benchmark::State& state) {
    const std::vector<uint8_t>& octets = OctetsEcrits(true);
    std::vector<uint8_t> destination(octets.size());
    for (auto _ : state) {
        std::memcpy(destination.data(), octets.data(), octets.size());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(octets.size()));
}

}  // namespace

// None of these takes arguments. Compare rows of the same payload (Entiers or Chaines) from one
// run, in milliseconds.
BENCHMARK(Entiers_Formatter_Ecrire)->Unit(benchmark::kMillisecond);
BENCHMARK(Entiers_Formatter_EcrireFluxDimensionne)->Unit(benchmark::kMillisecond);
BENCHMARK(Entiers_Formatter_Lire)->Unit(benchmark::kMillisecond);
BENCHMARK(Entiers_Memcpy_ParValeur)->Unit(benchmark::kMillisecond);
BENCHMARK(Entiers_Memcpy_VecteurQuiGrandit)->Unit(benchmark::kMillisecond);
BENCHMARK(Entiers_Memcpy_Bloc)->Unit(benchmark::kMillisecond);
BENCHMARK(Chaines_Formatter_Ecrire)->Unit(benchmark::kMillisecond);
BENCHMARK(Chaines_Formatter_Lire)->Unit(benchmark::kMillisecond);
BENCHMARK(Chaines_Memcpy_ParValeur)->Unit(benchmark::kMillisecond);
BENCHMARK(Chaines_Memcpy_Bloc)->Unit(benchmark::kMillisecond);
