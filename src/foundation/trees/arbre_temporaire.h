// TArbreTemporaire: a tree node (arbre.h) that belongs to the garbage collector whenever it has been left
// without a parent.
//
// SetParent(P) makes the node permanent when P is given and temporary when P is nullptr, then sets the
// reference. A node taken out of its tree (RetirerFils, or moved through a root) is therefore freed, with its
// subtree, at the next collector pass on the calling thread unless it is attached again or made permanent. A
// new node is not temporary until it is first left without a parent.
//
// The node answers IObjetTemporaire (objet_temporaire_interface.h) through the collector's holder. Its
// destruction makes it permanent first, then frees it as a TArbre.
#pragma once

#include "foundation/object/objet_temporaire_interface.h"
#include "foundation/trees/arbre.h"

class TArbreTemporaire : public TArbre, public IObjetTemporaire {
    TV_DECLARER_CLASSE(TArbreTemporaire)

    TArbreTemporaire() = default;
    explicit TArbreTemporaire(TConstructionVierge v) : TArbre(v) {}
    ~TArbreTemporaire() override;

    void SetParent(TArbre* Parent) override;

    // IObjetTemporaire.
    void RendreTemporaire() override;
    void RendrePermanent() override;
    bool EstTemporaire() override;

    // Offers IObjetTemporaire besides TArbre's interfaces.
    bool GetInterface(const TGUID& iid, void** out) override;
};
