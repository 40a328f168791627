#include "platform/files/fichier_en_ajout.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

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

// A trusted link at the name is followed as the system would: one that leads to no file has that file made
// (absolute or relative), and the lines land there.
TEST_F(FichierEnAjoutTest, ATrustedLinkToNoFileHasItsFileMade) {
    std::filesystem::create_directory(dossier_ + "cible");
    const struct {
        const char* Lien;
        std::string Vers;
    } cas[] = {
        {"absolu.log", dossier_ + "cible/absolu.log"},
        {"relatif.log", "cible/relatif.log"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Lien);
        const std::string lien = dossier_ + c.Lien;
        std::filesystem::create_symlink(c.Vers, lien);
        TFichierEnAjout f;
        bool vide = false;
        ASSERT_EQ(f.Ouvrir(lien, vide), 0) << f.Refus();
        EXPECT_TRUE(vide);
        EXPECT_EQ(f.Ecrire("12:00:00 | ligne\r\n"), 0);
        EXPECT_EQ(Lire(dossier_ + "cible/" + c.Lien), "12:00:00 | ligne\r\n");
        EXPECT_TRUE(std::filesystem::is_symlink(lien));
    }
}

// A trace linked to the process's standard error writes there, even where that is a pipe (the link's text,
// "pipe:[...]", names no file); written as the process writes it: its reader gone, a write fails as the
// process's own would (EPIPE), never filling the pipe to wait for good.
TEST_F(FichierEnAjoutTest, ALinkToTheStandardErrorWritesToItsPipe) {
    const std::string lien = dossier_ + "trace.txt";
    std::filesystem::create_symlink("/dev/stderr", lien);
    sigset_t tuyau, masque;
    sigemptyset(&tuyau);
    sigaddset(&tuyau, SIGPIPE);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &tuyau, &masque), 0);
    int tube[2] = {-1, -1};
    ASSERT_EQ(::pipe(tube), 0);
    const int erreurs = ::dup(2);
    ASSERT_EQ(::dup2(tube[1], 2), 2);
    ::close(tube[1]);
    TFichierEnAjout f;
    bool vide = false;
    const int ouverture = f.Ouvrir(lien, vide);
    const int ecriture = ouverture == 0 ? f.Ecrire("12:00:00 | ligne\r\n") : -1;
    ::dup2(erreurs, 2);
    ::close(erreurs);
    EXPECT_EQ(ouverture, 0) << f.Refus();
    EXPECT_EQ(ecriture, 0);
    char octets[64] = {};
    const ssize_t n = ::read(tube[0], octets, sizeof octets);
    EXPECT_EQ(std::string(octets, n > 0 ? static_cast<std::size_t>(n) : 0), "12:00:00 | ligne\r\n");
    ::close(tube[0]);
    if (ouverture == 0) EXPECT_EQ(f.Ecrire("12:00:01 | perdue\r\n"), EPIPE);
    f.Fermer();
    const struct timespec aucune = {0, 0};
    while (::sigtimedwait(&tuyau, nullptr, &aucune) == SIGPIPE) {
    }
    ::pthread_sigmask(SIG_SETMASK, &masque, nullptr);
}

}  // namespace
}  // namespace plateforme
