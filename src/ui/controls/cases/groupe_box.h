// The toolkit's group box: a thin rounded outline (TKSCustomArrondi: radius 8, every corner but the top-left
// rounded, both following the nearest rounded ancestor, outline 1 pixel #B3B3B3) whose top runs through the
// middle of the caption's line, the caption written over it at the top left (right to left: ending at the
// right edge) on the box's colour, so that it breaks the outline; an empty caption leaves it whole.
//
// Geometry: the client area (ZoneClient, the contents rectangle that layouts use) is the box inset by
// BorderWidth on every side and moved down by the line height of "W" in the box's font (HauteurTexte). The
// strip above it, (0, 0)-(width, HauteurTexte + BorderWidth), is filled with the box's colour; the outline is
// framed on (0, HauteurTexte div 2 + 3)-(width, height). BorderWidth (default 10) is raised to at least the
// outline width + radius x 0.3 rounded to the nearest integer (3 with the defaults).
// Disabled: the caption in #B3B3B3 and, with GestionActivation (default on), every control inside is
// disabled too; enabling enables them all again and calls SurActivation (TKSTransmetteurActivation).
// Defaults: Arial 8 regular black, the parent's colour, TabStop.
//
// TKSSkinGroupBox: on a skin, the outline's enabled colour becomes colour 3 of the skin's set and, with
// UseSkinFont, the font skin font 4. It takes its parents' skin on its first paint and when given a parent.
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "foundation/colour/utilitaires_couleur.h"
#include "ui/controls/arrondi.h"
#include "ui/controls/transmetteur_activation.h"
#include "ui/skin/skinnable.h"

// The smallest border width a rounded outline leaves room for.
int LargeurBordureMinimale(unsigned LargeurContour, int Rayon);

class TKSCustomGroupBox : public QWidget, public IKSArrondi, public IKSActivation {
  public:
    explicit TKSCustomGroupBox(QWidget* Parent = nullptr);
    ~TKSCustomGroupBox() override;

    TKSCustomArrondi& Arrondi() override { return *Arrondi_; }
    TSurActivation GetSurActivation() const override;
    void SetSurActivation(TSurActivation Valeur) override;
    void TransmettreActivation(bool Actif) override;

    QString Caption() const { return Caption_; }
    void SetCaption(const QString& Valeur);
    int BorderWidth() const noexcept { return BorderWidth_; }
    void SetBorderWidth(int Valeur);
    bool TabStop() const noexcept { return focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool Valeur) { setFocusPolicy(Valeur ? Qt::TabFocus : Qt::NoFocus); }

    int HauteurTexte() const;
    QRect ZoneClient() const { return contentsRect(); }
    // The rectangle the outline is framed on, and the caption's (empty without a caption).
    QRect RectContour() const;
    QRect RectCaption() const;

    bool GestionActivation = true;
    TCouleur CouleurCaptionInactive = 0xB3B3B3;

  protected:
    void paintEvent(QPaintEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;
    void changeEvent(QEvent* Evenement) override;

  private:
    void AjusterMarges();

    std::unique_ptr<TKSCustomArrondi> Arrondi_;
    std::unique_ptr<TKSTransmetteurActivation> Transmetteur_;
    QString Caption_;
    int BorderWidth_ = 10;
};

class TKSSkinGroupBox : public TKSCustomGroupBox, public TKSSkinnableDelegue {
  public:
    explicit TKSSkinGroupBox(QWidget* Parent = nullptr);
    ~TKSSkinGroupBox() override;

  protected:
    void paintEvent(QPaintEvent* Evenement) override;
    bool event(QEvent* Evenement) override;

  private:
    void AppliquerSkin(TKSbsSkinData* SkinData);
};
