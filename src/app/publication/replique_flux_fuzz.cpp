// Fuzz target of the replica as the server reads the base it receives: a whole-base stream read into the
// replica (replique_fuzz.h: read, pass after loading, marked loaded), then every answer of the web spaces
// composed from it. What must hold: no crash, no sanitizer report, no endless walk, whatever the stream.
//
// Input: the stream itself. Seeds: the sample base's stream, and that stream with the node number of its
// first space's publication folder damaged to 0 (a loop in the settings tree).
//
// Built two ways, as the other fuzz targets: with libFuzzer, or with TV_FUZZ_DRIVER as a plain program with
// its own driver (fixed seed, bounded count and time), run by the tests.
#include <cstddef>
#include <cstdint>

#include "app/publication/replique_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (replique_fuzz::Charger(data, size)) replique_fuzz::ComposerReponses();
    replique_fuzz::Nettoyer();
    return 0;
}

#ifdef TV_FUZZ_DRIVER

#include "platform/fuzz_pilote.h"

namespace {

using replique_fuzz::Octets;

// The record of ".PSI" that holds the first space's folder: its node number at this offset of the sample's
// stream.
constexpr std::size_t kNumeroPremierEspace = 0x99FD;

std::vector<Octets> Graines() {
    const Octets& flux = replique_fuzz::FluxEchantillon();
    Octets boucle = flux;
    if (boucle.size() > kNumeroPremierEspace) boucle[kNumeroPremierEspace] = 0;
    return {flux, boucle};
}

}  // namespace

int main(int argc, char** argv) {
    TMutationFuzz mutation;
    // The stream's name record is read as it is; the mutations go to the base's contents.
    mutation.Entete = 256;
    mutation.Interessants = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0x13};
    const TPiloteFuzz pilote{"replique_flux_fuzz", Graines, MuteurFuzz(std::move(mutation)), 65, 512};
    return ExecuterPiloteFuzz(pilote, argc, argv);
}

#endif
