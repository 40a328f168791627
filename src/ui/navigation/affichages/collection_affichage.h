// An ordered collection of display objects (TCollectionAffichage), one level of the main window's tree of
// screens: a work group's tabs, a tab's displays.
//
// The collection owns its objects: destroying it destroys them (and their subtrees). Names are unique
// without regard to ASCII case: Ajouter refuses an object whose name is already there (answer -1, the
// collection and the object unchanged: the caller keeps it). Courant is the current object, or nullptr; it
// is never owned and SetCourant changes it without any event (the activation protocol of TObjetAffichage
// fires the events). Proprietaire is the object one level up (the work group of a tab collection, the tab of
// a display collection), or nullptr.
//
// Objet(Index) is nullptr outside 0..Nombre()-1. Creer<T>(arguments...) makes a T, adds it and answers it;
// nullptr when its name is taken (the new object is then destroyed). Main thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TObjetAffichage;

class TCollectionAffichage {
  public:
    explicit TCollectionAffichage(TObjetAffichage* Proprietaire);
    virtual ~TCollectionAffichage();
    TCollectionAffichage(const TCollectionAffichage&) = delete;
    TCollectionAffichage& operator=(const TCollectionAffichage&) = delete;

    // Takes the object and answers its index; -1 on a name already present, Objet then left to the caller.
    int Ajouter(std::unique_ptr<TObjetAffichage>&& Objet);

    template <class T, class... A>
    T* Creer(A&&... Arguments) {
        std::unique_ptr<TObjetAffichage> objet = std::make_unique<T>(std::forward<A>(Arguments)...);
        T* brut = static_cast<T*>(objet.get());
        return Ajouter(std::move(objet)) >= 0 ? brut : nullptr;
    }

    TObjetAffichage* Objet(int Index) const;
    TObjetAffichage* ChercherParNom(const std::string& Nom) const;
    int IndexDe(const TObjetAffichage* Objet) const;
    int Nombre() const { return static_cast<int>(Objets_.size()); }
    int NombreVisibles() const;

    TObjetAffichage* Courant() const { return Courant_; }
    void SetCourant(TObjetAffichage* Objet) { Courant_ = Objet; }

    TObjetAffichage* Proprietaire() const { return Proprietaire_; }

  private:
    TObjetAffichage* Proprietaire_;
    TObjetAffichage* Courant_ = nullptr;
    std::vector<std::unique_ptr<TObjetAffichage>> Objets_;
};

// Equality of two names without regard to ASCII case.
bool MemeNomAffichage(const std::string& A, const std::string& B);
