// Fuzz target of the readers of the localisation layer's files: the translation module file (LireModuleRcc),
// the language file "Config.lng", the translation text ("CHAINES", LireChaines) and the resource-string map
// ("DRC", LireDrc and LireTexteDrc).
//
// Input: byte 0 chooses the reader (modulo 4), the rest is the file's bytes.
//   0  LireModuleRcc: a module read must hold "RCDATA"/"CHAINES".
//   1  "Config.lng" written in a program folder of the target's own, then every question asked of it for a
//      few locales: a module file found lies in the program folder, a digest is empty or 64 lower-case
//      hexadecimal digits.
//   2  the bytes as the "CHAINES" of a module loaded as data, read into a new table of translations.
//   3  the bytes as a "DRC" map read into a new table of translations; LireTexteDrc from each of the first
//      positions. A map whose identifier is not a number raises EConvertError, which is its documented
//      answer.
// Anything else escaping, a crash, a hang, a leak or a sanitizer report is a fault. Built like the other
// fuzz targets (cmake/Fuzz.cmake): libFuzzer by scripts/fuzz.sh, a short fixed-seed run in the tests.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "foundation/services/ramasse_miettes.h"
#include "foundation/text/code_page_erreur.h"
#include "i18n/config_lng.h"
#include "i18n/dictionnaire.h"
#include "i18n/module_rcc.h"
#include "i18n/table_traductions.h"
#include "platform/text/chaine_ressource.h"
#include "platform/files/dossier_programme.h"
#include "platform/files/modules.h"

namespace {

// The program folder of the target: a temporary folder of its own, removed at exit. The remover is registered
// once the path is made: exit then runs it before the path's destructor (registered handlers and static
// destructors run in the reverse order of their registration and construction).
const std::filesystem::path& Dossier() {
    static const std::filesystem::path dossier = [] {
        auto d = std::filesystem::temp_directory_path() / ("traduction_fuzz_" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        plateforme::DefinirDossierProgramme(d.string());
        return d;
    }();
    static const bool retrait = [] {
        std::atexit([] {
            std::error_code erreur;
            std::filesystem::remove_all(Dossier(), erreur);
        });
        return true;
    }();
    (void)retrait;
    return dossier;
}

// A use of the dictionary held for the whole run (LireChaines and LireDrc are its members).
TDictionnaire* Dictionnaire() {
    static TDictionnaire* dictionnaire = (Dossier(), AcquerirDictionnaire());
    return dictionnaire;
}

bool EmpreinteValide(const std::string& e) {
    if (e.empty()) return true;
    if (e.size() != 64) return false;
    for (char c : e)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

void LireModule(std::string_view octets) {
    const auto module = LireModuleRcc(octets);
    if (module) {
        const auto type = module->Ressources.find("RCDATA");
        if (type == module->Ressources.end() || !type->second.contains("CHAINES")) std::abort();
    }
}

void LireConfigLngDe(std::string_view octets) {
    {
        std::ofstream sortie(Dossier() / "Config.lng", std::ios::binary | std::ios::trunc);
        sortie.write(octets.data(), static_cast<std::streamsize>(octets.size()));
    }
    LibererConfigLng();
    const std::string dossier = plateforme::DossierProgramme();
    for (const char* locale : {"fr_FR.UTF-8", "fr", "en_US", "C", "_FR", "fr_"}) {
        const std::string fichier = FichierModulePourLangue(locale);
        if (!fichier.empty() && fichier.compare(0, dossier.size(), dossier) != 0) std::abort();
    }
    CheminMiseAJourModule();
    for (const char* nom : {"Traduction-fr.rcc", "", "="})
        if (!EmpreinteValide(EmpreinteMiseAJourModule(nom))) std::abort();
    LibererConfigLng();
}

void LireChainesDe(std::string_view octets) {
    auto ressources = std::make_shared<plateforme::TRessourcesModule>();
    ressources->Ressources["RCDATA"]["CHAINES"] = std::string(octets);
    const plateforme::THandleModule module = plateforme::ChargerModuleDonnees("fuzz.rcc", ressources);
    {
        TTableTraductions table;
        Dictionnaire()->LireChaines(module, table);
    }
    plateforme::LibererModule(module);
}

void LireDrcDe(std::string_view octets) {
    {
        TTableTraductions table;
        try {
            Dictionnaire()->LireDrc(table, octets, 5);
        } catch (const EConvertError&) {
            // An identifier that is not a number.
        }
    }
    for (std::size_t depart = 0; depart < 4 && depart <= octets.size() + 1; ++depart) {
        std::size_t position = depart;
        TDictionnaire::LireTexteDrc("A", octets, position);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool pret = (Dictionnaire(), true);
    (void)pret;
    if (size == 0) return 0;
    const std::string_view octets(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            LireModule(octets);
            break;
        case 1:
            LireConfigLngDe(octets);
            break;
        case 2:
            LireChainesDe(octets);
            break;
        default:
            LireDrcDe(octets);
            break;
    }
    TSingletonRamasseMiettes::Executer();
    return 0;
}

#ifdef TV_FUZZ_DRIVER

#include <random>
#include <vector>

#include "platform/fuzz_pilote.h"

namespace {

std::vector<uint8_t> Avec(uint8_t lecteur, std::string_view octets) {
    std::vector<uint8_t> g{lecteur};
    g.insert(g.end(), octets.begin(), octets.end());
    return g;
}

// The shipped module, the shipped language file, a translation text, the program's own map.
std::vector<std::vector<uint8_t>> Graines() {
    std::vector<std::vector<uint8_t>> graines;
#ifdef TV_MODULE_FR
    for (const char* chemin : {TV_MODULE_FR, TV_CONFIG_LNG}) {
        std::ifstream entree(chemin, std::ios::binary);
        const std::string contenu((std::istreambuf_iterator<char>(entree)), std::istreambuf_iterator<char>());
        graines.push_back(Avec(chemin == std::string_view(TV_MODULE_FR) ? 0 : 1, contenu));
    }
#endif
    graines.push_back(Avec(1,
                           "fr-FR=Traduction-fr.rcc\r\nDefaut=Traduction-fr.rcc\r\nCheminMiseAJour=http://"
                           "127.0.0.1/\r\nEmpreinteMiseAJour.Traduction-fr.rcc=" +
                               std::string(64, 'a') + "\r\n"));
    graines.push_back(Avec(2,
                           "<chaines><chaine cle=\"A&amp;B\">x\ny &lt;</chaine><chaine cle=\"C\">"
                           "\xC3\xA9</chaine></chaines>"));
    graines.push_back(Avec(3, plateforme::DrcProgramme()));
    graines.push_back(
        Avec(3, "#define A 00001\r\n#define B 00002\r\nBEGIN\r\n\tA,\t\"a\\r\\n\\\"\"\r\n\tB,\t\"\""));
    return graines;
}

}  // namespace

int main(int argc, char** argv) {
    TMutationFuzz mutation;
    mutation.Entete = 1;  // the reader
    mutation.Interessants = {0x00};
    const TPiloteFuzz pilote{"traduction_fuzz", Graines, MuteurFuzz(std::move(mutation)), 23, 256};
    return ExecuterPiloteFuzz(pilote, argc, argv);
}

#endif
