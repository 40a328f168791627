/*
 * Tests the delegate through TNoeudNomme, an outer object that forwards every INoeud entry to a
 * delegate built with itself as controller, so links and answers hold named objects that
 * NomDeNoeud reads back. The fixture turns the collector on and runs a pass before and after each
 * test, which frees the answer arrays, and Noms checks that every answer is temporary. NoeudsRAB
 * builds R, A, B, A1 and A2 in SetUp. The case-table tests restore that shape after each case,
 * because the later cases and checks expect it.
 */
#include "foundation/trees/delegue_noeud.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/containers/arrays/array_of_iinterface.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/services/services_application.h"

namespace {

// An outer object that stands in a tree through its delegate, answering INoeud by forwarding every entry,
// as the result objects do. Its SetParent calls go to a journal when one is given.
class TNoeudNomme : public TObjetInterfacable, public INoeud {
  public:
    // Delegue_ is declared after Nom and Journal, so both are set before the delegate is built
    // with this object as its controller.
    explicit TNoeudNomme(std::string nom, std::vector<std::string>* journal = nullptr)
        : Nom(std::move(nom)),
          Journal(journal),
          Delegue_(new TDelegueNoeud(static_cast<IInterface*>(this))) {}
    ~TNoeudNomme() override {
        // The delegate stays reachable while it is destroyed: the children call back into this node.
        delete Delegue_;
    }

    INoeud* GetParent() override { return Delegue_->GetParent(); }
    void SetParent(INoeud* Parent) override {
        // Logs before forwarding, so every SetParent that reaches this object is recorded,
        // including the calls made back during linking and destruction.
        if (Journal != nullptr) Journal->push_back(Nom + (Parent == nullptr ? " -> nil" : " -> parent"));
        Delegue_->SetParent(Parent);
    }
    TArrayOfIInterface* Ancetres() override { return Delegue_->Ancetres(); }
    INoeud* Racine() override { return Delegue_->Racine(); }
    TArrayOfIInterface* Fils() override { return Delegue_->Fils(); }
    TArrayOfIInterface* Descendants() override { return Delegue_->Descendants(); }
    TArrayOfIInterface* Feuilles() override { return Delegue_->Feuilles(); }
    int32_t NombreFils() override { return Delegue_->NombreFils(); }
    INoeud* GetFils(int32_t Index) override { return Delegue_->GetFils(Index); }
    void AjouterFils(INoeud* F) override { Delegue_->AjouterFils(F); }
    void RetirerFils(INoeud* F) override { Delegue_->RetirerFils(F); }

    // Answering INoeud here is what makes Designation and the delegate's Soi resolve to this outer
    // object.
    bool GetInterface(const TGUID& iid, void** out) override {
        return OffrirInterface<INoeud>(this, iid, out) || TObjetInterfacable::GetInterface(iid, out);
    }

    TDelegueNoeud& Delegue() { return *Delegue_; }

    std::string Nom;
    std::vector<std::string>* Journal;

