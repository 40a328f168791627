// The text routines of the lists' headers and cells, shared with the protocol trace window, and the entry
// points of the named cursors (curseurs.h) and of the readable text colour (CouleurTexteContrastee, the
// foundation's colour unit) for the same users.
//
// Text format flags are those of the lists' columns: left 0, centre 1, right 2, vertical centre 4, bottom 8,
// word break 16, single line 32, no prefix 2048 (without it, "&" marks the next letter as an accelerator and
// is not drawn). AlignementFormatTexte maps them to the painter's alignment and text flags.
//
// DessinerTexteCentre(Peintre, R, Texte, Actif): fills R with the painter's brush; a non-empty text is drawn
// word-wrapped and centred in RectangleTexteCentre. Disabled, it is embossed: drawn first one pixel lower and
// to the right in the button highlight colour, then in place in the button shadow colour, which stays the
// painter's pen afterwards; enabled, in the painter's pen colour.
// RectangleTexteCentre(R, Texte, Actif): with spare width = R's width - text width - 4 and spare height = R's
// height - text height, R shrinks on the left and right by (spare width - e) / 2 when that is positive, and
// on the top and bottom by (spare height - e) / 2 when that is positive, e = 1 enabled, 0 disabled (halves
// rounded toward zero).
//
// DessinerTexteCellule(Peintre, R, MargeH, Format, Texte, MargeV): fills R with the painter's brush and draws
// the text in RectangleTexteCellule, transparent, with the format it gives plus single line (without word
// break) plus no prefix: an "&" is drawn as itself.
// RectangleTexteCellule(R, MargeH, MargeV, Format, LargeurTexte): R less MargeH on the left and right and
// MargeV at the top; a centred text with LargeurTexte + 4 above the rectangle's width + 1 is given 3 pixels
// less on each side and, without word break, loses its centring (drawn from the left).
//
// The button colours: face, highlight and shadow of the application's palette (Button, Light, Dark).
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include "foundation/colour/utilitaires_couleur.h"
#include "ui/controls/curseurs.h"

class QPainter;

enum TFormatTexte : unsigned {
    kFormatGauche = 0,
    kFormatCentre = 1,
    kFormatDroite = 2,
    kFormatCentreVertical = 4,
    kFormatBas = 8,
    kFormatCoupureMots = 16,
    kFormatLigneSimple = 32,
    kFormatSansPrefixe = 2048,
};

int AlignementFormatTexte(unsigned Format);

QRect RectangleTexteCentre(const QRect& R, QSize Texte, bool Actif);
void DessinerTexteCentre(QPainter& Peintre, const QRect& R, const QString& Texte, bool Actif);

QRect RectangleTexteCellule(const QRect& R, int MargeH, int MargeV, unsigned& Format, int LargeurTexte);
void DessinerTexteCellule(QPainter& Peintre, const QRect& R, int MargeH, unsigned Format, const QString& Texte,
                          int MargeV);

QColor CouleurFaceBouton();
QColor CouleurSurbrillanceBouton();
QColor CouleurOmbreBouton();
