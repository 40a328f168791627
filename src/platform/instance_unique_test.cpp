// The single-instance check over a private program folder and private runtime folders: the first holder gets
// false, a second asker true, and the holder hears the request to come to the front; an asker with another
// runtime folder (another account) on the same program folder is refused too; the lock file is never a
// symbolic link followed, nor open to an account that may not write the program folder; a socket that cannot
// be made is said.
#include "platform/instance_unique.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/application_plateforme.h"
#include "platform/attente_test.h"
#include "platform/files/compte_essai_test.h"
#include "platform/files/dossier_programme.h"

namespace plateforme {
namespace {

// A private folder under the temporary folder, or under /tmp when a long TMPDIR would push the path of a
// socket made in it ("<32-byte name>.instance") past the system's 107 bytes.
std::string DossierInstance(const char* prefixe) {
    std::string modele =
        (std::filesystem::temp_directory_path() / (std::string(prefixe) + "_XXXXXX")).string();
    if (modele.size() + std::string("/0123456789abcdef0123456789abcdef.instance").size() > 107)
        modele = "/tmp/" + std::string(prefixe) + "_XXXXXX";
    if (mkdtemp(modele.data()) == nullptr) return std::string();
    return modele;
}

class InstanceUnique : public testing::Test {
  protected:
    void SetUp() override {
        static int argc = 1;
        static char nom[] = "platform_tests";
        static char* argv[] = {nom, nullptr};
        application_ = &TApplicationPlateforme::Creer(argc, argv);
        programme_ = DossierInstance("instance_programme");
        runtime1_ = DossierInstance("instance_runtime1");
        runtime2_ = DossierInstance("instance_runtime2");
        ASSERT_FALSE(programme_.empty() || runtime1_.empty() || runtime2_.empty());
        const char* ancien = std::getenv("XDG_RUNTIME_DIR");
        avaitRuntime_ = ancien != nullptr;
        if (avaitRuntime_) runtimeSauve_ = ancien;
        DefinirDossierProgramme(programme_);
        Runtime(runtime1_);
    }
    void TearDown() override {
        // The requests still on their way reach no test's counter.
        SetSurDemandePremierPlan(nullptr);
        for (int i = 0; i < 50; ++i) {
            application_->PosterAppel([] {});
            application_->TraiterUnMessage();
        }
        DefinirDossierProgramme("");
        if (avaitRuntime_)
            setenv("XDG_RUNTIME_DIR", runtimeSauve_.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::error_code e;
        for (const std::string& d : {programme_, runtime1_, runtime2_})
            std::filesystem::remove_all(d, e);
    }
    static void Runtime(const std::string& dossier) { setenv("XDG_RUNTIME_DIR", dossier.c_str(), 1); }
    // Runs the event loop until the holder heard a request, at most the tests' cap.
    void AttendreDemande(const int& demandes) {
        const auto fin =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(attente_essais::kPlafondMs);
        while (demandes == 0 && std::chrono::steady_clock::now() < fin) {
            application_->PosterAppel([] {});
            application_->TraiterUnMessage();
            if (demandes == 0) std::this_thread::yield();
        }
    }
    // Runs the event loop for a hundred turns: long enough for a request already sent to be heard (a check
    // that none was).
    void TournerCentFois() {
        for (int i = 0; i < 100; ++i) {
            application_->PosterAppel([] {});
            application_->TraiterUnMessage();
        }
    }

    TApplicationPlateforme* application_ = nullptr;
    std::string programme_, runtime1_, runtime2_, runtimeSauve_;
    bool avaitRuntime_ = false;
};

TEST_F(InstanceUnique, TheSecondAskerIsRefusedAndTheHolderHearsIt) {
    int demandes = 0;
    SetSurDemandePremierPlan([&demandes] { ++demandes; });
    const std::string nomInstance = "900150983cd24fb0d6963f7d28e17f72";
    EXPECT_FALSE(InstanceDejaLancee(nomInstance, ""));
    // The lock lives in the program folder, for this account only (a folder without group write); the
    // socket in the runtime folder.
    struct stat etat {};
    ASSERT_EQ(stat((programme_ + "/" + nomInstance + ".verrou").c_str(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(runtime1_ + "/" + nomInstance + ".verrou"));
    EXPECT_TRUE(InstanceDejaLancee(nomInstance, "TApplication"));
    AttendreDemande(demandes);
    EXPECT_EQ(demandes, 1);
    // Another name, and a name that is not a plain file name, stand on their own.
    EXPECT_FALSE(InstanceDejaLancee("autre", ""));
    EXPECT_FALSE(InstanceDejaLancee("../x/y", ""));
    EXPECT_TRUE(std::filesystem::exists(programme_ + "/.._x_y.verrou"));
    EXPECT_TRUE(InstanceDejaLancee("../x/y", ""));
    EXPECT_FALSE(InstanceDejaLancee(std::string(300, 'n'), ""));
    EXPECT_TRUE(InstanceDejaLancee(std::string(250, 'n'), ""));  // the same name once cut
}

// Another account (its own runtime folder) on the same program folder is refused, though the holder's socket
// is out of its reach; another program folder stands on its own.
TEST_F(InstanceUnique, OneProgramFolderHoldsOneInstanceWhateverTheRuntimeFolder) {
    int demandes = 0;
    SetSurDemandePremierPlan([&demandes] { ++demandes; });
    EXPECT_FALSE(InstanceDejaLancee("dossier", ""));
    Runtime(runtime2_);
    EXPECT_TRUE(InstanceDejaLancee("dossier", ""));
    TournerCentFois();
    EXPECT_EQ(demandes, 0);
    const std::string autre = DossierInstance("instance_autre");
    ASSERT_FALSE(autre.empty());
    DefinirDossierProgramme(autre);
    EXPECT_FALSE(InstanceDejaLancee("dossier", ""));
    std::error_code e;
    std::filesystem::remove_all(autre, e);
}

// A runtime folder whose path leaves no room for the socket's name under the system's 107 bytes: the holder
// does without its socket and says so; the lock still refuses a second instance.
TEST_F(InstanceUnique, ASocketPathTooLongIsSaidAndTheLockStillHolds) {
    const std::string dossier = runtime1_ + "/" + std::string(100, 'r');
    ASSERT_TRUE(std::filesystem::create_directory(dossier));
    std::filesystem::permissions(dossier, std::filesystem::perms::owner_all);
    Runtime(dossier);
    const std::string nomInstance = "900150983cd24fb0d6963f7d28e17f72";
    testing::internal::CaptureStderr();
    const bool premiere = InstanceDejaLancee(nomInstance, "");
    const std::string erreur = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(premiere);
    EXPECT_NE(
        erreur.find("Instance unique : prise locale " + dossier + "/" + nomInstance + ".instance impossible"),
        std::string::npos)
        << erreur;
    EXPECT_NE(erreur.find("au plus 107"), std::string::npos) << erreur;
    EXPECT_FALSE(std::filesystem::exists(dossier + "/" + nomInstance + ".instance"));
    EXPECT_TRUE(InstanceDejaLancee(nomInstance, ""));
}

// A symbolic link (or anything but a plain file) in the lock file's place is never followed: no instance is
// held through it.
TEST_F(InstanceUnique, TheLockFileIsAPlainFileNeverALink) {
    const std::string cible = programme_ + "/cible";
    { std::ofstream(cible) << ""; }
    std::filesystem::create_symlink(cible, programme_ + "/lien.verrou");
    EXPECT_FALSE(InstanceDejaLancee("lien", ""));
    EXPECT_FALSE(InstanceDejaLancee("lien", ""));  // nothing held: not refused either
    std::filesystem::create_directory(programme_ + "/dossier.verrou");
    EXPECT_FALSE(InstanceDejaLancee("dossier", ""));
    EXPECT_FALSE(InstanceDejaLancee("dossier", ""));
}

// Only the accounts that may write the program folder take part: another account cannot open the lock file
// (to hold it and make the program believe it already runs), whether this run made it or an earlier version
// left it readable by every account; in a folder shared through its group, the group's accounts take part.
TEST_F(InstanceUnique, AnotherAccountTakesPartOnlyWhenItMayWriteTheFolder) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a child as another account";
    const std::optional<compte_essai::TCompte> autre = compte_essai::AutreCompte();
    if (!autre) GTEST_SKIP() << "no account \"daemon\" on this machine";
    const struct {
        const char* Nom;
        bool Ancien;     // an earlier version's lock file, mode 0644, is there first
        unsigned Mode;   // of the program folder (root's, group "daemon")
        bool Participe;  // the other account (of group "daemon") may open and lock it
    } cas[] = {
        {"made now", false, 0755, false},
        {"an earlier 0644 file", true, 0755, false},
        {"a group folder", false, 0775, true},
        {"an earlier 0644 file in a group folder", true, 0775, true},
        {"an earlier 0644 file in a setgid group folder", true, 02775, true},
    };
    int numero = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        const std::string nom = "compte" + std::to_string(++numero);
        const std::string verrou = programme_ + "/" + nom + ".verrou";
        ASSERT_EQ(chown(programme_.c_str(), 0, autre->Gid), 0);
        ASSERT_EQ(chmod(programme_.c_str(), c.Mode), 0);
        if (c.Ancien) {
            { std::ofstream(verrou) << ""; }
            ASSERT_EQ(chmod(verrou.c_str(), 0644), 0);
        }
        EXPECT_FALSE(InstanceDejaLancee(nom, ""));
        // The other account: 0 when it cannot open the file, 1 when it opens it but the lock is held, 2
        // when it holds the lock.
        const pid_t enfant = fork();
        if (enfant == 0) {
            if (!compte_essai::DevenirAutreCompte(*autre)) _exit(100);
            const int fd = open(verrou.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) _exit(errno == EACCES ? 0 : 3);
            _exit(flock(fd, LOCK_EX | LOCK_NB) == 0 ? 2 : 1);
        }
        EXPECT_EQ(compte_essai::IssueEnfant(enfant), c.Participe ? 1 : 0);
        EXPECT_TRUE(InstanceDejaLancee(nom, ""));
    }
}

}  // namespace
}  // namespace plateforme
