// Fuzz target of the HTTP connection's state machine: the same bytes fed whole to one connection and in
// split reads to another. The reads' sizes come from the input's first four bytes (a seed); the rest is
// the stream.
//
// What must hold: no crash or sanitizer report; both connections send exactly the same bytes and end in the
// same state (closed or not), whatever the reads; what is sent is whole answers (see banc_http_fuzz.h).
//
// Built two ways, as the other fuzz targets: with libFuzzer (clang -fsanitize=fuzzer), or with
// TV_FUZZ_DRIVER defined as a plain program with its own driver (fixed seed, bounded count and time), run
// by the tests.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string_view>

#include "foundation/serialization/codage_fixe.h"
#include "webserver/http/banc_http_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const std::uint32_t graine = DecoderFixe32(data);
    const std::string_view flux(reinterpret_cast<const char*>(data + 4), size - 4);

    TSocketHttpMemoire* socketEntier = nullptr;
    auto entier = EnvironnementFuzzHttp().NouvelleConnexion(socketEntier);
    AlimenterConnexion(*entier, *socketEntier, flux);

    TSocketHttpMemoire* socketMorceaux = nullptr;
    auto morceaux = EnvironnementFuzzHttp().NouvelleConnexion(socketMorceaux);
    std::minstd_rand aleatoire(graine);
    const std::size_t tailleMax = 1 + graine % 64;
    for (std::size_t p = 0; p < flux.size();) {
        const std::size_t n = std::min<std::size_t>(1 + aleatoire() % tailleMax, flux.size() - p);
        AlimenterConnexion(*morceaux, *socketMorceaux, flux.substr(p, n));
        p += n;
    }

    if (socketEntier->Abandonne != socketMorceaux->Abandonne) std::abort();
    if (socketEntier->Abandonne) {
        // A dropped connection loses what it had not handed to the system yet, and how much that is depends
        // on the reads: one output must begin the other.
        const std::string& court =
            std::min(socketEntier->Sortie, socketMorceaux->Sortie,
                     [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
        const std::string& long_ =
            &court == &socketEntier->Sortie ? socketMorceaux->Sortie : socketEntier->Sortie;
        if (long_.compare(0, court.size(), court) != 0) std::abort();
        return 0;
    }
    if (socketEntier->Sortie != socketMorceaux->Sortie) std::abort();
    if (socketEntier->EnvoiFerme != socketMorceaux->EnvoiFerme) std::abort();
    if (entier->State != morceaux->State) std::abort();
    VerifierReponses(socketEntier->Sortie, flux);
    return 0;
}

#ifdef TV_FUZZ_DRIVER

#include <QtGlobal>

#include "foundation/results/puits_erreurs.h"
#include "platform/fuzz_pilote.h"

namespace {

std::vector<std::vector<std::uint8_t>> Graines() {
    std::vector<std::vector<std::uint8_t>> graines;
    std::uint8_t n = 0;
    for (std::vector<std::uint8_t> g : GrainesHttp()) {
        const std::uint8_t tete[] = {n, static_cast<std::uint8_t>(n * 7), 0, 0};
        g.insert(g.begin(), tete, tete + 4);
        graines.push_back(std::move(g));
        ++n;
    }
    return graines;
}

}  // namespace

int main(int argc, char** argv) {
    // The connections dropped on purpose (a handler that throws) would fill the log.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static TPuitsErreursMuet muet;
    DefinirPuitsErreurs(&muet);
    const TPiloteFuzz pilote{
        "http_connexion_fuzz", Graines,
        [mutation = MutationHttp(4)](const std::vector<std::uint8_t>& g, std::mt19937& aleatoire) {
            // The seed bytes stay in front, the first of them drawn anew; the stream
            // is mutated.
            std::vector<std::uint8_t> d = g;
            d[0] = static_cast<std::uint8_t>(aleatoire());
            return MuterFuzz(mutation, std::move(d), aleatoire);
        },
        13, 512};
    return ExecuterPiloteFuzz(pilote, argc, argv);
}

#endif
