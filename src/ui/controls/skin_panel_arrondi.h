// The rounded panel coloured from the current skin: on a skin, the panel takes colour 0 of the skin's
// colour set as its background and colour 5 as its outline, enabled and disabled. A panel created before any
// skin is set keeps its own colours until its first paint after a skin becomes reachable (AssurerSkin).
#pragma once

#include "ui/controls/panel_arrondi.h"
#include "ui/skin/skinnable.h"

class TKSSkinPanelArrondi : public TKSCustomPanelArrondi, public IKSSkinnable {
  public:
    explicit TKSSkinPanelArrondi(QWidget* Parent = nullptr);
    ~TKSSkinPanelArrondi() override;

    TKSCustomSkinnable& KSSkinInformations() noexcept { return Skinnable_; }

    TKSbsSkinData* GetKSSkinData() const override { return Skinnable_.GetKSSkinData(); }
    void SetKSSkinData(TKSbsSkinData* SkinData) override { Skinnable_.SetKSSkinData(SkinData); }
    bool EstSkinne() const override { return Skinnable_.EstSkinne(); }
    TSurChangementSkin GetSurChangementSkin() const override { return Skinnable_.GetSurChangementSkin(); }
    void SetSurChangementSkin(TSurChangementSkin Valeur) override {
        Skinnable_.SetSurChangementSkin(std::move(Valeur));
    }
    bool GetUseSkinFont() const override { return Skinnable_.GetUseSkinFont(); }
    void SetUseSkinFont(bool Valeur) override { Skinnable_.SetUseSkinFont(Valeur); }
    void Detacher(bool Notifier) override { Skinnable_.Detacher(Notifier); }

  protected:
    void PeindreFond(QPainter& Peintre) override;

  private:
    void SurChangementSkin(TKSbsSkinData* SkinData);

    TKSCustomSkinnable Skinnable_;
};
