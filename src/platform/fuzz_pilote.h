// The driver that turns a fuzz target (a LLVMFuzzerTestOneInput of ours) into a plain program, for the short
// fuzz runs of the tests and for replaying inputs. The real coverage-guided runs use libFuzzer
// (scripts/fuzz.sh).
//
//   programme --graines DOSSIER   writes the target's seeds into DOSSIER (the starting corpus of libFuzzer);
//   programme FICHIER...          feeds each file to the target once;
//   programme                     feeds the seeds, then up to 60,000 inputs for at most 5 seconds: every
//                                 eighth input random bytes, the others a seed mutated by the target's
//                                 mutator (most often MuterFuzz as the target describes it);
//                                 prints "<nom>: N inputs, no fault" and answers 0.
// A target whose state carries from one input to the next (ProcessusNeuf) first has each seed replayed as the
// first input of a process of its own (this program run again on the seed's file), as libFuzzer starts
// every process: a seed that faults only there fails the run ("<nom>: seed N faults in a new process").
// A fault is whatever the target or the sanitizers make of it (an abort): the driver catches nothing.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

struct TPiloteFuzz {
    using Octets = std::vector<uint8_t>;
    const char* Nom;                                            // printed in the closing line
    std::function<std::vector<Octets>()> Graines;               // the target's seeds
    std::function<Octets(const Octets&, std::mt19937&)> Muter;  // a seed -> a mutated input
    std::uint32_t Graine;            // seed of the random generator (runs repeat exactly)
    std::size_t TailleAleatoireMax;  // random inputs are 0..TailleAleatoireMax-1 bytes
    bool ProcessusNeuf = false;      // each seed also replayed alone in a new process
};

// The mutator the targets share: 1 to 4 rounds, each one of flip a bit, set a byte (one of Interessants or,
// as often as each of them, a random byte), cut the input, insert a random byte, erase a byte, and where the
// target gives them, insert one of Morceaux or apply its own mutation (Speciale). Positions start past the
// Entete leading bytes (the target's selectors), which only Speciale may change; an input no longer than
// Entete is only cut or grown at its end. The result is cut to TailleMax bytes (0: no bound).
struct TMutationFuzz {
    using Octets = std::vector<std::uint8_t>;
    // The target's own mutation of d at position at: a byte past the leading ones, or d.size() where d is no
    // longer than them.
    using Mutation = std::function<void(Octets& d, std::size_t at, std::mt19937& aleatoire)>;
    std::size_t Entete = 0;
    std::vector<std::uint8_t> Interessants;
    std::vector<std::string_view> Morceaux;  // text fragments, literals that outlive the driver
    Mutation Speciale;
    std::size_t TailleMax = 0;
};

inline TMutationFuzz::Octets MuterFuzz(const TMutationFuzz& m, TMutationFuzz::Octets d,
                                       std::mt19937& aleatoire) {
    const std::size_t genres = 5 + (m.Morceaux.empty() ? 0 : 1) + (m.Speciale ? 1 : 0);
    const int tours = 1 + static_cast<int>(aleatoire() % 4);
    for (int i = 0; i < tours; ++i) {
        const std::size_t taille = d.size();
        const std::size_t at = taille <= m.Entete ? taille : m.Entete + aleatoire() % (taille - m.Entete);
        const auto position = d.begin() + static_cast<std::ptrdiff_t>(at);
        std::size_t genre = aleatoire() % genres;
        if (genre == 5 && m.Morceaux.empty()) genre = 6;
        switch (genre) {
            case 0:
                if (at < taille) d[at] ^= static_cast<std::uint8_t>(1u << (aleatoire() % 8));
                break;
            case 1:
                if (at < taille) {
                    const std::size_t k = aleatoire() % (m.Interessants.size() + 1);
                    d[at] = k < m.Interessants.size() ? m.Interessants[k]
                                                      : static_cast<std::uint8_t>(aleatoire());
                }
                break;
            case 2:
                d.resize(at);
                break;
            case 3:
                d.insert(position, static_cast<std::uint8_t>(aleatoire()));
                break;
            case 4:
                if (at < taille) d.erase(position);
                break;
            case 5: {
                const std::string_view morceau = m.Morceaux[aleatoire() % m.Morceaux.size()];
                d.insert(position, morceau.begin(), morceau.end());
                break;
            }
            default:
                m.Speciale(d, at, aleatoire);
                break;
        }
    }
    if (m.TailleMax != 0 && d.size() > m.TailleMax) d.resize(m.TailleMax);
    return d;
}

