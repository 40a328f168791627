// The rules of the toolkit's check boxes and radio buttons, without widgets: the state cycle, the automatic
// size, the rectangles of the box, mark, dot, caption and focus rectangle. Rectangles are QRects (exclusive
// right and bottom as x + width, y + height).
//
// EtatSuivant: a click on a check box: unchecked goes to grayed with AllowGrayed, else to checked; checked
// goes to unchecked; grayed goes to checked.
// TailleAutomatique (text measured with the control's font, "W" giving the line height HauteurW): without
// word wrap the text is one line HauteurW high and LargeurTexte wide; with word wrap it is as wide as the
// room left beside the box (LargeurDisponible) and HauteurTexte high (at least one line). Height =
// max(11, text height + 2) + 4; width: check box text width + 25 (13 with an empty caption), radio button text
// width + 23; with word wrap the width stays.
// GeometrieCase: the box's top y0 = (HauteurW + 6 - 11) div 2. Frame 11 x 11 at (1, y0), its inside 9 x 9 at
// (2, y0 + 1), the check box mark 7 x 7 at (3, y0 + 2), the radio dot 5 x 5 at (4, y0 + 3). The caption
// rectangle runs from x 17 to width - 6 and from y to height - 1, y = (height - text height) div 2 when the
// text is lower than the control, else 1. Right to left, the box sits at the right edge (mirrored) and the
// caption runs from 6 to width - 17, right-aligned.
// RectangleFocus: e = max(11, text height + 2) + 4; vertically from 1 to height - 1 when the control is lower
// than e, else from (height - e) div 2 + 2 to (height + e) div 2 - 2; horizontally from 0 to min(width,
// needed width) - 5 (+ 6 for a check box with an empty caption), mirrored right to left.
#pragma once

#include <QRect>
#include <QSize>

enum TCheckBoxState { cbUnchecked = 0, cbChecked = 1, cbGrayed = 2 };
enum class TGenreCase { CheckBox, RadioButton };

inline constexpr int kTailleCase = 11;

TCheckBoxState EtatSuivant(TCheckBoxState Etat, bool AllowGrayed);

// The room the caption has beside the box, word-wrapped, in a control Largeur wide.
int LargeurDisponible(TGenreCase Genre, int Largeur, bool CaptionVide);
// The text height the box and the focus rectangle are sized by.
int HauteurCase(int HauteurTexte);

struct TMesureCase {
    int HauteurW = 0;       // line height of the font
    int LargeurTexte = 0;   // single-line caption width
    int HauteurTexte = 0;   // word-wrapped caption height (used with word wrap)
};
// The width the control needs for its caption (the automatic width).
int LargeurNecessaire(TGenreCase Genre, int LargeurTexte, bool CaptionVide);
QSize TailleAutomatique(TGenreCase Genre, QSize Actuelle, bool WordWrap, bool CaptionVide, const TMesureCase& Mesure);

struct TGeometrieCase {
    QRect Cadre, Interieur, Marque, Texte;
    bool TexteADroite = false;  // right-aligned caption (right to left)
};
TGeometrieCase GeometrieCase(TGenreCase Genre, QSize Taille, int HauteurW, int HauteurTexte, bool DroiteAGauche);

QRect RectangleFocus(TGenreCase Genre, QSize Taille, int HauteurTexte, int LargeurNecessaire, bool CaptionVide,
                     bool DroiteAGauche);
