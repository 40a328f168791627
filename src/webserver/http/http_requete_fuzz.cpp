// Fuzz target of the HTTP request parser: arbitrary bytes fed whole to a connection (request lines, header
// lines, bodies, pipelined requests, every handler decision).
//
// What must hold: no crash or sanitizer report; the bytes sent are whole answers one after the other, each
// with the body its Content-Length announces; the file beside the document folder never appears in them.
//
// Built two ways, as the other fuzz targets: with libFuzzer (clang -fsanitize=fuzzer), or with
// TV_FUZZ_DRIVER defined as a plain program with its own driver (fixed seed, bounded count and time), run
// by the tests.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "webserver/http/banc_http_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TSocketHttpMemoire* socket = nullptr;
    auto connexion = EnvironnementFuzzHttp().NouvelleConnexion(socket);
    AlimenterConnexion(*connexion, *socket, std::string_view(reinterpret_cast<const char*>(data), size));
    VerifierReponses(socket->Sortie, std::string_view(reinterpret_cast<const char*>(data), size));
    // Whatever was read, the request fields hold what the parser may give.
    if (connexion->Version.size() != 8 && !connexion->Version.empty()) std::abort();
    if (connexion->Path.find('?') != std::string::npos) std::abort();
    if (connexion->LenTotalHeaderRecept > static_cast<std::uint32_t>(connexion->Limites.EnteteMax) + 4096)
        std::abort();
    return 0;
}

#ifdef TV_FUZZ_DRIVER

#include <QtGlobal>

#include "foundation/results/puits_erreurs.h"
#include "platform/fuzz_pilote.h"

int main(int argc, char** argv) {
    // The connections dropped on purpose (a handler that throws) would fill the log.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static TPuitsErreursMuet muet;
    DefinirPuitsErreurs(&muet);
    const TPiloteFuzz pilote{"http_requete_fuzz", GrainesHttp, MuteurFuzz(MutationHttp(0)), 11, 512};
    return ExecuterPiloteFuzz(pilote, argc, argv);
}

#endif
