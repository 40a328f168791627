// Test fixture: the two layouts of a service's folders in which another account may put a symbolic link
// where the superuser reads or writes by name: the folder that account owns (0755), and a folder shared
// through its group (root:group, 2775). Run as root with an account "daemon" to plant the links (else the
// case is skipped, saying why).
//
// SetUp: the test's folder (DossierEssai) opened to that account (0755), and in it "secret/", a root-only
// folder (0700) for the files a link must never reach.
// PlanterCommeAutre(Cible, Lien): a link at Lien leading to Cible, made by that account in a child process;
// false when it could not be made.
// Dossier(Partage): the folder of a layout, made afresh ("service/" or "partage/").
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files/compte_essai_test.h"
#include "platform/files/dossier_essai_test.h"

class DossiersAutreCompte : public plateforme::DossierEssai {
  protected:
    void SetUp() override {
        DossierEssai::SetUp();
        if (::geteuid() != 0) GTEST_SKIP() << "needs root: the links are planted by another account";
        const auto autre = compte_essai::AutreCompte();
        if (!autre) GTEST_SKIP() << "no account \"daemon\" on this machine to plant the links";
        autre_ = *autre;
        ASSERT_EQ(::chmod(dossier_.c_str(), 0755), 0);
        secret_ = dossier_ + "secret/";
        std::filesystem::create_directory(secret_);
        ASSERT_EQ(::chmod(secret_.c_str(), 0700), 0);
    }

    bool PlanterCommeAutre(const std::string& Cible, const std::string& Lien) const {
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            if (!compte_essai::DevenirAutreCompte(autre_)) ::_exit(2);
            ::_exit(::symlink(Cible.c_str(), Lien.c_str()) == 0 ? 0 : 1);
        }
        return compte_essai::IssueEnfant(enfant) == 0;
    }

    std::string Dossier(bool Partage) {
        const std::string dossier = dossier_ + (Partage ? "partage/" : "service/");
        std::filesystem::remove_all(dossier);
        std::filesystem::create_directory(dossier);
        EXPECT_EQ(::chown(dossier.c_str(), Partage ? 0 : autre_.Uid, autre_.Gid), 0);
        EXPECT_EQ(::chmod(dossier.c_str(), Partage ? 02775 : 0755), 0);
        return dossier;
    }

    compte_essai::TCompte autre_{};
    std::string secret_;
};
