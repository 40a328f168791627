// The settings of the tests' program: both scopes in a folder of its own for the whole run, so that no test
// reads or writes the machine's settings (/etc, as root) or the user's. A test that names its own folders
// sets the variables for its time and gives these back. Included by the tests' common header: the one
// environment is registered once per test program.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/files/magasin_reglages.h"

namespace essai_reglages {

class TReglagesIsoles : public testing::Environment {
  public:
    void SetUp() override {
        std::string modele = (std::filesystem::temp_directory_path() / "tv-reglages-essai-XXXXXX").string();
        ASSERT_NE(::mkdtemp(modele.data()), nullptr);
        const std::filesystem::path dossier = modele;
        {
            const std::lock_guard<std::mutex> verrou(Verrou());
            Dossier() = dossier;
        }
        ::setenv(plateforme::kVariableReglagesMachine, (dossier / "machine").c_str(), 1);
        ::setenv(plateforme::kVariableReglagesUtilisateur, (dossier / "utilisateur").c_str(), 1);
    }
    void TearDown() override { Retirer(); }

    // Removes the folder, from any thread: TearDown, or a program that ends without it (environnement_test.h,
    // the watchdog of CTest's limit).
    static void Retirer() {
        const std::lock_guard<std::mutex> verrou(Verrou());
        std::error_code erreur;
        if (!Dossier().empty()) std::filesystem::remove_all(Dossier(), erreur);
        Dossier().clear();
    }

  private:
    static std::mutex& Verrou() {
        static std::mutex verrou;
        return verrou;
    }
    static std::filesystem::path& Dossier() {
        static std::filesystem::path dossier;
        return dossier;
    }
};

inline const testing::Environment* const kReglagesIsoles =
    testing::AddGlobalTestEnvironment(new TReglagesIsoles);

}  // namespace essai_reglages
