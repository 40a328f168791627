// TCustomCollectable: a composite collectable object (collectable_interface.h), the base of the objects that
// reclaim what they hold. Its items (the object list it derives from) are its child collectables, owned when
// the list owns its objects; an item that does not answer ICollectable is passed over.
//
// State: a trace companion (created on first use, freed first on destruction), CollecteActive (true at
// creation), OnChange (called with the object's ICollectable when CollecteActive changes; setting the current
// value does nothing), OnCollecte (called after a collection that left errors), and the options it allows,
// [OC_Globale, OC_AvecTrace, OC_AvecMessage] at creation.
//
// AjouterOptions / RetirerOptions(X): the options become their union with X / lose X, then the same call
// goes to each child in order.
//
// Collecter(Options, Erreur):
//   1. nothing when collection is off;
//   2. the allowed options are Options intersected with the object's own; nothing when that is empty;
//   3. each child in order collects with the allowed options and an error of its own, starting empty; what
//      it answers is added under Erreur (created on the first one, titled "TCustomCollectable.Collecter",
//      TErreur::AjouterA);
//   4. when Erreur is not nullptr after the loop and OnCollecte is set, OnCollecte(the object's
//      ICollectable, Erreur).
// Subclasses override Collecter to reclaim their own holdings, and call this one for their children.
//
// Trace (tracable.h): TracerProprietes gives "Options" = the set text (options_verification_chaine.h), then
// "CollecteActive" = "True"/"False"; TracerContenu is the children's dumps in order.
//
// The collector rule: an object handed to the garbage collector (ramasse_miettes.h) that answers ICollectable
// has its collection switched off first. InitialiserModuleCollectables installs that rule in the collector;
// the first collectable built and the collectables service install it too, when start-up has not.
//
// One thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/object/liste_objets_interfacable.h"
#include "foundation/services/collectable_interface.h"
#include "foundation/trace/trace_deleguee.h"

class TCustomCollectable : public TListeObjetsInterfacable, public ICollectable, public TTraceDeleguee {
    TV_DECLARER_CLASSE(TCustomCollectable)

    using TOnChange = std::function<void(ICollectable* Sender)>;
    using TOnCollecte = std::function<void(ICollectable* Sender, TErreur* Erreur)>;

    // Controleur may be nullptr.
    explicit TCustomCollectable(bool PossedeObjets = true, IInterface* Controleur = nullptr);
    // Frees the trace companion, then the list (and the children it owns).
    ~TCustomCollectable() override;

    // ICollectable.
    TypeOptionsCollecte GetOptions() override { return Options_; }
    void SetOptions(TypeOptionsCollecte Options) override { Options_ = Options; }
    bool GetCollecteActive() override { return CollecteActive_; }
    void SetCollecteActive(bool Valeur) override;
    void AjouterOptions(TypeOptionsCollecte Ajout) override;
    void RetirerOptions(TypeOptionsCollecte Retrait) override;
    void Collecter(TypeOptionsCollecte Options, TErreur*& Erreur) override;

    // ITracable.
    std::string TracerProprietes(TCustomTraceur* Traceur) override;
    std::string TracerContenu(bool Detail, TCustomTraceur* Traceur) override;
    std::string Tracer(bool Detail, TCustomTraceur* Traceur) override;
    std::string TexteTrace() override;

    // Offers ICollectable and ITracable besides the list's interfaces.
    bool GetInterface(const TGUID& iid, void** out) override;

    TOnChange OnChange;
    TOnCollecte OnCollecte;

  private:
    // The child at Index as a collectable; nullptr when it is not one.
    ICollectable* Enfant(int32_t Index) const;

    bool CollecteActive_ = true;
    TypeOptionsCollecte Options_{OC_Globale, OC_AvecTrace, OC_AvecMessage};
};

// Installs the collector rule above; again: nothing new.
void InitialiserModuleCollectables();