  private:
    TDelegueNoeud* Delegue_;
};

// A node that is not a TNoeudNomme, such as a bare delegate, is named "?".
std::string NomDeNoeud(INoeud* n) {
    if (n == nullptr) return "nil";
    auto* nomme = dynamic_cast<TNoeudNomme*>(n);
    return nomme != nullptr ? nomme->Nom : "?";
}

// The names of the nodes of an answer array, in order; checks that the collector holds the array.
std::vector<std::string> Noms(TArrayOfIInterface* tableau) {
    EXPECT_TRUE(tableau->EstTemporaire());
    std::vector<std::string> noms;
    for (int32_t i = 0; i < tableau->GetNombreElements(); ++i) {
        INoeud* n = nullptr;
        // Each element is turned back into a node the way callers of the answers do.
        EXPECT_TRUE(Supports(tableau->Lire(i), n));
        noms.push_back(NomDeNoeud(n));
    }
    return noms;
}

std::vector<std::string> NomsFils(INoeud& n) {
    return Noms(n.Fils());
}

using Liste = std::vector<std::string>;

class DelegueNoeud : public ::testing::Test {
  protected:
    void SetUp() override {
        TSingletonRamasseMiettes::SetActif(true);
        Passe();
    }
    void TearDown() override { Passe(); }
    // One collector pass frees every answer array handed out so far.
    static void Passe() { TSingletonRamasseMiettes::Executer(); }
};

// R with children A (children A1, A2) and B.
class NoeudsRAB : public DelegueNoeud {
  public:  // the case tables name the nodes
    void SetUp() override {
        DelegueNoeud::SetUp();
        // Both linking directions are used, and the order of the calls gives R the children A then
        // B.
        R.AjouterFils(&A);
        B.SetParent(&R);
        A.AjouterFils(&A1);
        A.AjouterFils(&A2);
    }
    // Members are destroyed in reverse order (A2, A1, B, A, R), each leaving its parent as it
    // goes.
    TNoeudNomme R{"R"}, A{"A"}, B{"B"}, A1{"A1"}, A2{"A2"};
};

TEST_F(NoeudsRAB, StructuralQuestionsFollowTheShape) {
    struct Cas {
        TNoeudNomme* noeud;
        Liste ancetres, fils, descendants, feuilles;
        std::string racine;
    };
    const std::vector<Cas> cas = {
        {&R, {}, {"A", "B"}, {"A", "A1", "A2", "B"}, {"A1", "A2", "B"}, "R"},
        {&A, {"R"}, {"A1", "A2"}, {"A1", "A2"}, {"A1", "A2"}, "R"},
        {&A1, {"A", "R"}, {}, {}, {"A1"}, "R"},
        {&B, {"R"}, {}, {}, {"B"}, "R"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.noeud->Nom);
        EXPECT_EQ(Noms(c.noeud->Ancetres()), c.ancetres);
        EXPECT_EQ(Noms(c.noeud->Fils()), c.fils);
        EXPECT_EQ(Noms(c.noeud->Descendants()), c.descendants);
        EXPECT_EQ(Noms(c.noeud->Feuilles()), c.feuilles);
        EXPECT_EQ(NomDeNoeud(c.noeud->Racine()), c.racine);
        EXPECT_EQ(c.noeud->NombreFils(), static_cast<int32_t>(c.fils.size()));
    }
    EXPECT_EQ(NomDeNoeud(A.GetParent()), "R");
    EXPECT_EQ(R.GetParent(), nullptr);
    // B sits at index 1 because A was added first.
    EXPECT_EQ(NomDeNoeud(R.GetFils(1)), "B");
    EXPECT_EQ(NomDeNoeud(A.GetFils(0)), "A1");
}

TEST_F(NoeudsRAB, GetFilsOutsideTheChildrenThrows) {
    // 2 is R's child count, the first index past the end; B has no children, so even index 0
    // throws.
    EXPECT_THROW(R.GetFils(2), std::out_of_range);
    EXPECT_THROW(R.GetFils(-1), std::out_of_range);
    EXPECT_THROW(B.GetFils(0), std::out_of_range);
}

TEST_F(NoeudsRAB, AnswerArraysAreFreedByTheCollectorAndNotTheNodes) {
    TArrayOfIInterface* d = R.Descendants();
    // A non-negative index shows that the collector holds the array; after the pass, a new answer
    // still reads the same tree.
    EXPECT_GE(TSingletonRamasseMiettes::IndiceDe(d), 0);
    Passe();
    EXPECT_EQ(Noms(R.Descendants()), (Liste{"A", "A1", "A2", "B"}));
}

TEST_F(NoeudsRAB, AddingAChildTwiceOrReparentingToTheSameParentChangesNothing) {
    // A child added again, a repeated SetParent to the same parent, and a nullptr child all leave
    // the tree as it was.
    R.AjouterFils(&A);
    A.SetParent(&R);
    B.AjouterFils(nullptr);
    EXPECT_EQ(NomsFils(R), (Liste{"A", "B"}));
    EXPECT_EQ(NomDeNoeud(A.GetParent()), "R");
}

TEST_F(NoeudsRAB, MovingAChildRemovesItFromItsFirstParent) {
    struct Cas {
        const char* nom;
        void (*deplacer)(NoeudsRAB&);
    };
    const std::vector<Cas> cas = {
        {"by SetParent", [](NoeudsRAB& t) { t.A1.SetParent(&t.B); }},
        {"by AjouterFils", [](NoeudsRAB& t) { t.B.AjouterFils(&t.A1); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        c.deplacer(*this);
        // Both ways of moving a child must leave the same shape.
        EXPECT_EQ(NomsFils(A), (Liste{"A2"}));
        EXPECT_EQ(NomsFils(B), (Liste{"A1"}));
        EXPECT_EQ(NomDeNoeud(A1.GetParent()), "B");
        EXPECT_EQ(Noms(A1.Ancetres()), (Liste{"B", "R"}));
        // A re-added child goes last, giving A2, A1.
        A.AjouterFils(&A1);  // back, at the end
        EXPECT_EQ(NomsFils(A), (Liste{"A2", "A1"}));
        EXPECT_EQ(B.NombreFils(), 0);
        // Detaching and re-adding A1, then A2, restores A1, A2 for the next case.
        A1.SetParent(nullptr);
        A.AjouterFils(&A1);
        EXPECT_EQ(NomsFils(A), (Liste{"A2", "A1"}));
        A2.SetParent(nullptr);
        A.AjouterFils(&A2);
    }
}

TEST_F(NoeudsRAB, RemovingAChildLeavesNoHoleAndTheNextChildGoesLast) {
    TNoeudNomme C{"C"}, D{"D"};
    R.AjouterFils(&C);
    // Removal shifts C into B's old slot, and B is detached as well.
    R.RetirerFils(&B);
    EXPECT_EQ(B.GetParent(), nullptr);
    EXPECT_EQ(NomsFils(R), (Liste{"A", "C"}));
    R.AjouterFils(&D);
    EXPECT_EQ(NomsFils(R), (Liste{"A", "C", "D"}));
    R.RetirerFils(&B);  // not a child: nothing
    EXPECT_EQ(R.NombreFils(), 3);
    // nullptr is ignored without throwing.
    R.RetirerFils(nullptr);
}

TEST_F(NoeudsRAB, TheLastChildLeavingLeavesNoChildren) {
    A.RetirerFils(&A1);
    // After this second removal A's array is freed; the later AjouterFils creates a new one.
    A2.SetParent(nullptr);
    EXPECT_EQ(A.NombreFils(), 0);
    EXPECT_EQ(Noms(A.Feuilles()), (Liste{"A"}));
    EXPECT_EQ(Noms(A.Descendants()), Liste{});
    A.AjouterFils(&A2);
    EXPECT_EQ(NomsFils(A), (Liste{"A2"}));
    // A1 is linked again so that the tree has its full shape when the fixture is torn down.
    A.AjouterFils(&A1);
}

TEST_F(NoeudsRAB, LinksThatWouldMakeANodeItsOwnAncestorAreRefused) {
    struct Cas {
        const char* nom;
        void (*lier)(NoeudsRAB&);
    };
    const std::vector<Cas> cas = {
        {"parent of itself", [](NoeudsRAB& t) { t.A.SetParent(&t.A); }},
        {"parent below itself", [](NoeudsRAB& t) { t.R.SetParent(&t.A1); }},
        {"child of itself", [](NoeudsRAB& t) { t.A.AjouterFils(&t.A); }},
        {"ancestor as child", [](NoeudsRAB& t) { t.A1.AjouterFils(&t.R); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_THROW(c.lier(*this), std::invalid_argument);
        // Each refusal must leave the whole tree as it was.
        EXPECT_EQ(Noms(R.Descendants()), (Liste{"A", "A1", "A2", "B"}));
        EXPECT_EQ(R.GetParent(), nullptr);
        EXPECT_EQ(NomDeNoeud(A.GetParent()), "R");
    }
}

TEST_F(NoeudsRAB, AnotherDesignationOfANodeStandsForTheOuterObject) {
    TNoeudNomme C{"C"};
    // Designation maps the delegate's INoeud to C, so R stores C itself.
    R.AjouterFils(&C.Delegue());  // the delegate's own INoeud
    EXPECT_EQ(NomsFils(R), (Liste{"A", "B", "C"}));
    EXPECT_EQ(NomDeNoeud(C.GetParent()), "R");
    // The delegate's designation also works as a parent, and A1's links hold C.
    A1.SetParent(&C.Delegue());
    EXPECT_EQ(NomDeNoeud(A1.GetParent()), "C");
    EXPECT_EQ(Noms(A1.Ancetres()), (Liste{"C", "R"}));
    R.RetirerFils(&C.Delegue());
    EXPECT_EQ(NomsFils(R), (Liste{"A", "B"}));
}

TEST_F(NoeudsRAB, ChildrenOutliveCollectorPasses) {
    Passe();
    // After a collector pass and a TServicesApplication::Executer(0) call, the child arrays, which
    // are not temporary, still hold the tree.
    TServicesApplication::Executer(0);
    EXPECT_EQ(Noms(R.Descendants()), (Liste{"A", "A1", "A2", "B"}));
    EXPECT_EQ(NomDeNoeud(A2.GetParent()), "A");
}

TEST_F(DelegueNoeud, DestroyingANodeDetachesItFromItsParentAndItsChildren) {
    TNoeudNomme R{"R"}, X{"X"}, Y{"Y"};
    {
        TNoeudNomme M{"M"};
        R.AjouterFils(&M);
        R.AjouterFils(&Y);
        M.AjouterFils(&X);
    }
    EXPECT_EQ(NomsFils(R), (Liste{"Y"}));
    EXPECT_EQ(X.GetParent(), nullptr);
    EXPECT_EQ(Noms(X.Racine()->Fils()), Liste{});
    {
        TNoeudNomme P{"P"};
        // When P is destroyed, R becomes a root again and keeps its child Y.
        P.AjouterFils(&R);
    }
    EXPECT_EQ(R.GetParent(), nullptr);
    EXPECT_EQ(NomsFils(R), (Liste{"Y"}));
}

TEST_F(DelegueNoeud, DestroyingAParentDetachesTheChildrenFirstToLast) {
    std::vector<std::string> journal;
    TNoeudNomme a{"a", &journal}, b{"b", &journal}, c{"c", &journal};
    {
        TNoeudNomme p{"p"};
        p.AjouterFils(&a);
        p.AjouterFils(&b);
        p.AjouterFils(&c);
        // Cleared so that only the calls made by p's destruction remain.
        journal.clear();
    }
    // One entry per child, in order: the array takes index 0 each time, and the call back into p
    // finds nothing left to undo.
    EXPECT_EQ(journal, (Liste{"a -> nil", "b -> nil", "c -> nil"}));
    for (TNoeudNomme* n : {&a, &b, &c})
        EXPECT_EQ(n->GetParent(), nullptr);
}

TEST_F(DelegueNoeud, ADelegateWithoutControllerIsItsOwnNode) {
    // Without a controller, each delegate designates itself.
    TDelegueNoeud racine, fils;
    racine.AjouterFils(&fils);
    EXPECT_EQ(fils.GetParent(), static_cast<INoeud*>(&racine));
    EXPECT_EQ(fils.Racine(), static_cast<INoeud*>(&racine));
    TArrayOfIInterface* f = racine.Fils();
    ASSERT_EQ(f->GetNombreElements(), 1);
    INoeud* n = nullptr;
    ASSERT_TRUE(Supports(f->Lire(0), n));
    EXPECT_EQ(n, static_cast<INoeud*>(&fils));
    INoeud* parRequete = nullptr;
    // Through TObject*, the query reaches the delegate's own GetInterface, which offers INoeud.
    EXPECT_TRUE(Supports(static_cast<TObject*>(&racine), parRequete));
}

}  // namespace
