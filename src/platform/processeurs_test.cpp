#include "platform/processeurs.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <thread>

namespace {

TEST(Processeurs, TheAffinityCountsAndANicerThreadLeavesTheOthersAsTheyAre) {
    cpu_set_t avant;
    ASSERT_EQ(sched_getaffinity(0, sizeof avant, &avant), 0);
    const std::size_t tous = plateforme::ProcesseursPermis();
    EXPECT_EQ(tous, static_cast<std::size_t>(CPU_COUNT(&avant)));
    // One processor allowed, then the affinity put back.
    cpu_set_t un;
    CPU_ZERO(&un);
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &avant)) {
            CPU_SET(c, &un);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof un, &un), 0);
    EXPECT_EQ(plateforme::ProcesseursPermis(), 1u);
    ASSERT_EQ(sched_setaffinity(0, sizeof avant, &avant), 0);

    const int principal = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    int fil = 0;
    bool abaisse = false;
    std::thread t([&] {
        const int debut = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        abaisse = plateforme::AbaisserPrioriteFilCourant(3);
        fil = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())) - debut;
    });
    t.join();
    EXPECT_TRUE(abaisse);
    EXPECT_EQ(fil, 3);
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), principal);
}

}  // namespace
