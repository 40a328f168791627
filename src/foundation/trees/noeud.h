// INoeud: the interface through which any object takes part in a tree of interfaces (parent, children,
// structural questions). TDelegueNoeud (delegue_noeud.h) implements it for an outer object that aggregates
// it.
//
// A node is always designated by its own INoeud (for an aggregated delegate, the one its controller answers),
// so that two designations of one node compare equal.
//
// The structural questions answer temporary arrays of interfaces (TArrayOfIInterface): each element is the
// IInterface of a node, turned back into the node with Supports(Element, INoeud*&). The calling thread's
// garbage collector holds each array and frees it at its next pass; the caller reads it meanwhile, or makes
// it permanent (RendrePermanent) and frees it itself. The arrays do not own the nodes.
//   GetParent       the parent, or nullptr for a root
//   SetParent(P)    the node hangs below P (nullptr: it becomes a root); see TDelegueNoeud for the rules
//   Ancetres        the parent, its parent, and so on: nearest first, root last; empty for a root
//   Racine          the topmost ancestor; the node itself for a root
//   Fils            the children in order
//   Descendants     depth first, each child before its own children, children in order
//   Feuilles        the nodes without children below the node, in depth-first order; the node itself when
//                   it has no children
//   NombreFils      the number of children
//   GetFils(I)      the child at position I (0-based); REQUIRES: 0 <= I < NombreFils() (std::out_of_range
//                   otherwise)
//   AjouterFils(F)  F becomes the last child (nothing when it is a child already)
//   RetirerFils(F)  F is no longer a child
#pragma once

#include <cstdint>

#include "foundation/object/interface.h"

class TArrayOfIInterface;

struct INoeud : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{F0DEFB87-F937-4052-84A6-FE52FAA1B301}");

    virtual INoeud* GetParent() = 0;
    virtual void SetParent(INoeud* Parent) = 0;
    virtual TArrayOfIInterface* Ancetres() = 0;
    virtual INoeud* Racine() = 0;
    virtual TArrayOfIInterface* Fils() = 0;
    virtual TArrayOfIInterface* Descendants() = 0;
    virtual TArrayOfIInterface* Feuilles() = 0;
    virtual int32_t NombreFils() = 0;
    virtual INoeud* GetFils(int32_t Index) = 0;
    virtual void AjouterFils(INoeud* Fils) = 0;
    virtual void RetirerFils(INoeud* Fils) = 0;

  protected:
    ~INoeud() = default;
};
