// The layout of a title band, without widgets: from the right edge, each button (18 x 18) 26 pixels left of
// the previous one's left; the picture (18 x 18) at 8; the label from 8 after the picture (or 8) to 8 before
// the last button, its height given by the caller for that width (word-wrapped text). With VertAutoSize the
// band is max(22, label height + 8) high. Vertically: top: label at min(height, 4), buttons and picture at
// min(height, 2); centred: label at (height - label height) / 2, buttons at (height - 18) / 2; bottom:
// buttons at max(0, height - 20), label at max(0, height - label height - 4).
#pragma once

#include <QRect>

#include <functional>
#include <vector>

enum class TAlignementVerticalTitre { Haut, Centre, Bas };

struct TDispositionTitre {
    std::vector<QRect> Boutons;  // in the order given
    QRect Image;                 // empty without a picture
    QRect Label;
    int Hauteur = 0;
};

TDispositionTitre DisposerTitre(int Largeur, int Hauteur, int NombreBoutons, bool AvecImage,
                                TAlignementVerticalTitre Vertical, bool VertAutoSize,
                                const std::function<int(int Largeur)>& HauteurLabel);
