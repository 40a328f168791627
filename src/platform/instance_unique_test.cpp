// The single-instance check over a private program folder and private runtime folders: the first holder gets
// false, a second asker true, and the holder hears the request to come to the front; an asker with another
// runtime folder (another account) on the same program folder is refused too, and so are the superuser and
// a service's account in every layout of the program folder, either order; the lock file is never a symbolic
// link followed (said), and an account outside the program's cannot hold it unsaid; a socket that cannot be
// made is said.
#include "platform/instance_unique.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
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
#include <vector>

#include "platform/application_plateforme.h"
#include "platform/attente_test.h"
#include "platform/files/compte_essai_test.h"
#include "platform/files/dossier_programme.h"
#include "platform/files/fichier_verrou.h"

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
    std::filesystem::create_directory(programme_ + "/dossier.verrou");
    for (const char* nom : {"lien", "dossier"}) {
        SCOPED_TRACE(nom);
        for (int fois = 0; fois < 2; ++fois) {  // nothing held: not refused either
            testing::internal::CaptureStderr();
            EXPECT_FALSE(InstanceDejaLancee(nom, ""));
            const std::string erreur = testing::internal::GetCapturedStderr();
            EXPECT_NE(
                erreur.find("Instance unique : le verrou " + programme_ + "/" + nom + ".verrou n'est pas s"),
                std::string::npos)
                << erreur;
        }
    }
}

// The account "nobody", when the machine has it and it is not of the group of "daemon": an account outside
// the program's in a folder of that group.
std::optional<compte_essai::TCompte> CompteEtranger(gid_t GroupeDuProgramme) {
    const struct passwd* compte = ::getpwnam("nobody");
    if (compte == nullptr || compte->pw_uid == 0 || compte->pw_gid == GroupeDuProgramme) return std::nullopt;
    int nombre = 64;
    std::vector<gid_t> groupes(64);
    if (::getgrouplist(compte->pw_name, compte->pw_gid, groupes.data(), &nombre) < 0) return std::nullopt;
    for (int i = 0; i < nombre; ++i)
        if (groupes[static_cast<std::size_t>(i)] == GroupeDuProgramme) return std::nullopt;
    return compte_essai::TCompte{compte->pw_uid, compte->pw_gid};
}

// A child of this account that opens the program's lock file as the program does and tries its lock: it
// writes 'T' when it holds it (and keeps it until it is killed), 'O' when another holds it, 'R' when it
// cannot open the file and said why, 'S' when it cannot and said nothing.
pid_t EssayerVerrou(const compte_essai::TCompte& Compte, const std::string& Verrou,
                    compte_essai::TCanalEssai& Canal) {
    const pid_t enfant = fork();
    if (enfant != 0) return enfant;
    if (!compte_essai::DevenirAutreCompte(Compte)) _exit(100);
    std::string mefiance;
    const int fd = OuvrirFichierVerrou(Verrou, &mefiance, EPorteeVerrou::Programme);
    if (fd < 0) {
        Canal.Ecrire(mefiance.empty() ? 'S' : 'R');
        _exit(0);
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        Canal.Ecrire('O');
        _exit(0);
    }
    Canal.Ecrire('T');
    for (;;)
        pause();
}

// What the child above wrote: it holds the lock until the end of the scope when it wrote 'T'.
char Essai(const compte_essai::TCompte& Compte, const std::string& Verrou,
           std::optional<compte_essai::TEnfantTenant>& Tenant) {
    compte_essai::TCanalEssai canal;
    const pid_t enfant = EssayerVerrou(Compte, Verrou, canal);
    const char issue = canal.Lire();
    if (issue == 'T')
        Tenant.emplace(enfant);
    else
        compte_essai::IssueEnfant(enfant);
    return issue;
}

