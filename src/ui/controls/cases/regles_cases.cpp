/*
 * Plain arithmetic for laying out check boxes and radio buttons, with no widget involved. Every
 * size is built from the box side kTailleCase, and HauteurCase gives the shared height that
 * TailleAutomatique and RectangleFocus both use. LargeurNecessaire gives the automatic width, and
 * GeometrieCase and RectangleFocus flip their rectangles for right to left through Miroir.
 */
#include "ui/controls/cases/regles_cases.h"

#include <algorithm>

namespace {

// The rectangle mirrored in a control Largeur wide.
QRect Miroir(const QRect& R, int Largeur) {
    // The gap to the left edge becomes the gap to the right edge. For example, R at x 1 and 11
    // wide in a control 100 wide moves to x 88, which leaves 1 pixel free on the right.
    return {Largeur - (R.x() + R.width()), R.y(), R.width(), R.height()};
}

}  // namespace

TCheckBoxState EtatSuivant(TCheckBoxState Etat, bool AllowGrayed) {
    switch (Etat) {
        case cbUnchecked:
            return AllowGrayed ? cbGrayed : cbChecked;
        case cbChecked:
            return cbUnchecked;
        case cbGrayed:
            return cbChecked;
    }
    // This is reached only for a value outside the three enumerators, and such a value restarts
    // the cycle at unchecked.
    return cbUnchecked;
}

int LargeurDisponible(TGenreCase Genre, int Largeur, bool CaptionVide) {
    // For a control 100 wide, a check box leaves 75 pixels, or 87 with an empty caption, and a
    // radio button leaves 77.
    if (Genre == TGenreCase::CheckBox) return Largeur - kTailleCase - 14 + (CaptionVide ? 12 : 0);
    return Largeur - kTailleCase - 12;
}

int HauteurCase(int HauteurTexte) {
    // For example, a text 13 high gives max(11, 15) + 4 = 19, while any text 8 high or less gives
    // 15.
    return std::max(kTailleCase, HauteurTexte + 2) + 4;
}

int LargeurNecessaire(TGenreCase Genre, int LargeurTexte, bool CaptionVide) {
    if (Genre == TGenreCase::CheckBox) return LargeurTexte + kTailleCase + 14 - (CaptionVide ? 12 : 0);
    return LargeurTexte + kTailleCase + 12;
}

QSize TailleAutomatique(TGenreCase Genre, QSize Actuelle, bool WordWrap, bool CaptionVide, const TMesureCase& Mesure) {
    if (WordWrap) {
        // Taking the maximum keeps a word-wrapped caption at least one line high, even when it is
        // empty.
        const int hauteur = std::max(Mesure.HauteurTexte, Mesure.HauteurW);
        return {Actuelle.width(), HauteurCase(hauteur)};
    }
    return {LargeurNecessaire(Genre, Mesure.LargeurTexte, CaptionVide), HauteurCase(Mesure.HauteurW)};
}

TGeometrieCase GeometrieCase(TGenreCase Genre, QSize Taille, int HauteurW, int HauteurTexte, bool DroiteAGauche) {
    // For example, HauteurW 15 puts the box top at (15 + 6 - 11) / 2 = 5.
    const int y0 = (HauteurW + 6 - kTailleCase) / 2;
    TGeometrieCase g;
    g.Cadre = QRect(1, y0, kTailleCase, kTailleCase);
    g.Interieur = QRect(2, y0 + 1, 9, 9);
    g.Marque = Genre == TGenreCase::CheckBox ? QRect(3, y0 + 2, 7, 7) : QRect(4, y0 + 3, 5, 5);
    // A control 19 high with text 13 high gives y 3.
    const int y = HauteurTexte < Taille.height() ? (Taille.height() - HauteurTexte) / 2 : 1;
    const int bas = Taille.height() - 1;
    if (!DroiteAGauche) {
        g.Texte = QRect(kTailleCase + 6, y, Taille.width() - 6 - (kTailleCase + 6), bas - y);
        return g;
    }
    g.Cadre = Miroir(g.Cadre, Taille.width());
    g.Interieur = Miroir(g.Interieur, Taille.width());
    g.Marque = Miroir(g.Marque, Taille.width());
    g.Texte = QRect(6, y, Taille.width() - kTailleCase - 6 - 6, bas - y);
    g.TexteADroite = true;
    return g;
}

QRect RectangleFocus(TGenreCase Genre, QSize Taille, int HauteurTexte, int LargeurNecessaire, bool CaptionVide,
                     bool DroiteAGauche) {
    const int e = HauteurCase(HauteurTexte);
    const int h = Taille.height();
    // With height 19 and text 13, e is 19, so the rectangle runs from 2 down to 17 and is 15 high.
    const int haut = h < e ? 1 : (h - e) / 2 + 2;
    const int bas = h < e ? h - 1 : (h + e) / 2 - 2;
    int droite = std::min(Taille.width(), LargeurNecessaire) - 5;
    if (Genre == TGenreCase::CheckBox && CaptionVide) droite += 6;
    const QRect r(0, haut, droite, bas - haut);
    return DroiteAGauche ? Miroir(r, Taille.width()) : r;
}
