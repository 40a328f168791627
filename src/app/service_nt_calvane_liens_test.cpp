// The service's unit and credential files are removed as they are written: in their folder reached through
// trusted links only. Run as root, with the account "daemon" planting a link in place of the units' folder
// (to a root-only folder holding a root file of the unit's name): the clean-up of a failed creation and the
// removal of the service delete nothing through it; root's own link in its place is followed. systemctl and
// systemd-creds are fakes first on PATH.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/environnement_test.h"
#include "app/service_nt_calvane.h"
#include "platform/files/compte_essai_test.h"

namespace essai_service_liens {

namespace fs = std::filesystem;

class ServiceLiens : public testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root: the link is planted by another account";
        const auto autre = compte_essai::AutreCompte();
        if (!autre) GTEST_SKIP() << "no account \"daemon\" on this machine to plant the link";
        autre_ = *autre;
        racine_ = Dossier_.Chemin.string() + "/";
        ASSERT_EQ(::chmod(racine_.c_str(), 0755), 0);
        fs::create_directories(racine_ + "bin");
        // systemctl answers success; systemd-creds fails (the credentials then a root-only plain file).
        const struct {
            const char* Nom;
            int Code;
        } outils[] = {{"systemctl", 0}, {"systemd-creds", 1}};
        for (const auto& o : outils) {
            std::ofstream(racine_ + "bin/" + o.Nom) << "#!/bin/sh\nexit " << o.Code << "\n";
            fs::permissions(racine_ + "bin/" + o.Nom, fs::perms::owner_all);
        }
        // The folder the service's account owns, where it puts the link.
        fs::create_directory(racine_ + "service");
        ASSERT_EQ(::chown((racine_ + "service").c_str(), autre_.Uid, autre_.Gid), 0);
        fs::create_directory(racine_ + "secret");
        ASSERT_EQ(::chmod((racine_ + "secret").c_str(), 0700), 0);
        Chemin_ = std::make_unique<TVariableTemporaire>(
            "PATH", (racine_ + "bin:" + std::string(std::getenv("PATH"))).c_str());
        Unites_ = std::make_unique<TVariableTemporaire>("TV_DOSSIER_UNITES_SYSTEMD",
                                                        (racine_ + "service/unites").c_str());
        Identifiants_ = std::make_unique<TVariableTemporaire>("TV_DOSSIER_IDENTIFIANTS_SERVICES",
                                                              (racine_ + "identifiants").c_str());
        Service_.NomService = ".NETZR60Service3";
        Service_.NomAffichage = "Calvane - Serveur Http ZR60 Salle A";
        Service_.Parametres = {"Salle A"};
        Service_.Identifiants = "3 ABCsecret";
    }

    // Puts, as the other account or as root, a link at the units' folder to Cible.
    bool Lier(const std::string& Cible, bool CommeAutre) const {
        const std::string lien = racine_ + "service/unites";
        if (!CommeAutre) return ::symlink(Cible.c_str(), lien.c_str()) == 0;
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            if (!compte_essai::DevenirAutreCompte(autre_)) ::_exit(2);
            ::_exit(::symlink(Cible.c_str(), lien.c_str()) == 0 ? 0 : 1);
        }
        return compte_essai::IssueEnfant(enfant) == 0;
    }

    static std::string Lire(const std::string& Nom) {
        std::ifstream f(Nom, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }

    TDossierTemporaire Dossier_{"service_liens"};
    compte_essai::TCompte autre_{};
    std::string racine_;
    TServiceNTCalvane Service_;
    std::unique_ptr<TVariableTemporaire> Chemin_, Unites_, Identifiants_;
};

TEST_F(ServiceLiens, NothingIsDeletedThroughAnotherAccountsLink) {
    const std::string victime = racine_ + "secret/netzr60service3.service";
    std::ofstream(victime) << "[Unit]\nDescription=root\n";
    ASSERT_TRUE(Lier(racine_ + "secret", true));

    // The unit's write is refused; its clean-up removes nothing through the link.
    EXPECT_FALSE(TServiceControlManager::InstallerService(Service_));
    EXPECT_EQ(Lire(victime), "[Unit]\nDescription=root\n");
    EXPECT_FALSE(fs::exists(racine_ + "identifiants/netzr60service3.service.identifiants"));

    // Nor does the removal of the service (the file written again: this step judged on its own).
    std::ofstream(victime) << "[Unit]\nDescription=root\n";
    EXPECT_FALSE(TServiceControlManager::SupprimerService(Service_));
    EXPECT_EQ(Lire(victime), "[Unit]\nDescription=root\n");
    EXPECT_TRUE(fs::is_symlink(racine_ + "service/unites"));
}

TEST_F(ServiceLiens, RootsOwnLinkIsFollowed) {
    fs::create_directory(racine_ + "admin");
    ASSERT_TRUE(Lier(racine_ + "admin", false));
    ASSERT_TRUE(TServiceControlManager::InstallerService(Service_));
    EXPECT_TRUE(fs::exists(racine_ + "admin/netzr60service3.service"));
    EXPECT_TRUE(TServiceControlManager::SupprimerService(Service_));
    EXPECT_FALSE(fs::exists(racine_ + "admin/netzr60service3.service"));
    EXPECT_FALSE(fs::exists(racine_ + "identifiants/netzr60service3.service.identifiants"));
    EXPECT_TRUE(fs::is_symlink(racine_ + "service/unites"));
}

}  // namespace essai_service_liens
