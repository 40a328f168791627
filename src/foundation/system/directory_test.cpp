#include "foundation/system/directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class TDirectoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string modele = (fs::temp_directory_path() / "tv_directory_XXXXXX").string();
        ASSERT_NE(::mkdtemp(modele.data()), nullptr);
        dossier_ = modele;
    }
    void TearDown() override { fs::remove_all(dossier_); }

    fs::path dossier_;
};

TEST_F(TDirectoryTest, ACreatedFolderExistsAndAFileIsNoFolder) {
    const fs::path sous = dossier_ / "a" / "b";
    EXPECT_FALSE(TDirectory::Existe(sous.string()));
    fs::create_directories(sous);
    EXPECT_TRUE(TDirectory::Existe(sous.string()));
    EXPECT_TRUE(TDirectory::Existe(sous.string() + "/"));

    std::ofstream(dossier_ / "fichier") << "x";
    EXPECT_FALSE(TDirectory::Existe((dossier_ / "fichier").string()));
    EXPECT_FALSE(TDirectory::Existe(""));
}

TEST_F(TDirectoryTest, LinksAreFollowed) {
    fs::create_directory(dossier_ / "cible");
    fs::create_directory_symlink(dossier_ / "cible", dossier_ / "lien");
    fs::create_directory_symlink(dossier_ / "absent", dossier_ / "lien_mort");
    EXPECT_TRUE(TDirectory::Existe((dossier_ / "lien").string()));
    EXPECT_FALSE(TDirectory::Existe((dossier_ / "lien_mort").string()));
}

}  // namespace
