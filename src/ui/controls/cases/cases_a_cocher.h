// The toolkit's own check boxes and radio buttons (regles_cases.h gives their rules): a flat 11 x 11 square
// or circle with a thin frame, a filled 7 x 7 square or 5 x 5 dot as mark, a hatched square for the grayed
// state, an optional word-wrapped caption, automatic size, transparency over the parent, right-to-left mirror.
//
// TKSCustomCBRB: State 0 unchecked, 1 checked, 2 grayed; Checked only for 1. SetChecked does nothing when equal
// and not grayed, else stores, repaints and calls Changement; AffecterCocheSansNotification the same without
// Changement. Colours: CouleurCoche (mark, #737373), CouleurCadre (#B3B3B3), CouleurFond (inside, #FFFFFF),
// CouleurInactive (frame, mark and text when disabled, #B3B3B3), CouleurEnfonce (inside while the left button
// is held, #B3B3B3); the control's colour is the parent's (ParentColor) or Color (#F2F2F2). 93 x 17 before
// the automatic size, Arial 8 black. AutoSize, WordWrap, font and caption changes lay the control out again
// (not while Chargement).
// Painting: on an off-screen image of the control's size (Rendu), then copied: the background (the parent's
// look when Transparent), the box, its mark, the caption (disabled in CouleurInactive) and, when EstFocalise,
// the focus rectangle (dotted, inverting).
// Input: Cliquer is Basculer then the ordinary click. The release of Space or Enter while focused and enabled
// clicks when AccepteClavier; an accelerator "&x" of the caption focuses and clicks; a left press focuses
// the control and shows the held look until the release, which clicks inside the control.
// OnClick is called by Changement (not while Chargement), once per change of state.
//
// TKSCustomCheckBox: Basculer (enabled) steps the state (EtatSuivant); SetState stores and notifies; keyboard
// accepted. TKSCustomRadioButton: Basculer checks it when unchecked; once checked it takes TabStop and
// unchecks the other radio buttons of the same parent with the same GroupeIndex (which lose TabStop), then
// OnClick; the keyboard does not click it, but receiving the focus from another radio button clicks it (so
// moving through a group with the keyboard checks the focused button).
// Skinned variants: on their first paint without a skin they take their parents' (AssurerSkin). A skin gives
// Color = colour 0 unless ParentColor, CouleurCoche = colour 5, check box CouleurEnfonce = colour 3, and with
// UseSkinFont the font of skin font 1 (check box) or 0 (radio button).
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

#include "foundation/colour/utilitaires_couleur.h"
#include "ui/controls/cases/regles_cases.h"
#include "ui/skin/skinnable.h"

class QShortcut;

class TKSCustomCBRB : public QWidget {
  public:
    TKSCustomCBRB(TGenreCase Genre, QWidget* Parent);
    ~TKSCustomCBRB() override;

    TGenreCase Genre() const noexcept { return Genre_; }
    bool Checked() const noexcept { return Etat_ == cbChecked; }
    void SetChecked(bool Valeur);
    void AffecterCocheSansNotification(bool Valeur);
    TCheckBoxState State() const noexcept { return Etat_; }

    QString Caption() const { return Caption_; }
    void SetCaption(const QString& Valeur);
    bool Transparent() const noexcept { return Transparent_; }
    void SetTransparent(bool Valeur);
    bool AutoSize() const noexcept { return AutoSize_; }
    void SetAutoSize(bool Valeur);
    bool WordWrap() const noexcept { return WordWrap_; }
    void SetWordWrap(bool Valeur);
    bool TabStop() const noexcept { return TabStop_; }
    void SetTabStop(bool Valeur);

