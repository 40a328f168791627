// Cost of one locale-ordered comparison of short names: the table-driven ComparerTexteLocale against the
// collator itself (CP1252 converted to UTF-16, then ucol_strcoll) and against a plain byte compare.
#include <benchmark/benchmark.h>
#include <unicode/ucnv.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/text/texte_locale.h"

namespace {

// Names of 8 to 20 CP1252 bytes built from syllables with mixed case and accents, some with a hyphen or
// apostrophe. In byte order (argument 0) neighbours often share a prefix, as the keys a search meets near its
// target do; shuffled (argument 1) they are unrelated.
std::vector<std::string> Noms(bool melanges) {
    static const char* const kSyllabes[] = {
        "ma",    "Mar",    "tin",  "Du",   "pont", "l\xE9", "Le",   "ber",  "g\xE8", "re",    "\xC9",
        "mi",    "lie",    "Fran", "\xE7", "ois",  "Ch",    "\xE2", "teau", "C\xF4", "t\xE9", "H\xE9",
        "l\xE8", "ne",     "sa",   "bel",  "lo",   "Ro",    "sse",  "No",   "\xEB",  "l",     "Z\xF6",
        "Be",    "no\xEE", "t",    "Gu",   "illa", "ume",   "\x9C", "ur",   "Sain",  "t-",    "d'",
    };
    std::mt19937 hasard(42);
    std::uniform_int_distribution<std::size_t> syllabe(0, std::size(kSyllabes) - 1);
    std::uniform_int_distribution<std::size_t> longueur(8, 20);
    std::vector<std::string> noms;
    for (int k = 0; k < 1024; ++k) {
        std::string nom;
        const std::size_t voulue = longueur(hasard);
        while (nom.size() < voulue)
            nom += kSyllabes[syllabe(hasard)];
        nom.resize(voulue);
        noms.push_back(std::move(nom));
    }
    std::sort(noms.begin(), noms.end());
    if (melanges) std::shuffle(noms.begin(), noms.end(), hasard);
    return noms;
}

// The same names with every letter's case flipped: equal at the first level, so the comparison goes on to the
// accents.
std::vector<std::string> CasseInversee(std::vector<std::string> noms) {
    for (std::string& nom : noms) {
        for (char& c : nom) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            } else if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
    }
    return noms;
}

void BM_ComparerTexteLocale(benchmark::State& state) {
    const std::vector<std::string> noms = Noms(state.range(0) != 0);
    std::size_t k = 0;
    plateforme::ComparerTexteLocale("", "");  // builds the table outside the timing
    for (auto _ : state) {
        const std::string& a = noms[k];
        const std::string& b = noms[k + 1 < noms.size() ? k + 1 : 0];
        benchmark::DoNotOptimize(plateforme::ComparerTexteLocale(a, b));
        if (++k == noms.size()) k = 0;
    }
}
BENCHMARK(BM_ComparerTexteLocale)->Arg(0)->Arg(1);

void BM_ComparerTexteLocale_CasseSeule(benchmark::State& state) {
    const std::vector<std::string> noms = Noms(state.range(0) != 0);
    const std::vector<std::string> autres = CasseInversee(noms);
    std::size_t k = 0;
    plateforme::ComparerTexteLocale("", "");
    for (auto _ : state) {
        benchmark::DoNotOptimize(plateforme::ComparerTexteLocale(noms[k], autres[k]));
        if (++k == noms.size()) k = 0;
    }
}
BENCHMARK(BM_ComparerTexteLocale_CasseSeule)->Arg(0);

// Word sort, the order of the text elements of arrays: the same names.
void BM_ComparerTexteLocaleMots(benchmark::State& state) {
    const std::vector<std::string> noms = Noms(state.range(0) != 0);
    std::size_t k = 0;
    plateforme::ComparerTexteLocaleMots("", "");
    for (auto _ : state) {
        const std::string& a = noms[k];
        const std::string& b = noms[k + 1 < noms.size() ? k + 1 : 0];
        benchmark::DoNotOptimize(plateforme::ComparerTexteLocaleMots(a, b));
        if (++k == noms.size()) k = 0;
    }
}
BENCHMARK(BM_ComparerTexteLocaleMots)->Arg(0)->Arg(1);

// The collator path: each text converted to UTF-16 into a stack buffer by ICU's CP1252 converter, then
// compared.
void BM_UcolStrcoll(benchmark::State& state) {
    const std::vector<std::string> noms = Noms(state.range(0) != 0);
    UErrorCode code = U_ZERO_ERROR;
    UCollator* collateur = ucol_open("fr", &code);
    ucol_setAttribute(collateur, UCOL_STRENGTH, UCOL_SECONDARY, &code);
    ucol_setAttribute(collateur, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &code);
    UConverter* convertisseur = ucnv_open("windows-1252", &code);
    if (U_FAILURE(code)) {
        state.SkipWithError(u_errorName(code));
        return;
    }
    std::size_t k = 0;
    for (auto _ : state) {
        const std::string& a = noms[k];
        const std::string& b = noms[k + 1 < noms.size() ? k + 1 : 0];
        UChar ua[64];
        UChar ub[64];
        const int32_t la =
            ucnv_toUChars(convertisseur, ua, 64, a.data(), static_cast<int32_t>(a.size()), &code);
        const int32_t lb =
            ucnv_toUChars(convertisseur, ub, 64, b.data(), static_cast<int32_t>(b.size()), &code);
        benchmark::DoNotOptimize(ucol_strcoll(collateur, ua, la, ub, lb));
        if (++k == noms.size()) k = 0;
    }
    ucnv_close(convertisseur);
    ucol_close(collateur);
}
BENCHMARK(BM_UcolStrcoll)->Arg(0)->Arg(1);

void BM_Memcmp(benchmark::State& state) {
    const std::vector<std::string> noms = Noms(state.range(0) != 0);
    std::size_t k = 0;
    for (auto _ : state) {
        const std::string& a = noms[k];
        const std::string& b = noms[k + 1 < noms.size() ? k + 1 : 0];
        const int r = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
        benchmark::DoNotOptimize(r != 0 ? r : (a.size() > b.size()) - (a.size() < b.size()));
        if (++k == noms.size()) k = 0;
    }
}
BENCHMARK(BM_Memcmp)->Arg(0)->Arg(1);

}  // namespace
