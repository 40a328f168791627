// Desktop shortcuts in a temporary home folder.
#include "clientserver/userbase/raccourci.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "clientserver/userbase/essai_base_utilisateurs_test.h"

namespace {

namespace fs = std::filesystem;

class RaccourciTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char modele[] = "/tmp/raccourci_XXXXXX";
        ASSERT_NE(mkdtemp(modele), nullptr);
        dossier = modele;
        for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DESKTOP_DIR"}) {
            const char* a = std::getenv(v);
            anciens.emplace_back(v, a != nullptr ? std::optional<std::string>(a) : std::nullopt);
            unsetenv(v);
        }
        setenv("HOME", dossier.c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [v, a] : anciens) {
            if (a)
                setenv(v.c_str(), a->c_str(), 1);
            else
                unsetenv(v.c_str());
        }
        fs::remove_all(dossier);
    }
    static std::string Lire(const fs::path& p) {
        std::ifstream f(p);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    fs::path dossier;
    std::vector<std::pair<std::string, std::optional<std::string>>> anciens;
};

TEST_F(RaccourciTest, CreationDoublonEtDossiers) {
    EXPECT_EQ(CreerRaccourci("Serveur Principal", "/opt/srv/serveur", {"Principal"}, "", 0, "/opt/srv",
                             "D\xE9marre le profil", "/opt/srv/icone.png"),
              kRaccourciCree);
    const fs::path p = dossier / "Desktop" / "Serveur Principal.desktop";
    ASSERT_TRUE(fs::exists(p));
    const std::string contenu = Lire(p);
    EXPECT_NE(contenu.find("[Desktop Entry]\nType=Application\n"), std::string::npos);
    EXPECT_NE(contenu.find("Name=Serveur Principal\n"), std::string::npos);
    EXPECT_NE(contenu.find("Comment=D\xC3\xA9marre le profil\n"), std::string::npos);  // UTF-8
    EXPECT_NE(contenu.find("Exec=/opt/srv/serveur Principal\n"), std::string::npos);
    EXPECT_NE(contenu.find("Path=/opt/srv\n"), std::string::npos);
    EXPECT_NE(contenu.find("Icon=/opt/srv/icone.png\n"), std::string::npos);
    EXPECT_TRUE((fs::status(p).permissions() & fs::perms::owner_exec) != fs::perms::none);
    // Already there: not overwritten.
    EXPECT_EQ(CreerRaccourci("Serveur Principal", "/autre", {}, "", 0, "", "", ""), kRaccourciDoublon);
    EXPECT_EQ(Lire(p), contenu);
    // The applications menu, with a subfolder.
    EXPECT_EQ(CreerRaccourci("Menu", "/bin/x", {}, "Sous", 3, "", "", ""), kRaccourciCree);
    EXPECT_TRUE(fs::exists(dossier / ".local/share/applications/Sous/Menu.desktop"));
    // Kinds without a Linux folder, and names without a file name.
    EXPECT_EQ(CreerRaccourci("Lancement", "/bin/x", {}, "", 1, "", "", ""), kRaccourciErreurSysteme);
    EXPECT_EQ(CreerRaccourci("Envoyer", "/bin/x", {}, "", 2, "", "", ""), kRaccourciErreurSysteme);
    EXPECT_EQ(CreerRaccourci("", "/bin/x", {}, "", 0, "", "", ""), kRaccourciErreurSysteme);
    EXPECT_EQ(CreerRaccourci("a/..", "/bin/x", {}, "", 0, "", "", ""), kRaccourciErreurSysteme);
    // A name with a path keeps only its file name.
    EXPECT_EQ(CreerRaccourci("../../evade", "/bin/x", {}, "", 0, "", "", ""), kRaccourciCree);
    EXPECT_TRUE(fs::exists(dossier / "Desktop" / "evade.desktop"));
}

TEST_F(RaccourciTest, LigneExecEchappee) {
    const struct {
        std::vector<std::string> Arguments;
        const char* Attendu;
    } cas[] = {
        {{"Principal"}, "/bin/srv Principal"},
        {{"Nom avec espaces"}, "/bin/srv \"Nom avec espaces\""},
        // A quote cannot close the argument and add another one.
        {{"a\" --autre \"b"}, "/bin/srv \"a\\\\\" --autre \\\\\"b\""},
        {{"$HOME `id`"}, "/bin/srv \"\\\\$HOME \\\\`id\\\\`\""},
        {{"100%"}, "/bin/srv 100%%"},
        {{"%f"}, "/bin/srv %%f"},
        {{"a\\b"}, "/bin/srv \"a\\\\\\\\b\""},
        {{""}, "/bin/srv \"\""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(LigneExecRaccourci("/bin/srv", c.Arguments), c.Attendu) << c.Attendu;
    EXPECT_EQ(LigneExecRaccourci("/opt/mon serveur/srv", {}), "\"/opt/mon serveur/srv\"");
}

TEST_F(RaccourciTest, RaccourciDeProfilServeur) {
    InitialiserCodage();
    TBaseUtilisateurs base;
    auto p = essai_base::ProfilServeur(5, "49300");
    p.Nom = "Profil \"spécial\"";
    const auto e = dbpeer::EnregistrementProfilServeur(
        dbpeer::TProfilServeurScenario{5, dbpeer::VersCP1252(p.Nom), p.Port, p.Chemin, "", "", false, false});
    ASSERT_TRUE(base.RecevoirProfilServeur(e.data(), kTailleLigneProfilServeur));
    EXPECT_EQ(CreerRaccourciProfilServeur(base, 77), kRaccourciErreurSysteme);
    EXPECT_EQ(CreerRaccourciProfilServeur(base, 5), kRaccourciCree);
    bool trouve = false;
    for (const auto& f : fs::directory_iterator(dossier / "Desktop")) {
        const std::string contenu = Lire(f.path());
        EXPECT_NE(contenu.find(" \"Profil \\\\\"sp\xC3\xA9"
                               "cial\\\\\"\"\n"),
                  std::string::npos)
            << contenu;
        trouve = true;
    }
    EXPECT_TRUE(trouve);
    EXPECT_EQ(CreerRaccourciProfilServeur(base, 5), kRaccourciDoublon);
}

}  // namespace
