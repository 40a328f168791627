// TKSSkinFrame: the base of the skinned frames, a frame (cadre.h) linked to the skin data through its own
// skinnable link, with life-cycle events.
//
// Construction (parent, optional skin data, optional OnCreate): the object name is cleared, the link gets the
// skin-change handler, the skin data given is attached, then OnCreate fires (the event given to the
// constructor, kept in OnCreate). On a skin change the frame's colour becomes colour 0 of the skin's colour
// set, then OnPostInitSkinData fires with the skin data. Placing the frame on a new parent outside loading
// applies the skin again. Loaded() (called by whoever fills the frame from a description) ends the loading
// and fires OnLoaded; OnShowingChanged fires after each change of visibility on screen; OnDestroy fires at
// the start of destruction. Main thread only.
#pragma once

#include <functional>

#include "ui/dialogs/cadre.h"
#include "ui/skin/skinnable.h"

class TKSSkinFrame : public TKSFrame, public TKSSkinnableDelegue {
  public:
    TV_CLASSE_CADRE(TKSSkinFrame, TKSFrame)

    explicit TKSSkinFrame(QWidget* Parent = nullptr, TKSbsSkinData* SkinData = nullptr,
                          TEvenement SurCreation = {});
    ~TKSSkinFrame() override;

    // Loading from a description: no skin re-application on a parent change while on.
    bool EnChargement() const noexcept { return EnChargement_; }
    void DebutChargement() noexcept { EnChargement_ = true; }
    void Loaded();

    TEvenement OnCreate, OnDestroy, OnLoaded, OnShowingChanged;
    std::function<void(TKSbsSkinData* SkinData)> OnPostInitSkinData;

  protected:
    bool event(QEvent* Evenement) override;

  private:
    void AppliquerSkin(TKSbsSkinData* SkinData);

    bool EnChargement_ = false;
};
