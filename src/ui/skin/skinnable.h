// How a skin reaches the controls of a window. Every skinned control offers IKSSkinnable through a delegate
// (TKSCustomSkinnable). Setting the skin of one control (usually the window) passes it down the widget tree
// to every skinnable descendant that has none yet (a widget without the interface is looked through); setting
// none clears them all. A control with no skin when it first paints takes its nearest skinned ancestor's
// (AssurerSkin), so a control created or moved after the window got its skin is skinned too.
//
// EstSkinne: the control is being designed, or it has skin data. The skin data is not owned: the application
// owns it, and a control forgets it when it is destroyed (QPointer). Detacher forgets the skin, with or
// without passing the change down.
#pragma once

#include <QPointer>

#include <functional>

#include "ui/skin/skin_data.h"

class QWidget;

class IKSSkinnable {
  public:
    using TSurChangementSkin = std::function<void(TKSbsSkinData* SkinData)>;
    virtual ~IKSSkinnable() = default;
    virtual TKSbsSkinData* GetKSSkinData() const = 0;
    virtual void SetKSSkinData(TKSbsSkinData* SkinData) = 0;
    virtual bool EstSkinne() const = 0;
    virtual TSurChangementSkin GetSurChangementSkin() const = 0;
    virtual void SetSurChangementSkin(TSurChangementSkin Valeur) = 0;
    virtual bool GetUseSkinFont() const = 0;
    virtual void SetUseSkinFont(bool Valeur) = 0;
    virtual void Detacher(bool Notifier) = 0;
};

class TOutilSkinnable {
  public:
    TOutilSkinnable() = delete;
    // The skin of the nearest ancestor that offers IKSSkinnable and is skinned.
    static bool ChercherSkinData(QWidget* Control, TKSbsSkinData*& SkinData);
    // The control itself first, then its ancestors.
    static bool ChercherSkinDataDepuis(QWidget* Control, TKSbsSkinData*& SkinData);
    static void AppliquerAuxEnfants(QWidget* Control, TKSbsSkinData* SkinData);
};

class TKSCustomSkinnable final : public IKSSkinnable {
  public:
    explicit TKSCustomSkinnable(QWidget* Control) : Control_(Control) {}

    TKSbsSkinData* GetKSSkinData() const override { return SkinData_.data(); }
    void SetKSSkinData(TKSbsSkinData* SkinData) override;
    bool EstSkinne() const override { return EnConception || !SkinData_.isNull(); }
    TSurChangementSkin GetSurChangementSkin() const override { return SurChangementSkin_; }
    void SetSurChangementSkin(TSurChangementSkin Valeur) override { SurChangementSkin_ = std::move(Valeur); }
    bool GetUseSkinFont() const override { return UseSkinFont_; }
    void SetUseSkinFont(bool Valeur) override { UseSkinFont_ = Valeur; }
    void Detacher(bool Notifier) override;

    bool ChercherSkin();
    void AssurerSkin();

    // The control is shown in a designer: it counts as skinned and never searches its parents.
    bool EnConception = false;

  private:
    QWidget* Control_;
    QPointer<TKSbsSkinData> SkinData_;
    TSurChangementSkin SurChangementSkin_;
    bool UseSkinFont_ = true;
};

// IKSSkinnable for a control that holds its delegate: every entry goes to the delegate, which a control may
// override. The control passes itself: it derives from this class after its widget base, so the widget is
// built when the delegate is.
class TKSSkinnableDelegue : public IKSSkinnable {
  public:
    explicit TKSSkinnableDelegue(QWidget* Control) : Skinnable_(Control) {}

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
    TKSCustomSkinnable Skinnable_;
};

// The skin font of that index onto a control: its name, size, style and colour (the palette's text colour),
// each only where it differs (no needless change events).
void AppliquerPoliceSkin(QWidget* Control, TKSbsSkinData& SkinData, int Index);
