/*
 * Checks the growth rules of TMemoireExtensible: no room at first, fresh bytes read as zero,
 * content kept across moves, capacity at least doubling, and a refusal leaving the block
 * unchanged.
 */
#include "platform/memoire_extensible.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace plateforme {
namespace {

TEST(TMemoireExtensible, GrowsKeepingItsContentAndRefusesWhatNoSystemCanGive) {
    TMemoireExtensible m;
    EXPECT_EQ(m.Donnees(), nullptr);
    EXPECT_EQ(m.Capacite(), 0u);
    EXPECT_TRUE(m.Reserver(0));
    EXPECT_EQ(m.Donnees(), nullptr);
    ASSERT_TRUE(m.Reserver(10));
    ASSERT_GE(m.Capacite(), 10u);
    EXPECT_EQ(m.Donnees()[m.Capacite() - 1], 0) << "unwritten bytes read as zero";
    std::memcpy(m.Donnees(), "abcdefghij", 10);
    // Growing many times, each at least doubling, keeps every byte written.
    std::size_t avant = m.Capacite();
    for (int i = 0; i < 8; ++i) {
        // Asking for one byte beyond the room forces a growth each round; writing the last byte
        // touches the newest page.
        ASSERT_TRUE(m.Reserver(m.Capacite() + 1));
        EXPECT_GE(m.Capacite(), 2 * avant);
        avant = m.Capacite();
        m.Donnees()[m.Capacite() - 1] = static_cast<std::uint8_t>(i);
        EXPECT_EQ(0, std::memcmp(m.Donnees(), "abcdefghij", 10)) << i;
    }
    EXPECT_TRUE(m.Reserver(5)) << "a smaller size keeps the block";
    EXPECT_EQ(m.Capacite(), avant);
    const std::uint8_t* donnees = m.Donnees();
    // The largest size is over the ceiling in Reserver; 2^62 bytes passes the ceiling but no
    // mapping can hold it. Either refusal leaves the pointer and capacity unchanged.
    EXPECT_FALSE(m.Reserver(std::numeric_limits<std::size_t>::max()));
    EXPECT_FALSE(m.Reserver(std::size_t{1} << 62)) << "more than any address space";
    EXPECT_EQ(m.Donnees(), donnees);
    EXPECT_EQ(m.Capacite(), avant);
    EXPECT_EQ(0, std::memcmp(m.Donnees(), "abcdefghij", 10));
}

}  // namespace
}  // namespace plateforme
