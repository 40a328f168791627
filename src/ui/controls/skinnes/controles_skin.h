// Thin skinned variants of the widget library's scroll bar, progress bar, slider, frame and line edit. Each
// offers IKSSkinnable, takes its skin from its parents when it first paints without one, and, when the skin
// has an entry for it ("hscrollbar" / "vscrollbar", "gauge", "panel", "edit"), draws from the entry and clips
// its window with RegionBouton mode 0; without an entry it keeps the widget library's look in the skin's
// colours (colour 0 as background) and no region.
//
// TKSbsSkinScrollBar: disabled, it draws the entry's disabled part (or the normal one) stretched along its
//   length with the fixed borders kept.
// TKSbsSkinGauge (17 high): KSCouleur (default #33FF33) is the bar's colour. Loading the skin copies the
//   entry's picture once, finds the dominant colour of the bar part (state 1) and, when it differs from
//   KSCouleur, recolours only the copy to it; a later KSCouleur recolours the copy from the previous one.
//   The skin's own picture is never changed. Drawn from the entry, the progress text (when shown and not
//   empty) is written centred over the picture in the gauge's font and window-text colour.
// TKSbsSkinSlider (17 high): its background follows colour 0 of the skin.
// TKSbsSkinPanel (17 high); TKSbsSkinPanelEdit: font Arial 8 bold black, ZoneClient
// (regles_controles_skin.h). TKSbsSkinEdit (17 high): its context menu is a TKSSkinPopupMenu "Annuler", "-",
// "Couper", "Copier",
//   "Coller", "Supprimer", "-", "Sélectionner tout" (translated resource strings) enabled by
//   EtatsMenuEdition, rebuilt each time; losing the focus it is sent Home first, so its text shows from the
//   start. TKSbsSkinPasswordEdit: the same, its text hidden.
// TKSCustomSkinPanel / TKSSkinPanel: a panel in colour 0 of the skin, then OnPostInitSkinData;
//   GestionActivation passes its enabled state to its children (SurActivation on enabling); OnPaint after
//   its own painting; OnPreResize before and OnPostResize after its resize handling.
#pragma once

#include <QFrame>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>

#include <functional>
#include <memory>

#include "ui/skin/skinnable.h"

class TKSSkinPopupMenu;
class TKSTransmetteurActivation;
struct TEntreeControle;
struct TEtatEdition;

// The edit menu shared by the skinned edit and memo: "Annuler", "-", "Couper", "Copier", "Coller",
// "Supprimer", "-", "Sélectionner tout" (translated resource strings), added to Menu and enabled by
// EtatsMenuEdition for Etat; each item runs its action.
struct TActionsEdition {
    std::function<void()> Annuler, Couper, Copier, Coller, Supprimer, SelectionnerTout;
};
void RemplirMenuEdition(TKSSkinPopupMenu& Menu, const TEtatEdition& Etat, const TActionsEdition& Actions);
// Whether the clipboard holds text (what "Coller" needs).
bool PressePapiersAvecTexte();

// The IKSSkinnable delegate on a widget of the library.
template <class TBase>
class TKSSkinnableSur : public TBase, public TKSSkinnableDelegue {
  public:
    template <class... A>
    explicit TKSSkinnableSur(A&&... Arguments)
        : TBase(std::forward<A>(Arguments)...), TKSSkinnableDelegue(this) {
        Skinnable_.SetSurChangementSkin([this](TKSbsSkinData* s) { SurSkin(s); });
    }
    ~TKSSkinnableSur() override { Skinnable_.Detacher(false); }

  protected:
    // The skin's colours and region; a control with its own skin loading does more.
    virtual void SurSkin(TKSbsSkinData* SkinData);
    // The name of the control's skin entry ("" for none).
    virtual const char* NomEntree() const { return ""; }
    void AjusterRegion();
    void paintEvent(QPaintEvent* Evenement) override {
        Skinnable_.AssurerSkin();
        TBase::paintEvent(Evenement);
    }
    void resizeEvent(QResizeEvent* Evenement) override {
        TBase::resizeEvent(Evenement);
        AjusterRegion();
    }
};

