// The application object's run: the main loop on a scripted queue, exceptions from handlers and services,
// nested start-up, a failed start-up, the forms it owns.
#include "app/application_calvane.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/environnement_test.h"
#include "foundation/services/service_calvane.h"
#include "foundation/services/services_application.h"
#include "platform/interface_utilisateur_enregistreuse.h"

namespace {

// Registers the shared test environment for the whole test program at static initialisation.
const auto* const kEnvironnement = testing::AddGlobalTestEnvironment(new EnvironnementApplication);

// The shared record of what ran, in order. Each fixture's SetUp clears it, and the tests compare
// it with an expected list.
std::vector<std::string> journal;

// A kind-0 service that writes "s<n>" at its n-th run and runs the script's step for that run.
class TServiceScript : public TServiceCalvane {
  public:
    TServiceScript() : TServiceCalvane("TServiceScript", nullptr) {}
    std::function<void(int)> Etape;
    int Executions = 0;
    // Logs "desactive" only on a change from active to inactive, so the final DesactiverTout shows
    // exactly once.
    void SetActif(bool Valeur) override {
        if (!Valeur && GetActif()) journal.push_back("desactive");
        TServiceCalvane::SetActif(Valeur);
    }

  protected:
    TObject* Traiter() override {
        // Executions counts from 1, so Etape(1) is the pass after the first empty queue.
        ++Executions;
        journal.push_back("s" + std::to_string(Executions));
        if (Etape) Etape(Executions);
        return nullptr;
    }
};

// Counts Finaliser calls, and can make Initialiser fail after the base one has already counted,
// the case Executer must still finalise.
class TApplicationTest : public TApplicationCalvane {
  public:
    int Finalisations = 0;
    bool EchouerInitialisation = false;
    void Initialiser() override {
        TApplicationCalvane::Initialiser();
        if (EchouerInitialisation)
            throw std::runtime_error(
                "initialisation refus\xE9"
                "e");
    }
    void Finaliser() override {
        ++Finalisations;
        TApplicationCalvane::Finaliser();
    }
};

class TFicheTest : public TObject {
  public:
    explicit TFicheTest(std::string Nom) : Nom_(std::move(Nom)) {}
    // The destructor's log line shows the order in which the application frees its forms.
    ~TFicheTest() override { journal.push_back("libere " + Nom_); }

  private:
    std::string Nom_;
};

class BoucleMessages : public testing::Test {
  protected:
    void SetUp() override {
        journal.clear();
        // Resetting the platform before and after each test keeps one test's Terminer from ending
        // the next test's loop.
        Plateforme().Reprendre();
        // Earlier runs deactivate every service; the script's service is active for its run.
        TServicesApplication::Enregistrer(&Service, 0, 2, true);
    }
    void TearDown() override {
        TServicesApplication::Retirer(&Service);
        Plateforme().Reprendre();
    }
    // Queues a call that logs Nom and then runs Action during the loop's handling of that message.
    void Poster(const std::string& Nom, std::function<void()> Action = {}) {
        Plateforme().PosterAppel([Nom, Action] {
            journal.push_back(Nom);
            if (Action) Action();
        });
    }

