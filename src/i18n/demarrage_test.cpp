// The layer's start-up as a program runs it, each case in a process of its own (the executable's resource
// module is asked for once per process): InitialiserModuleTraduction chooses the module from "Config.lng" and
// the locale, installs it, and from then on resource strings come from the dictionary.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/containers/ensemble_erreur.h"
#include "foundation/text/chaine_unicode.h"
#include "i18n/dictionnaire.h"
#include "platform/text/chaine_ressource.h"
#include "platform/files/dossier_programme.h"
#include "platform/files/modules.h"

namespace {

struct CasDemarrage {
    const char* nom;
    const char* config;           // the text of "Config.lng"; nullptr: no file
    const char* locale;           // LC_ALL
    bool charge;                  // ModuleDeRessourcesCharge
    const char* texteRangeError;  // SRangeError's text afterwards (UTF-8)
};

// Runs the start-up in the current process and answers the exit code: 0 when everything is as expected.
int Demarrer(const CasDemarrage& c, const std::filesystem::path& dossier) {
    std::filesystem::create_directories(dossier);
    std::filesystem::copy_file(TV_MODULE_FR, dossier / "Traduction-fr.rcc");
    std::filesystem::copy_file(TV_MODULE_TEST, dossier / "Traduction-test.rcc");
    if (c.config != nullptr) std::ofstream(dossier / "Config.lng", std::ios::binary) << c.config;
    plateforme::DefinirDossierProgramme(dossier.string());
    setenv("LC_ALL", c.locale, 1);

    InitialiserModuleTraduction();
    int code = 0;
    if (ModuleDeRessourcesCharge() != c.charge) code |= 1;
    if (plateforme::ChargerChaineRessource(SRangeError) !=
        TChaineUnicode::UTF8VersAnsi(c.texteRangeError, 1252))
        code |= 2;
    const plateforme::THandleModule ressources = plateforme::FindResourceHInstance(plateforme::HInstance());
    if ((ressources != plateforme::HInstance()) != c.charge) code |= 4;
    FinaliserModuleTraduction();
    std::filesystem::remove_all(dossier);
    return code;
}

TEST(Demarrage, LeModuleEstChoisiInstalleEtSertLesChainesDeRessources) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const CasDemarrage cas[] = {
        {"français", "fr-FR=Traduction-fr.rcc\r\nDefaut=Traduction-test.rcc\r\n", "fr_FR.UTF-8", true,
         "Erreur de vérification d'étendue"},
        {"par défaut", "fr-FR=Traduction-fr.rcc\r\nDefaut=Traduction-test.rcc\r\n", "de_DE.UTF-8", true,
         "Range check error"},
        {"pas de ligne", "fr=Traduction-fr.rcc\r\n", "de_DE.UTF-8", false,
         "Erreur de vérification d'étendue"},
        {"pas de fichier", nullptr, "fr_FR.UTF-8", false, "Erreur de vérification d'étendue"},
        {"module absent", "fr=Absent.rcc\r\n", "fr_FR.UTF-8", false, "Erreur de vérification d'étendue"},
    };
    for (const auto& c : cas) {
        const std::filesystem::path dossier =
            std::filesystem::temp_directory_path() / ("demarrage_" + std::to_string(getpid()) + "_" + c.nom);
        EXPECT_EXIT(std::exit(Demarrer(c, dossier)), testing::ExitedWithCode(0), "") << c.nom;
        std::filesystem::remove_all(dossier);
    }
}

}  // namespace
