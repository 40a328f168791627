// Fuzz target of the preferences reader: arbitrary bytes read as the parameters section of a control file.
//
// Input: the block. After each reading the grid must stay within the label block (1 to 144 places per day,
// places per hour at least 1), and the block then written must read back to itself: writing, reading and
// writing again gives the same bytes. A crash, a sanitizer report, an exception or a block that does not
// read back is a fault.
//
// Built as the other fuzz targets: with libFuzzer, or with TV_FUZZ_DRIVER as a plain program run by the
// tests.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "clientserver/codec/horloge.h"
#include "clientserver/data/net_base.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/parameters/grille.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/parameters/preferences.h"

namespace {

TVelNetBase& Base() {
    static std::unique_ptr<TVelNetBase> base;
    if (base == nullptr) {
        DefinirHorlogeDateHeure([] { return 45537.5; });
        base = std::make_unique<TVelNetBase>();
        DefinirNetBaseZero(base.get());
    }
    return *base;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TVelNetBase& base = Base();
    LirePreferences(data, size, &base, "FUZZ.SMP");
    const TGrille& g = Grille();
    if (g.PlacesParJour < 1 || g.PlacesParJour > 144 || g.PlacesParHeure < 1) std::abort();
    const std::vector<std::uint8_t> ecrit = EcrirePreferences(&base);
    LirePreferences(ecrit.data(), ecrit.size(), &base, "FUZZ.SMP");
    if (FinPreferencesManquante()) std::abort();
    if (EcrirePreferences(&base) != ecrit) std::abort();
    return 0;
}

#ifdef TV_FUZZ_DRIVER

#include <random>

#include "platform/fuzz_pilote.h"

namespace {

using Octets = std::vector<std::uint8_t>;

// The block written at the program's version, and the same with the header of older versions.
std::vector<Octets> Graines() {
    TVelNetBase& base = Base();
    const Octets actuel = EcrirePreferences(&base);
    std::vector<Octets> graines{actuel, {}, Octets(63, 0)};
    const std::uint16_t versions[][3] = {{1, 0, 0}, {2, 0, 80}, {2, 0, 100}, {3, 0, 4}, {3, 1, 3},
                                         {3, 1, 7}, {4, 0, 5},  {4, 0, 50},  {5, 0, 4}, {6, 0, 5}};
    for (const auto& v : versions) {
        Octets o = actuel;
        for (int i = 0; i < 3; ++i) {
            o[static_cast<std::size_t>(2 * i)] = static_cast<std::uint8_t>(v[i]);
            o[static_cast<std::size_t>(2 * i + 1)] = static_cast<std::uint8_t>(v[i] >> 8);
        }
        graines.push_back(o);
    }
    return graines;
}

Octets Muter(const Octets& d, std::mt19937& aleatoire) {
    TMutationFuzz m;
    m.Interessants = {0x00, 0x01, 0x03, 0x06, 0x7F, 0x80, 0xFF};
    m.TailleMax = 4096;
    return MuterFuzz(m, d, aleatoire);
}

}  // namespace

int main(int argc, char** argv) {
    // The reader keeps the status window from one block to the next: each seed also runs first in a process.
    const TPiloteFuzz pilote{"preferences_fuzz", Graines, Muter, 28, 2048, true};
    return ExecuterPiloteFuzz(pilote, argc, argv);
}

#endif
