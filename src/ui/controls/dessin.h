// Small drawing routines shared by the skinned controls.
//
// TKSRetaillageObjet::LargeurTexte(Mesureur, Police, Texte): the text's width in pixels in that font. Rules
// that depend on text sizes take a measurer, so that tests do not depend on the machine's fonts; the default
// measurer asks QFontMetrics.
// TKSDessinerObjet:
//   PeindreFondParent(Peintre, Control, AvecPeinture): paints, under the control, what its parent shows there
//     (its background, and with AvecPeinture its own painting without its children), so that the control
//     looks transparent over it.
//   PositionsDegrade(Etendue, N): the N stop positions of a gradient over Etendue pixels: round(Etendue /
//     (N - 1) x i). DessinerDegrade(Peintre, Rect, Couleurs, Horizontal): at least two colours; stop i at its
//     position from the rectangle's origin along x (horizontal) or y, each pair of consecutive stops filled
//     with a linear gradient between their colours.
//   Hachurer(Image, Rect, Couleur, LongueurEspace, LongueurTrait): diagonal hatching with one-pixel fills.
//     Row y (top to bottom - 1) starts with (y - top + 1) mod (LongueurTrait + 1) filled pixels from the left
//     edge, then alternates a gap of LongueurEspace and a run of LongueurTrait pixels up to the right edge.
//     A stroke length below 1 draws nothing; a negative gap counts as none.
// TKSEcrireTexte::EcrireTexte(Peintre, Rect, Alignement, Texte, Mesureur): a single line (word wrap only when
//   asked), no mnemonic "&", transparent background. Asked to centre a text that does not fit (rectangle
//   width + 1 below text width + 4), it is drawn left-aligned 3 pixels inside instead (RectangleTexte).
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

#include "foundation/colour/utilitaires_couleur.h"

class QFont;
class QImage;
class QPainter;
class QWidget;

using TMesureurTexte = std::function<int(const QFont& Police, const QString& Texte)>;
// The measurer on the fonts of the machine (QFontMetrics::horizontalAdvance).
TMesureurTexte MesureurPolice();

class TKSRetaillageObjet {
  public:
    TKSRetaillageObjet() = delete;
    static int LargeurTexte(const QFont& Police, const QString& Texte,
                            const TMesureurTexte& Mesureur = MesureurPolice());
};

class TKSDessinerObjet {
  public:
    TKSDessinerObjet() = delete;
    static void PeindreFondParent(QPainter& Peintre, QWidget* Control, bool AvecPeinture);
    static std::vector<int> PositionsDegrade(int Etendue, int N);
    static void DessinerDegrade(QPainter& Peintre, const QRect& Rect, const std::vector<TCouleur>& Couleurs,
                                bool Horizontal);
    static void Hachurer(QImage& Image, const QRect& Rect, TCouleur Couleur, int LongueurEspace,
                         int LongueurTrait);
};

class TKSEcrireTexte {
  public:
    TKSEcrireTexte() = delete;
    // The rectangle and alignment the text is drawn with.
    static QRect RectangleTexte(const QRect& Rect, int& Alignement, int LargeurTexte);
    static void EcrireTexte(QPainter& Peintre, const QRect& Rect, int Alignement, const QString& Texte,
                            const TMesureurTexte& Mesureur = MesureurPolice());
};

QColor CouleurQt(TCouleur Couleur);

// The most frequent colour value of a picture in pixel order (the first to reach the highest count wins a
// tie); 0 for an empty picture.
TCouleur CouleurDominante(const QImage& Image);
