/*
 * Keeps the rounded panel's colours in step with the skin: the constructor's callback recolours
 * background and outline on each skin change, and each background paint first makes sure a skin is
 * attached.
 */
#include "ui/controls/skin_panel_arrondi.h"

#include <QPainter>

#include "ui/controls/dessin.h"

TKSSkinPanelArrondi::TKSSkinPanelArrondi(QWidget* Parent)
    : TKSCustomPanelArrondi(Parent), TKSSkinnableDelegue(this) {
    Skinnable_.SetSurChangementSkin([this](TKSbsSkinData* s) { SurChangementSkin(s); });
}

TKSSkinPanelArrondi::~TKSSkinPanelArrondi() {
    Skinnable_.Detacher(false);
}

void TKSSkinPanelArrondi::SurChangementSkin(TKSbsSkinData* SkinData) {
    const TJeuxCouleurs& jeu = SkinData->SkinJeuxCouleurs();
    QPalette p = palette();
    p.setColor(backgroundRole(), CouleurQt(jeu[0]));
    setPalette(p);
    Arrondi().CouleurBordure().SetCouleurActive(jeu[5]);
    Arrondi().CouleurBordure().SetCouleurInactive(jeu[5]);
}

void TKSSkinPanelArrondi::PeindreFond(QPainter& Peintre) {
    // Done before the base paint so that a skin reachable since the last paint recolours the panel
    // before it is drawn.
    Skinnable_.AssurerSkin();
    TKSCustomPanelArrondi::PeindreFond(Peintre);
}
