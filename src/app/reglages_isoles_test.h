// The settings of the tests' program: both scopes in a folder of its own for the whole run, so that no test
// reads or writes the machine's settings (/etc, as root) or the user's. A test that names its own folders
// sets the variables for its time and gives these back. Included by the tests' common header: the one
// environment is registered once per test program.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/files/magasin_reglages.h"

namespace essai_reglages {

class TReglagesIsoles : public testing::Environment {
  public:
    void SetUp() override {
        std::string modele = (std::filesystem::temp_directory_path() / "tv-reglages-essai-XXXXXX").string();
        ASSERT_NE(::mkdtemp(modele.data()), nullptr);
        Dossier_ = modele;
        ::setenv(plateforme::kVariableReglagesMachine, (Dossier_ / "machine").c_str(), 1);
        ::setenv(plateforme::kVariableReglagesUtilisateur, (Dossier_ / "utilisateur").c_str(), 1);
    }
    void TearDown() override {
        std::error_code erreur;
        std::filesystem::remove_all(Dossier_, erreur);
    }

  private:
    std::filesystem::path Dossier_;
};

inline const testing::Environment* const kReglagesIsoles =
    testing::AddGlobalTestEnvironment(new TReglagesIsoles);

}  // namespace essai_reglages
