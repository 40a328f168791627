// Lookups of the dictionary of translations: by key and by resource-string identifier, from one thread and
// from several at once (every lookup takes the dictionary's one lock), against a hash map under a mutex.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "i18n/chargeurs.h"
#include "i18n/dictionnaire.h"
#include "platform/text/chaine_ressource.h"
#include "platform/files/modules.h"

namespace {

// The same 2000 keys fill both the translation module and the reference hash map.
constexpr int kNombreCles = 2000;

std::string Cle(int i) {
    return "UniteDeMesure_Texte" + std::to_string(i);
}
std::string Texte(int i) {
    return "Texte traduit num\xC3\xA9ro " + std::to_string(i);
}

// A translation module of kNombreCles entries installed as the executable's resource module, and a
// dictionary kept alive for the whole run.
struct Installation {
    // The module must be installed as the executable's resource module before InstallerChargeurs
    // and AcquerirDictionnaire run.
    Installation() {
        auto ressources = std::make_shared<plateforme::TRessourcesModule>();
        std::string chaines = "<chaines>\r\n";
        for (int i = 0; i < kNombreCles; ++i)
            chaines += "<chaine cle=\"" + Cle(i) + "\">" + Texte(i) + "</chaine>\r\n";
        chaines += "</chaines>\r\n";
        ressources->Ressources["RCDATA"]["CHAINES"] = chaines;
        const auto module = plateforme::ChargerModuleDonnees("bench.rcc", ressources);
        plateforme::DefinirModuleDeRessources(plateforme::HInstance(), module);
        InstallerChargeurs();
        AcquerirDictionnaire();
        for (int i = 0; i < kNombreCles; ++i)
            reference.emplace(Cle(i), Texte(i));
    }
    std::unordered_map<std::string, std::string> reference;
    std::mutex verrouReference;
};

// The function-local static is built once, even when eight benchmark threads call Etat at the same
// moment, because its initialisation is thread-safe.
Installation& Etat() {
    static Installation installation;
    return installation;
}

std::vector<std::string> ClesMelangees() {
    std::vector<std::string> cles;
    for (int i = 0; i < kNombreCles; ++i)
        cles.push_back(Cle(i));
    // The fixed seed gives every thread the same order, and each thread starts at index 0.
    std::shuffle(cles.begin(), cles.end(), std::mt19937(42));
    return cles;
}

void BM_TraduireTexte(benchmark::State& state) {
    Etat();
    const auto cles = ClesMelangees();
    std::string texte;
    std::size_t i = 0;
    for (auto _ : state) {
        // The modulo walks through all 2000 keys in turn.
        TraduireTexte(cles[i++ % cles.size()], 0, texte);
        benchmark::DoNotOptimize(texte);
    }
}
// Real time with eight threads puts contention for the dictionary's single lock into the figures.
BENCHMARK(BM_TraduireTexte)->Threads(1)->Threads(8)->UseRealTime();

void BM_ChargerChaineRessource(benchmark::State& state) {
    Etat();
    constexpr plateforme::TChaineRessource chaine{"ChaineUnicode_RS_PageDeCodeInconnue_D", ""};
    for (auto _ : state) {
        std::string texte = plateforme::ChargerChaineRessource(chaine);
        benchmark::DoNotOptimize(texte);
    }
}
BENCHMARK(BM_ChargerChaineRessource)->Threads(1)->Threads(8)->UseRealTime();

void BM_ReferenceHashSousVerrou(benchmark::State& state) {
    Installation& etat = Etat();
    const auto cles = ClesMelangees();
    std::string texte;
    std::size_t i = 0;
    for (auto _ : state) {
        {
            std::lock_guard verrou(etat.verrouReference);
            // find is dereferenced without a check, which holds because every key from
            // ClesMelangees is in reference. The copy is made while the lock is held, as the
            // dictionary's lookup does.
            texte = etat.reference.find(cles[i++ % cles.size()])->second;
        }
        benchmark::DoNotOptimize(texte);
    }
}
BENCHMARK(BM_ReferenceHashSousVerrou)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace
