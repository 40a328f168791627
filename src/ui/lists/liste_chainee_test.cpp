// The 1-based linked list: insertion at the ends and past them, extraction out of range, removal of a
// foreign node, and the links kept consistent both ways after each step.
#include "ui/lists/liste_chainee.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The nodes' data in order, checked against the backward walk and the head's ends.
std::vector<int> ContenuListeChainee(const TTeteListe* Tete) {
    std::vector<int> avant, arriere;
    for (const TNoeudListe* n = Tete->Premier; n != nullptr; n = n->Suivant)
        avant.push_back(*static_cast<const int*>(n->Donnee));
    for (const TNoeudListe* n = Tete->Dernier; n != nullptr; n = n->Precedent)
        arriere.insert(arriere.begin(), *static_cast<const int*>(n->Donnee));
    EXPECT_EQ(avant, arriere);
    EXPECT_EQ(static_cast<int>(avant.size()), LongueurListe(Tete));
    return avant;
}

class ListeChainee : public testing::Test {
  protected:
    void SetUp() override { Tete = CreerListe(); }
    void TearDown() override {
        LibererListe(Tete);
        EXPECT_EQ(Tete, nullptr);
    }
    TNoeudListe* Noeud(int Indice) {
        TNoeudListe* n = CreerNoeud();
        n->Donnee = &Valeurs[Indice];
        return n;
    }
    int Valeurs[6] = {10, 20, 30, 40, 50, 60};
    TTeteListe* Tete = nullptr;
};

TEST_F(ListeChainee, InsertionPositions) {
    InsererNoeud(Noeud(0), 5, Tete);  // empty list: first and last
    EXPECT_EQ(Tete->Premier, Tete->Dernier);
    EXPECT_EQ(ContenuListeChainee(Tete), (std::vector<int>{10}));
    InsererNoeud(Noeud(1), 3, Tete);  // beyond the end of one node: appended
    InsererNoeud(Noeud(2), 3, Tete);  // position 3 of two nodes: appended
    EXPECT_EQ(ContenuListeChainee(Tete), (std::vector<int>{10, 20, 30}));
    InsererNoeud(Noeud(3), 1, Tete);
    InsererNoeud(Noeud(4), 0, Tete);  // below 1: first
    InsererNoeud(Noeud(5), 3, Tete);  // before the third
    EXPECT_EQ(ContenuListeChainee(Tete), (std::vector<int>{50, 40, 60, 10, 20, 30}));
    EXPECT_EQ(PositionNoeud(NoeudA(4, Tete), Tete), 4);
    EXPECT_EQ(*static_cast<int*>(NoeudA(-2, Tete)->Donnee), 50);
    EXPECT_EQ(NoeudA(7, Tete), nullptr);
}

TEST_F(ListeChainee, ExtractionAndRemoval) {
    EXPECT_EQ(ExtraireNoeud(1, Tete), nullptr);  // empty list
    for (int i = 0; i < 4; ++i) InsererNoeud(Noeud(i), 99, Tete);
    EXPECT_EQ(ExtraireNoeud(5, Tete), nullptr);  // beyond the end: unchanged
    EXPECT_EQ(ContenuListeChainee(Tete), (std::vector<int>{10, 20, 30, 40}));

    TNoeudListe* premier = ExtraireNoeud(0, Tete);  // position 0 takes the first
    ASSERT_NE(premier, nullptr);
    EXPECT_EQ(*static_cast<int*>(premier->Donnee), 10);
    EXPECT_EQ(premier->Suivant, nullptr);
    EXPECT_EQ(premier->Precedent, nullptr);
    EXPECT_EQ(PositionNoeud(premier, Tete), 0);
    EXPECT_FALSE(ContientNoeud(premier, Tete));

    RetirerNoeud(premier, Tete);  // not in the list: nothing changes
    EXPECT_EQ(ContenuListeChainee(Tete), (std::vector<int>{20, 30, 40}));
    TNoeudListe* dernier = ExtraireNoeud(3, Tete);
    EXPECT_EQ(*static_cast<int*>(dernier->Donnee), 40);
    TNoeudListe* milieu = NoeudA(2, Tete);
    RetirerNoeud(milieu, Tete);
    EXPECT_EQ(ContenuListeChainee(Tete), (std::vector<int>{20}));
    LibererNoeud(premier, Tete);  // a foreign node is only freed
    LibererNoeud(dernier, nullptr);
    LibererNoeud(milieu, Tete);
    LibererNoeud(NoeudA(1, Tete), Tete);  // unlinked then freed: the list is empty
    EXPECT_EQ(Tete->Premier, nullptr);
    EXPECT_EQ(Tete->Dernier, nullptr);
    TTeteListe* aucune = nullptr;
    LibererListe(aucune);
    EXPECT_EQ(LongueurListe(aucune), 0);
}

}  // namespace
