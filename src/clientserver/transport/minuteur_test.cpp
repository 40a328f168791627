/*
 * Checks THorlogeManuelle: timers fire in due order, Maintenant reads each timer's own due time
 * when it fires, periodic timers repeat, and an expiry may restart or destroy its own timer.
 */
#include "clientserver/transport/minuteur.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(HorlogeManuelleTest, TimersFireInDueOrderAndPeriodicOnesRepeat) {
    THorlogeManuelle h;
    std::vector<std::string> suite;
    auto a = h.CreerMinuteur([&] { suite.push_back("a" + std::to_string(h.Maintenant())); });
    auto b = h.CreerMinuteur([&] { suite.push_back("b" + std::to_string(h.Maintenant())); });
    a->Demarrer(5000, true);
    b->Demarrer(12000);
    h.Avancer(4999);
    EXPECT_TRUE(suite.empty());
    // Time reaches 20000, so a fires at 5000, 10000, 15000 and 20000, and b fires once at 12000,
    // between a's second and third expiries; after that b has stopped and only a runs.
    h.Avancer(15001);
    EXPECT_EQ(suite, (std::vector<std::string>{"a5000", "a10000", "b12000", "a15000", "a20000"}));
    EXPECT_FALSE(b->Actif());
    EXPECT_EQ(h.NombreActifs(), 1u);
}

TEST(HorlogeManuelleTest, RestartAndDestructionFromAnExpiry) {
    THorlogeManuelle h;
    int n = 0;
    std::unique_ptr<IMinuteur> m;
    m = h.CreerMinuteur([&] {
        if (++n == 2)
            m.reset();  // destroys itself
        else
            m->Demarrer(100);
    });
    m->Demarrer(100);
    h.Avancer(1000);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(h.NombreActifs(), 0u);

    int k = 0;
    auto r = h.CreerMinuteur([&] { ++k; });
    r->Demarrer(100);
    h.Avancer(60);
    // Restarted at 60, the timer is due at 160, so nothing fires at 120 and it fires once at 160.
    r->Demarrer(100);  // counts again from zero
    h.Avancer(60);
    EXPECT_EQ(k, 0);
    h.Avancer(40);
    EXPECT_EQ(k, 1);
}

}  // namespace