// Seeds written as texts: each text's bytes, without a terminator.
inline std::vector<TPiloteFuzz::Octets> GrainesTextes(std::initializer_list<std::string_view> textes) {
    std::vector<TPiloteFuzz::Octets> graines;
    for (std::string_view t : textes)
        graines.emplace_back(t.begin(), t.end());
    return graines;
}

// The common mutator as a driver's Muter.
inline std::function<TMutationFuzz::Octets(const TMutationFuzz::Octets&, std::mt19937&)> MuteurFuzz(
    TMutationFuzz m) {
    return [m = std::move(m)](const TMutationFuzz::Octets& graine, std::mt19937& aleatoire) {
        return MuterFuzz(m, graine, aleatoire);
    };
}

// A Speciale several targets use: a copy of a piece of the input inserted at the position (nests objects
// deeper, repeats values, requests or headers).
inline void CopierMorceauFuzz(TMutationFuzz::Octets& d, std::size_t at, std::mt19937& aleatoire) {
    const std::size_t taille = d.size();
    if (taille < 2) return;
    const std::size_t debut = aleatoire() % taille;
    const std::size_t longueur = 1 + aleatoire() % (taille - debut);
    const TMutationFuzz::Octets morceau(d.begin() + static_cast<std::ptrdiff_t>(debut),
                                        d.begin() + static_cast<std::ptrdiff_t>(debut + longueur));
    d.insert(d.begin() + static_cast<std::ptrdiff_t>(at), morceau.begin(), morceau.end());
}

// Each seed written to a file of a private temporary folder and given to Programme run alone; false (after
// a line naming the seed) when one of those runs does not end normally.
inline bool RejouerGrainesProcessusNeufs(const TPiloteFuzz& pilote, const char* Programme) {
    namespace fs = std::filesystem;
    std::error_code erreur;
    const fs::path dossier = fs::temp_directory_path(erreur) /
                             (std::string(pilote.Nom) + "_" + std::to_string(std::random_device{}()));
    if (erreur || !fs::create_directory(dossier, erreur)) {
        std::printf("%s: no temporary folder for the seeds\n", pilote.Nom);
        return false;
    }
    // The program's path goes to the shell between single quotes, each of its own quotes closed and escaped.
    auto cite = [](const std::string& texte) {
        std::string c = "'";
        for (const char x : texte)
            c += x == '\'' ? std::string("'\\''") : std::string(1, x);
        return c + "'";
    };
    bool bon = true;
    int rang = 0;
    for (const TPiloteFuzz::Octets& g : pilote.Graines()) {
        const fs::path fichier = dossier / ("graine_" + std::to_string(rang));
        {
            std::ofstream sortie(fichier, std::ios::binary);
            sortie.write(reinterpret_cast<const char*>(g.data()), static_cast<std::streamsize>(g.size()));
            if (!sortie) bon = false;
        }
        if (!bon || std::system((cite(Programme) + " " + cite(fichier.string())).c_str()) != 0) {
            std::printf("%s: seed %d faults in a new process\n", pilote.Nom, rang);
            bon = false;
            break;
        }
        ++rang;
    }
    fs::remove_all(dossier, erreur);
    return bon;
}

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

    if (pilote.ProcessusNeuf && !RejouerGrainesProcessusNeufs(pilote, argv[0])) return 1;

    constexpr int kEntrees = 60000;
    constexpr auto kDureeMaximale = std::chrono::seconds(5);
    const auto debut = std::chrono::steady_clock::now();
    std::mt19937 aleatoire(pilote.Graine);
    const std::vector<Octets> graines = pilote.Graines();
    for (const Octets& g : graines)
        LLVMFuzzerTestOneInput(g.data(), g.size());
    int faites = 0;
    for (; faites < kEntrees; ++faites) {
        if (std::chrono::steady_clock::now() - debut > kDureeMaximale) break;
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
