/*
 * Records how an in-place entry ended as OR-ed marks plus the kind of key, and holds the two stock
 * validation routines. Keys, focus loss, an outside ending and errors each add marks. The
 * required-and-empty rule turns an ending from outside into a cancellation.
 */
#include "ui/lists/saisie/etat_fin_saisie.h"

bool ValidationParRetour(int Touche, Qt::KeyboardModifiers, bool, TypeToucheDeValidation& Genre, bool) {
    if (Touche != Qt::Key_Return) return false;
    Genre = tvRetour;
    return true;
}

bool ValidationParRetourEtTabulation(int Touche, Qt::KeyboardModifiers Shift, bool CurseurAuDebut,
                                     TypeToucheDeValidation& Genre, bool CurseurALaFin) {
    // Shift is not tested, so Shift+Tab also ends with the forward kind.
    if (Touche == Qt::Key_Tab) {
        Genre = tvTabulationAvant;
        return true;
    }
    return ValidationParRetour(Touche, Shift, CurseurAuDebut, Genre, CurseurALaFin);
}

void TEtatFinSaisie::Effacer() {
    Marques_ = 0;
    Genre_ = tvAucune;
}

void TEtatFinSaisie::Echapper() {
    Marques_ |= mfsAnnulee;
}

bool TEtatFinSaisie::ToucheAcceptee(TypeToucheDeValidation Genre, bool Requis, bool Vide) {
    if (Requis && Vide) return false;
    Marques_ |= mfsValidee | mfsToucheOuFocus;
    Genre_ = Genre;
    return true;
}

bool TEtatFinSaisie::RetourTape(bool Requis, bool Vide) {
    if (Requis && Vide) return false;
    Marques_ |= mfsValidee;
    return true;
}

void TEtatFinSaisie::PerteFocus(bool Requis, bool Vide) {
    // Only the first ending, if it comes by focus loss, sets marks here; a later focus loss after
    // an outside ending cancels a required empty field.
    if (Marques_ == 0)
        Marques_ = Requis && Vide ? mfsAnnulee : mfsValidee | mfsToucheOuFocus | mfsExterieur;
    else if ((Marques_ & mfsExterieur) != 0 && Requis && Vide)
        Marques_ = mfsAnnulee;
}

void TEtatFinSaisie::Terminer(bool Annuler) {
    Marques_ |= mfsValidee;
    Marques_ |= Annuler ? mfsAnnulee : mfsToucheOuFocus | mfsExterieur;
}

void TEtatFinSaisie::Erreur() {
    Marques_ |= mfsErreur;
}

void TEtatFinSaisie::Conclure(bool Requis, bool Vide) {
    // Only an ending from outside is turned into a cancellation; an ending by key keeps its marks.
    if ((Marques_ & mfsExterieur) != 0 && Requis && Vide) Marques_ = mfsAnnulee;
}