class TKSbsSkinScrollBar : public TKSSkinnableSur<QScrollBar> {
  public:
    explicit TKSbsSkinScrollBar(Qt::Orientation Orientation = Qt::Horizontal, QWidget* Parent = nullptr);
    // The picture part a disabled bar is drawn from (empty without an entry).
    QRect RectDesactive() const;

  protected:
    const char* NomEntree() const override;
    void paintEvent(QPaintEvent* Evenement) override;
};

class TKSbsSkinGauge : public TKSSkinnableSur<QProgressBar> {
  public:
    explicit TKSbsSkinGauge(QWidget* Parent = nullptr);
    TCouleur KSCouleur() const noexcept { return KSCouleur_; }
    void SetKSCouleur(TCouleur Valeur);
    // The gauge's own copy of the skin picture (null before a skin with the entry).
    const QImage& Image() const noexcept { return Image_; }
    TCouleur CouleurBarreSkin() const noexcept { return CouleurBarre_; }

  protected:
    const char* NomEntree() const override { return "gauge"; }
    void SurSkin(TKSbsSkinData* SkinData) override;
    void paintEvent(QPaintEvent* Evenement) override;

  private:
    void RecolorerBarre(TKSbsSkinData& Skin, TCouleur Source, TCouleur Cible);
    TCouleur KSCouleur_ = 0x33FF33, CouleurBarre_ = 0;
    QImage Image_;
};

class TKSbsSkinSlider : public TKSSkinnableSur<QSlider> {
  public:
    explicit TKSbsSkinSlider(QWidget* Parent = nullptr);
};

class TKSbsSkinPanel : public TKSSkinnableSur<QFrame> {
  public:
    explicit TKSbsSkinPanel(QWidget* Parent = nullptr);

  protected:
    const char* NomEntree() const override { return "panel"; }
};

class TKSbsSkinPanelEdit : public TKSbsSkinPanel {
  public:
    explicit TKSbsSkinPanelEdit(QWidget* Parent = nullptr);
    void ZoneClient(int Mode, QRect& Rect) const;
};

class TKSbsSkinEdit : public TKSSkinnableSur<QLineEdit> {
  public:
    explicit TKSbsSkinEdit(QWidget* Parent = nullptr);
    ~TKSbsSkinEdit() override;
    // Builds the context menu for the edit's present state (the previous one is freed first).
    TKSSkinPopupMenu& CreerMenuEdition();
    TKSSkinPopupMenu* MenuEdition() const { return Menu_.get(); }

  protected:
    const char* NomEntree() const override { return "edit"; }
    void contextMenuEvent(QContextMenuEvent* Evenement) override;
    void focusOutEvent(QFocusEvent* Evenement) override;

  private:
    std::unique_ptr<TKSSkinPopupMenu> Menu_;
};

class TKSbsSkinPasswordEdit : public TKSbsSkinEdit {
  public:
    explicit TKSbsSkinPasswordEdit(QWidget* Parent = nullptr);
};

class TKSCustomSkinPanel : public TKSSkinnableSur<QFrame> {
  public:
    explicit TKSCustomSkinPanel(QWidget* Parent = nullptr);
    ~TKSCustomSkinPanel() override;

    bool GestionActivation = false;
    std::function<void(QWidget*)> SurActivation;
    std::function<void(TKSbsSkinData*)> OnPostInitSkinData;
    std::function<void(QPainter&)> OnPaint;
    std::function<void(QWidget*)> OnPreResize, OnPostResize;

  protected:
    void SurSkin(TKSbsSkinData* SkinData) override;
    void paintEvent(QPaintEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;
    void changeEvent(QEvent* Evenement) override;
    bool event(QEvent* Evenement) override;

  private:
    std::unique_ptr<TKSTransmetteurActivation> Transmetteur_;
};

class TKSSkinPanel : public TKSCustomSkinPanel {
  public:
    using TKSCustomSkinPanel::TKSCustomSkinPanel;
};

extern template class TKSSkinnableSur<QScrollBar>;
extern template class TKSSkinnableSur<QProgressBar>;
extern template class TKSSkinnableSur<QSlider>;
extern template class TKSSkinnableSur<QFrame>;
extern template class TKSSkinnableSur<QLineEdit>;
