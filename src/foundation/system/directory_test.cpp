/*
 * Tests TDirectory::Existe inside a fresh temporary folder for each test, made by mkdtemp in SetUp
 * and removed in TearDown. The cases cover nested folders, a trailing slash, a plain file, the
 * empty name and symbolic links.
 */
#include "foundation/system/directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class TDirectoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string modele = (std::filesystem::temp_directory_path() / "tv_directory_XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so modele then holds the created folder's name.
        ASSERT_NE(::mkdtemp(modele.data()), nullptr);
        dossier_ = modele;
    }
    void TearDown() override { std::filesystem::remove_all(dossier_); }

    std::filesystem::path dossier_;
};

TEST_F(TDirectoryTest, ACreatedFolderExistsAndAFileIsNoFolder) {
    namespace fs = std::filesystem;
    const fs::path sous = dossier_ / "a" / "b";
    EXPECT_FALSE(TDirectory::Existe(sous.string()));
    fs::create_directories(sous);
    EXPECT_TRUE(TDirectory::Existe(sous.string()));
    // A trailing slash still names the same folder.
    EXPECT_TRUE(TDirectory::Existe(sous.string() + "/"));

    std::ofstream(dossier_ / "fichier") << "x";
    EXPECT_FALSE(TDirectory::Existe((dossier_ / "fichier").string()));
    EXPECT_FALSE(TDirectory::Existe(""));
}

TEST_F(TDirectoryTest, LinksAreFollowed) {
    namespace fs = std::filesystem;
    fs::create_directory(dossier_ / "cible");
    fs::create_directory_symlink(dossier_ / "cible", dossier_ / "lien");
    // A link whose target does not exist is followed, finds nothing there, and so is no directory.
    fs::create_directory_symlink(dossier_ / "absent", dossier_ / "lien_mort");
    EXPECT_TRUE(TDirectory::Existe((dossier_ / "lien").string()));
    EXPECT_FALSE(TDirectory::Existe((dossier_ / "lien_mort").string()));
}

}  // namespace
