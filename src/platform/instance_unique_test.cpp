// The single-instance check: the first holder of a name gets false, a second asker true with the holder named
// (process, account), and the holder hears the request to come to the front from its own account only; a
// name held without an answer still refuses, its holder found by its socket and named; long names are cut. A
// folder's identity is the same whatever its spelling and for every account that reaches it (its group given
// by the process or by /etc/group), and a name taken by another account refuses the program and is named.
#include "platform/instance_unique.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/application_plateforme.h"
#include "platform/attente_test.h"
#include "platform/files/compte_essai_test.h"
#include "platform/signal_arret.h"

namespace plateforme {
namespace {

std::string NomDuCompte(uid_t uid) {
    const struct passwd* compte = ::getpwuid(uid);
    return compte != nullptr ? compte->pw_name : "?";
}

// A socket bound to the abstract name of NomSemaphore, listening when Ecoute: another process's hold on the
// name, made the way any account can. -1 when the name is taken.
int PrendreLeNom(const std::string& NomSemaphore, bool Ecoute) {
    const std::string nom = NomAbstraitInstance(NomSemaphore);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::memcpy(adresse.sun_path + 1, nom.data(), nom.size());
    const int prise = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (prise < 0) return -1;
    if (::bind(prise, reinterpret_cast<const sockaddr*>(&adresse),
               static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + nom.size())) != 0 ||
        (Ecoute && ::listen(prise, 4) != 0)) {
        ::close(prise);
        return -1;
    }
    return prise;
}

class InstanceUnique : public testing::Test {
  protected:
    void SetUp() override {
        static int argc = 1;
        static char nom[] = "platform_tests";
        static char* argv[] = {nom, nullptr};
        application_ = &TApplicationPlateforme::Creer(argc, argv);
        char modele[] = "/tmp/instance_unique_XXXXXX";
        ASSERT_NE(mkdtemp(modele), nullptr);
        dossier_ = modele;
        // The names of this test: no other process of the machine (another run of these tests) meets them.
        base_ = "essai-" + IdentiteDossier(dossier_);
        ASSERT_NE(base_, "essai-");
    }
    void TearDown() override {
        // The requests still on their way reach no test's counter.
        SetSurDemandePremierPlan(nullptr);
        TournerCentFois();
        std::error_code e;
        std::filesystem::remove_all(dossier_, e);
    }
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
    std::string dossier_, base_;
};

TEST_F(InstanceUnique, TheSecondAskerIsRefusedWithTheHolderNamedAndTheHolderHearsIt) {
    int demandes = 0;
    SetSurDemandePremierPlan([&demandes] { ++demandes; });
    EXPECT_FALSE(InstanceDejaLancee(base_, ""));
    TPorteurInstance porteur;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(InstanceDejaLancee(base_, "TApplication", &porteur));
    const std::string erreur = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(porteur.Connu);
    EXPECT_EQ(porteur.Pid, static_cast<long>(getpid()));
    EXPECT_EQ(porteur.Uid, geteuid());
    EXPECT_EQ(porteur.Compte, NomDuCompte(geteuid()));
    EXPECT_NE(erreur.find("Instance unique : @tv-instance/" + base_ + " est tenu par le processus " +
                          std::to_string(getpid()) + " du compte " + porteur.Compte + " (uid " +
                          std::to_string(geteuid()) + ")"),
              std::string::npos)
        << erreur;
    AttendreDemande(demandes);
    EXPECT_EQ(demandes, 1);
    // Another name stands on its own; a name past the abstract address's room is cut, and the same once cut.
    EXPECT_FALSE(InstanceDejaLancee(base_ + "-autre", ""));
    const std::string long_ = base_ + std::string(200, 'n');
    EXPECT_FALSE(InstanceDejaLancee(long_, ""));
    EXPECT_EQ(NomAbstraitInstance(long_).size(), 107u);
    EXPECT_TRUE(InstanceDejaLancee(long_.substr(0, kLongueurNomInstance), ""));
}

// A name bound without anyone listening (a holder between its bind and its listen, or another account's
// socket that never answers) refuses all the same; its holder, found by its socket, is named (here this
// process). With a stop requested (SIGTERM) the holder is not looked for: refused at once, unnamed.
TEST_F(InstanceUnique, ANameHeldWithoutAnAnswerStillRefuses) {
    const int prise = PrendreLeNom(base_, false);
    ASSERT_GE(prise, 0);
    TPorteurInstance porteur;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(InstanceDejaLancee(base_, "", &porteur));
    std::string erreur = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(porteur.Connu);
    EXPECT_EQ(porteur.Pid, static_cast<long>(getpid()));
    EXPECT_NE(erreur.find("@tv-instance/" + base_ + " est tenu par le processus " + std::to_string(getpid())),
              std::string::npos)
        << erreur;
    {
        TAttenteArret arret;
        ASSERT_EQ(::raise(SIGTERM), 0);
        ASSERT_TRUE(ArretDemande());
        testing::internal::CaptureStderr();
        EXPECT_TRUE(InstanceDejaLancee(base_, "", &porteur));
        erreur = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(porteur.Connu);
        EXPECT_NE(
            erreur.find("@tv-instance/" + base_ + " est tenu par un processus qui ne r\xC3\xA9pond pas"),
            std::string::npos)
            << erreur;
    }
    ::close(prise);
    // Once its holder lets it go (or ends), the name is free.
    EXPECT_FALSE(InstanceDejaLancee(base_, ""));
}

// The same folder however it is spelt: through a symbolic link, with "./", "..", a doubled or a trailing
// "/"; another folder, and a missing one, differ.
TEST_F(InstanceUnique, AFoldersIdentityIsTheSameWhateverItsSpelling) {
    const std::string bin = dossier_ + "/bin";
    std::filesystem::create_directory(bin);
    std::filesystem::create_directory(dossier_ + "/autre");
    std::filesystem::create_directory_symlink(bin, dossier_ + "/lien");
    const std::string identite = IdentiteDossier(bin);
    ASSERT_FALSE(identite.empty());
    for (const std::string& ecriture :
         {bin + "/", bin + "/.", dossier_ + "/./bin/", dossier_ + "//bin", dossier_ + "/autre/../bin",
          dossier_ + "/lien", dossier_ + "/lien/./"})
        EXPECT_EQ(IdentiteDossier(ecriture), identite) << ecriture;
    EXPECT_NE(IdentiteDossier(dossier_ + "/autre"), identite);
    EXPECT_EQ(IdentiteDossier(dossier_ + "/absent"), "");
}

// How a child becomes the service's account: its own group only, a group given by its process beside its
// own (systemd's SupplementaryGroups=), or that group instead of its own (Group=).
enum class EGroupe { DuCompte, Supplementaire, Principal };

bool DevenirService(const compte_essai::TCompte& Compte, EGroupe Groupe, gid_t DuProcessus) {
    const gid_t principal = Groupe == EGroupe::Principal ? DuProcessus : Compte.Gid;
    const int nombre = Groupe == EGroupe::Supplementaire ? 1 : 0;
    return ::setgroups(static_cast<std::size_t>(nombre), &DuProcessus) == 0 &&
           ::setresgid(principal, principal, principal) == 0 &&
           ::setresuid(Compte.Uid, Compte.Uid, Compte.Uid) == 0;
}

// Root holds the name of a program folder; the service's account, its group given in each way, reads the
// folder's identity under another spelling and is refused, the holder (this process, root) named; it cannot
// bring root's instance to the front. In a folder of root's (0755), one only root and the group may enter
// (0750), one shared through the group (2775), and the service's own (0700).
TEST_F(InstanceUnique, TheServiceMeetsRootsNameInEveryLayoutHoweverItGetsItsGroup) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a child as another account";
    const std::optional<compte_essai::TCompte> service = compte_essai::AutreCompte();
    if (!service) GTEST_SKIP() << "no account \"daemon\" on this machine";
    // A group that no entry of the system names: the service can have it only from its process.
    gid_t duProcessus = 60999;
    while (duProcessus > 50000 && getgrgid(duProcessus) != nullptr)
        --duProcessus;
    ASSERT_EQ(getgrgid(duProcessus), nullptr);
    ASSERT_EQ(chmod(dossier_.c_str(), 0755), 0);
    int demandes = 0;
    SetSurDemandePremierPlan([&demandes] { ++demandes; });
    const struct {
        const char* Nom;
        bool AuService;  // the folder is the service's, else root's with the group below
        unsigned Mode;
        EGroupe Groupe;
    } cas[] = {
        {"root's folder", false, 0755, EGroupe::DuCompte},
        {"a 0750 folder, SupplementaryGroups=", false, 0750, EGroupe::Supplementaire},
        {"a 0750 folder, Group=", false, 0750, EGroupe::Principal},
        {"a group folder, SupplementaryGroups=", false, 02775, EGroupe::Supplementaire},
        {"a group folder of the service's own group", false, 02775, EGroupe::DuCompte},
        {"the service's folder", true, 0700, EGroupe::DuCompte},
    };
    int numero = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        const std::string bin = dossier_ + "/bin" + std::to_string(++numero);
        const std::string lien = dossier_ + "/lien" + std::to_string(numero);
        ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
        std::filesystem::create_directory_symlink(bin, lien);
        const gid_t groupe = c.Groupe == EGroupe::DuCompte ? service->Gid : duProcessus;
        ASSERT_EQ(chown(bin.c_str(), c.AuService ? service->Uid : 0, groupe), 0);
        ASSERT_EQ(chmod(bin.c_str(), c.Mode), 0);
        const std::string nom = "essai-" + IdentiteDossier(bin);
        ASSERT_FALSE(InstanceDejaLancee(nom, ""));
        const std::string racine = NomDuCompte(0);
        // The child writes 'R' when refused with this process named, 'N' when refused otherwise, 'L' when
        // it would run, '!' when it reads another identity.
        compte_essai::TCanalEssai canal;
        const pid_t parent = getpid();
        const pid_t enfant = fork();
        if (enfant == 0) {
            if (!DevenirService(*service, c.Groupe, duProcessus)) _exit(100);
            if ("essai-" + IdentiteDossier(lien + "/./") != nom) {
                canal.Ecrire('!');
                _exit(0);
            }
            TPorteurInstance porteur;
            const bool refuse = InstanceDejaLancee(nom, "", &porteur);
            canal.Ecrire(!refuse ? 'L'
                         : porteur.Connu && porteur.Pid == parent && porteur.Uid == 0 &&
                                 porteur.Compte == racine
                             ? 'R'
                             : 'N');
            _exit(0);
        }
        ASSERT_GT(enfant, 0);
        EXPECT_EQ(canal.Lire(), 'R');
        EXPECT_EQ(compte_essai::IssueEnfant(enfant), 0);
    }
    TournerCentFois();
    EXPECT_EQ(demandes, 0);  // another account's connection is not a request
}