// One instance per program folder across the superuser (a window) and the account of a service, in either
// order, in a folder of the superuser's (0755: the service cannot write it, and opens the lock file the
// superuser's earlier run made, read-only), a folder shared through the service's group (0775, 2775) and the
// service's own folder; an earlier version's 0644 file is brought to the rule by the superuser (the service
// says it cannot trust it until then). A second start of the service is refused as well; once the holder
// ended, its lock file blocks nothing.
TEST_F(InstanceUnique, TheSuperuserAndTheServiceKeepEachOtherOutInEveryLayout) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a child as another account";
    const std::optional<compte_essai::TCompte> service = compte_essai::AutreCompte();
    if (!service) GTEST_SKIP() << "no account \"daemon\" on this machine";
    const compte_essai::TCompte racine{0, 0};
    ASSERT_EQ(chmod(programme_.c_str(), 0755), 0);  // the other accounts reach the folders in it
    const struct {
        const char* Nom;
        bool AuService;  // the folder is the service's, else the superuser's with the service's group
        unsigned Mode;
        bool Ancien;  // an earlier version's lock file, the superuser's, mode 0644, is there first
    } cas[] = {
        {"the superuser's folder", false, 0755, false},
        {"an earlier 0644 file in the superuser's folder", false, 0755, true},
        {"a group folder", false, 0775, false},
        {"an earlier 0644 file in a group folder", false, 0775, true},
        {"a setgid group folder", false, 02775, false},
        {"an earlier 0644 file in a setgid group folder", false, 02775, true},
        {"the service's folder", true, 0755, false},
    };
    int numero = 0;
    for (const auto& c : cas) {
        for (const bool serviceDAbord : {false, true}) {
            SCOPED_TRACE(std::string(c.Nom) +
                         (serviceDAbord ? ", the service first" : ", the superuser first"));
            const std::string dossier = programme_ + "/d" + std::to_string(++numero);
            ASSERT_EQ(mkdir(dossier.c_str(), 0700), 0);
            ASSERT_EQ(chown(dossier.c_str(), c.AuService ? service->Uid : 0, service->Gid), 0);
            ASSERT_EQ(chmod(dossier.c_str(), c.Mode), 0);
            DefinirDossierProgramme(dossier);
            const std::string nom = "cas" + std::to_string(numero);
            const std::string verrou = dossier + "/" + nom + ".verrou";
            if (c.Ancien) {
                { std::ofstream(verrou) << ""; }
                ASSERT_EQ(chmod(verrou.c_str(), 0644), 0);
            }
            std::optional<compte_essai::TEnfantTenant> tenant;
            if (serviceDAbord && c.Ancien && (c.Mode & 020) != 0) {
                // The earlier file, which every account may open, is not the service's to mend: it says so
                // until the superuser's next start brings it to the rule.
                EXPECT_EQ(Essai(*service, verrou, tenant), 'R');
                EXPECT_FALSE(InstanceDejaLancee(nom, ""));
                EXPECT_EQ(Essai(*service, verrou, tenant), 'O');
            } else if (serviceDAbord) {
                // Where the service cannot write the folder, the superuser's earlier run (the window that
                // made the service) left the lock file; it ended long ago.
                if (!c.AuService && (c.Mode & 020) == 0) {
                    std::optional<compte_essai::TEnfantTenant> fini;
                    EXPECT_EQ(Essai(racine, verrou, fini), 'T');
                }
                EXPECT_EQ(Essai(*service, verrou, tenant), 'T');
                EXPECT_TRUE(InstanceDejaLancee(nom, ""));
                std::optional<compte_essai::TEnfantTenant> second;
                EXPECT_EQ(Essai(*service, verrou, second), 'O');
                tenant.reset();
                EXPECT_FALSE(InstanceDejaLancee(nom, ""));
            } else {
                EXPECT_FALSE(InstanceDejaLancee(nom, ""));
                EXPECT_EQ(Essai(*service, verrou, tenant), 'O');
            }
            EXPECT_TRUE(InstanceDejaLancee(nom, ""));
        }
    }
}

// An account outside the program's: in a folder shared through a group it is not of, it can neither open the
// lock file nor hold it, and the program starts; in a folder of the superuser's that every account may read,
// any account that runs the program takes part: the refusal then names the process and the account that hold
// it.
TEST_F(InstanceUnique, AnAccountOutsideTheProgramsCannotHoldItUnsaid) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a child as another account";
    const std::optional<compte_essai::TCompte> service = compte_essai::AutreCompte();
    if (!service) GTEST_SKIP() << "no account \"daemon\" on this machine";
    const std::optional<compte_essai::TCompte> etranger = CompteEtranger(service->Gid);
    if (!etranger) GTEST_SKIP() << "no account \"nobody\" outside the group of \"daemon\"";
    ASSERT_EQ(chmod(programme_.c_str(), 0755), 0);  // the other accounts reach the folders in it
    const std::string groupe = programme_ + "/groupe";
    ASSERT_EQ(mkdir(groupe.c_str(), 0700), 0);
    ASSERT_EQ(chown(groupe.c_str(), 0, service->Gid), 0);
    ASSERT_EQ(chmod(groupe.c_str(), 02775), 0);
    DefinirDossierProgramme(groupe);
    std::optional<compte_essai::TEnfantTenant> tenant;
    // Before the lock file exists (it cannot make it), then once the service made it: said each time.
    EXPECT_EQ(Essai(*etranger, groupe + "/g.verrou", tenant), 'R');
    std::optional<compte_essai::TEnfantTenant> fini;
    EXPECT_EQ(Essai(*service, groupe + "/g.verrou", fini), 'T');
    fini.reset();
    EXPECT_EQ(Essai(*etranger, groupe + "/g.verrou", tenant), 'R');
    EXPECT_FALSE(tenant.has_value());
    EXPECT_FALSE(InstanceDejaLancee("g", ""));

    const std::string racine = programme_ + "/racine";
    ASSERT_EQ(mkdir(racine.c_str(), 0755), 0);
    DefinirDossierProgramme(racine);
    // The superuser's earlier run made the lock file and ended; the outside account now holds it.
    std::optional<compte_essai::TEnfantTenant> finRacine;
    EXPECT_EQ(Essai(compte_essai::TCompte{0, 0}, racine + "/r.verrou", finRacine), 'T');
    finRacine.reset();
    compte_essai::TCanalEssai canal;
    const pid_t porteur = EssayerVerrou(*etranger, racine + "/r.verrou", canal);
    const compte_essai::TEnfantTenant etrangerTenant(porteur);
    ASSERT_EQ(canal.Lire(), 'T');
    testing::internal::CaptureStderr();
    const bool refuse = InstanceDejaLancee("r", "");
    const std::string erreur = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(refuse);
    const struct passwd* compte = getpwuid(etranger->Uid);
    ASSERT_NE(compte, nullptr);
    EXPECT_NE(
        erreur.find("est tenu par le processus " + std::to_string(porteur) + " du compte " + compte->pw_name),
        std::string::npos)
        << erreur;
}

}  // namespace
}  // namespace plateforme
