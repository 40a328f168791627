#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/files/compte_essai_test.h"
#include "platform/files/magasin_reglages.h"

namespace plateforme {
namespace {

namespace fs = std::filesystem;

// A window run by root saves the machine settings in a service's settings folder (the service's account's,
// or shared through its group) where that account replaced "Reglages.ini" by a link to a root file: the save
// is refused and said (the link and its owner named), the root file keeps its bytes, no lock file is made
// beside it; the same link made by root is followed, and its lock made beside the file it leads to.
class MagasinReglagesLiens : public testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root: the link is planted by another account";
        const auto autre = compte_essai::AutreCompte();
        if (!autre) GTEST_SKIP() << "no account \"daemon\" on this machine to plant the link";
        autre_ = *autre;
        if (const char* v = std::getenv(kVariableReglagesMachine)) ancien_ = v;
        std::string modele = (fs::temp_directory_path() / "tv-reglages-liens-XXXXXX").string();
        ASSERT_NE(::mkdtemp(modele.data()), nullptr);
        racine_ = modele + "/";
        ASSERT_EQ(::chmod(racine_.c_str(), 0755), 0);
        fs::create_directory(racine_ + "secret");
        ASSERT_EQ(::chmod((racine_ + "secret").c_str(), 0700), 0);
    }
    void TearDown() override {
        if (ancien_)
            ::setenv(kVariableReglagesMachine, ancien_->c_str(), 1);
        else
            ::unsetenv(kVariableReglagesMachine);
        if (!racine_.empty()) fs::remove_all(racine_);
    }
    static std::string Lire(const std::string& nom) {
        std::ifstream f(nom, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }

    compte_essai::TCompte autre_{};
    std::optional<std::string> ancien_;
    std::string racine_;
};

TEST_F(MagasinReglagesLiens, AnotherAccountsLinkIsRefusedAndSaid) {
    for (const bool partage : {false, true}) {
        SCOPED_TRACE(partage ? "group-shared folder" : "service's folder");
        const std::string dossier = racine_ + (partage ? "partage" : "service");
        fs::create_directory(dossier);
        ASSERT_EQ(::chown(dossier.c_str(), partage ? 0 : autre_.Uid, autre_.Gid), 0);
        ASSERT_EQ(::chmod(dossier.c_str(), partage ? 02775 : 0755), 0);
        ::setenv(kVariableReglagesMachine, dossier.c_str(), 1);
        const std::string cible = racine_ + "secret/" + (partage ? "group" : "passwd");
        std::ofstream(cible) << "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/:/bin/false\n";
        ASSERT_EQ(::chmod(cible.c_str(), 0644), 0);
        const std::string lien = FichierReglages(EPorteeReglages::Machine);
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            if (!compte_essai::DevenirAutreCompte(autre_)) ::_exit(100);
            ::_exit(::symlink(cible.c_str(), lien.c_str()) == 0 ? 0 : 1);
        }
        ASSERT_EQ(compte_essai::IssueEnfant(enfant), 0);

        EXPECT_FALSE(EcrireTexteReglage(EPorteeReglages::Machine, "Software\\Essai", "Nom", "valeur"));
        const std::string message = MessageEchecReglages();
        EXPECT_NE(message.find(lien), std::string::npos) << message;
        EXPECT_NE(message.find("d'un autre compte (daemon"), std::string::npos) << message;
        EXPECT_EQ(Lire(cible), "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/:/bin/false\n");
        struct stat etat {};
        ASSERT_EQ(::stat(cible.c_str(), &etat), 0);
        EXPECT_EQ(etat.st_mode & 07777, 0644u);
        EXPECT_EQ(etat.st_uid, 0u);
        EXPECT_FALSE(fs::exists(cible + ".verrou"));
        EXPECT_TRUE(fs::is_symlink(lien));
    }
}

// The settings folder reached through the other account's link in place of a folder on its way: the save is
// refused, and the refusal names that link and its owner; nothing is made where it leads.
TEST_F(MagasinReglagesLiens, AFolderRefusedThroughALinkIsSaid) {
    const std::string dossier = racine_ + "service";
    fs::create_directory(dossier);
    ASSERT_EQ(::chown(dossier.c_str(), autre_.Uid, autre_.Gid), 0);
    const std::string lien = dossier + "/reglages";
    const pid_t enfant = ::fork();
    if (enfant == 0) {
        if (!compte_essai::DevenirAutreCompte(autre_)) ::_exit(100);
        ::_exit(::symlink((racine_ + "secret").c_str(), lien.c_str()) == 0 ? 0 : 1);
    }
    ASSERT_EQ(compte_essai::IssueEnfant(enfant), 0);
    ::setenv(kVariableReglagesMachine, (lien + "/machine").c_str(), 1);
    EXPECT_FALSE(EcrireTexteReglage(EPorteeReglages::Machine, "Software\\Essai", "Nom", "valeur"));
    const std::string message = MessageEchecReglages();
    EXPECT_NE(message.find("son dossier ne peut pas \xC3\xAAtre cr\xC3\xA9\xC3\xA9"), std::string::npos)
        << message;
    EXPECT_NE(message.find("\"" + lien + "\""), std::string::npos) << message;
    EXPECT_NE(message.find("d'un autre compte (daemon"), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(racine_ + "secret/machine"));
}

TEST_F(MagasinReglagesLiens, RootsOwnLinkIsFollowed) {
    const std::string dossier = racine_ + "service";
    fs::create_directory(dossier);
    ASSERT_EQ(::chown(dossier.c_str(), autre_.Uid, autre_.Gid), 0);
    ::setenv(kVariableReglagesMachine, dossier.c_str(), 1);
    const std::string cible = racine_ + "secret/Reglages.ini";
    fs::create_symlink(cible, FichierReglages(EPorteeReglages::Machine));
    EXPECT_TRUE(EcrireTexteReglage(EPorteeReglages::Machine, "Software\\Essai", "Nom", "valeur"))
        << MessageEchecReglages();
    EXPECT_EQ(LireTexteReglage(EPorteeReglages::Machine, "Software\\Essai", "Nom", ""), "valeur");
    EXPECT_NE(Lire(cible).find("valeur"), std::string::npos);
    EXPECT_TRUE(fs::exists(cible + ".verrou"));
}

}  // namespace
}  // namespace plateforme
