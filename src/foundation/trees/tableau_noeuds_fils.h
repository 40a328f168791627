// TTableauNoeudsFils: the children of a tree-node delegate (delegue_noeud.h), as an interface array.
//
// Each element is the IInterface of a child node, in the order the children were added; a node is there at
// most once (Ajouter of a node already there answers -1 and changes nothing). The array does not own the
// nodes. It has 32 slots per page and shrinks when its last slots empty. It belongs to its delegate for the
// delegate's whole life: it is never handed to the garbage collector, so the children of a node that its
// holder keeps do not vanish at the next collector pass.
//
// Destruction detaches every child: it takes the first child out of the array, then calls that child's
// SetParent(nullptr), until none is left. EnDestruction is set first, so that the delegate, reached again
// from a child's SetParent, forgets the array instead of freeing it a second time.
#pragma once

#include <cstdint>

#include "foundation/containers/arrays/array_of_iinterface.h"

struct INoeud;

class TTableauNoeudsFils : public TArrayOfIInterface {
    TV_DECLARER_CLASSE(TTableauNoeudsFils)

    TTableauNoeudsFils();
    ~TTableauNoeudsFils() override;

    // Takes Fils out, the following children moving up one position; true when it was there.
    bool RetirerNoeud(INoeud* Fils);
};
