// TKrnSpeedButton: the toolkit's owner-drawn push button, as a tool-bar speed button (up, pressed, latched
// down in a group, disabled, flat look with hot tracking) and as a dialog button (a modal result given to its
// dialog, the default (Enter) and cancel (Escape) roles, caption and glyph alignment with margins, word wrap,
// background colours per state, configurable bevels, embossed disabled caption).
//
// Glyph and layout: glyphe_bouton.h. Painting: a disabled button is in the disabled state; an enabled one
// leaving it goes back to latched when Down in a group, else up. Unless Transparent the client is filled with
// the state's colour; Flat shrinks the drawing area by 1 pixel. The glyph of the state, then the caption
// (disabled with WithFontDisabled: embossed in the button highlight then shadow colours); a Default button
// gets a focus rectangle around its caption (1 pixel narrower each side) or, without caption, its glyph.
// Frame: sunken while pressed or latched, raised otherwise; Flat draws it only pressed, latched or under the
// mouse. Sunken: bsSingle black top-left and white bottom-right, then the outer then inner bevel (shadow
// top-left, light bottom-right); raised the same with colours exchanged; a bevel of width 0 is not drawn.
// Mouse: a left press on an enabled button makes it pressed (unless latched); moving while held shows it
// pressed inside and up outside (latched when Down); the release inside clicks, toggling Down in a group.
// Click: the button's ModalResult goes to its dialog (QDialog::done for a result other than 0, else the
// result 0 is stored), then OnClick. A double-click while Down calls OnDblClick.
// Groups: Down is stored False without a group; a down button stays down unless AllowAllUp. Becoming down,
// or changing the group, tells the parent's other buttons of the group: the down ones go up, and all take
// the sender's AllowAllUp.
// Keys: Enter (Return or the keypad's) reaching the window clicks an enabled visible Default button, Escape a
// Cancel button, only without Shift, Ctrl or Alt; the key is then consumed. The caption's accelerator
// (Alt+letter) clicks an enabled button.
// Defaults: 22 x 23, NumGlyphs 1, GlyphTransparentColor #008080, glyph left, both alignments centre, caption
// left-aligned, margins -1, Spacing 4, no wrap, Transparent, colours the button face, bsSingle, bevels 1 and 0
// in the button highlight and shadow, WithFontDisabled, not Flat, group 0.
#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "ui/controls/glyphe_bouton.h"

class QShortcut;

enum class TBordureBoutonKrn { bsNone, bsSingle };

class TKrnSpeedButton : public QWidget {
  public:
    explicit TKrnSpeedButton(QWidget* Parent = nullptr);
    ~TKrnSpeedButton() override;

    QString Caption() const { return Caption_; }
    void SetCaption(const QString& Valeur);
    const QImage& Glyph() const { return Glyphe_->Glyph(); }
    void SetGlyph(const QImage& Valeur);
    int NumGlyphs() const { return Glyphe_->NumGlyphs(); }
    void SetNumGlyphs(int Valeur);
    TCouleur GlyphTransparentColor() const { return Glyphe_->TransparentColor(); }
    void SetGlyphTransparentColor(TCouleur Valeur);

    // Layout and look (repaint on the next paint).
    TKrnButtonLayout Layout = TKrnButtonLayout::blGlyphLeft;
    TKrnButtonAlign GlyphAlign = TKrnButtonAlign::baCenter, CaptionAlign = TKrnButtonAlign::baCenter;
    Qt::Alignment CaptionAlignment = Qt::AlignLeft;
    int CaptionHorizMargin = -1, CaptionVertMargin = -1, GlyphHorizMargin = -1, GlyphVertMargin = -1;
    int Spacing = 4;
    bool WordWrap = false;
    bool Transparent = true;
    QColor ColorBtnUp, ColorBtnDisabled, ColorBtnDown, ColorBtnExclusive;
    TBordureBoutonKrn BorderStyle = TBordureBoutonKrn::bsSingle;
    int BevelOuterWidth = 1, BevelInnerWidth = 0;
    QColor BevelOuterLightColor, BevelInnerLightColor, BevelOuterShadowColor, BevelInnerShadowColor;
    bool WithFontDisabled = true;
    bool Flat = false;
    int ModalResult = 0;

    int GroupIndex() const noexcept { return GroupIndex_; }
    void SetGroupIndex(int Valeur);
    bool Down() const noexcept { return Down_; }
    void SetDown(bool Valeur);
    bool AllowAllUp() const noexcept { return AllowAllUp_; }
    void SetAllowAllUp(bool Valeur);
    bool Default() const noexcept { return Default_; }
    void SetDefault(bool Valeur);
    bool Cancel() const noexcept { return Cancel_; }
    void SetCancel(bool Valeur) { Cancel_ = Valeur; }

    TEtatBoutonKrn Etat() const noexcept { return Etat_; }
    bool Chaud() const noexcept { return Chaud_; }
    // The layout of glyph and caption for the current size and state.
    TDispositionKrn Disposition() const;
    // Buttons alive in the process.
    static int NombreBoutons();

    void Click();
    std::function<void(QWidget* Emetteur)> OnClick, OnDblClick;

  protected:
    void paintEvent(QPaintEvent* Evenement) override;
    void mousePressEvent(QMouseEvent* Evenement) override;
    void mouseMoveEvent(QMouseEvent* Evenement) override;
    void mouseReleaseEvent(QMouseEvent* Evenement) override;
    void mouseDoubleClickEvent(QMouseEvent* Evenement) override;
    void enterEvent(QEnterEvent* Evenement) override;
    void leaveEvent(QEvent* Evenement) override;
    void changeEvent(QEvent* Evenement) override;
    bool event(QEvent* Evenement) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

  private:
    void EcouterFenetre();
    void PrevenirGroupe();
    void MettreAJourEtat();
    void DessinerCadre(QPainter& Peintre, QRect R, bool Enfonce);

    std::unique_ptr<TButtonGlyph> Glyphe_;
    QString Caption_;
    QPointer<QWidget> Fenetre_;
    QShortcut* Accelerateur_ = nullptr;
    TEtatBoutonKrn Etat_ = TEtatBoutonKrn::Haut;
    bool Chaud_ = false, Glisse_ = false;
    int GroupIndex_ = 0;
    bool Down_ = false, AllowAllUp_ = false, Default_ = false, Cancel_ = false;
};
