// TDelegueNoeud: the implementation of INoeud (noeud.h) that an outer object aggregates to stand in a tree of
// interfaces. The delegate is built with the outer object as its controller: every interface query, INoeud
// included, is answered by the controller, and "the node" below is the controller's INoeud, so the outer
// object, not the delegate, is what parents, child arrays and answers hold. A delegate without a controller
// is a node by itself.
//
// State: Parent (an INoeud, not owned, nullptr for a root) and the child array (TTableauNoeudsFils, created
// by the first AjouterFils, owned by the delegate and freed when its last child leaves). The delegate owns
// nothing else: the nodes belong to their outer objects.
//
// Links, kept two-way by calls between the two nodes:
//   SetParent(N)    when N differs from Parent: Parent becomes N, then the old parent (if any) is asked to
//                   RetirerFils(the node); then in any case N (if not nullptr) is asked to AjouterFils(the
//                   node), which changes nothing when the node is its child already.
//   AjouterFils(F)  F joins the child array (nothing when there already); then, when F's parent is not the
//                   node, F->SetParent(the node). F nullptr: nothing.
//   RetirerFils(F)  F leaves the child array, which is freed when it is left empty (only forgotten when it is
//                   being destroyed); then, when F's parent is the node, F->SetParent(nullptr).
// The mutual calls end because the second AjouterFils finds the child in the array and pointing at its
// parent already. A link that would make a node its own ancestor (SetParent to itself or to one of its
// descendants, AjouterFils of itself or of one of its ancestors) is refused with std::invalid_argument
// before anything changes: the walks up the tree would never end.
//
// Destruction: SetParent(nullptr) first (the node leaves its parent), then the child array is freed, which
// sets the parent of each child to nullptr (tableau_noeuds_fils.h). Both reach the node again through its
// controller (the old parent and each child call back its RetirerFils), so the outer object destroys its
// delegate in its own destructor, while its INoeud entries still lead to the delegate.
//
// The structural questions (Ancetres, Racine, Fils, Descendants, Feuilles) are answered as noeud.h says, the
// arrays (32 slots per page, shrinking, not owning) made temporary. They read the children of each node
// through its NombreFils and GetFils. Not shared between threads.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/object/objet_interfacable.h"
#include "foundation/trees/noeud.h"

class TTableauNoeudsFils;

class TDelegueNoeud : public TObjetInterfacable, public INoeud {
    TV_DECLARER_CLASSE(TDelegueNoeud)

    // Controleur: the outer object, which answers INoeud (nullptr: the delegate is its own node).
    explicit TDelegueNoeud(IInterface* Controleur = nullptr);
    ~TDelegueNoeud() override;

    INoeud* GetParent() override { return Parent_; }
    void SetParent(INoeud* Nouveau) override;
    TArrayOfIInterface* Ancetres() override;
    INoeud* Racine() override;
    TArrayOfIInterface* Fils() override;
    TArrayOfIInterface* Descendants() override;
    TArrayOfIInterface* Feuilles() override;
    int32_t NombreFils() override;
    INoeud* GetFils(int32_t Index) override;
    void AjouterFils(INoeud* Fils) override;
    void RetirerFils(INoeud* Fils) override;

    // Offers INoeud (reached only when there is no controller).
    bool GetInterface(const TGUID& iid, void** out) override;

  private:
    // The node this delegate stands for: the controller's INoeud.
    INoeud* Soi();
    // Refuses (std::invalid_argument) to hang Enfant below NouveauParent when Enfant is NouveauParent or one
    // of its ancestors.
    static void VerifierSansCycle(INoeud* Enfant, INoeud* NouveauParent, const char* Operation);

    INoeud* Parent_ = nullptr;
    std::unique_ptr<TTableauNoeudsFils> ListeFils_;
};
