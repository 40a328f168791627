// TArbre: a serializable tree node that owns its children; TArbreTemporaire (arbre_temporaire.h) derives
// from it.
//
// State: a trace companion (created on first use), the owning list of the children in insertion order
// (ListeFils) and the parent (not owned, nullptr for a root). Freeing a node frees its whole subtree. A node
// that has a parent is freed through its parent or after RetirerFils; a node freed otherwise takes itself out
// of its parent's list first, so that the parent never keeps a freed child.
//
// Links:
//   SetParent(P)    sets the reference only (the virtual step that AjouterFils and RetirerFils call).
//                   REQUIRES of any other caller: P is nullptr or the node whose list holds this one.
//   AjouterFils(N)  N becomes the last child; answers its position, or -1 (nothing done) when N is nullptr,
//                   this node itself, or a child of this node already. When N is an ancestor of this node,
//                   this node first leaves its own parent and, when N has a parent, is added to N's parent
//                   (at the end of its list), taking N's place; then N leaves its parent and hangs below
//                   this node.
//   RetirerFils(N)  when N is this node or lies in its subtree and has a parent, N is taken out of its
//                   parent's list without being freed and its SetParent(nullptr) is called; the caller owns
//                   N then. Answers whether N lies in the subtree (this node included).
//   Contient(N)     true when N is this node or lies in its subtree (depth first, children in order).
//   Parcourir(V)    V->Traiter(child) for each child in order (not the node, not deeper) until one answers
//                   true; answers that, false when none did or there is no child or no visitor. A child
//                   that Traiter frees leaves the list and the walk goes on with the next one.
//
// Stream form (after the class name and "NIL" that EcrireObjet writes), within the object format of
// formatter.h:
//   Int32 N          the number of children
//   N objects        each child written with EcrireObjet, in child order
// Lire replaces the children with N objects read with LireObjet, each of which must be a TArbre (else a read
// error) and is attached with AjouterFils ("NIL" is passed over). A count cut short or negative is a read
// error (plateforme::EReadError); the children read before an error stay attached and are freed with the
// node.
//
// Trace: TracerProprietes gives nothing, TracerContenu is the Tracer of each child in order, Tracer is the
// dump of tracable.h under the class name, TexteTrace is Tracer(false, default tracer) while the trace is on.
//
// InitialiserModuleArbre registers TArbre and TArbreTemporaire with the class-name registry, so that a
// stream can name them. Not shared between threads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/object/liste_objets_interfacable.h"
#include "foundation/serialization/custom_serializable.h"
#include "foundation/trace/trace_deleguee.h"

class TCustomTraiterInstance;

class TArbre : public TCustomSerializable, public TTraceDeleguee {
    TV_DECLARER_CLASSE(TArbre)

    TArbre();
    explicit TArbre(TConstructionVierge v);
    // Frees the children, then the trace companion.
    ~TArbre() override;

    void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;

    virtual void SetParent(TArbre* Parent);
    virtual int32_t AjouterFils(TArbre* Noeud);
    virtual bool RetirerFils(TArbre* Noeud);

    // ITracable.
    std::string TracerProprietes(TCustomTraceur* Traceur) override;
    std::string TracerContenu(bool Detail, TCustomTraceur* Traceur) override;
    std::string Tracer(bool Detail, TCustomTraceur* Traceur) override;
    std::string TexteTrace() override;

    bool Contient(const TArbre* Noeud) const;
    bool Parcourir(TCustomTraiterInstance* Visiteur);

    TArbre* GetParent() const noexcept { return Parent_; }
    // The children, in order; nullptr only while the node is being freed.
    const TListeObjetsInterfacable* ListeFils() const noexcept { return ListeFils_.get(); }
    int32_t NombreFils() const noexcept { return ListeFils_ ? ListeFils_->Count() : 0; }
    // REQUIRES: 0 <= Index < NombreFils() (std::out_of_range otherwise).
    TArbre* Fils(int32_t Index) const;

    // Offers ITracable besides the serializable interfaces.
    bool GetInterface(const TGUID& iid, void** out) override;

  private:
    // Frees the children (their list is out of the member meanwhile) and leaves no list.
    void LibererFils() noexcept;

    std::unique_ptr<TListeObjetsInterfacable> ListeFils_;
    TArbre* Parent_ = nullptr;
};

// Registers TArbre and TArbreTemporaire by name; again: nothing new.
void InitialiserModuleArbre();
