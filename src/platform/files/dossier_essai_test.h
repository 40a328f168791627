// A fixture for the file tests of the platform layer: each test gets a fresh folder of its own under the
// temporary directory (dossier_, ending with "/"), removed with everything in it after the test, and reads a
// file back whole with Lire (empty when the file is missing).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace plateforme {

class DossierEssai : public testing::Test {
  protected:
    void SetUp() override {
        std::string modele = (std::filesystem::temp_directory_path() / "tv-fichiers-XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        dossier_ = modele + "/";
    }
    void TearDown() override { std::filesystem::remove_all(dossier_); }
    static std::string Lire(const std::string& nom) {
        std::ifstream f(nom, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    std::string dossier_;
};

}  // namespace plateforme
