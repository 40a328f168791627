/*
 * Checks building, union and the order-blind comparisons of event-id lists, including the
 * asymmetric results duplicates give, and that only the exact list [-1] is the all-events list.
 */
#include "foundation/object/abonnement_event_id.h"

#include <gtest/gtest.h>

#include <array>

namespace {
using L = TypeListeEventId;
}

TEST(TypeListeEventId, BuildingAndUnion) {
    EXPECT_EQ(CreerListeEventId(4).Ids, (std::vector<TypeEventId>{4}));
    const std::array<TypeEventId, 4> brut{3, 1, 3, 2};
    // The span constructor copies the raw ids as they are, duplicates and order kept.
    EXPECT_EQ(L(std::span<const TypeEventId>(brut)).Ids, (std::vector<TypeEventId>{3, 1, 3, 2}));
    struct Cas {
        L a, b, union_;
    };
    // Each case gives A, B and the expected union. The {-1}+{4} case shows that the operator
    // treats -1 as an ordinary id.
    const Cas cas[] = {
        {{3, 5}, {5, 7}, {3, 5, 7}},
        {{}, {2, 2, 1}, {2, 1}},
        {{3, 3}, {3}, {3, 3}},  // A is kept as it is
        {{1}, {}, {1}},
        {{-1}, {4}, {-1, 4}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ((c.a + c.b).Ids, c.union_.Ids);
}

TEST(TypeListeEventId, ComparisonsIgnoreOrder) {
    struct Cas {
        L a, b;
        bool egal, inclus, strict;
    };
    // Each case gives the expected ==, <= and < results. != is checked as the negation of ==.
    const Cas cas[] = {
        {{}, {}, true, true, false},
        {{1, 2}, {2, 1}, true, true, false},
        {{1}, {1, 2}, false, true, true},
        {{1, 2}, {1}, false, false, false},
        // Equality only looks for A's elements in B: with duplicates it is not symmetric.
        {{1, 1}, {1, 2}, true, true, false},
        {{1, 2}, {1, 1}, false, false, false},
        {{1, 1, 2}, {1, 2, 2}, true, true, false},
        {{3}, {4}, false, false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::PrintToString(c.a.Ids) + " / " + testing::PrintToString(c.b.Ids));
        EXPECT_EQ(c.a == c.b, c.egal);
        EXPECT_EQ(c.a != c.b, !c.egal);
        EXPECT_EQ(c.a <= c.b, c.inclus);
        EXPECT_EQ(c.a < c.b, c.strict);
        // The three-way answer is derived from the expected flags: 0 if equal, -1 if strictly
        // included, otherwise 1.
        EXPECT_EQ(ComparerListesEventId(c.a, c.b), c.egal ? 0 : (c.strict ? -1 : 1));
    }
}

TEST(TypeListeEventId, AllEventsListIsExactlyMinusOne) {
    EXPECT_EQ(TousLesEvenements().Ids, (std::vector<TypeEventId>{-1}));
    EXPECT_TRUE(TousLesEvenements().EstTousLesEvenements());
    // [4,-1] holds -1 but is an ordinary two-element list, not the all-events list.
    EXPECT_FALSE(L({4, -1}).EstTousLesEvenements());
    EXPECT_FALSE(L().EstTousLesEvenements());
    EXPECT_TRUE(L({4, -1}).Contient(-1));
    EXPECT_FALSE(L({4, -1}).Contient(5));
    EXPECT_EQ(L({4, -1}).Count(), 2);
}
