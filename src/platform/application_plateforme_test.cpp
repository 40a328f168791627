// The event-loop glue: the "queue empty" hook fires only when nothing is pending (Qt's UNIX dispatcher), the
// idle step asks to run again, exceptions stay in the loop; the timer; the stop signal.
#include "platform/application_plateforme.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/attente_test.h"
#include "platform/boucle_essais_test.h"
#include "platform/files/compte_essai_test.h"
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

// The state letter of a thread of this process (/proc/self/task/<tid>/stat); 0 when unreadable.
char EtatFil(pid_t Fil) {
    std::ifstream f("/proc/self/task/" + std::to_string(Fil) + "/stat");
    std::string texte;
    if (!std::getline(f, texte)) return 0;
    const std::size_t fin = texte.rfind(')');
    return fin != std::string::npos && fin + 2 < texte.size() ? texte[fin + 2] : 0;
}

// Once the program has been asked to end, a loop that runs then (the end's wait, its box) waits for its
// events: with nothing pending the main thread sleeps in the dispatcher's wait, and a call posted from
// another thread (which posts only once it has seen the main thread asleep, three times in a row) wakes it. A
// loop that spun instead would never be seen asleep: the other thread then posts after the cap, and says so.
TEST_F(Boucle, AfterTheEndALoopWaitsForItsEventsWithoutSpinning) {
    A.Terminer();
    A.TraiterMessagesEnAttente();
    const pid_t principal = static_cast<pid_t>(::syscall(SYS_gettid));
    std::atomic<bool> vuEndormi{false};
    QEventLoop boucle;
    std::thread autre([&] {
        const auto limite =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(attente_essais::kPlafondMs);
        int endormi = 0;
        while (endormi < 3 && std::chrono::steady_clock::now() < limite) {
            endormi = EtatFil(principal) == 'S' ? endormi + 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        vuEndormi = endormi == 3;
        A.PosterAppel([&boucle] { boucle.quit(); });
    });
    boucle.exec();
    autre.join();
    EXPECT_TRUE(vuEndormi) << "the loop never slept: it spun";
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

// Several waits live at once (the run's watch, the service's dispatcher): each hears every stop signal; the
// handlers stay while one lives and the dispositions come back with the last; a bounded wait answers Delai.
TEST(AttenteArret, SeveralWaitsEachHearEverySignalAndABoundedWaitEnds) {
    struct sigaction avantHup {};
    struct sigaction defaut {};
    defaut.sa_handler = SIG_DFL;
    sigaction(SIGHUP, &defaut, &avantHup);
    {
        TAttenteArret premiere;
        EXPECT_EQ(premiere.Attendre(std::chrono::milliseconds(0)), TAttenteArret::TCause::Delai);
        {
            TAttenteArret seconde;
            raise(SIGINT);
            EXPECT_EQ(premiere.Attendre(), TAttenteArret::TCause::Signal);
            EXPECT_EQ(seconde.Attendre(), TAttenteArret::TCause::Signal);
            EXPECT_EQ(premiere.SignalRecu(), SIGINT);
            EXPECT_EQ(seconde.SignalRecu(), SIGINT);
            EXPECT_TRUE(ArretDemande());
        }
        // The first still hears them; the second's end changed nothing.
        raise(SIGTERM);
        EXPECT_EQ(premiere.Attendre(std::chrono::milliseconds(attente_essais::kPlafondMs)),
                  TAttenteArret::TCause::Signal);
        EXPECT_EQ(premiere.SignalRecu(), SIGTERM);
        EXPECT_TRUE(ArretDemande());
    }
    EXPECT_FALSE(ArretDemande());
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction action {};
        sigaction(signal, nullptr, &action);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << signal;
    }
    sigaction(SIGHUP, &avantHup, nullptr);
}

// The run's watch: at a stop signal it calls its hook, then gives the program its bound to end in order. A
// program that ends meanwhile (the watch destroyed) ends as it chose (exit code 0); one stuck where nothing
// sees the stop (a read that never returns) is ended by the signal itself once the bound has passed. Each
// case runs in a child that gives up by SIGALRM after a minute.
TEST(VeilleArret, AStopSignalCallsTheHookThenTheBoundEndsAStuckProgram) {
    for (const bool bloque : {false, true}) {
        SCOPED_TRACE(bloque ? "stuck" : "ending in order");
        compte_essai::TCanalEssai pret, entendu;
        int fin[2];
        ASSERT_EQ(::pipe(fin), 0);
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            ::alarm(60);
            ::signal(SIGTERM, SIG_DFL);
            {
                TVeilleArret veille(
                    [&](int Signal) {
                        entendu.Ecrire(Signal == SIGTERM ? 'S' : 'X');
                        if (!bloque) [[maybe_unused]]
                            const ssize_t n = ::write(fin[1], "F", 1);
                    },
                    std::chrono::milliseconds(bloque ? 100 : 10 * 60 * 1000));
                pret.Ecrire('P');
                // Stuck: the read never returns (the write end stays open here). In order: the hook's word.
                char octet = 0;
                while (::read(fin[0], &octet, 1) < 0 && errno == EINTR) {
                }
            }
            ::_exit(0);
        }
        ::close(fin[0]);
        ASSERT_EQ(pret.Lire(), 'P');
        ::kill(enfant, SIGTERM);
        EXPECT_EQ(entendu.Lire(), 'S');
        EXPECT_EQ(compte_essai::IssueEnfant(enfant), bloque ? 200 + SIGTERM : 0);
        ::close(fin[1]);
    }
}

}  // namespace
}  // namespace plateforme
