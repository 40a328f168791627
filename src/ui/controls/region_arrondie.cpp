/*
 * Builds a rounded-rectangle region as a list of horizontal bands and tests points against them;
 * corners missing from the rounded set are filled back in as squares. CreerRegion scans the shape
 * row by row. Each row gets one span, inset by the corner ellipse, plus spans for the square
 * corners, and these are merged into disjoint spans. A row identical to the one above stretches
 * that row's bands down instead of adding new ones, so the straight middle of the shape becomes a
 * single band.
 */
#include "ui/controls/region_arrondie.h"

#include <algorithm>
#include <cmath>

namespace {

struct Intervalle {
    int Debut, Fin;  // Fin exclusive
};

// The columns a quarter ellipse of width Largeur and height Hauteur leaves out on row Ligne (0 = the row at
// the corner's edge) of its band of Hauteur / 2 rows.
int Retrait(int Largeur, int Hauteur, int Ligne) {
    // a and b are the ellipse's half-width and half-height, and dy is how far the centre of row
    // Ligne lies above the ellipse's centre. For a 9 by 9 ellipse (radius 4), rows 0 to 3 give
    // insets round(2.44) = 2, round(1.15) = 1, 0 and 0.
    const double a = Largeur / 2.0;
    const double b = Hauteur / 2.0;
    const double dy = b - (Ligne + 0.5);
    if (dy <= 0) return 0;
    const double rapport = std::min(1.0, dy / b);
    return static_cast<int>(std::lround(a - a * std::sqrt(1.0 - rapport * rapport)));
}

void Ajouter(std::vector<Intervalle>& ligne, Intervalle i) {
    // Drops empty or inverted spans, so a row inset to nothing adds no band.
    if (i.Fin <= i.Debut) return;
    ligne.push_back(i);
}

std::vector<Intervalle> Fusionner(std::vector<Intervalle> ligne) {
    std::sort(ligne.begin(), ligne.end(),
              [](const Intervalle& a, const Intervalle& b) { return a.Debut < b.Debut; });
    std::vector<Intervalle> fusion;
    for (const Intervalle& i : ligne) {
        // Spans that overlap, or touch because a start equals the previous end, merge into one.
        if (!fusion.empty() && i.Debut <= fusion.back().Fin)
            fusion.back().Fin = std::max(fusion.back().Fin, i.Fin);
        else
            fusion.push_back(i);
    }
    return fusion;
}

}  // namespace

// Bands are half-open on both axes, so their Droite and Bas lie outside.
bool TRegionArrondie::Contient(int X, int Y) const {
    for (const TRectangleRegion& r : Bandes)
        if (X >= r.Gauche && X < r.Droite && Y >= r.Haut && Y < r.Bas) return true;
    return false;
}

TRegionArrondie CreerRegion(const TRectangleRegion& Rect, int Rayon, TCoinsArrondis Coins) {
    TRegionArrondie region;
    const int w = Rect.Droite - Rect.Gauche;
    const int h = Rect.Bas - Rect.Haut;
    // A radius too large for either side is replaced by the smaller side, and a negative result
    // becomes 0.
    if (w < 2 * Rayon || h < 2 * Rayon) Rayon = std::min(w, h);
    Rayon = std::max(Rayon, 0);
    region.Rayon = Rayon;
    // The rounded rectangle covers (left, top) to (right + 1, bottom + 1), exclusive.
    const int largeur = w + 1, hauteur = h + 1;
    if (largeur <= 0 || hauteur <= 0) return region;
    // The ellipse is 2 * Rayon + 1 across, clipped to the shape, and only ellipseH / 2 rows at the
    // top and at the bottom are inset. For Rect (0, 0, 20, 10) with radius 4, the shape is 21 by
    // 11 and rows 0, 1, 9 and 10 get insets 2, 1, 1 and 2.
    const int ellipseL = std::min(2 * Rayon + 1, largeur);
    const int ellipseH = std::min(2 * Rayon + 1, hauteur);
    const int bande = ellipseH / 2;
    std::vector<Intervalle> precedente;
    for (int ry = 0; ry < hauteur; ++ry) {
        const int y = Rect.Haut + ry;
        int retraitHaut = 0, retraitBas = 0;
        if (ry < bande) retraitHaut = Retrait(ellipseL, ellipseH, ry);
        if (hauteur - 1 - ry < bande) retraitBas = Retrait(ellipseL, ellipseH, hauteur - 1 - ry);
        const int retrait = std::max(retraitHaut, retraitBas);
        std::vector<Intervalle> ligne;
        Ajouter(ligne, {Rect.Gauche + retrait, Rect.Gauche + largeur - retrait});
        // The squares of the corners that stay square.
        const bool hautSquare = y >= Rect.Haut && y < Rect.Haut + Rayon;
        const bool basSquare = y >= Rect.Bas - Rayon && y < Rect.Bas;
        if (hautSquare && !Coins.Contient(TCoinsArrondisKind::akHautGauche))
            Ajouter(ligne, {Rect.Gauche, Rect.Gauche + Rayon});
        if (hautSquare && !Coins.Contient(TCoinsArrondisKind::akHautDroit))
            Ajouter(ligne, {Rect.Droite - Rayon, Rect.Droite});
        if (basSquare && !Coins.Contient(TCoinsArrondisKind::akBasGauche))
            Ajouter(ligne, {Rect.Gauche, Rect.Gauche + Rayon});
        if (basSquare && !Coins.Contient(TCoinsArrondisKind::akBasDroit))
            Ajouter(ligne, {Rect.Droite - Rayon, Rect.Droite});
        ligne = Fusionner(std::move(ligne));
        // Rows equal to the one above extend its bands.
        const bool memeLigne = !region.Bandes.empty() && ligne.size() == precedente.size() &&
                               std::equal(ligne.begin(), ligne.end(), precedente.begin(),
                                          [](const Intervalle& a, const Intervalle& b) {
                                              return a.Debut == b.Debut && a.Fin == b.Fin;
                                          });
        if (memeLigne) {
            // The previous row's bands are the last entries of Bandes, and their count equals this
            // row's, so they are extended in place.
            for (std::size_t i = region.Bandes.size() - ligne.size(); i < region.Bandes.size(); ++i)
                region.Bandes[i].Bas = y + 1;
        } else {
            for (const Intervalle& i : ligne)
                region.Bandes.push_back({i.Debut, y, i.Fin, y + 1});
        }
        precedente = std::move(ligne);
    }
    return region;
}