// Any account can take a name first (the abstract namespace has no rights): the program is then refused,
// and the refusal names that account's process, so that it can be ended; whether that process listens on the
// name (and answers) or only binds it (and never answers: it is found among the processes by its socket).
TEST_F(InstanceUnique, ANameTakenByAnotherProcessIsNamedWhetherItListensOrNot) {
    const struct {
        const char* Nom;
        bool Ecoute;
        bool AutreCompte;
    } cas[] = {
        {"another account's process that listens", true, true},
        {"another account's process bound without listening", false, true},
        {"a process of this account bound without listening", false, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        std::optional<compte_essai::TCompte> autre;
        if (c.AutreCompte) {
            autre = compte_essai::AutreCompte();
            if (geteuid() != 0 || !autre) {
                std::printf("skipped: %s (needs root and the account \"daemon\")\n", c.Nom);
                continue;
            }
        }
        const uid_t uid = autre ? autre->Uid : geteuid();
        compte_essai::TCanalEssai canal;
        const pid_t porteurPid = fork();
        if (porteurPid == 0) {
            if (autre && !compte_essai::DevenirAutreCompte(*autre)) _exit(100);
            if (PrendreLeNom(base_, c.Ecoute) < 0) _exit(101);
            canal.Ecrire('T');
            for (;;)
                pause();
        }
        ASSERT_GT(porteurPid, 0);
        const compte_essai::TEnfantTenant tenant(porteurPid);
        ASSERT_EQ(canal.Lire(), 'T');
        TPorteurInstance porteur;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(InstanceDejaLancee(base_, "", &porteur));
        const std::string erreur = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(porteur.Connu);
        EXPECT_EQ(porteur.Pid, static_cast<long>(porteurPid));
        EXPECT_EQ(porteur.Uid, uid);
        EXPECT_EQ(porteur.Compte, NomDuCompte(uid));
        EXPECT_NE(
            erreur.find("@tv-instance/" + base_ + " est tenu par le processus " + std::to_string(porteurPid) +
                        " du compte " + NomDuCompte(uid) + " (uid " + std::to_string(uid) + ")"),
            std::string::npos)
            << erreur;
    }
}

}  // namespace
}  // namespace plateforme
