// The colour pair of a control: CouleurActive (default black) while the control is enabled, CouleurInactive
// (default #B3B3B3, colour 3 of the grey set) while it is disabled. Changing either repaints the control.
#pragma once

#include "foundation/colour/utilitaires_couleur.h"
#include "ui/skin/jeux_couleurs.h"

class QWidget;

class TKSCouleurActive {
  public:
    explicit TKSCouleurActive(QWidget* Control = nullptr) : Control_(Control) {}

    TCouleur CouleurActive() const noexcept { return CouleurActive_; }
    TCouleur CouleurInactive() const noexcept { return CouleurInactive_; }
    void SetCouleurActive(TCouleur Valeur);
    void SetCouleurInactive(TCouleur Valeur);
    TCouleur Couleur(bool Actif) const noexcept { return Actif ? CouleurActive_ : CouleurInactive_; }
    void DefinirCouleur(bool Actif, TCouleur Valeur);
    void DetacherControle() noexcept { Control_ = nullptr; }

  private:
    void Invalider();

    QWidget* Control_;
    TCouleur CouleurActive_ = 0;
    TCouleur CouleurInactive_ = kCouleurInactiveParDefaut;
};
