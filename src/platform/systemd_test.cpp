// The service manager's texts and files, and systemctl run from PATH (a fake one here).
#include "platform/systemd.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace plateforme::systemd {
namespace {

// Each case pairs an input with its exact quoted form: the empty text, both escaped characters,
// both doubled ones, a control byte and a byte above 0x7F.
TEST(Systemd, ExecStartArgumentsAreQuotedAndEscaped) {
    struct Cas {
        const char* texte;
        const char* attendu;
    };
    const Cas cas[] = {
        {"Salle A", "\"Salle A\""},  {"", "\"\""},
        {"a\"b", "\"a\\\"b\""},      {"a\\b", "\"a\\\\b\""},
        {"100%", "\"100%%\""},       {"$HOME", "\"$$HOME\""},
        {"l1\nl2", "\"l1\\x0al2\""}, {"\xE9t\xE9", "\"\\xe9t\\xe9\""},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(ArgumentExecStart(c.texte), c.attendu) << c.texte;
    // The newline becomes a blank, so "ExecStart=x" stays part of the value instead of starting a
    // setting line of its own.
    EXPECT_EQ(ValeurUnite("a%b\nExecStart=x"), "a%%b ExecStart=x");
}

class Fichiers : public testing::Test {
  protected:
    // Each test gets a fresh folder from mkdtemp, removed with its content at TearDown, so files
    // and fake commands never carry over between tests.
    void SetUp() override {
        std::string modele = (std::filesystem::temp_directory_path() / "systemd_XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        Dossier = modele;
    }
    void TearDown() override { std::filesystem::remove_all(Dossier); }
    std::filesystem::path Dossier;
};

TEST_F(Fichiers, AFileIsWrittenWholeWithItsModeAndReplacesTheOldOne) {
    // The folder "sous" does not exist yet, so the first write also creates it.
    const std::string chemin = (Dossier / "sous" / "f.identifiants").string();
    ASSERT_TRUE(EcrireFichier(chemin, "3 ABCsecret", 0600));
    ASSERT_TRUE(EcrireFichier(chemin, "2 ZZ", 0600));
    std::ifstream f(chemin);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_EQ(s.str(), "2 ZZ");
    struct stat etat {};
    ASSERT_EQ(stat(chemin.c_str(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 0777, 0600u);
    // A single entry in the folder shows that the temporary file was renamed away, not left
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dossier / "sous"), {}), 1);
    // A path under a regular file cannot get its folder created, so the write fails.
    EXPECT_FALSE(EcrireFichier((Dossier / "sous" / "f.identifiants" / "x").string(), "x", 0600));
}

TEST_F(Fichiers, SystemctlIsRunFromPathWithoutAShell) {
    {
        std::ofstream script(Dossier / "systemctl");
        // The fake prints each argument in brackets and exits with 3, so the test sees both the
        // exit code and whether an argument was split or expanded.
        script << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done\nexit 3\n";
    }
    chmod((Dossier / "systemctl").c_str(), 0700);
    const std::string chemin = std::getenv("PATH");
    setenv("PATH", (Dossier.string() + ":" + chemin).c_str(), 1);
    // A space and shell syntax arrive as single, unchanged arguments, which holds only when no
    // shell parses the command line.
    const TResultatCommande r = Systemctl({"show", "a b", "$(x);"});
    EXPECT_EQ(r.Code, 3);
    EXPECT_EQ(r.Sortie, "[show]\n[a b]\n[$(x);]\n");
    // A PATH naming a folder that does not exist leaves no systemctl to start, so Code stays -1.
    setenv("PATH", (Dossier / "vide").c_str(), 1);
    EXPECT_EQ(Systemctl({"show"}).Code, -1);
    setenv("PATH", chemin.c_str(), 1);
}

// The encrypted credentials reach their file as a new file of mode 0600 put in place whole: a link at the
// file's name is replaced, never followed, and the file it led to keeps its content and mode.
TEST_F(Fichiers, TheEncryptedCredentialsNeverFollowALink) {
    {
        std::ofstream script(Dossier / "systemd-creds");
        // Writes "chiffre:" and its input to the file named last, or to its output for "-".
        script
            << "#!/bin/sh\nfor a in \"$@\"; do f=\"$a\"; done\n"
               "if [ \"$f\" = - ]; then printf chiffre:; cat; else { printf chiffre:; cat; } > \"$f\"; fi\n";
    }
    chmod((Dossier / "systemd-creds").c_str(), 0700);
    const std::string victime = (Dossier / "victime").string();
    { std::ofstream(victime) << "a moi\n"; }
    chmod(victime.c_str(), 0644);
    const std::string fichier = (Dossier / "services" / "s.identifiants").string();
    std::filesystem::create_directories(Dossier / "services");
    // The credential name is a symbolic link to a 0644 file: the write must replace the link, not
    // write through it.
    std::filesystem::create_symlink(victime, fichier);
    const std::string chemin = std::getenv("PATH");
    setenv("PATH", (Dossier.string() + ":" + chemin).c_str(), 1);
    const bool chiffre = ChiffrerIdentifiant("identifiants", "3 ABCsecret", fichier);
    // PATH is restored before the checks, so later tests find it as it was.
    setenv("PATH", chemin.c_str(), 1);
    EXPECT_TRUE(chiffre);
    struct stat etat {};
    // lstat looks at the name itself: a regular file of mode 0600 there shows the link was
    // replaced.
    ASSERT_EQ(lstat(fichier.c_str(), &etat), 0);
    EXPECT_TRUE(S_ISREG(etat.st_mode));
    EXPECT_EQ(etat.st_mode & 0777, 0600u);
    std::ifstream f(fichier);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_EQ(s.str(), "chiffre:3 ABCsecret");
    ASSERT_EQ(stat(victime.c_str(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 0777, 0644u);
    std::ifstream v(victime);
    std::stringstream t;
    t << v.rdbuf();
    EXPECT_EQ(t.str(), "a moi\n");
}

// Without a system bus every call fails with the same line: it reaches stderr once, not at every call.
TEST_F(Fichiers, TheSameFailureOfSystemctlIsSaidOnce) {
    {
        std::ofstream script(Dossier / "systemctl");
        // The fake's error line embeds its first argument, so "show" and "list-unit-files" give
        // two distinct lines.
        script << "#!/bin/sh\necho \"Failed to connect to bus: $1\" >&2\nexit 1\n";
    }
    chmod((Dossier / "systemctl").c_str(), 0700);
    const std::string chemin = std::getenv("PATH");
    setenv("PATH", (Dossier.string() + ":" + chemin).c_str(), 1);
    testing::internal::CaptureStderr();
    // Four calls each return Code 1, yet stderr gets each distinct line once, in first-seen order;
    // as the printed set lasts for the whole process, no earlier test may print these lines.
    for (const char* a : {"show", "show", "list-unit-files", "show"})
        EXPECT_EQ(Systemctl({a}).Code, 1);
    const std::string erreurs = testing::internal::GetCapturedStderr();
    setenv("PATH", chemin.c_str(), 1);
    EXPECT_EQ(erreurs,
              "systemctl : Failed to connect to bus: show\n"
              "systemctl : Failed to connect to bus: list-unit-files\n");
}

TEST(Systemd, FoldersComeFromTheEnvironmentOrTheSystemDefaults) {
    unsetenv("TV_DOSSIER_UNITES_SYSTEMD");
    EXPECT_EQ(DossierUnites(), "/etc/systemd/system");
    // The trailing slash of the variable's value is stripped.
    setenv("TV_DOSSIER_UNITES_SYSTEMD", "/tmp/unites/", 1);
    EXPECT_EQ(DossierUnites(), "/tmp/unites");
    // Unset again, so later tests see the system defaults.
    unsetenv("TV_DOSSIER_UNITES_SYSTEMD");
    unsetenv("TV_DOSSIER_IDENTIFIANTS_SERVICES");
    EXPECT_EQ(DossierIdentifiants(), "/etc/ombrelys/services");
}

}  // namespace
}  // namespace plateforme::systemd
