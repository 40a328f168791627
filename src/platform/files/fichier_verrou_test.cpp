// What a lock file's opening does with what it finds at the lock's name, as the superuser and as the account
// of a service: nothing reached through a link, hard or symbolic, nor another account's file, is ever given
// away or changed; whatever cannot be used there (a link, a folder, a fifo, a file this account cannot open,
// another account's file) is said; a lock file made by a member of a folder's group is trusted in that folder
// by the others who may write it; a lock file the superuser left as his own in a service's folder is given
// back.
#include "platform/files/fichier_verrou.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/files/compte_essai_test.h"
#include "platform/files/dossier_essai_test.h"

namespace plateforme {
namespace {

class FichierVerrou : public DossierEssai {
  protected:
    void SetUp() override {
        DossierEssai::SetUp();
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as the superuser beside another account";
        service_ = compte_essai::AutreCompte();
        if (!service_) GTEST_SKIP() << "no account \"daemon\" on this machine";
        ASSERT_EQ(::chmod(dossier_.c_str(), 0755), 0);
    }
    // A folder of the test folder, with this owner, group and mode.
    std::string Dossier(const std::string& nom, uid_t uid, gid_t gid, mode_t mode) {
        const std::string d = dossier_ + nom;
        EXPECT_EQ(::mkdir(d.c_str(), 0700), 0);
        EXPECT_EQ(::chown(d.c_str(), uid, gid), 0);
        EXPECT_EQ(::chmod(d.c_str(), mode), 0);
        return d;
    }
    // Opens the lock file as the service's account in a child: 0 when it was opened, 1 when it was refused
    // and said, 2 when it was refused without a word.
    int OuvertureDuService(const std::string& verrou) const {
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            if (!compte_essai::DevenirAutreCompte(*service_)) ::_exit(100);
            std::string mefiance;
            const int fd = OuvrirFichierVerrou(verrou, &mefiance);
            ::_exit(fd >= 0 ? 0 : mefiance.empty() ? 2 : 1);
        }
        return compte_essai::IssueEnfant(enfant);
    }
    static struct stat Etat(const std::string& nom) {
        struct stat etat {};
        EXPECT_EQ(::lstat(nom.c_str(), &etat), 0) << nom;
        return etat;
    }

