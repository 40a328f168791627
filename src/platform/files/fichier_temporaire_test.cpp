#include "platform/files/fichier_temporaire.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

namespace plateforme {
namespace {

// Two files made from one model are distinct, empty and this process's alone; a model in a folder that does
// not exist, or without its six X, gives no file and a reason.
TEST(FichierTemporaire, EachCallMakesADistinctPrivateFileOrSaysWhyNot) {
    std::string modele = (std::filesystem::temp_directory_path() / "tv-temporaire-XXXXXX").string();
    ASSERT_NE(mkdtemp(modele.data()), nullptr);
    const std::string dossier = modele;
    std::string erreur;
    const std::string a = CreerFichierTemporaire(dossier + "/r-XXXXXX", erreur);
    const std::string b = CreerFichierTemporaire(dossier + "/r-XXXXXX", erreur);
    ASSERT_FALSE(a.empty()) << erreur;
    ASSERT_FALSE(b.empty()) << erreur;
    EXPECT_NE(a, b);
    for (const std::string& f : {a, b}) {
        struct stat s {};
        ASSERT_EQ(stat(f.c_str(), &s), 0);
        EXPECT_EQ(s.st_size, 0);
        EXPECT_EQ(s.st_mode & 0777, 0600u);
    }
    for (const std::string& refuse : {dossier + "/absent/r-XXXXXX", dossier + "/r-sans"}) {
        erreur.clear();
        EXPECT_TRUE(CreerFichierTemporaire(refuse, erreur).empty()) << refuse;
        EXPECT_FALSE(erreur.empty()) << refuse;
    }
    std::filesystem::remove_all(dossier);
}

}  // namespace
}  // namespace plateforme
