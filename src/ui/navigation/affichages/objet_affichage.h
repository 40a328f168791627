// The common item of the main window's tree of screens (TObjetAffichage): a work group holds tabs, a tab
// holds displays. The tab strips draw the tree and turn clicks into activations; the main window builds it,
// listens to its events and shows the frame of the current display. No widget here.
//
// An object has a name (unique in its collection without regard to ASCII case), captions (Libelle, and
// LibelleCourt when long captions do not fit), a hint (Bulle), Visible and Actif (both true at creation),
// and owns the collection of the next level (Enfants; nullptr for a display). Collection is the collection
// that accepted it, or nullptr. Making an object invisible or disabled does not change any current object:
// the owner asks AutreObjetActivable and activates the answer.
//
// Index: position in its collection (-1 without one). RangVisible: position among the visible objects of
// its collection (its index minus the invisible objects before it; -1 without a collection). EstCourant:
// it is its collection's Courant. Parent: the owner of its collection (nullptr at the root).
// EstActifAvecParents: Actif and Visible, and so is every ancestor.
//
// Activer(AvecParents, ParUtilisateur) makes the object current at its level (and its ancestors at theirs
// with AvecParents). The chain is the root (with AvecParents; else the object) down to the object, then the
// object's current descendants (its Enfants' Courant, that one's, and so on). First every object of the
// chain, in that order, is asked through SurAvantActivation (Autoriser starts true; objects without a
// collection, the work group, are asked too); the first refusal stops everything: nothing changes, no other
// event fires, the answer is false. Then, for each object of the chain that has a collection, in the same
// order: the collection's current object, if any, and its current descendants, from the top down, receive
// SurDesactivation (Indicateur: ParUtilisateur and the chain object is the one Activer was called on); the
// chain object becomes current and receives SurActivation (EstObjetDemande: it is the one Activer was called
// on). An object already current is thus deactivated and activated again in place. ParUtilisateur is set by
// the tab strips (a click) and clear when code activates.
//
// AutreObjetActivable: an object to make current in place of this one: with a visible, enabled parent, the
// first other sibling (collection order) both Actif and Visible; otherwise (no such sibling, or the parent
// hidden or disabled) the parent's answer. At the root: the first other Actif and Visible sibling, nullptr
// without one or without a collection.
//
// Colours are colour values (red in the low byte): CouleurCourant (fill of the object's tab when current)
// is the subclass's; CouleurFond and CouleurSelection are by default the platform's button-face and
// highlight colours, CouleurBordure black. Icone: the picture beside the caption, by default nullptr.
//
// An event handler may read the tree; it must not destroy the objects of the running activation. Main
// thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/colour/utilitaires_couleur.h"
#include "foundation/object/objet_interfacable.h"
#include "ui/navigation/affichages/collection_affichage.h"

class QImage;

class TObjetAffichage : public TObjetInterfacable {
    TV_DECLARER_CLASSE(TObjetAffichage)

    using TSurActivation =
        std::function<void(TObjetAffichage& Sender, bool ParUtilisateur, bool EstObjetDemande)>;
    using TSurAvantActivation =
        std::function<void(TObjetAffichage& Sender, bool ParUtilisateur, bool& Autoriser)>;
    using TSurDesactivation = std::function<void(TObjetAffichage& Sender, bool Indicateur)>;

    explicit TObjetAffichage(std::string Nom);
    ~TObjetAffichage() override;
    TObjetAffichage(const TObjetAffichage&) = delete;
    TObjetAffichage& operator=(const TObjetAffichage&) = delete;

    const std::string& Nom() const { return Nom_; }
    TCollectionAffichage* Collection() const { return Collection_; }
    TCollectionAffichage* Enfants() const { return Enfants_.get(); }

    int Index() const;
    int RangVisible() const;
    bool EstCourant() const;
    TObjetAffichage* Parent() const;
    bool EstActifAvecParents() const;
    bool Activer(bool AvecParents, bool ParUtilisateur);
    TObjetAffichage* AutreObjetActivable() const;

    virtual TCouleur CouleurCourant() const = 0;
    virtual TCouleur CouleurFond() const;
    virtual TCouleur CouleurSelection() const;
    virtual TCouleur CouleurBordure() const;
    virtual const QImage* Icone() const;

    std::string Libelle;
    std::string LibelleCourt;
    std::string Bulle;
    bool Visible = true;
    bool Actif = true;

    TSurActivation SurActivation;
    TSurAvantActivation SurAvantActivation;
    TSurDesactivation SurDesactivation;

  protected:
    // The collection of the next level, made by the subclass's constructor.
    void DefinirEnfants(std::unique_ptr<TCollectionAffichage> Enfants);

  private:
    friend class TCollectionAffichage;

    std::string Nom_;
    TCollectionAffichage* Collection_ = nullptr;
    std::unique_ptr<TCollectionAffichage> Enfants_;
};

// The typed accessors of the collections: Objet as a T; nullptr stays nullptr, another class is a programming
// error (std::logic_error naming the class expected and the object).
[[noreturn]] void ErreurClasseAffichage(const TObjetAffichage& Objet, const char* Attendue);
template <class T>
T* ConvertirObjetAffichage(TObjetAffichage* Objet, const char* Attendue) {
    if (Objet == nullptr) return nullptr;
    if (T* t = dynamic_cast<T*>(Objet)) return t;
    ErreurClasseAffichage(*Objet, Attendue);
}

// The platform's button-face and highlight colours, as colour values (the default palette without an
// application).
TCouleur CouleurSystemeFaceBouton();
TCouleur CouleurSystemeSurbrillance();
