/*
 * Implements the work-group and tab levels of the display tree. Each constructor installs its
 * child collection. The typed collection accessors narrow the base results through
 * ConvertirObjetAffichage. Every colour is one entry of a set copied out of the work group through
 * the virtual LireJeuxCouleurs, so tabs follow whatever set their group reports at the moment of
 * the call.
 */
#include "ui/navigation/affichages/groupe_de_travail.h"

#include "ui/navigation/affichages/affichage.h"

TV_DEFINIR_CLASSE(TGroupeDeTravail, TObjetAffichage)
TV_DEFINIR_CLASSE(TOnglet, TObjetAffichage)

TOnglets::TOnglets(TGroupeDeTravail* GroupeDeTravail) : TCollectionAffichage(GroupeDeTravail) {}

TOnglet* TOnglets::Objet(int Index) const {
    return ConvertirObjetAffichage<TOnglet>(TCollectionAffichage::Objet(Index), "TOnglet");
}

TOnglet* TOnglets::ChercherParNom(const std::string& Nom) const {
    return ConvertirObjetAffichage<TOnglet>(TCollectionAffichage::ChercherParNom(Nom), "TOnglet");
}

TOnglet* TOnglets::GetCourant() const {
    return ConvertirObjetAffichage<TOnglet>(Courant(), "TOnglet");
}

TOnglet* TOnglets::Creer(const std::string& Nom) {
    return TCollectionAffichage::Creer<TOnglet>(Nom);
}

TGroupeDeTravail::TGroupeDeTravail(std::string Nom) : TObjetAffichage(std::move(Nom)) {
    DefinirEnfants(std::make_unique<TOnglets>(this));
}

TOnglets& TGroupeDeTravail::GetOnglets() const {
    return static_cast<TOnglets&>(*Enfants());
}

void TGroupeDeTravail::LireJeuxCouleurs(TJeuxCouleurs& JeuxCouleurs) const {
    JeuxCouleurs = JeuxCouleurs_;
}

// Reads a fresh copy through the virtual LireJeuxCouleurs on every call, so an override is
// honoured and a later SetJeuxCouleurs shows at the next call.
TCouleur TGroupeDeTravail::Nuance(std::size_t Indice) const {
    TJeuxCouleurs jeu;
    LireJeuxCouleurs(jeu);
    return jeu[Indice];
}

TCouleur TGroupeDeTravail::CouleurCourant() const {
    return Nuance(3);
}

TCouleur TGroupeDeTravail::CouleurFond() const {
    return Nuance(3);
}

TCouleur TGroupeDeTravail::CouleurSelection() const {
    return Nuance(5);
}

TCouleur TGroupeDeTravail::CouleurBordure() const {
    return Nuance(0);
}

TOnglet::TOnglet(std::string Nom) : TObjetAffichage(std::move(Nom)) {
    DefinirEnfants(std::make_unique<TAffichages>(this));
}

TAffichages& TOnglet::GetAffichages() const {
    return static_cast<TAffichages&>(*Enfants());
}

// The cast gives nullptr when the tab is in no collection or its collection's owner is not a work
// group; the colour methods below then use their fallbacks.
TGroupeDeTravail* TOnglet::GroupeDeTravail() const {
    return dynamic_cast<TGroupeDeTravail*>(Parent());
}

namespace {

// A shade of the tab's work group, or the base answer without one.
template <class Base>
TCouleur NuanceOuBase(const TGroupeDeTravail* Groupe, std::size_t Indice, Base Defaut) {
    // Defaut is only invoked when there is no group, so the base colour (a palette read) is
    // computed only then.
    if (Groupe == nullptr) return Defaut();
    TJeuxCouleurs jeu;
    Groupe->LireJeuxCouleurs(jeu);
    return jeu[Indice];
}

}  // namespace

TCouleur TOnglet::CouleurCourant() const {
    // The base declares CouleurCourant pure, so the fallback here is the colour value 0, black.
    return NuanceOuBase(GroupeDeTravail(), 5, [] { return TCouleur{0}; });
}

TCouleur TOnglet::CouleurFond() const {
    return NuanceOuBase(GroupeDeTravail(), 3, [this] { return TObjetAffichage::CouleurFond(); });
}

TCouleur TOnglet::CouleurSelection() const {
    return NuanceOuBase(GroupeDeTravail(), 5, [this] { return TObjetAffichage::CouleurSelection(); });
}

TCouleur TOnglet::CouleurBordure() const {
    return NuanceOuBase(GroupeDeTravail(), 0, [this] { return TObjetAffichage::CouleurBordure(); });
}
