// Fuzz target of the settings INI text (format_ini.h): arbitrary bytes read as a "Reglages.ini".
//
// What must hold: no crash or sanitizer report; the text saved from what was read reads back to itself
// (reading it and saving it again gives the same bytes); a value set on a key of it, in another spelling of
// a group it joins, reads back from the text saved then.
//
// Built as the other fuzz targets: with libFuzzer, or with TV_FUZZ_DRIVER as a plain program run by the
// tests.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/files/format_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view octets(reinterpret_cast<const char*>(data), size);
    const plateforme::TFichierIni lu(octets);
    const std::string ecrit = lu.Octets();
    plateforme::TFichierIni relu(ecrit);
    if (relu.Octets() != ecrit) std::abort();
    // A value of printable characters, from the input's first bytes.
    std::u16string valeur;
    for (std::size_t i = 0; i < size && i < 16; ++i)
        valeur += static_cast<char16_t>(0x20 + data[i] % 0x5F);
    const plateforme::TFichierIni::TChemin chemin{u"SOFTWARE", u"Ombrelys", u"Cl\u00e9"};
    relu.Definir(chemin, valeur);
    if (plateforme::TFichierIni(relu.Octets()).Valeur({u"software", u"OMBRELYS", u"CL\u00c9"}) != valeur)
        std::abort();
    return 0;
}

#ifdef TV_FUZZ_DRIVER

// The driver of the other targets (foundation/serialization/fuzz_pilote.h) sits in a layer above this one:
// this one keeps the same commands in a few lines. "--graines DOSSIER" writes the seeds; files given are fed
// once each; alone, it feeds the seeds, then up to 60,000 of them mutated (a byte changed, inserted or
// erased, a piece copied, the input cut) for at most 5 seconds, with a fixed seed, and prints
// "format_ini_fuzz: N inputs, no fault".
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace {

using OctetsIni = std::vector<std::uint8_t>;

// Files as the program writes them and as an administrator edits them.
std::vector<OctetsIni> GrainesIni() {
    using namespace std::string_view_literals;  // the NUL bytes of a cut write stay in the seed
    std::vector<OctetsIni> graines;
    for (const std::string_view texte : {
             "[Software]\n"
             "Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Adresse%20IP%20du%20Serveur=127.0.0.1\n"
             "Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Port%20TCP%20du%20Serveur=49300\n"
             "Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Derniere%20Sauvegarde=16/12/2026 10:00:00\n"
             "Ombrelys\\Traces\\Reseau=9\n"sv,
             "\xEF\xBB\xBF[General]\r\nk=\"a; b\" ; comment\r\n\r\n[%General]\r\nk=@@x\r\n"sv,
             "[s]\nport=18313\\\nadresse=\"10.0.0.5\nliste=a,b,c\nvide=@Invalid()\ntexte=@String(a\\0b)\n"sv,
             "[s]\nv=\\x41\\101\\t\\\"\\?\\'\\\\\nw=@ByteArray(\xC3\xA9t\xC3\xA9)\nk%U00E9%E9=1\n\0\0\0"sv,
             "; only a comment\n[%GENERAL]\nK=1\n[%general]\nk=2\n[S]\nA\\B=1\n[s]\na\\b=2\n"sv,
         })
        graines.emplace_back(texte.begin(), texte.end());
    return graines;
}

OctetsIni MuterIni(OctetsIni d, std::mt19937& aleatoire) {
    static constexpr std::uint8_t kInteressants[] = {'\0', '\n', '\r', ' ',  '"', '%',  ',', ';',
                                                     '=',  '@',  '[',  '\\', ']', 0xC3, 0xFF};
    const int tours = 1 + static_cast<int>(aleatoire() % 4);
    for (int i = 0; i < tours; ++i) {
        const std::size_t at = d.empty() ? 0 : aleatoire() % d.size();
        switch (aleatoire() % 5) {
            case 0:
                if (!d.empty()) d[at] = kInteressants[aleatoire() % std::size(kInteressants)];
                break;
            case 1:
                d.insert(d.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(aleatoire()));
                break;
            case 2:
                if (!d.empty()) d.erase(d.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            case 3:
                if (!d.empty()) {
                    const std::size_t debut = aleatoire() % d.size();
                    const std::size_t longueur = 1 + aleatoire() % (d.size() - debut);
                    const OctetsIni morceau(d.begin() + static_cast<std::ptrdiff_t>(debut),
                                            d.begin() + static_cast<std::ptrdiff_t>(debut + longueur));
                    d.insert(d.begin() + static_cast<std::ptrdiff_t>(at), morceau.begin(), morceau.end());
                }
                break;
            default:
                d.resize(at);
                break;
        }
    }
    if (d.size() > 4096) d.resize(4096);
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--graines") {
        int i = 0;
        for (const OctetsIni& g : GrainesIni()) {
            std::ofstream sortie(std::string(argv[2]) + "/graine_" + std::to_string(i++), std::ios::binary);
            sortie.write(reinterpret_cast<const char*>(g.data()), static_cast<std::streamsize>(g.size()));
        }
        return 0;
    }
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            std::ifstream entree(argv[i], std::ios::binary);
            const OctetsIni d((std::istreambuf_iterator<char>(entree)), std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(d.data(), d.size());
        }
        return 0;
    }
    const auto debut = std::chrono::steady_clock::now();
    std::mt19937 aleatoire(17);
    const std::vector<OctetsIni> graines = GrainesIni();
    for (const OctetsIni& g : graines)
        LLVMFuzzerTestOneInput(g.data(), g.size());
    int faites = 0;
    for (; faites < 60000 && std::chrono::steady_clock::now() - debut < std::chrono::seconds(5); ++faites) {
        OctetsIni d;
        if (faites % 8 == 7) {
            d.resize(aleatoire() % 512);
            for (auto& o : d)
                o = static_cast<std::uint8_t>(aleatoire());
        } else {
            d = MuterIni(graines[aleatoire() % graines.size()], aleatoire);
        }
        LLVMFuzzerTestOneInput(d.data(), d.size());
    }
    std::printf("format_ini_fuzz: %d inputs, no fault\n", faites + static_cast<int>(graines.size()));
    return 0;
}

#endif
