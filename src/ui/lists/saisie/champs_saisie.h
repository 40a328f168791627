// The two in-place entry fields: frameless one-line fields over a list cell or a rectangle of a control,
// whose keys and focus set the marks of an end-of-entry state (etat_fin_saisie.h) that the caller owns and
// watches in its nested loop.
//
// TChampsSaisieSimple: a text, or a whole number for the data types 5 and 6 (regles_nombre.h); a maximum
// length; a password mode that shows '*' for every character. TChampsSaisieNumerique: a number under the
// data type and picture mask, '-' refused unless negatives are allowed, '.' typed as the locale's
// separator, and an optional spin button (TBoutonSpinSaisie, which never takes the focus) that steps the
// number by one.
//
// Keys in a field:
//   Escape (in the shortcut pass too) cancels and is consumed.
//   Any other key is first offered to the validation routine (Enter only when none is given). Accepted,
//   it ends the entry with its kind unless the field is required and empty; Enter and Tab are consumed
//   either way, so that they never reach a dialog's default button or move the focus.
//   Tab refused by the routine moves the focus as usual, which ends the entry by focus loss.
//   Enter refused by the routine validates without a kind unless the field is required and empty.
// Losing the focus (to anything but the field's own popup) ends the entry (TEtatFinSaisie::PerteFocus).
// Once the entry has ended, keys typed before the field closes are swallowed.
// A field destroyed while its entry is open (its parent closed) cancels the entry.
//
// TexteLu: the text without surrounding blanks; for the numeric field a lone "-" reads as empty.
#pragma once

#include <QChar>
#include <QLineEdit>

#include <memory>

#include "ui/lists/saisie/etat_fin_saisie.h"
#include "ui/lists/saisie/regles_nombre.h"

class QTimer;
class TChampsSaisieNumerique;

class TChampsSaisieSimple : public QLineEdit {
  public:
    // Etat must outlive the field.
    TChampsSaisieSimple(QWidget* Parent, TEtatFinSaisie& Etat);
    ~TChampsSaisieSimple() override;

    // nullptr: Enter only.
    void DefinirValidation(TRoutineValidation Validation);
    void DefinirRequis(bool Requis) { Requis_ = Requis; }
    bool Requis() const { return Requis_; }
    void DefinirSelectionnerToutAuFocus(bool Tout) { SelectionnerTout_ = Tout; }
    // Types 5 and 6 take whole numbers only; any other a text.
    void DefinirTypeDonnee(int TypeDonnee);
    void DefinirMotDePasse(bool MotDePasse);

    virtual QString TexteLu() const;
    bool Vide() const { return TexteLu().isEmpty(); }
    TEtatFinSaisie& Etat() { return Etat_; }

  protected:
    bool event(QEvent* Evenement) override;
    void keyPressEvent(QKeyEvent* Evenement) override;
    void focusInEvent(QFocusEvent* Evenement) override;
    void focusOutEvent(QFocusEvent* Evenement) override;
    // A key that does not end the entry: edited as usual.
    virtual void TaperTouche(QKeyEvent* Evenement);
    // The validator of the text (none: any text), owned by the field.
    void DefinirValidateur(std::unique_ptr<QValidator> Validateur);

  private:
    // Offers the key to the validation routine; true when the routine takes it.
    bool ToucheDeValidation(const QKeyEvent& Evenement, TypeToucheDeValidation& Genre) const;

    TEtatFinSaisie& Etat_;
    TRoutineValidation Validation_ = &ValidationParRetour;
    bool Requis_ = false;
    bool SelectionnerTout_ = false;
    std::unique_ptr<QValidator> Validateur_;
};

class TBoutonSpinSaisie : public QWidget {
  public:
    // Parented like the field; Champ must outlive the button.
    TBoutonSpinSaisie(QWidget* Parent, TChampsSaisieNumerique& Champ);
    ~TBoutonSpinSaisie() override;

  protected:
    void paintEvent(QPaintEvent* Evenement) override;
    void mousePressEvent(QMouseEvent* Evenement) override;
    void mouseReleaseEvent(QMouseEvent* Evenement) override;

  private:
    TChampsSaisieNumerique& Champ_;
    int Sens_ = 0;  // +1 upper half held, -1 lower half, 0 none
    std::unique_ptr<QTimer> Repetition_;
};

class TChampsSaisieNumerique : public TChampsSaisieSimple {
  public:
    TChampsSaisieNumerique(QWidget* Parent, TEtatFinSaisie& Etat, const TReglesNombre& Regles);

    const TReglesNombre& Regles() const { return Regles_; }
    QString TexteLu() const override;
    // One step of the spin button.
    void Pas(int Sens);

  protected:
    void TaperTouche(QKeyEvent* Evenement) override;

  private:
    TReglesNombre Regles_;
};