    TServiceScript Service;
    plateforme::TInterfaceUtilisateurEnregistreuse Interface;
};

// Trace: m1 empties the queue, giving s1 and then repos. s1 posted m2 and m3, which are handled
// before the next empty queue gives s2 and repos. s2 posted m4, which terminates, so no idle step
// follows. s3 is the pass after the loop, then deactivation.
TEST_F(BoucleMessages, ServicesRunOnlyWhenTheQueueIsEmptyOnceMoreAfterTheLoopThenAreDeactivated) {
    TApplicationTest application;
    application.SurReposApplication = [](TObject*, bool&) { journal.push_back("repos"); };
    Poster("m1");
    Service.Etape = [this](int n) {
        if (n == 1) {
            Poster("m2");
            Poster("m3");
        } else if (n == 2) {
            Poster("m4", [] { Plateforme().Terminer(); });
        }
    };
    application.Executer();
    const std::vector<std::string> attendu{"m1", "s1",    "repos", "m2", "m3",
                                           "s2", "repos", "m4",    "s3", "desactive"};
    EXPECT_EQ(journal, attendu);
    EXPECT_EQ(application.Finalisations, 1);
    EXPECT_EQ(application.NiveauInitialisation, 0);
    EXPECT_EQ(application.CodeSortie(), 0);
}

// No message is posted, so each empty queue runs the service and then the idle step. Done set to
// false twice asks for two more rounds, and the third terminates; the final pass makes four
// service runs.
TEST_F(BoucleMessages, IdleStepThatIsNotDoneRunsAgainWithoutWaiting) {
    TApplicationTest application;
    int repos = 0;
    application.SurReposApplication = [&repos](TObject*, bool& Done) {
        EXPECT_TRUE(Done);
        ++repos;
        if (repos < 3)
            Done = false;
        else
            Plateforme().Terminer();
    };
    application.Executer();
    EXPECT_EQ(repos, 3);
    EXPECT_EQ(Service.Executions, 4);  // before each idle step, and once after the loop
}

// Both the message's and the service's exceptions reach the loop's handler, which shows their text
// through the recording interface. The loop goes on, and the exit code stays 0.
TEST_F(BoucleMessages, ExceptionsOfHandlersAndServicesAreReportedAndTheLoopGoesOn) {
    TApplicationTest application;
    Poster("m1", [] { throw std::runtime_error("panne du message"); });
    Service.Etape = [this](int n) {
        if (n == 1) {
            Poster("m2");
            throw std::runtime_error("panne du service");
        }
        if (n == 2) Poster("m3", [] { Plateforme().Terminer(); });
    };
    application.Executer();
    const std::vector<std::string> attendu{"m1", "s1", "m2", "s2", "m3", "s3", "desactive"};
    EXPECT_EQ(journal, attendu);
    EXPECT_EQ(Interface.Messages(), (std::vector<std::string>{"panne du message", "panne du service"}));
    EXPECT_EQ(application.CodeSortie(), 0);
}

// The start fails after the counter rose, so Finaliser still acts at level 1 and brings it to 0;
// m1 stays queued.
TEST_F(BoucleMessages, AFailedStartUpEndsTheLoopAtOnceAndFinalisesOnce) {
    TApplicationTest application;
    application.EchouerInitialisation = true;
    Poster("m1");
    application.Executer();
    EXPECT_EQ(application.Finalisations, 1);
    EXPECT_EQ(application.NiveauInitialisation, 0);
    EXPECT_EQ(application.CodeSortie(), 1);
    EXPECT_TRUE(Plateforme().Termine());
    // The loop did not run: only the pass after it.
    EXPECT_EQ(journal, (std::vector<std::string>{"s1", "desactive"}));
    // m1 is still queued because the loop never ran, so it is handled here rather than left in the
    // queue.
    Plateforme().TraiterMessagesEnAttente();
}

// Two Initialiser calls raise the level to 2. The first Finaliser only counts down; the second, at
// level 1, frees B and then A.
TEST_F(BoucleMessages, NestedInitialiserOnlyCountsAndTheOutermostFinaliserFreesTheForms) {
    TApplicationTest application;
    application.Initialiser();
    application.Initialiser();
    EXPECT_EQ(application.NiveauInitialisation, 2);
    TObject* premiere = application.CreerFiche(std::make_unique<TFicheTest>("A"));
    application.CreerFiche(std::make_unique<TFicheTest>("B"));
    EXPECT_EQ(application.CreerFiche(nullptr), nullptr);
    EXPECT_EQ(application.Fiches().front(), premiere);
    application.Finaliser();
    EXPECT_EQ(application.NiveauInitialisation, 1);
    EXPECT_TRUE(journal.empty());
    application.Finaliser();
    EXPECT_EQ(application.NiveauInitialisation, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"libere B", "libere A"}));
    EXPECT_TRUE(application.Fiches().empty());
}

// A bare root application drops the titles, clears the title it reads, and is not in service mode.
TEST(ApplicationCalvane, TheRootLayerShowsPlainMessagesAndHasNoDialogTitles) {
    plateforme::TInterfaceUtilisateurEnregistreuse interface;
    TApplicationCalvane application;
    application.AfficherMessage("Titre", "Texte");
    application.AfficherRapport("Titre", "Rapport");
    EXPECT_EQ(interface.Messages(), (std::vector<std::string>{"Texte", "Rapport"}));
    std::string titre = "x";
    application.LireTitreDialogue("Dialogue", titre);
    EXPECT_EQ(titre, "");
    EXPECT_FALSE(application.EnModeService());
}

}  // namespace
