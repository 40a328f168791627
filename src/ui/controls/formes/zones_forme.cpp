/*
 * Computes a rounded form's geometry from a TGeometrieForme alone: the border-width floor, the
 * client origin, the band and grip rectangles and the zone of a point. ZoneForme combines the band
 * rectangle, the grip and the client origin, and a resizeable form's edge answers override the
 * band's.
 */
#include "ui/controls/formes/zones_forme.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int LargeurBordureForme(int Valeur, int Contour, int Rayon) {
    // Radius 20 and outline 2 give a floor of 2 + round(6) = 8.
    const int minimum = Contour + static_cast<int>(std::lround(Rayon * 0.3));
    return Valeur < minimum ? minimum : Valeur;
}

QPoint OrigineClient(const TGeometrieForme& G) {
    return {G.BorderWidth, G.BorderWidth + (G.AvecTitre ? G.HauteurBande + 4 : 0)};
}

QRect RectangleBande(const TGeometrieForme& G) {
    if (!G.AvecTitre) return {};
    return {4, 4, G.Taille.width() - 8, G.HauteurBande};
}

QRect RectangleGrip(const TGeometrieForme& G) {
    const QPoint o = OrigineClient(G);
    // Client rectangle, in window coordinates, widened by 2 x BorderWidth to the right and down.
    const int droite = G.Taille.width() - G.BorderWidth + 2 * G.BorderWidth;
    const int bas = G.Taille.height() - G.BorderWidth + 2 * G.BorderWidth;
    const int gauche = std::max(o.x(), droite - G.TailleGrip.width());
    const int haut = std::max(o.y(), bas - G.TailleGrip.height());
    return QRect(QPoint(gauche, haut), QPoint(droite - 1, bas - 1));
}

TZoneForme ZoneForme(const TGeometrieForme& G, QPoint Point, bool SurBoutonBande) {
    TZoneForme zone = zAucune;
    if (G.AvecTitre && RectangleBande(G).contains(Point)) zone = SurBoutonBande ? zBordure : zObjet;
    if (!G.Resizeable) return zone;
    if (RectangleGrip(G).contains(Point)) return zBasDroite;
    const QPoint o = OrigineClient(G);
    const int x = Point.x() - o.x(), y = Point.y() - o.y();
    // The client origin cancels, so dy = Point.y - BorderWidth - height. With height 211 and
    // BorderWidth 4 the bottom zone covers rows 208 to 222, and three of them lie inside the
    // window.
    const int dy = (G.AvecTitre ? G.HauteurBande + 4 : 0) + y - G.Taille.height();
    if (std::abs(dy) <= 7) return zBas;
    if (std::abs(x - G.Taille.width()) <= 7) return zDroite;
    const int ty = (G.AvecTitre ? G.HauteurBande + 8 : 0) + y;
    if (std::abs(ty) < 8) return zHaut;
    if (std::abs(x) < 8) return zGauche;
    return zone;
}
