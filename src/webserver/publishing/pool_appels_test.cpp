#include "webserver/publishing/pool_appels.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The calls queue per client key and the keys take turns: with two workers busy on one address's calls and
// 200 more of them queued, the first worker freed starts the other addresses' calls before the flood's next
// one (the second worker still holding its call); each key's calls start in the order they came.
TEST(PoolAppels, LesClesPassentChacuneASonTour) {
    TPoolAppels pool(2);
    TPorteTest premiere, seconde;
    std::mutex verrou;
    std::condition_variable change;
    std::vector<std::string> ordre;  // "key:index" of each task as it starts
    const auto tache = [&](const std::string& Nom, TPorteTest* Porte) {
        return [&, Nom, Porte] {
            {
                const std::lock_guard<std::mutex> v(verrou);
                ordre.push_back(Nom);
                change.notify_all();
            }
            if (Porte != nullptr) Porte->Attendre();
        };
    };
    // Both workers take a call of the flooding address and hold it.
    ASSERT_TRUE(pool.Soumettre(tache("A:0", &premiere), "192.0.2.1"));
    premiere.AttendreArrivees(1);
    ASSERT_TRUE(pool.Soumettre(tache("A:1", &seconde), "192.0.2.1"));
    seconde.AttendreArrivees(1);
    for (int i = 2; i < 202; ++i)
        ASSERT_TRUE(pool.Soumettre(tache("A:" + std::to_string(i), nullptr), "192.0.2.1"));
    ASSERT_TRUE(pool.Soumettre(tache("B:0", nullptr), "2001:db8:0:1::/64"));
    ASSERT_TRUE(pool.Soumettre(tache("B:1", nullptr), "2001:db8:0:1::/64"));
    ASSERT_TRUE(pool.Soumettre(tache("C:0", nullptr), "198.51.100.7"));
    EXPECT_EQ(pool.EnAttente(), 203u);
    // One worker freed: it runs every queued call while the other holds its own.
    premiere.Ouvrir();
    {
        std::unique_lock<std::mutex> v(verrou);
        ASSERT_TRUE(change.wait_for(v, std::chrono::seconds(60), [&] { return ordre.size() == 205; }));
    }
    seconde.Ouvrir();
    pool.Arreter(true);
    ASSERT_EQ(ordre.size(), 205u);
    const std::vector<std::string> debut(ordre.begin(), ordre.begin() + 5);
    EXPECT_EQ(debut, (std::vector<std::string>{"A:0", "A:1", "B:0", "C:0", "B:1"}));
    for (int i = 2; i < 202; ++i)
        EXPECT_EQ(ordre[static_cast<std::size_t>(i) + 3], "A:" + std::to_string(i));
}

// One address alone is served by every worker at once.
TEST(PoolAppels, UneCleSeuleOccupeTousLesTravailleurs) {
    TPoolAppels pool(3);
    TPorteTest porte;
    std::atomic<int> faites{0};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(pool.Soumettre(
            [&] {
                porte.Attendre();
                ++faites;
            },
            "192.0.2.1"));
    porte.AttendreArrivees(3);
    porte.Ouvrir();
    pool.Arreter(true);
    EXPECT_EQ(faites, 3);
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
