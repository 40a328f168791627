#include "platform/files/remplacement_fichier.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files/dossier_essai_test.h"
#include "platform/files/place_disque.h"
#include "platform/streams/flux_erreurs.h"

namespace plateforme {
namespace {

class RemplacementFichier : public DossierEssai {
  protected:
    // The names in the folder: no new file is left behind.
    std::size_t NombreFichiers() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dossier_),
                                                      std::filesystem::directory_iterator()));
    }
};

TEST_F(RemplacementFichier, CreatesOrReplacesWholeAndKeepsThePermissions) {
    const std::string nom = dossier_ + "a.txt";
    RemplacerFichier(nom, "premier");
    EXPECT_EQ(Lire(nom), "premier");
    ASSERT_EQ(::chmod(nom.c_str(), 0640), 0);
    RemplacerFichier(nom, std::string(100000, 'x'));
    EXPECT_EQ(Lire(nom), std::string(100000, 'x'));
    struct stat etat {};
    ASSERT_EQ(::stat(nom.c_str(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 07777, 0640u);
    RemplacerFichier(nom, "");
    EXPECT_EQ(Lire(nom), "");
    EXPECT_EQ(NombreFichiers(), 1u);
}

// A full disk at any byte leaves the old content whole (as a kill or a power cut at that point would), says
// why and names the file, and leaves no new file behind.
TEST_F(RemplacementFichier, AFullDiskLeavesTheOldContentWhole) {
    const std::string nom = dossier_ + "parametres.txt";
    const std::string ancien = "version1.0;STRING:Port:8080;\r\n";
    for (const std::int64_t octets : {0, 1, 10}) {
        SCOPED_TRACE(octets);
        RemplacerFichier(nom, ancien);
        try {
            TDisquePleinEssai disque(octets);
            RemplacerFichier(nom, "version1.0;STRING:Port:80;BOOLEAN:CompressionHTTP:0;\r\n");
            ADD_FAILURE() << "no EWriteError";
        } catch (const EWriteError& e) {
            const std::string texte = e.what();
            EXPECT_NE(texte.find(nom), std::string::npos) << texte;
            EXPECT_NE(texte.find("No space left on device"), std::string::npos) << texte;
            EXPECT_NE(texte.find("l'ancien contenu est gardé"), std::string::npos) << texte;
        }
        EXPECT_EQ(Lire(nom), ancien);
        EXPECT_EQ(NombreFichiers(), 1u);
    }
}

TEST_F(RemplacementFichier, WhatCannotBeReplacedIsLeftAsItWas) {
    try {
        RemplacerFichier(dossier_ + "absent/a.txt", "x");
        ADD_FAILURE() << "no EFCreateError";
    } catch (const EFCreateError& e) {
        EXPECT_NE(std::string(e.what()).find(dossier_ + "absent/a.txt"), std::string::npos) << e.what();
    }
    // A folder in the way: the rename fails, the folder and what it holds stay.
    std::filesystem::create_directory(dossier_ + "d");
    std::ofstream(dossier_ + "d/dedans") << "y";
    EXPECT_THROW(RemplacerFichier(dossier_ + "d", "x"), EWriteError);
    EXPECT_EQ(Lire(dossier_ + "d/dedans"), "y");
    EXPECT_EQ(NombreFichiers(), 1u);
}

}  // namespace
}  // namespace plateforme
