/*
 * Lays out a title band in two passes. Horizontally, buttons are stacked leftward from the right
 * edge and the label gets the width that remains. Once the band height is known from the label
 * height for that width, every button, the picture and the label are moved to their vertical
 * position.
 */
#include "ui/controls/disposition_titre.h"

#include <algorithm>

TDispositionTitre DisposerTitre(int Largeur, int Hauteur, int NombreBoutons, bool AvecImage,
                                TAlignementVerticalTitre Vertical, bool VertAutoSize,
                                const std::function<int(int Largeur)>& HauteurLabel) {
    TDispositionTitre d;
    int x = Largeur;
    for (int i = 0; i < NombreBoutons; ++i) {
        d.Boutons.emplace_back(x - 26, 0, 18, 18);
        x -= 26;
    }
    const int b = AvecImage ? 26 : 0;
    if (AvecImage) d.Image = QRect(8, 0, 18, 18);
    // Example: width 200, two buttons and a picture leave x at 148, so the label is 148 - 26 - 8 =
    // 114 wide from x 34. When the buttons take the whole width the label width is clamped to 0.
    const int largeurLabel = std::max(0, x - b - 8);
    const int hauteurLabel = HauteurLabel ? HauteurLabel(largeurLabel) : 0;
    d.Hauteur = VertAutoSize ? std::max(22, hauteurLabel + 8) : Hauteur;
    const int h = d.Hauteur;
    int haut = 0, hautLabel = 0;
    switch (Vertical) {
        case TAlignementVerticalTitre::Centre:
            hautLabel = (h - hauteurLabel) / 2;
            haut = (h - 18) / 2;
            break;
        case TAlignementVerticalTitre::Bas:
            haut = std::max(0, h - 20);
            hautLabel = std::max(0, h - hauteurLabel - 4);
            break;
        case TAlignementVerticalTitre::Haut:
            hautLabel = std::min(h, 4);
            haut = std::min(h, 2);
            break;
    }
    for (QRect& r : d.Boutons)
        r.moveTop(haut);
    if (AvecImage) d.Image.moveTop(haut);
    d.Label = QRect(b + 8, hautLabel, largeurLabel, hauteurLabel);
    return d;
}
