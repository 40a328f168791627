// The driver that turns a fuzz target (a LLVMFuzzerTestOneInput of ours) into a plain program, for the short
// fuzz runs of the tests and for replaying inputs. The real coverage-guided runs use libFuzzer
// (scripts/fuzz.sh).
//
//   programme --graines DOSSIER   writes the target's seeds into DOSSIER (the starting corpus of libFuzzer);
//   programme FICHIER...          feeds each file to the target once;
//   programme                     feeds the seeds, then up to 60,000 inputs for at most 5 seconds: every
//   eighth
//                                 input random bytes, the others a seed mutated by the target's own mutator;
//                                 prints "<nom>: N inputs, no fault" and answers 0.
// A fault is whatever the target or the sanitizers make of it (an abort): the driver catches nothing.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

struct TPiloteFuzz {
    using Octets = std::vector<uint8_t>;
    const char* Nom;                                            // printed in the closing line
    std::function<std::vector<Octets>()> Graines;               // the target's seeds
    std::function<Octets(const Octets&, std::mt19937&)> Muter;  // a seed -> a mutated input
    std::uint32_t Graine;            // seed of the random generator (runs repeat exactly)
    std::size_t TailleAleatoireMax;  // random inputs are 0..TailleAleatoireMax-1 bytes
};

inline int ExecuterPiloteFuzz(const TPiloteFuzz& pilote, int argc, char** argv) {
    using Octets = TPiloteFuzz::Octets;
    if (argc == 3 && std::string(argv[1]) == "--graines") {
        int i = 0;
        for (const Octets& g : pilote.Graines()) {
            std::ofstream sortie(std::string(argv[2]) + "/graine_" + std::to_string(i++), std::ios::binary);
            sortie.write(reinterpret_cast<const char*>(g.data()), static_cast<std::streamsize>(g.size()));
        }
        return 0;
    }
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            std::ifstream entree(argv[i], std::ios::binary);
            const Octets d((std::istreambuf_iterator<char>(entree)), std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(d.data(), d.size());
        }
        return 0;
    }

    constexpr int kEntrees = 60000;
    constexpr auto kDureeMaximale = std::chrono::seconds(5);
    const auto debut = std::chrono::steady_clock::now();
    std::mt19937 aleatoire(pilote.Graine);
    const std::vector<Octets> graines = pilote.Graines();
    for (const Octets& g : graines)
        LLVMFuzzerTestOneInput(g.data(), g.size());
    int faites = 0;
    for (; faites < kEntrees; ++faites) {
        if (faites % 256 == 0 && std::chrono::steady_clock::now() - debut > kDureeMaximale) break;
        Octets d;
        if (faites % 8 == 7 || graines.empty()) {
            d.resize(aleatoire() % pilote.TailleAleatoireMax);
            for (auto& o : d)
                o = static_cast<uint8_t>(aleatoire());
        } else {
            d = pilote.Muter(graines[aleatoire() % graines.size()], aleatoire);
        }
        LLVMFuzzerTestOneInput(d.data(), d.size());
    }
    std::printf("%s: %d inputs, no fault\n", pilote.Nom, faites + static_cast<int>(graines.size()));
    return 0;
}
