#include "dataengines/xi/memoire.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

bool EstNul(const void* p, std::size_t n) {
    const auto* octets = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
        if (octets[i] != 0) return false;
    return true;
}

TEST(Memoire, AllocationZeroFilledAndNothingForZero) {
    void* p = AllouerMemoire(64);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(EstNul(p, 64));
    LibererMemoire(p, 64);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(AllouerMemoire(0), nullptr);
    LibererMemoire(p);  // nullptr is accepted
}

TEST(Memoire, ResizeKeepsPrefixAndZeroFillsTheRest) {
    auto* p = static_cast<std::uint8_t*>(AllouerMemoire(4));
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(i + 1);

    std::uint8_t* avant = p;
    EXPECT_EQ(RedimensionnerMemoire(p, 4, 4), avant);  // equal sizes leave the block

    RedimensionnerMemoire(p, 4, 8);
    const std::uint8_t grand[8] = {1, 2, 3, 4, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(p, grand, 8));

    RedimensionnerMemoire(p, 8, 2);
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1], 2);

    EXPECT_EQ(RedimensionnerMemoire(p, 2, 0), nullptr);
    EXPECT_EQ(p, nullptr);

    RedimensionnerMemoire(p, 0, 3);  // growing from nothing
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(EstNul(p, 3));
    LibererMemoire(p);
}

}  // namespace