    std::optional<compte_essai::TCompte> service_;
};

// A hard link planted at the lock's name in the service's folder leads to a file of the superuser's (root:adm
// 0640 elsewhere): refused and said, the linked file keeps its owner, group and mode, whoever opens it.
TEST_F(FichierVerrou, NothingReachedThroughAHardLinkIsChanged) {
    const std::string dossier = Dossier("service", service_->Uid, service_->Gid, 0755);
    const std::string cible = dossier_ + "cible";
    { std::ofstream(cible) << "secret\n"; }
    ASSERT_EQ(::chown(cible.c_str(), 0, 4), 0);
    ASSERT_EQ(::chmod(cible.c_str(), 0640), 0);
    const std::string verrou = dossier + "/lien.verrou";
    ASSERT_EQ(::link(cible.c_str(), verrou.c_str()), 0);
    std::string mefiance;
    const int fd = OuvrirFichierVerrou(verrou, &mefiance);
    EXPECT_LT(fd, 0);
    if (fd >= 0) ::close(fd);
    EXPECT_NE(mefiance.find("liens"), std::string::npos) << mefiance;
    const struct stat etat = Etat(cible);
    EXPECT_EQ(etat.st_uid, 0u);
    EXPECT_EQ(etat.st_gid, 4u);
    EXPECT_EQ(etat.st_mode & 07777, 0640u);
    EXPECT_EQ(OuvertureDuService(verrou), 1);
}

// Whatever stands at the lock's name and cannot be used is said, and left as it is: a symbolic link, a
// folder, a fifo, another account's file (readable by all: the superuser no longer takes its read bits away
// before refusing it), and, for the service, a file of the superuser it cannot open.
TEST_F(FichierVerrou, WhateverCannotBeUsedIsSaidAndLeftAsItIs) {
    const std::string dossier = Dossier("service", service_->Uid, service_->Gid, 0755);
    const std::string racine = Dossier("racine", 0, 0, 0755);
    const std::string cible = dossier_ + "cible";
    { std::ofstream(cible) << ""; }
    const struct {
        const char* Nom;
        std::string Verrou;
        bool Service;  // opened by the service's account, else by the superuser
    } cas[] = {
        {"a symbolic link", dossier + "/lien.verrou", false},
        {"a folder", dossier + "/dossier.verrou", false},
        {"a fifo", dossier + "/fifo.verrou", false},
        {"another account's file", racine + "/autre.verrou", false},
        {"the superuser's file the service cannot open", dossier + "/racine.verrou", true},
    };
    ASSERT_EQ(::symlink(cible.c_str(), cas[0].Verrou.c_str()), 0);
    ASSERT_EQ(::mkdir(cas[1].Verrou.c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo(cas[2].Verrou.c_str(), 0600), 0);
    { std::ofstream(cas[3].Verrou) << ""; }
    ASSERT_EQ(::chown(cas[3].Verrou.c_str(), service_->Uid, service_->Gid), 0);
    ASSERT_EQ(::chmod(cas[3].Verrou.c_str(), 0644), 0);
    { std::ofstream(cas[4].Verrou) << ""; }
    ASSERT_EQ(::chmod(cas[4].Verrou.c_str(), 0600), 0);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        const struct stat avant = Etat(c.Verrou);
        if (c.Service) {
            EXPECT_EQ(OuvertureDuService(c.Verrou), 1);
        } else {
            std::string mefiance;
            const int fd = OuvrirFichierVerrou(c.Verrou, &mefiance);
            EXPECT_LT(fd, 0);
            if (fd >= 0) ::close(fd);
            EXPECT_FALSE(mefiance.empty());
        }
        const struct stat apres = Etat(c.Verrou);
        EXPECT_EQ(apres.st_mode, avant.st_mode);
        EXPECT_EQ(apres.st_uid, avant.st_uid);
        EXPECT_EQ(apres.st_gid, avant.st_gid);
    }
    // A missing lock file the service may not make (a folder of the superuser's): its settings go on unsaid.
    EXPECT_EQ(OuvertureDuService(racine + "/absent.verrou"), 2);
}

// A lock file the superuser left as his own in the service's folder (an earlier version killed between its
// creation and the change of its owner): the service says it cannot open it; the superuser's next opening
// gives it back to the folder's owner, and the service then takes part.
TEST_F(FichierVerrou, ALockFileLeftToTheSuperuserIsGivenBack) {
    const std::string dossier = Dossier("service", service_->Uid, service_->Gid, 0755);
    const std::string verrou = dossier + "/reste.verrou";
    { std::ofstream(verrou) << ""; }
    ASSERT_EQ(::chmod(verrou.c_str(), 0600), 0);
    EXPECT_EQ(OuvertureDuService(verrou), 1);
    const int fd = OuvrirFichierVerrou(verrou, nullptr);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const struct stat etat = Etat(verrou);
    EXPECT_EQ(etat.st_uid, service_->Uid);
    EXPECT_EQ(etat.st_mode & 07777, 0600u);
    EXPECT_EQ(OuvertureDuService(verrou), 0);
}

// In a folder shared through its group, a lock file one member made is trusted by the superuser and the
// others; a new lock file is made whole, nothing else left in the folder.
TEST_F(FichierVerrou, AGroupMembersLockFileIsTrustedInItsGroupsFolder) {
    for (const mode_t mode : {mode_t{0775}, mode_t{02775}}) {
        SCOPED_TRACE(mode);
        const std::string dossier = Dossier("groupe" + std::to_string(mode), 0, service_->Gid, mode);
        const std::string verrou = dossier + "/reglages.verrou";
        EXPECT_EQ(OuvertureDuService(verrou), 0);
        const struct stat etat = Etat(verrou);
        EXPECT_EQ(etat.st_uid, service_->Uid);
        EXPECT_EQ(etat.st_gid, service_->Gid);
        EXPECT_EQ(etat.st_mode & 07777, 0660u);
        std::string mefiance;
        const int fd = OuvrirFichierVerrou(verrou, &mefiance);
        EXPECT_GE(fd, 0) << mefiance;
        if (fd >= 0) ::close(fd);
        std::size_t noms = 0;
        for (const auto& entree : std::filesystem::directory_iterator(dossier)) {
            static_cast<void>(entree);
            ++noms;
        }
        EXPECT_EQ(noms, 1u);
    }
}

}  // namespace
}  // namespace plateforme
