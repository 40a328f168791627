/*
 * Checks TPath::Existe against a fresh temporary directory, created for each test and removed
 * afterwards, holding a folder, a file and a dangling link.
 */
#include "foundation/system/path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class TPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so the template must be a writable
        // buffer; a null result ends SetUp before dossier_ is set.
        std::string modele = (std::filesystem::temp_directory_path() / "tv_path_XXXXXX").string();
        ASSERT_NE(::mkdtemp(modele.data()), nullptr);
        dossier_ = modele;
    }
    void TearDown() override { std::filesystem::remove_all(dossier_); }

    std::filesystem::path dossier_;
};

TEST_F(TPathTest, FilesAndFoldersExistOthersDoNot) {
    namespace fs = std::filesystem;
    fs::create_directory(dossier_ / "dossier");
    std::ofstream(dossier_ / "fichier") << "x";
    fs::create_symlink(dossier_ / "absent", dossier_ / "lien_mort");

    EXPECT_TRUE(TPath::Existe((dossier_ / "dossier").string()));
    EXPECT_TRUE(TPath::Existe((dossier_ / "fichier").string()));
    EXPECT_FALSE(TPath::Existe((dossier_ / "absent").string()));
    EXPECT_FALSE(TPath::Existe((dossier_ / "lien_mort").string()));
    // A path that goes through a regular file cannot exist, so Existe answers false.
    EXPECT_FALSE(TPath::Existe((dossier_ / "fichier" / "dessous").string()));
    EXPECT_FALSE(TPath::Existe(""));
}

}  // namespace
