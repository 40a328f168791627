// The rounded panel coloured from the current skin: on a skin, the panel takes colour 0 of the skin's
// colour set as its background and colour 5 as its outline, enabled and disabled. A panel created before any
// skin is set keeps its own colours until its first paint after a skin becomes reachable (AssurerSkin).
#pragma once

#include "ui/controls/panel_arrondi.h"
#include "ui/skin/skinnable.h"

class TKSSkinPanelArrondi : public TKSCustomPanelArrondi, public TKSSkinnableDelegue {
  public:
    explicit TKSSkinPanelArrondi(QWidget* Parent = nullptr);
    ~TKSSkinPanelArrondi() override;

  protected:
    void PeindreFond(QPainter& Peintre) override;

  private:
    void SurChangementSkin(TKSbsSkinData* SkinData);
};
