#include "webserver/publishing/pool_appels.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/results/puits_erreurs.h"
#include "webserver/publishing/porte_test.h"

namespace {

TEST(PoolAppels, EveryTaskRunsOnAWorkerAndTheWorkersRunAtOnce) {
    TPoolAppels pool(4);
    EXPECT_EQ(pool.Taille(), 4u);
    TPorteTest porte;
    std::atomic<int> faites{0};
    std::mutex verrou;
    std::vector<std::thread::id> fils;
    // Four tasks stand at the gate together: four workers run at once.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(pool.Soumettre([&] {
            {
                const std::lock_guard<std::mutex> v(verrou);
                fils.push_back(std::this_thread::get_id());
            }
            porte.Attendre();
            ++faites;
        }));
    porte.AttendreArrivees(4);
    for (int i = 0; i < 96; ++i)
        pool.Soumettre([&] { ++faites; });
    porte.Ouvrir();
    pool.Arreter(true);
    EXPECT_EQ(faites, 100);
    for (const std::thread::id id : fils)
        EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(TPoolAppels(0).Taille(), 1u);
}

TEST(PoolAppels, StoppingFinishesTheRunningTasksAndDropsOrRunsTheQueuedOnes) {
    for (const bool terminer : {false, true}) {
        SCOPED_TRACE(terminer);
        TPoolAppels pool(1);
        TPorteTest porte;
        std::atomic<int> lancees{0};
        pool.Soumettre([&] {
            porte.Attendre();
            ++lancees;
        });
        porte.AttendreArrivees(1);
        for (int i = 0; i < 3; ++i)
            pool.Soumettre([&] { ++lancees; });
        EXPECT_EQ(pool.EnAttente(), 3u);
        std::thread ouvreur([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            porte.Ouvrir();
        });
        pool.Arreter(terminer);
        ouvreur.join();
        // The running task always finishes; the queued ones run only when asked.
        EXPECT_EQ(lancees, terminer ? 4 : 1);
        EXPECT_EQ(pool.EnAttente(), 0u);
        EXPECT_FALSE(pool.Soumettre([&] { ++lancees; }));
        pool.Arreter();
        EXPECT_EQ(lancees, terminer ? 4 : 1);
    }
}

TEST(PoolAppels, ATaskThatThrowsIsReportedAndTheWorkerGoesOn) {
    TPuitsErreursCollecteur puits;
    std::atomic<int> faites{0};
    {
        TPoolAppels pool(1);
        pool.Soumettre([] { throw std::runtime_error("panne"); });
        pool.Soumettre([] { throw 3; });
        pool.Soumettre([&] { ++faites; });
        pool.Arreter(true);
    }
    const std::vector<std::string> erreurs = puits.Textes();
    EXPECT_EQ(faites, 1);
    ASSERT_EQ(erreurs.size(), 2u);
    EXPECT_EQ(puits.Erreurs()[0].Origine, "ServeurHttp");
    EXPECT_NE(erreurs[0].find("panne"), std::string::npos);
}

}  // namespace

namespace {

// The processor time the process has used, in milliseconds.
double TempsProcesseurMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// An idle pool sleeps: after a call, the worker that watches the queue gives up within its watch time and
// nothing runs until the next task (a server waiting for its users must not keep a processor busy).
TEST(PoolAppels, UnPoolAuReposNeTournePas) {
    TPoolAppels pool(4);
    std::atomic<int> faites{0};
    ASSERT_TRUE(pool.Soumettre([&] { ++faites; }));
    while (faites.load() == 0)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double avant = TempsProcesseurMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(TempsProcesseurMs() - avant, 60.0);
}

}  // namespace
