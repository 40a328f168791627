/*
 * Tests the child array on its own, with bare delegates as elements: its settings, its refusal of
 * duplicates, its survival through a collector pass, and removals that shift the later elements
 * up.
 */
#include "foundation/trees/tableau_noeuds_fils.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/services/ramasse_miettes.h"
#include "foundation/trees/delegue_noeud.h"

namespace {

TEST(TableauNoeudsFils, BelongsToItsOwnerAndRefusesDuplicates) {
    TDelegueNoeud a, b;  // outlive the array, whose destruction calls their SetParent
    TTableauNoeudsFils tableau;
    EXPECT_FALSE(tableau.EstTemporaire());
    EXPECT_FALSE(tableau.GetAvecDoublons());
    // A single page of 32 slots, shrinking, not freeing its elements.
    EXPECT_EQ(tableau.GetElementsParPage(), 32);
    EXPECT_TRUE(tableau.GetDynamique());
    EXPECT_FALSE(tableau.GetLibererElements());

    EXPECT_EQ(tableau.Ajouter(static_cast<IInterface*>(&a)), 0);
    EXPECT_EQ(tableau.Ajouter(static_cast<IInterface*>(&b)), 1);
    EXPECT_EQ(tableau.Ajouter(static_cast<IInterface*>(&a)), -1);
    EXPECT_EQ(tableau.GetNombreElements(), 2);
    // A collector pass leaves the array intact because it is not temporary.
    TSingletonRamasseMiettes::Executer();
    EXPECT_EQ(tableau.GetNombreElements(), 2);
}

TEST(TableauNoeudsFils, RemovingANodeMovesTheFollowingOnesUp) {
    // Declared before the array, so the nodes outlive its destruction.
    std::vector<TDelegueNoeud> noeuds(4);
    TDelegueNoeud e;
    TTableauNoeudsFils tableau;
    for (TDelegueNoeud& n : noeuds)
        tableau.Ajouter(static_cast<IInterface*>(&n));
    EXPECT_TRUE(tableau.RetirerNoeud(&noeuds[1]));
    EXPECT_FALSE(tableau.RetirerNoeud(&noeuds[1]));
    EXPECT_FALSE(tableau.RetirerNoeud(nullptr));
    ASSERT_EQ(tableau.GetNombreElements(), 3);
    // The three remaining elements still fit in one page.
    EXPECT_EQ(tableau.GetNombreTotalElements(), 32);
    EXPECT_EQ(tableau.Lire(1), static_cast<IInterface*>(&noeuds[2]));
    // With no hole left, the next element goes to index 3.
    EXPECT_EQ(tableau.Ajouter(static_cast<IInterface*>(&e)), 3);
}

}  // namespace
