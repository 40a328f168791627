// TResultat: the result of an operation, a serializable node of a tree of results. nullptr is a success;
// otherwise a TErreur (erreur.h) carries a message and, as children, the errors of the sub-operations that
// failed. A plain TResultat is informative: no message, not an error, not a cancellation.
//
// Lifetime. A result is temporary from its construction: the calling thread's garbage collector holds it
// and frees it at its next pass (ramasse_miettes.h), parent or child alike, unless a holder calls
// RendrePermanent first; a permanent result belongs to whoever made it permanent (delete it, or hand it
// back with RendreTemporaire). Build results with CreerResultat<T>(...) (or TErreur::Creer), which also runs
// the after-construction step that registers the class by name; the pointer answered is not owned.
//
// Tree. The result answers INoeud (noeud.h) by forwarding every entry to its node delegate (TDelegueNoeud),
// created with the result (blank instances: by Lire) and destroyed in the result's own destructor, which
// takes the result out of its parent and leaves each child a root. Ajouter(Autre) gives Autre this result
// as parent, appending it to the children (nothing for nullptr; std::invalid_argument for a link that would
// make a result its own ancestor). Freeing a parent does not free its children.
//
// Stream form (after the class name and "NIL" that EcrireObjet puts first):
//   Temporaire  Boolean                  } the TSerializable part (serializable.h)
//   Liste       the parameter list       }
//   N           Int32, the number of children
//   N objects   each child written with EcrireObjet (through its IObjetSerialisable), in child order
// Lire reads the TSerializable part, then N (the result's former children, if any, are left roots first);
// N <= 0 ends the reading. Each object read that is a node is appended to the children; an object that is
// not a node is not attached: it is left to the collector when it is temporary, freed otherwise ("NIL" is
// passed over). A result read back is temporary when it was temporary when written; its children are always
// temporary (the collector is their only holder; one written permanent is made temporary when attached), so
// a holder that keeps a tree read from a stream makes its children permanent as it would those of a tree it
// built. A short stream raises
// plateforme::EReadError; the children read before it are freed, except those the collector holds. Ecrire
// writes "NIL" for a child that cannot be written, so that the count stays true.
//
// Trace: the dump of tracable.h under the class name; its contents are the published properties (as
// TSerializable traces them), then the trace of each child in order.
//
// Declencher raises an EResultat (eresultat.h) carrying this result; it never returns.
//
// InitialiserModuleResultat is the start-up step of the results: it registers TResultat, EResultat,
// TErreur and TErreurAnnulation by name; again: nothing new.
//
// A result is built, read and used on one thread at a time; the collector frees it on the thread that made
// it temporary.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "foundation/results/eresultat.h"
#include "foundation/results/resultat_interface.h"
#include "foundation/serialization/serializable.h"
#include "foundation/trees/noeud.h"

class TDelegueNoeud;

class TResultat : public TSerializable, public IResultat, public INoeud {
    TV_DECLARER_CLASSE(TResultat)

    // Temporary, without controller, with its node delegate.
    TResultat();
    explicit TResultat(TConstructionVierge v);
    // Destroys the node delegate (leaving the parent, detaching the children), then the TSerializable part.
    ~TResultat() override;

    // IResultat: empty, false, false here.
    std::string GetMessage() override;
    bool EstErreur() override;
    bool EstAnnulation() override;
    // Raises EResultat(this).
    [[noreturn]] virtual void Declencher();

    // Autre (nullptr: nothing) becomes the last child of this result.
    void Ajouter(TResultat* Autre);

    // INoeud, forwarded to the delegate.
    INoeud* GetParent() override;
    void SetParent(INoeud* Parent) override;
    TArrayOfIInterface* Ancetres() override;
    INoeud* Racine() override;
    TArrayOfIInterface* Fils() override;
    TArrayOfIInterface* Descendants() override;
    TArrayOfIInterface* Feuilles() override;
    int32_t NombreFils() override;
    INoeud* GetFils(int32_t Index) override;
    void AjouterFils(INoeud* Fils) override;
    void RetirerFils(INoeud* Fils) override;

    // The child at Index as a result (nullptr when that child is not one). REQUIRES: 0 <= Index <
    // NombreFils() (std::out_of_range otherwise).
    TResultat* Enfant(int32_t Index);

    void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;

    std::string TracerContenu(bool Detail, TCustomTraceur* Traceur) override;

    // Offers IResultat and INoeud besides TSerializable's interfaces.
    bool GetInterface(const TGUID& iid, void** out) override;

  private:
    TDelegueNoeud& Delegue();

    // Owned; deleted explicitly in the destructor while still reachable (the children call back).
    TDelegueNoeud* Delegue_ = nullptr;
};

// A new T built with Arguments, temporary, its class registered by name. The collector owns it.
template <class T, class... A>
T* CreerResultat(A&&... Arguments) {
    return TCustomSerializable::Create<T>(std::forward<A>(Arguments)...).release();
}

// Registers the result classes by name (see above).
void InitialiserModuleResultat();
