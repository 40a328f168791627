// TObjetTemporaire: the base of the objects handed out as temporaries (results, arrays, visitors...).
//
// A temporary object is freed by the garbage collector (ramasse_miettes.h) at the next pass run on the thread
// that made it temporary, unless it is destroyed earlier or made permanent again; then its owner frees it.
//   TObjetTemporaire(true)  the new object joins the calling thread's collector list
//   RendreTemporaire        joins the list (once)
//   RendrePermanent         leaves the list without being freed; nothing when it was not there
//   EstTemporaire           true while the collector holds it
//   destruction             leaves the list first, so that an object freed before the pass is not freed twice
// The object answers IObjetTemporaire, so that an owner can take it back without knowing its class.
//
// EnDestruction is set when the object's destruction begins, so that owners reached from its destruction do
// not free it again. The collector sets it before it frees the object; ~TObjetTemporaire sets it in any case.
// A derived class whose destructor frees objects that may look back at it (a tree node's child list) sets it
// first thing in its own destructor, since ~TObjetTemporaire runs after it.
#pragma once

#include "foundation/object/objet_interfacable.h"
#include "foundation/object/objet_temporaire_interface.h"

// TTenuParCollecteur<T>: in a signature, a pointer to an object that the calling thread's garbage collector
// owns (a temporary answered by the call). The receiver reads it until the next collector pass and never
// frees it; to keep it longer it calls RendrePermanent and owns it from then on. nullptr keeps its meaning
// (for a result: success). The name documents ownership only: it is the plain pointer.
template <class T>
using TTenuParCollecteur = T*;

class TObjetTemporaire : public TObjetInterfacable, public IObjetTemporaire {
    TV_DECLARER_CLASSE(TObjetTemporaire)

    explicit TObjetTemporaire(bool Temporaire = false);
    explicit TObjetTemporaire(TConstructionVierge v) : TObjetInterfacable(v) {}
    ~TObjetTemporaire() override;

    void RendreTemporaire() override;
    void RendrePermanent() override;
    bool EstTemporaire() override;

    // Offers IObjetTemporaire.
    bool GetInterface(const TGUID& iid, void** out) override;

    bool EnDestruction = false;
};
