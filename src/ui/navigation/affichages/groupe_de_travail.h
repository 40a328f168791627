// The root and the first level of the main window's tree of screens: the work group (TGroupeDeTravail),
// its tabs (TOnglets, a collection of TOnglet) and a tab (TOnglet).
//
// The work group owns its tab collection (made by its constructor) and a colour set (TJeuxCouleurs, all zero
// until SetJeuxCouleurs). Its colours are shades of that set, read through LireJeuxCouleurs each time so that
// a derived work group may supply the set otherwise: CouleurCourant 3, CouleurFond 3, CouleurSelection 5,
// CouleurBordure 0. It has no collection: it is never current and never receives SurActivation, but it is
// asked through SurAvantActivation when a tab or display below is activated with its parents.
//
// A tab owns its display collection (TAffichages, made by its constructor); its work group is the owner of
// the collection that holds it (nullptr outside one). Its colours, from its work group's set: CouleurCourant
// 5 (0 without a work group), CouleurFond 3, CouleurSelection 5, CouleurBordure 0 (the base answers without
// a work group).
//
// The typed accessors (Objet, ChercherParNom, GetCourant) throw std::logic_error when the object found is not
// a tab (programming error). Main thread only.
#pragma once

#include <string>

#include "ui/navigation/affichages/collection_affichage.h"
#include "ui/navigation/affichages/objet_affichage.h"
#include "ui/skin/jeux_couleurs.h"

class TAffichages;
class TGroupeDeTravail;
class TOnglet;

class TOnglets : public TCollectionAffichage {
  public:
    explicit TOnglets(TGroupeDeTravail* GroupeDeTravail);

    TOnglet* Objet(int Index) const;
    TOnglet* ChercherParNom(const std::string& Nom) const;
    TOnglet* GetCourant() const;
    // A new tab of that name, owned by the collection; nullptr when the name is taken. Creer<T>(...) makes a
    // derived one the same way.
    using TCollectionAffichage::Creer;
    TOnglet* Creer(const std::string& Nom);
};

class TGroupeDeTravail : public TObjetAffichage {
    TV_DECLARER_CLASSE(TGroupeDeTravail)

    explicit TGroupeDeTravail(std::string Nom);

    TOnglets& GetOnglets() const;
    virtual void LireJeuxCouleurs(TJeuxCouleurs& JeuxCouleurs) const;
    void SetJeuxCouleurs(const TJeuxCouleurs& JeuxCouleurs) { JeuxCouleurs_ = JeuxCouleurs; }

    TCouleur CouleurCourant() const override;
    TCouleur CouleurFond() const override;
    TCouleur CouleurSelection() const override;
    TCouleur CouleurBordure() const override;

  private:
    TCouleur Nuance(std::size_t Indice) const;

    TJeuxCouleurs JeuxCouleurs_;
};

class TOnglet : public TObjetAffichage {
    TV_DECLARER_CLASSE(TOnglet)

    explicit TOnglet(std::string Nom);

    TAffichages& GetAffichages() const;
    TGroupeDeTravail* GroupeDeTravail() const;

    TCouleur CouleurCourant() const override;
    TCouleur CouleurFond() const override;
    TCouleur CouleurSelection() const override;
    TCouleur CouleurBordure() const override;
};
