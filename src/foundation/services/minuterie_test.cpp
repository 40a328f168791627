// The timer's thread sleeps until the earliest deadline, or without one while nothing is planned, and is
// woken only when a plan or a cancel changes what it waits for.
#include "foundation/services/minuterie.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "platform/attente_test.h"

namespace {

// Waits (with a generous ceiling) until the thread sleeps for Echeance; answers its state then.
TMinuterie::TEtat AttendreSommeil(const TMinuterie& M, std::optional<std::int64_t> Echeance) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(attente_essais::kPlafondMs);
    TMinuterie::TEtat etat = M.Etat();
    while (!(etat.EnAttente && etat.Echeance == Echeance) && std::chrono::steady_clock::now() < limite) {
        std::this_thread::yield();
        etat = M.Etat();
    }
    EXPECT_TRUE(etat.EnAttente);
    EXPECT_EQ(etat.Echeance, Echeance);
    return etat;
}

const int kCle1 = 1;
const int kCle2 = 2;
const int kCle3 = 3;

TEST(Minuterie, SleepsUntilTheEarliestDeadlineAndWithoutAnyWhenNothingIsPlanned) {
    TMinuterie m;
    EXPECT_FALSE(m.Etat().EnAttente);  // no thread before the first plan
    const std::int64_t t = SecondesMonotones() + 3600;
    m.Planifier(&kCle1, t, [] {});
    const std::uint64_t reveils = AttendreSommeil(m, t).Reveils;
    // A later plan does not wake it; an earlier one does, once.
    m.Planifier(&kCle2, t + 3600, [] {});
    m.Planifier(&kCle3, t - 1800, [] {});
    EXPECT_EQ(AttendreSommeil(m, t - 1800).Reveils, reveils + 1);
    // A new plan of a key replaces its previous one; cancelling a plan it does not sleep for wakes nothing.
    m.Planifier(&kCle3, t + 7200, [] {});
    const std::uint64_t remplace = AttendreSommeil(m, t).Reveils;
    m.Annuler(&kCle3);
    m.Planifier(&kCle3, t - 60, [] {});
    EXPECT_EQ(AttendreSommeil(m, t - 60).Reveils, remplace + 1);
    m.Annuler(&kCle3);
    AttendreSommeil(m, t);
    m.Annuler(&kCle1);
    AttendreSommeil(m, t + 3600);
    m.Annuler(&kCle2);
    const std::uint64_t avant = AttendreSommeil(m, std::nullopt).Reveils;
    // Cancelling what is not planned changes nothing.
    m.Annuler(&kCle2);
    EXPECT_EQ(AttendreSommeil(m, std::nullopt).Reveils, avant);
}

TEST(Minuterie, ADeadlineReachedRunsItsActionWhichMayPlanAgain) {
    TMinuterie m;
    std::promise<void> deuxieme;
    int fois = 0;
    m.Planifier(&kCle1, SecondesMonotones() - 1, [&] {
        if (++fois == 1) m.Planifier(&kCle1, SecondesMonotones() - 1, [&] { deuxieme.set_value(); });
    });
    // The first action planned the key again; the second ran.
    ASSERT_EQ(deuxieme.get_future().wait_for(std::chrono::milliseconds(attente_essais::kPlafondMs)), std::future_status::ready);
    EXPECT_EQ(fois, 1);
    AttendreSommeil(m, std::nullopt);
}

// Retirer returns once the key's running action has ended: what it uses can then go.
TEST(Minuterie, RetirerWaitsForTheRunningAction) {
    TMinuterie m;
    std::promise<void> commencee;
    std::promise<void> liberee;
    std::shared_future<void> liberation = liberee.get_future().share();
    std::atomic<bool> finie{false};
    m.Planifier(&kCle1, SecondesMonotones() - 1, [&] {
        commencee.set_value();
        liberation.wait();
        finie = true;
    });
    ASSERT_EQ(commencee.get_future().wait_for(std::chrono::milliseconds(attente_essais::kPlafondMs)), std::future_status::ready);
    std::atomic<bool> retiree{false};
    std::thread t([&] {
        m.Retirer(&kCle1);
        retiree = true;
        EXPECT_TRUE(finie.load());
    });
    liberee.set_value();
    t.join();
    EXPECT_TRUE(retiree.load());
}

}  // namespace
