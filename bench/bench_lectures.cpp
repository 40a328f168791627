// The files a headless start reads by name, each read whole, as often as the start reads it: the settings of
// both scopes (ten readings), "parametreNet.txt", the kept administrators, the language file, the translation
// module, the skin file and the 45 shipped web files the start checks, in a program folder and settings
// folders six folders deep. Through the rule of the reads (plateforme::LireFichierParChemin: the path walked
// one component at a time, a trusted link followed, a regular file only, never waited on) against the plain
// open and read the program made before (open, read to the end, close).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/lecture_fiable.h"

namespace {

namespace fs = std::filesystem;

// The files and their sizes, as a start finds them (the settings a few values, the module and the skin as
// the build makes them).
const std::vector<std::pair<std::string, std::size_t>>& FichiersDemarrage() {
    static const std::vector<std::pair<std::string, std::size_t>> fichiers = [] {
        std::vector<std::pair<std::string, std::size_t>> f = {
            {"bin/parametreNet.txt", 620}, {"machine/Administrateurs.gardes", 2000},
            {"bin/Config.lng", 73},        {"bin/Traduction-fr.rcc", 60000},
            {"bin/ZRSkin2008.skn", 920},
        };
        for (int i = 0; i < 5; ++i) {
            f.emplace_back("machine/Reglages.ini", 600);
            f.emplace_back("utilisateur/Reglages.ini", 900);
        }
        for (int i = 0; i < 45; ++i)
            f.emplace_back("bin/wwwroot/" +
                               std::string(i % 3 == 0   ? "script/"
                                           : i % 3 == 1 ? "css/"
                                                        : "images/") +
                               "f" + std::to_string(i),
                           6000);
        return f;
    }();
    return fichiers;
}

class TDossierBanc {
  public:
    TDossierBanc() {
        racine_ = fs::temp_directory_path() / ("bench_lectures_" + std::to_string(::getpid())) / "a" / "b" /
                  "c" / "programme";
        for (const auto& [nom, taille] : FichiersDemarrage()) {
            fs::create_directories((racine_ / nom).parent_path());
            std::ofstream(racine_ / nom, std::ios::binary) << std::string(taille, 'x');
            Noms.push_back((racine_ / nom).string());
        }
    }
    ~TDossierBanc() {
        std::error_code e;
        fs::remove_all(fs::temp_directory_path() / ("bench_lectures_" + std::to_string(::getpid())), e);
    }
    std::vector<std::string> Noms;

  private:
    fs::path racine_;
};

void BM_LecturesDemarrageParLaRegle(benchmark::State& etat) {
    const TDossierBanc dossier;
    std::string octets, refus;
    for (auto _ : etat)
        for (const std::string& nom : dossier.Noms) {
            if (plateforme::LireFichierParChemin(nom, octets, refus) != 0) etat.SkipWithError("lecture");
            benchmark::DoNotOptimize(octets.data());
        }
}
BENCHMARK(BM_LecturesDemarrageParLaRegle)->Unit(benchmark::kMicrosecond);

void BM_LecturesDemarrageSimples(benchmark::State& etat) {
    const TDossierBanc dossier;
    std::string octets;
    for (auto _ : etat)
        for (const std::string& nom : dossier.Noms) {
            octets.clear();
            const int fd = ::open(nom.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) etat.SkipWithError("ouverture");
            char tampon[65536];
            for (ssize_t n; (n = ::read(fd, tampon, sizeof tampon)) > 0;)
                octets.append(tampon, static_cast<std::size_t>(n));
            ::close(fd);
            benchmark::DoNotOptimize(octets.data());
        }
}
BENCHMARK(BM_LecturesDemarrageSimples)->Unit(benchmark::kMicrosecond);

}  // namespace
