#include "platform/files/fichier_en_ajout.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files/dossier_essai_test.h"
#include "platform/files/place_disque.h"

namespace plateforme {
namespace {

class FichierEnAjoutTest : public DossierEssai {};

TEST_F(FichierEnAjoutTest, CreatesThenAppends) {
    const std::string nom = dossier_ + "a.log";
    TFichierEnAjout f;
    bool vide = false;
    ASSERT_EQ(f.Ouvrir(nom, vide), 0);
    EXPECT_TRUE(vide);
    EXPECT_EQ(f.Ecrire("un\r\n"), 0);
    ASSERT_EQ(f.Ouvrir(nom, vide), 0);  // same file: kept open
    EXPECT_FALSE(vide);
    EXPECT_EQ(f.Ecrire("deux\r\n"), 0);
    EXPECT_EQ(Lire(nom), "un\r\ndeux\r\n");
    // Another writer in between: lines stay whole and in order.
    std::ofstream(nom, std::ios::app) << "autre\r\n";
    ASSERT_EQ(f.Ouvrir(nom, vide), 0);
    EXPECT_EQ(f.Ecrire("trois\r\n"), 0);
    EXPECT_EQ(Lire(nom), "un\r\ndeux\r\nautre\r\ntrois\r\n");
}

TEST_F(FichierEnAjoutTest, ARemovedOrReplacedFileIsOpenedAgain) {
    const std::string nom = dossier_ + "a.log";
    TFichierEnAjout f;
    bool vide = false;
    ASSERT_EQ(f.Ouvrir(nom, vide), 0);
    EXPECT_EQ(f.Ecrire("perdu ?"), 0);
    std::filesystem::remove(nom);
    ASSERT_EQ(f.Ouvrir(nom, vide), 0);
    EXPECT_TRUE(vide);
    EXPECT_EQ(f.Ecrire("nouveau"), 0);
    EXPECT_EQ(Lire(nom), "nouveau");
    std::filesystem::rename(nom, dossier_ + "ancien.log");
    std::ofstream(nom) << "remplace ";
    ASSERT_EQ(f.Ouvrir(nom, vide), 0);
    EXPECT_FALSE(vide);
    EXPECT_EQ(f.Ecrire("suite"), 0);
    // The file found does not end with a line end: the line written starts on a line of its own.
    EXPECT_EQ(Lire(nom), "remplace \r\nsuite");
    EXPECT_EQ(Lire(dossier_ + "ancien.log"), "nouveau");
}

// A line cut by a full disk: the next line written starts on a line of its own, whether the file stayed
// open or was opened again.
TEST_F(FichierEnAjoutTest, ALineCutByAFullDiskIsNotGluedToTheNext) {
    for (const bool rouvert : {false, true}) {
        SCOPED_TRACE(rouvert);
        const std::string nom = dossier_ + (rouvert ? "b.log" : "a.log");
        TFichierEnAjout f;
        bool vide = false;
        ASSERT_EQ(f.Ouvrir(nom, vide), 0);
        ASSERT_EQ(f.Ecrire("un\r\n"), 0);
        {
            TDisquePleinEssai disque(2);
            EXPECT_EQ(f.Ecrire("deux\r\n"), ENOSPC);
            EXPECT_EQ(f.Ecrire("trois\r\n"), ENOSPC);
        }
        if (rouvert) {
            f.Fermer();
            ASSERT_EQ(f.Ouvrir(nom, vide), 0);
        }
        EXPECT_EQ(f.Ecrire("quatre\r\n"), 0);
        EXPECT_EQ(f.Ecrire("cinq\r\n"), 0);
        EXPECT_EQ(Lire(nom), "un\r\nde\r\nquatre\r\ncinq\r\n");
    }
}

TEST_F(FichierEnAjoutTest, Errors) {
    TFichierEnAjout f;
    bool vide = false;
    EXPECT_EQ(f.Ecrire("x"), EBADF);
    EXPECT_EQ(f.Ouvrir(dossier_ + "absent/a.log", vide), ENOENT);
    EXPECT_FALSE(f.Ouvert());
    EXPECT_NE(f.Ouvrir(dossier_, vide), 0);  // a folder
    EXPECT_FALSE(f.Ouvert());
    std::ofstream(dossier_ + "fichier") << "x";
    EXPECT_EQ(f.Ouvrir(dossier_ + "fichier/a.log", vide), ENOTDIR);
}

}  // namespace
}  // namespace plateforme
