/*
 * Tests when a TArbreTemporaire is in the collector and what a collector pass frees, on the tree
 * R(A(A1) B) built from probe nodes that log their names when freed.
 */
#include "foundation/trees/arbre_temporaire.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/services/ramasse_miettes.h"

namespace {

using Liste = std::vector<std::string>;

class TSondeTemporaire : public TArbreTemporaire {
  public:
    TSondeTemporaire(Liste& journal, std::string nom) : Nom(std::move(nom)), journal_(journal) {}
    // The name is logged before TArbre frees the children, so a node precedes its subtree in the
    // journal.
    ~TSondeTemporaire() override { journal_.push_back(Nom); }
    std::string Nom;

  private:
    Liste& journal_;
};

class ArbreTemporaire : public ::testing::Test {
  protected:
    void SetUp() override {
        // Active collector and a first pass, so temporaries left by earlier tests are freed before
        // this journal starts.
        TSingletonRamasseMiettes::SetActif(true);
        Passe();
        racine = std::make_unique<TSondeTemporaire>(journal, "R");
        a = Attacher("A", racine.get());
        a1 = Attacher("A1", a);
        b = Attacher("B", racine.get());
    }
    // Frees whatever the test left temporary.
    void TearDown() override { Passe(); }
    static void Passe() { TSingletonRamasseMiettes::Executer(); }

    TSondeTemporaire* Attacher(const std::string& nom, TArbre* parent) {
        auto n = std::make_unique<TSondeTemporaire>(journal, nom);
        EXPECT_GE(parent->AjouterFils(n.get()), 0);
        return n.release();  // its parent owns it
    }

    Liste journal;
    std::unique_ptr<TSondeTemporaire> racine;
    TSondeTemporaire *a = nullptr, *a1 = nullptr, *b = nullptr;
};

TEST_F(ArbreTemporaire, ANodeIsTemporaryExactlyWhileItIsLeftWithoutParent) {
    EXPECT_FALSE(racine->EstTemporaire());  // never left without parent
    EXPECT_FALSE(a->EstTemporaire());

    EXPECT_TRUE(racine->RetirerFils(a));
    EXPECT_TRUE(a->EstTemporaire());
    // Only the detached node joins the collector; A1 keeps its parent and stays permanent.
    EXPECT_FALSE(a1->EstTemporaire());

    EXPECT_EQ(b->AjouterFils(a), 0);
    EXPECT_FALSE(a->EstTemporaire());

    // B->RetirerFils(a) makes A temporary, then SetParent(racine) makes it permanent; position 1
    // because B is R's only other child now.
    EXPECT_EQ(racine->AjouterFils(a), 1);  // moved from B: left and attached again
    EXPECT_FALSE(a->EstTemporaire());

    IObjetTemporaire* temporaire = nullptr;
    ASSERT_TRUE(Supports(static_cast<TObject*>(a), temporaire));
    temporaire->RendreTemporaire();
    EXPECT_TRUE(a->EstTemporaire());
    temporaire->RendrePermanent();
    EXPECT_FALSE(a->EstTemporaire());
    Passe();
    EXPECT_TRUE(journal.empty());
}

TEST_F(ArbreTemporaire, ADetachedNodeIsFreedWithItsSubtreeAtTheNextPass) {
    racine->RetirerFils(a);
    EXPECT_TRUE(journal.empty());
    Passe();
    EXPECT_EQ(journal, (Liste{"A", "A1"}));
    ASSERT_EQ(racine->NombreFils(), 1);
    EXPECT_EQ(racine->Fils(0), b);
}

TEST_F(ArbreTemporaire, ADetachedNodeFreedByItsCallerLeavesTheCollector) {
    racine->RetirerFils(a);
    // The destructor takes A out of the collector, so the next pass frees nothing more.
    delete a;
    EXPECT_EQ(journal, (Liste{"A", "A1"}));
    Passe();
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(ArbreTemporaire, ANodeMadeTemporaryWhileAttachedLeavesItsParentWhenFreed) {
    // Temporary while attached: the pass frees it, and its destructor takes it out of R's list.
    a->RendreTemporaire();
    Passe();
    EXPECT_EQ(journal, (Liste{"A", "A1"}));
    ASSERT_EQ(racine->NombreFils(), 1);
    EXPECT_EQ(racine->Fils(0), b);
}

TEST_F(ArbreTemporaire, ANodeThatMakesTheRootItsChildBecomesATemporaryRoot) {
    TSondeTemporaire* r = racine.release();
    // R contains A1 and has no parent, so A1 only leaves A and becomes a temporary root; R becomes
    // its first child and permanent.
    EXPECT_EQ(a1->AjouterFils(r), 0);
    EXPECT_EQ(a1->GetParent(), nullptr);
    EXPECT_TRUE(a1->EstTemporaire());
    EXPECT_FALSE(r->EstTemporaire());
    // The pass frees A1 and with it R, A and B: four names, A1 first.
    Passe();
    EXPECT_EQ(journal.front(), "A1");
    EXPECT_EQ(journal.size(), 4u);
}

}  // namespace
