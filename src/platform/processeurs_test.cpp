/*
 * Checks that ProcesseursPermis follows the affinity mask: the whole mask first, then a mask of
 * only its lowest allowed processor. The original mask is put back afterwards so later tests run
 * with it.
 */
#include "platform/processeurs.h"

#include <gtest/gtest.h>

#include <sched.h>

namespace {

TEST(Processeurs, TheAffinityCounts) {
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
}

}  // namespace
