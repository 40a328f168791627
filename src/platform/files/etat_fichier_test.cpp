#include "platform/files/etat_fichier.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace plateforme {
namespace {

class EtatFichierTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string modele = (std::filesystem::temp_directory_path() / "tv-etat-XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        dossier_ = modele;
        fichier_ = dossier_ + "/f.txt";
        std::ofstream(fichier_) << "x";
    }
    void TearDown() override { std::filesystem::remove_all(dossier_); }
    std::string dossier_;
    std::string fichier_;
};

TEST_F(EtatFichierTest, DateDeModification) {
    // 2023-11-14 22:13:20 UTC, with a fraction of a second that is cut off.
    const timespec dates[2] = {{1700000000, 0}, {1700000000, 999999999}};
    ASSERT_EQ(::utimensat(AT_FDCWD, fichier_.c_str(), dates, 0), 0);
    EXPECT_EQ(DateModificationFichier(fichier_), 1700000000);
    // Through a symbolic link: the target's date.
    std::filesystem::create_symlink(fichier_, dossier_ + "/lien");
    EXPECT_EQ(DateModificationFichier(dossier_ + "/lien"), 1700000000);
    EXPECT_FALSE(DateModificationFichier(dossier_ + "/absent"));
    EXPECT_FALSE(DateModificationFichier(""));
}

TEST_F(EtatFichierTest, ProprietaireEtAcces) {
    const std::optional<TProprietaireFichier> p = ProprietaireFichier(fichier_);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Superutilisateur, ::geteuid() == 0);
    EXPECT_FALSE(ProprietaireFichier(dossier_ + "/absent"));
    EXPECT_FALSE(ProprietaireFichier(""));
    EXPECT_TRUE(LisibleEtModifiable(fichier_));
    EXPECT_FALSE(LisibleEtModifiable(dossier_ + "/absent"));
    EXPECT_FALSE(LisibleEtModifiable(""));
    // A folder to create files in: the folder itself, not a file, a missing name or an empty one.
    EXPECT_TRUE(DossierOuvertEnEcriture(dossier_));
    EXPECT_FALSE(DossierOuvertEnEcriture(fichier_));
    EXPECT_FALSE(DossierOuvertEnEcriture(dossier_ + "/absent"));
    EXPECT_FALSE(DossierOuvertEnEcriture(""));
}

}  // namespace
}  // namespace plateforme