    TCouleur CouleurCoche() const noexcept { return CouleurCoche_; }
    void SetCouleurCoche(TCouleur Valeur);
    TCouleur CouleurCadre() const noexcept { return CouleurCadre_; }
    void SetCouleurCadre(TCouleur Valeur);
    TCouleur CouleurFond() const noexcept { return CouleurFond_; }
    void SetCouleurFond(TCouleur Valeur);
    TCouleur CouleurInactive() const noexcept { return CouleurInactive_; }
    void SetCouleurInactive(TCouleur Valeur);
    TCouleur CouleurEnfonce() const noexcept { return CouleurEnfonce_; }
    void SetCouleurEnfonce(TCouleur Valeur);
    // The control's own colour; setting it turns ParentColor off.
    TCouleur Color() const noexcept { return Couleur_; }
    void SetColor(TCouleur Valeur);
    bool ParentColor() const noexcept { return ParentColor_; }
    void SetParentColor(bool Valeur);
    // The colour the background is painted in.
    QColor CouleurArrierePlan() const;

    // The line height of the font ("W") and the caption's text height as laid out.
    int HauteurW() const;
    int HauteurTexte() const;
    // Lays the control out by its automatic size (when AutoSize).
    void Ajuster();
    // The control painted off-screen, as it shows.
    QImage Rendu();
    void Cliquer();

    // While on, stored values are being set: no layout and no notification.
    bool Chargement = false;
    std::function<void(QWidget* Emetteur)> OnClick;

  protected:
    virtual bool EstFocalise() const;
    // After the state changed.
    virtual void Changement() = 0;
    // The click's action.
    virtual void Basculer() = 0;
    // Whether Space or Enter clicks.
    virtual bool AccepteClavier() const = 0;
    // Stores the state and repaints, without notifying.
    void AffecterEtat(TCheckBoxState Valeur);
    void Notifier();

    void paintEvent(QPaintEvent* Evenement) override;
    void keyReleaseEvent(QKeyEvent* Evenement) override;
    void mousePressEvent(QMouseEvent* Evenement) override;
    void mouseReleaseEvent(QMouseEvent* Evenement) override;
    void focusInEvent(QFocusEvent* Evenement) override;
    void focusOutEvent(QFocusEvent* Evenement) override;
    void changeEvent(QEvent* Evenement) override;

  private:
    void Peindre(QImage& Image);
    bool DroiteAGauche() const;

    TGenreCase Genre_;
    TCheckBoxState Etat_ = cbUnchecked;
    QString Caption_;
    bool Transparent_ = false, AutoSize_ = true, WordWrap_ = false, TabStop_ = true, ParentColor_ = true;
    TCouleur CouleurCoche_, CouleurCadre_, CouleurFond_, CouleurInactive_, CouleurEnfonce_, Couleur_;
    bool Tenu_ = false, EnPeinture_ = false, Construit_ = false;
    QShortcut* Accelerateur_ = nullptr;
};

class TKSCustomCheckBox : public TKSCustomCBRB {
  public:
    explicit TKSCustomCheckBox(QWidget* Parent = nullptr);

    bool AllowGrayed = false;
    void SetState(TCheckBoxState Valeur);

  protected:
    void Changement() override;
    void Basculer() override;
    bool AccepteClavier() const override { return true; }
};

class TKSCustomRadioButton : public TKSCustomCBRB {
  public:
    explicit TKSCustomRadioButton(QWidget* Parent = nullptr);

    int GroupeIndex = 0;

  protected:
    void Changement() override;
    void Basculer() override;
    bool AccepteClavier() const override { return false; }

  private:
    void SurFocus(QWidget* Ancien, QWidget* Nouveau);
};

class TKSSkinCheckBox : public TKSCustomCheckBox, public TKSSkinnableDelegue {
  public:
    explicit TKSSkinCheckBox(QWidget* Parent = nullptr);
    ~TKSSkinCheckBox() override;

  protected:
    void paintEvent(QPaintEvent* Evenement) override;

  private:
    void AppliquerSkin(TKSbsSkinData* SkinData);
};

class TKSSkinRadioButton : public TKSCustomRadioButton, public TKSSkinnableDelegue {
  public:
    explicit TKSSkinRadioButton(QWidget* Parent = nullptr);
    ~TKSSkinRadioButton() override;

  protected:
    void paintEvent(QPaintEvent* Evenement) override;

  private:
    void AppliquerSkin(TKSbsSkinData* SkinData);
};
