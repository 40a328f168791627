// Reading a whole-base stream into a network base: the control block (".KRN" header) and one table file of
// N records of 100 bytes, converted by copying into an Xi table with three keys (article number, identifier,
// a 16-byte field), against zlib inflating the same stream from its compressed bytes, in the same run. The
// goal is a read at most 8 times the inflate.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "clientserver/data/net_base.h"
#include "platform/streams/flux_memoire.h"
#include "table_banc_reseau.h"

namespace {

using namespace banc;

class TBaseBanc : public TNetBase {
  public:
    void DeclarerDonnees(const TypeVersion&) override { DeclarerTable(*this); }
    void ViderTables() override {
        TNetBase::ViderTables();
        CreerTable();
    }
};

void Ajouter32(std::vector<uint8_t>& B, uint32_t V) {
    for (int i = 0; i < 4; ++i)
        B.push_back(static_cast<uint8_t>(V >> (8 * i)));
}

TypeVersion VersionBanc() {
    TypeVersion v;
    v.Majeur = 1;
    return v;
}

// The whole-base stream: name, the header block, the table block of N records in random identifier order.
std::vector<uint8_t> Flux(int64_t N) {
    std::vector<uint8_t> b(256, 0);
    const char* nom = "Banc.KRN";
    b[0] = static_cast<uint8_t>(std::strlen(nom));
    std::memcpy(b.data() + 1, nom, std::strlen(nom));
    Ajouter32(b, 276);
    b.insert(b.end(), {0x0B, 0x0D, 1, 0});
    std::vector<uint8_t> version(272, 0);
    const TypeVersion v = VersionBanc();
    std::memcpy(version.data(), &v, 272);
    b.insert(b.end(), version.begin(), version.end());
    Ajouter32(b, static_cast<uint32_t>((N + 1) * kTaille));
    b.insert(b.end(), kTaille, 0xFF);
    std::vector<uint32_t> idents(static_cast<size_t>(N));
    for (size_t i = 0; i < idents.size(); ++i)
        idents[i] = static_cast<uint32_t>(i + 1);
    std::mt19937 alea(42);
    std::shuffle(idents.begin(), idents.end(), alea);
    for (uint32_t id : idents) {
        // Like a replica row: identifier, a reference, a name among 500, small numbers and zero padding.
        uint8_t r[kTaille] = {};
        std::memcpy(r, &id, 4);
        const uint32_t reference = alea() % 1000;
        std::memcpy(r + 4, &reference, 4);
        const std::string nomLigne = "Nom" + std::to_string(alea() % 500);
        r[8] = static_cast<uint8_t>(nomLigne.size());
        std::memcpy(r + 9, nomLigne.data(), nomLigne.size());
        for (int i = 24; i < 60; i += 4)
            r[i] = static_cast<uint8_t>(alea() % 16);
        b.insert(b.end(), r, r + kTaille);
    }
    return b;
}

void BM_LectureFluxBase(benchmark::State& state) {
    InitialiserModuleDonneesReseau();
    const std::vector<uint8_t> octets = Flux(state.range(0));
    TBaseBanc base;
    base.SetVersion(VersionBanc());
    const std::string dossier = "/tmp";
    for (auto _ : state) {
        CreerTable();
        plateforme::TMemoryStream m;
        m.WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
        m.SetPosition(0);
        TErreur* e = LireBaseDepuisFlux(base, m, dossier);
        if (e != nullptr || XiNombreArticles(gTable) != static_cast<uint32_t>(state.range(0)))
            state.SkipWithError("lecture incomplète");
        benchmark::DoNotOptimize(e);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(octets.size()));
    XiDetruireTable(gTable);
    gTable = nullptr;
}

void BM_InflateZlib(benchmark::State& state) {
    const std::vector<uint8_t> octets = Flux(state.range(0));
    uLongf tailleCompressee = compressBound(static_cast<uLong>(octets.size()));
    std::vector<uint8_t> compresse(tailleCompressee);
    compress2(compresse.data(), &tailleCompressee, octets.data(), static_cast<uLong>(octets.size()),
              Z_DEFAULT_COMPRESSION);
    compresse.resize(tailleCompressee);
    std::vector<uint8_t> sortie(octets.size());
    for (auto _ : state) {
        uLongf taille = static_cast<uLongf>(sortie.size());
        if (uncompress(sortie.data(), &taille, compresse.data(), static_cast<uLong>(compresse.size())) !=
            Z_OK)
            state.SkipWithError("inflate");
        benchmark::DoNotOptimize(sortie.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(octets.size()));
}

}  // namespace

BENCHMARK(BM_LectureFluxBase)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateZlib)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
