// Reading a settings file ("Reglages.ini") of many keys, at 1,000 and 5,000 keys: the text read
// (plateforme::TFichierIni, and twenty keys found in it), and the twenty values the program reads at
// start through the settings store, each of which reads the whole file again.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/format_ini.h"
#include "platform/files/magasin_reglages.h"

namespace {

std::string NomCleBanc(int i) {
    return "Cle " + std::to_string(i);
}

// The file as the program writes it: one section, keys under a few groups.
std::string TexteReglagesBanc(int n) {
    std::string texte = "[Software]\n";
    for (int i = 0; i < n; ++i)
        texte += "Ombrelys\\Torvendalique\\Groupe" + std::to_string(i % 8) + "\\Cle%20" + std::to_string(i) +
                 "=valeur " + std::to_string(i) + "\n";
    return texte;
}

void BM_LireTexteIni(benchmark::State& etat) {
    const int n = static_cast<int>(etat.range(0));
    const std::string texte = TexteReglagesBanc(n);
    for (auto _ : etat) {
        const plateforme::TFichierIni ini(texte);
        // Twenty keys found, in another case than the file's.
        for (int i = n - 20; i < n; ++i) {
            const std::string nom = NomCleBanc(i);
            benchmark::DoNotOptimize(
                ini.Valeur({u"SOFTWARE", u"ombrelys", u"TORVENDALIQUE",
                            u"groupe" + std::u16string(1, static_cast<char16_t>(u'0' + i % 8)),
                            std::u16string(nom.begin(), nom.end())}));
        }
    }
}
BENCHMARK(BM_LireTexteIni)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_VingtValeursDuMagasin(benchmark::State& etat) {
    const int n = static_cast<int>(etat.range(0));
    const std::filesystem::path dossier =
        std::filesystem::temp_directory_path() / ("bench_reglages_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dossier);
    std::ofstream(dossier / "Reglages.ini", std::ios::binary) << TexteReglagesBanc(n);
    ::setenv(plateforme::kVariableReglagesMachine, dossier.c_str(), 1);
    for (auto _ : etat)
        for (int i = 0; i < 20; ++i)
            benchmark::DoNotOptimize(plateforme::LireTexteReglage(
                plateforme::EPorteeReglages::Machine,
                "Software\\Ombrelys\\Torvendalique\\Groupe" + std::to_string((n - 1 - i) % 8),
                NomCleBanc(n - 1 - i), ""));
    std::filesystem::remove_all(dossier);
}
BENCHMARK(BM_VingtValeursDuMagasin)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
