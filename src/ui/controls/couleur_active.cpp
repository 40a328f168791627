/*
 * Setters for a control's enabled and disabled colour pair; each one stores the value and then
 * asks the attached control, if there is one, to repaint.
 */
#include "ui/controls/couleur_active.h"

#include <QWidget>

void TKSCouleurActive::Invalider() {
    if (Control_ != nullptr) Control_->update();
}

void TKSCouleurActive::SetCouleurActive(TCouleur Valeur) {
    CouleurActive_ = Valeur;
    Invalider();
}

void TKSCouleurActive::SetCouleurInactive(TCouleur Valeur) {
    CouleurInactive_ = Valeur;
    Invalider();
}

void TKSCouleurActive::DefinirCouleur(bool Actif, TCouleur Valeur) {
    (Actif ? CouleurActive_ : CouleurInactive_) = Valeur;
    Invalider();
}
