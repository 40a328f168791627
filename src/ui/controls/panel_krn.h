// The bevelled panel (TKrnCustomPanel, TKrnPanel) and the panel its owner paints on (TGraphicPanel).
//
// Painting, from the outside in: with BorderStyle bsSingle a 1-pixel black window border; the outer bevel
// (unless bvNone) BevelWidth pixels wide, bvLowered with its shadow colour at the top and left and its light
// colour at the bottom and right, bvRaised the reverse; BorderWidth pixels of Color; the inner bevel likewise
// with the inner colours; the rest in Color, or DisabledColor while the panel is disabled (an invalid
// DisabledColor keeps Color). A caption is drawn in a band one text line high (the height of "W") centred
// vertically in what is left, aligned by Alignment, "&" marking an accelerator unless EperluetteLitterale.
// Children are placed inside the panel's contents margins, which are RetraitPanelKrn on every side (so a
// layout of the panel keeps them inside the bevels).
// Enabling or disabling the panel sets the same state explicitly on every direct child, so that a child
// disabled on its own comes back enabled with the panel.
// A size change raises OnPreResize before the panel and its layout handle it and OnPostResize after, unless
// Chargement is on.
// Defaults: 185 x 41, caption centred, outer bevel raised, inner none, bevel width 1, border width 0, no
// window border, bevel colours the button highlight and shadow, Color and DisabledColor the button face.
//
// TGraphicPanel: the panel, then OnPaint with the panel's painter, so its owner draws over the finished panel.
#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

enum class TBiseauPanel { bvNone, bvLowered, bvRaised };
enum class TBordurePanel { bsNone, bsSingle };

// Pixels between the panel's edge and its children on each side.
int RetraitPanelKrn(TBiseauPanel Exterieur, TBiseauPanel Interieur, int LargeurBiseau, int LargeurBordure,
                    TBordurePanel Bordure);

class TKrnCustomPanel : public QWidget {
  public:
    explicit TKrnCustomPanel(QWidget* Parent = nullptr);
    ~TKrnCustomPanel() override;

    QString Caption() const { return Caption_; }
    void SetCaption(const QString& Valeur);
    Qt::Alignment Alignment() const noexcept { return Alignment_; }
    void SetAlignment(Qt::Alignment Valeur);
    TBiseauPanel BevelOuter() const noexcept { return BevelOuter_; }
    void SetBevelOuter(TBiseauPanel Valeur);
    TBiseauPanel BevelInner() const noexcept { return BevelInner_; }
    void SetBevelInner(TBiseauPanel Valeur);
    int BevelWidth() const noexcept { return BevelWidth_; }
    void SetBevelWidth(int Valeur);
    int BorderWidth() const noexcept { return BorderWidth_; }
    void SetBorderWidth(int Valeur);
    TBordurePanel BorderStyle() const noexcept { return BorderStyle_; }
    void SetBorderStyle(TBordurePanel Valeur);
    QColor Color() const { return Color_; }
    void SetColor(const QColor& Valeur);
    QColor DisabledColor() const { return DisabledColor_; }
    void SetDisabledColor(const QColor& Valeur);
    QColor BevelOuterLightColor, BevelOuterShadowColor, BevelInnerLightColor, BevelInnerShadowColor;
    bool EperluetteLitterale() const noexcept { return EperluetteLitterale_; }
    void SetEperluetteLitterale(bool Valeur);

    std::function<void(QWidget* Emetteur)> OnPreResize, OnPostResize;
    // While on, the panel is being built from stored values: no resize events.
    bool Chargement = false;

    // The background colour for the current state.
    QColor CouleurFond() const;
    // Raises OnPreResize (unless Chargement): called before the panel's layout sees a size change.
    void AvantRedimensionnement();
    // Repaints every child widget of a container.
    static void RedessinerEnfants(QWidget* Container);

  protected:
    void paintEvent(QPaintEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;
    void changeEvent(QEvent* Evenement) override;
    void Peindre(QPainter& Peintre);

  private:
    void Realigner();

    QString Caption_;
    Qt::Alignment Alignment_ = Qt::AlignHCenter;
    TBiseauPanel BevelOuter_ = TBiseauPanel::bvRaised, BevelInner_ = TBiseauPanel::bvNone;
    int BevelWidth_ = 1, BorderWidth_ = 0;
    TBordurePanel BorderStyle_ = TBordurePanel::bsNone;
    QColor Color_, DisabledColor_;
    bool EperluetteLitterale_ = false;
};

class TKrnPanel : public TKrnCustomPanel {
  public:
    using TKrnCustomPanel::TKrnCustomPanel;
};

class TGraphicPanel : public TKrnCustomPanel {
  public:
    using TKrnCustomPanel::TKrnCustomPanel;
    std::function<void(QPainter& Peintre)> OnPaint;

  protected:
    void paintEvent(QPaintEvent* Evenement) override;
};
