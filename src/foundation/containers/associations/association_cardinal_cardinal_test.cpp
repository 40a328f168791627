/*
 * Checks that the empty value is the one given at creation, not zero.
 */
#include "foundation/containers/associations/association_cardinal_cardinal.h"

#include <gtest/gtest.h>

TEST(TAssociationCardinalCardinal, TheEmptyValueIsTheOneGiven) {
    TAssociationCardinalCardinal a(7, false);
    a.Ecrire(1, 0);
    EXPECT_TRUE(a.Existe(1));
    EXPECT_EQ(a.Lire(1), 0u);
    a.Ecrire(2, 7);
    EXPECT_FALSE(a.Existe(2));
    // Writing the empty value 7 to the present key 1 removes it, so no keys remain and reading key
    // 1 gives 7.
    a.Ecrire(1, 7);
    EXPECT_EQ(a.NombreCles(), 0);
    EXPECT_EQ(a.Lire(1), 7u);
}
