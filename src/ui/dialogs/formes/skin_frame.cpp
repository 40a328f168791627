/*
 * Ties a frame to skin data through its skinnable link and turns Qt events into the frame's
 * life-cycle callbacks. The constructor installs AppliquerSkin as the skin-change handler before
 * attaching any data, so a skin given there colours the frame at once. event() lets the base class
 * handle each event first. On a parent change outside loading it then reapplies the skin, or calls
 * ChercherSkin when there is none.
 */
#include "ui/dialogs/formes/skin_frame.h"

#include <QEvent>

#include "ui/controls/dessin.h"
#include "ui/skin/jeux_couleurs.h"
#include "ui/skin/skin_data.h"

TKSSkinFrame::TKSSkinFrame(QWidget* Parent, TKSbsSkinData* SkinData, TEvenement SurCreation)
    : TKSFrame(Parent), TKSSkinnableDelegue(this), OnCreate(std::move(SurCreation)) {
    setObjectName(QString());
    Skinnable_.SetSurChangementSkin([this](TKSbsSkinData* s) { AppliquerSkin(s); });
    if (SkinData) SetKSSkinData(SkinData);
    if (OnCreate) OnCreate(this);
}

TKSSkinFrame::~TKSSkinFrame() {
    if (OnDestroy) OnDestroy(this);
    Skinnable_.Detacher(false);
}

void TKSSkinFrame::Loaded() {
    EnChargement_ = false;
    if (OnLoaded) OnLoaded(this);
}

void TKSSkinFrame::AppliquerSkin(TKSbsSkinData* SkinData) {
    if (!SkinData) return;
    QPalette p = palette();
    p.setColor(backgroundRole(), CouleurQt(SkinData->SkinJeuxCouleurs()[0]));
    setPalette(p);
    // Without auto fill, the palette's background colour would not be painted.
    setAutoFillBackground(true);
    if (OnPostInitSkinData) OnPostInitSkinData(SkinData);
}

bool TKSSkinFrame::event(QEvent* Evenement) {
    const bool resultat = TKSFrame::event(Evenement);
    switch (Evenement->type()) {
        case QEvent::ParentChange:
            if (!EnChargement_) {
                if (TKSbsSkinData* s = GetKSSkinData())
                    AppliquerSkin(s);
                else
                    Skinnable_.ChercherSkin();
            }
            break;
        case QEvent::Show:
        case QEvent::Hide:
            if (OnShowingChanged) OnShowingChanged(this);
            break;
        default:
            break;
    }
    return resultat;
}
