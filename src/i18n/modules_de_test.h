// Test support: a program folder of its own for each test (DossierProgrammeDeTest) and, for the tests that
// install modules, one holding the two translation modules the build makes (AvecModulesDeTest).
//
// Each test gets a fresh temporary folder as the program folder, with "Traduction-fr.rcc" (the shipped French
// module) and "Traduction-test.rcc" (a second module with other texts for the same keys); the language file
// is read afresh. The executable's resource module as the test found it is put back after it (the module the
// test installed is freed).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "foundation/text/chaine_unicode.h"
#include "i18n/config_lng.h"
#include "platform/files/dossier_programme.h"
#include "platform/files/modules.h"

// Makes Locale the user's default locale (LC_ALL) for its lifetime.
class LocaleParDefautFixee {
  public:
    explicit LocaleParDefautFixee(const char* Locale) {
        if (const char* v = std::getenv("LC_ALL")) avant_ = v;
        setenv("LC_ALL", Locale, 1);
    }
    ~LocaleParDefautFixee() {
        if (avant_)
            setenv("LC_ALL", avant_->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    LocaleParDefautFixee(const LocaleParDefautFixee&) = delete;
    LocaleParDefautFixee& operator=(const LocaleParDefautFixee&) = delete;

  private:
    std::optional<std::string> avant_;
};

// A text written in UTF-8 in the test, in the program's code page (CP1252).
inline std::string Cp1252(const char* utf8) {
    return TChaineUnicode::UTF8VersAnsi(utf8, 1252);
}

inline plateforme::THandleModule RessourcesExecutable() {
    return plateforme::ModulesCharges().at(0).ModuleRessources;
}

// A fresh temporary folder as the program folder for each test, and the language file read afresh.
class DossierProgrammeDeTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        dossier_ = std::filesystem::temp_directory_path() / (std::string(test->test_suite_name()) + "_" +
                                                             std::to_string(getpid()) + "_" + test->name());
        std::filesystem::remove_all(dossier_);
        std::filesystem::create_directories(dossier_);
        plateforme::DefinirDossierProgramme(dossier_.string());
        LibererConfigLng();
    }
    void TearDown() override {
        LibererConfigLng();
        plateforme::DefinirDossierProgramme({});
        std::filesystem::remove_all(dossier_);
    }

    std::filesystem::path dossier_;
};

class AvecModulesDeTest : public DossierProgrammeDeTest {
  protected:
    void SetUp() override {
        avant_ = RessourcesExecutable();
        DossierProgrammeDeTest::SetUp();
        std::filesystem::copy_file(TV_MODULE_FR, dossier_ / "Traduction-fr.rcc");
        std::filesystem::copy_file(TV_MODULE_TEST, dossier_ / "Traduction-test.rcc");
    }
    void TearDown() override {
        const plateforme::THandleModule installe = RessourcesExecutable();
        if (installe != avant_) {
            plateforme::DefinirModuleDeRessources(plateforme::HInstance(),
                                                  plateforme::ModuleExiste(avant_) ? avant_ : 0);
            if (installe != 0) plateforme::LibererModule(installe);
        }
        DossierProgrammeDeTest::TearDown();
    }
    std::string Fr() const { return (dossier_ / "Traduction-fr.rcc").string(); }
    std::string Test() const { return (dossier_ / "Traduction-test.rcc").string(); }

    plateforme::THandleModule avant_ = 0;
};
