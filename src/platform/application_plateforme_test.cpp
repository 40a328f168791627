// The event-loop glue: the "queue empty" hook fires only when nothing is pending (Qt's UNIX dispatcher), the
// idle step asks to run again, exceptions stay in the loop; the timer; the stop signal.
#include "platform/application_plateforme.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/attente_test.h"
#include "platform/boucle_essais_test.h"
#include "platform/krn_timer.h"
#include "platform/signal_arret.h"

namespace plateforme {
namespace {

TApplicationPlateforme& Application() {
    static int argc = 1;
    static char nom[] = "platform_tests";
    static char* argv[] = {nom, nullptr};
    return TApplicationPlateforme::Creer(argc, argv);
}

using boucle_essais::Boucler;

class Boucle : public testing::Test {
  protected:
    void SetUp() override {
        A.Reprendre();
        A.SetSurFileVide(nullptr);
        A.SetSurRepos(nullptr);
        A.SetSurTerminer(nullptr);
        A.SetGestionnaireException(nullptr);
    }
    void TearDown() override { SetUp(); }
    TApplicationPlateforme& A = Application();
};

TEST_F(Boucle, TheQueueEmptyHookFiresOnceAfterABurstOfPostedCalls) {
    EXPECT_STREQ(std::getenv("QT_NO_GLIB"), "1");
    EXPECT_EQ(TApplicationPlateforme::Instance(), &A);
    EXPECT_FALSE(A.EstFenetree());
    int traites = 0;
    std::vector<int> vus;
    for (int i = 0; i < 1000; ++i)
        A.PosterAppel([&traites] { ++traites; });
    A.SetSurFileVide([&] {
        vus.push_back(traites);
        A.Terminer();
    });
    Boucler(A);
    EXPECT_EQ(vus, std::vector<int>{1000});
}

TEST_F(Boucle, TheIdleStepInPlaceCanBeReadBack) {
    int appels = 0;
    A.SetSurRepos([&](bool&) { ++appels; });
    auto lu = A.SurRepos();
    ASSERT_TRUE(lu);
    bool fini = true;
    lu(fini);
    EXPECT_EQ(appels, 1);
    A.SetSurRepos(nullptr);
    EXPECT_FALSE(A.SurRepos());
}

TEST_F(Boucle, TheExceptionHandlerInPlaceCanBeReadBack) {
    int appels = 0;
    A.SetGestionnaireException([&](std::exception_ptr) { ++appels; });
    auto lu = A.GestionnaireException();
    ASSERT_TRUE(lu);
    lu(nullptr);
    EXPECT_EQ(appels, 1);
    A.SetGestionnaireException(nullptr);
    EXPECT_FALSE(A.GestionnaireException());
}

TEST_F(Boucle, TheIdleStepThatIsNotDoneRunsAgainWithoutWaiting) {
    boucle_essais::VerifierReposNonFini(A);
}

TEST_F(Boucle, ExceptionsOfHandlersAndHooksGoToTheHandlerAndTheLoopGoesOn) {
    boucle_essais::VerifierExceptions(A);
}

TEST_F(Boucle, TerminerFromAnotherThreadWakesTheWaitingLoop) {
    std::thread t([this] { A.Terminer(); });
    Boucler(A);
    t.join();
    EXPECT_TRUE(A.Termine());
    A.Reprendre();
    EXPECT_FALSE(A.Termine());
}

// The end hook reaches a loop nested in the main loop (as a modal window's): Terminer from another thread
// runs it there once, however often it is called, and again after Reprendre.
TEST_F(Boucle, TheEndHookRunsOnceOnTheMainThreadInsideANestedLoop) {
    int appels = 0;
    QEventLoop* imbriquee = nullptr;
    A.SetSurTerminer([&] {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        ++appels;
        if (imbriquee != nullptr) imbriquee->quit();
    });
    A.PosterAppel([&] {
        QEventLoop boucle;
        imbriquee = &boucle;
        // A bound, should the hook never come.
        QTimer::singleShot(attente_essais::kPlafondMs, &boucle, &QEventLoop::quit);
        std::thread t([this] {
            A.Terminer();
            A.Terminer();
        });
        boucle.exec();
        t.join();
        imbriquee = nullptr;
    });
    Boucler(A);
    A.TraiterMessagesEnAttente();
    EXPECT_EQ(appels, 1);
    A.Reprendre();
    A.Terminer();
    A.TraiterMessagesEnAttente();
    EXPECT_EQ(appels, 2);
}

TEST_F(Boucle, TheTimerFiresWhileEnabledWithAnEventAndKeepsItsTag) {
    TKrnTimer timer;
    EXPECT_EQ(timer.Tag, 0);
    EXPECT_EQ(timer.GetInterval(), 1000u);
    EXPECT_TRUE(timer.GetEnabled());
    timer.Tag = 7;
    int tops = 0;
    timer.SetInterval(1);
    timer.SetOnTimer([&](TKrnTimer& t) {
        EXPECT_EQ(t.Tag, 7);
        if (++tops == 3) {
            t.SetEnabled(false);
            A.PosterAppel([this] { A.Terminer(); });
        }
    });
    Boucler(A);
    EXPECT_EQ(tops, 3);
}

TEST(AttenteArret, ASignalOrAWakeUpEndsTheWaitAndTheDispositionIsRestored) {
    // Whatever the test was started with (nohup ignores SIGHUP), the default disposition first.
    struct sigaction avantHup {};
    struct sigaction defaut {};
    defaut.sa_handler = SIG_DFL;
    sigaction(SIGHUP, &defaut, &avantHup);
    {
        TAttenteArret attente;
        EXPECT_EQ(attente.SignalRecu(), 0);
        for (const int signal :
             {SIGTERM, SIGINT, SIGHUP, SIGTERM}) {  // which one, as the program's end says it
            raise(signal);
            EXPECT_EQ(attente.Attendre(), TAttenteArret::TCause::Signal);
            EXPECT_EQ(attente.SignalRecu(), signal);
        }
        std::thread t([&attente] { attente.Reveiller(); });
        EXPECT_EQ(attente.Attendre(), TAttenteArret::TCause::Reveil);
        t.join();
    }
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction action {};
        sigaction(signal, nullptr, &action);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << signal;
    }
    // Started ignoring SIGHUP: it stays ignored (no stop), and so it is left.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGHUP, &ignore, nullptr);
    {
        TAttenteArret attente;
        raise(SIGHUP);
        std::thread t([&attente] { attente.Reveiller(); });
        EXPECT_EQ(attente.Attendre(), TAttenteArret::TCause::Reveil);
        t.join();
    }
    struct sigaction apres {};
    sigaction(SIGHUP, nullptr, &apres);
    EXPECT_EQ(apres.sa_handler, SIG_IGN);
    sigaction(SIGHUP, &avantHup, nullptr);
}

}  // namespace
}  // namespace plateforme
