// How an in-place entry ends, without widgets: the end-of-entry marks, the rules that set them, and the two
// validation routines the callers pass.
//
// Marks (a set; the entry's nested loop runs while none is set):
//   mfsValidee 1        Enter, an accepted validation key, focus loss, or an end asked from outside
//   mfsAnnulee 2        Escape, an end asked with cancelling, or a required field left empty
//   mfsErreur 4         an exception was raised while the field was open
//   mfsToucheOuFocus 8  an accepted validation key or focus loss
//   mfsExterieur 16     focus loss or an end asked from outside without cancelling
// The entry is validated when mfsValidee is set and neither mfsAnnulee nor mfsErreur is. A required field
// (Requis) with an empty text can never be validated: Enter and accepted keys leave it open, losing the focus
// or an end from outside cancels it.
//
// The kind of key (Genre) stays tvAucune until a validation routine accepts a key.
//
// Validation routine: given the key (a Qt key code: Return for both Enter keys, Tab with Shift for
// Shift+Tab), the modifiers, whether the caret stands before the first character with nothing selected,
// and whether it stands after the last with nothing selected, it answers whether the key ends the entry and
// then sets the kind. ValidationParRetour: Enter only, with tvRetour (the routine used when a caller gives
// none). ValidationParRetourEtTabulation: also Tab, with tvTabulationAvant.
#pragma once

#include <Qt>

#include "ui/lists/touche_validation.h"

enum TMarqueFinSaisie : unsigned {
    mfsValidee = 1,
    mfsAnnulee = 2,
    mfsErreur = 4,
    mfsToucheOuFocus = 8,
    mfsExterieur = 16,
};

using TRoutineValidation = bool (*)(int Touche, Qt::KeyboardModifiers Shift, bool CurseurAuDebut,
                                    TypeToucheDeValidation& Genre, bool CurseurALaFin);

bool ValidationParRetour(int Touche, Qt::KeyboardModifiers Shift, bool CurseurAuDebut,
                         TypeToucheDeValidation& Genre, bool CurseurALaFin);
bool ValidationParRetourEtTabulation(int Touche, Qt::KeyboardModifiers Shift, bool CurseurAuDebut,
                                     TypeToucheDeValidation& Genre, bool CurseurALaFin);

class TEtatFinSaisie {
  public:
    // Back to "open": no mark, kind tvAucune.
    void Effacer();

    unsigned Marques() const { return Marques_; }
    bool EnCours() const { return Marques_ == 0; }
    bool Validee() const { return (Marques_ & (mfsValidee | mfsAnnulee | mfsErreur)) == mfsValidee; }
    TypeToucheDeValidation Genre() const { return Genre_; }

    // Escape.
    void Echapper();
    // A key the validation routine accepted with Genre: false (the entry stays open) for a required empty
    // field, else the entry ends with that kind. True when the key is consumed.
    bool ToucheAcceptee(TypeToucheDeValidation Genre, bool Requis, bool Vide);
    // Enter typed while the routine refused it: the same without a kind. True when consumed.
    bool RetourTape(bool Requis, bool Vide);
    // The field lost the focus.
    void PerteFocus(bool Requis, bool Vide);
    // An end asked from outside (TerminerSaisie).
    void Terminer(bool Annuler);
    // An exception was raised while the field was open.
    void Erreur();
    // After the loop: an entry ended from outside on a required empty field is cancelled.
    void Conclure(bool Requis, bool Vide);

  private:
    unsigned Marques_ = 0;
    TypeToucheDeValidation Genre_ = tvAucune;
};
