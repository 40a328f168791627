// The rules of a rounded form, without widgets: its hit-test zones, the border-width floor and the places of
// its title band and size grip.
//
// Window coordinates (origin at the window's top-left). The client area starts BorderWidth in from each edge
// and, with the band shown, band height + 4 lower (the strip above it stands for the caption).
// ZoneForme answers, in this order:
//   - with the band shown: inside the band's rectangle, zBordure (18) over a visible band button, else
//     zObjet (19);
//   - with Resizeable only (replacing the band's answer): inside the size grip zBasDroite (17); else with
//     (x, y) the client point: dy = (band ? band height + 4 : 0) + y - form height, |dy| <= 7 zBas (15);
//     else |x - form width| <= 7 zDroite (11); else ty = (band ? band height + 8 : 0) + y, |ty| < 8 zHaut
//     (12); else |x| < 8 zGauche (10);
//   - otherwise zAucune (0): the point is the form's own.
// With BorderWidth 4 and the band shown this gives the three lowest rows, the three rightmost columns, the
// eight highest rows and the twelve leftmost columns.
// LargeurBordureForme(Valeur, Contour, Rayon): at least Contour + round(Rayon x 0.3).
// RectangleBande: (4, 4) and form width - 8 wide, the band's height high (empty without the band).
// RectangleGrip: the client rectangle widened by 2 x BorderWidth to the right and down, keeping its
// bottom-right corner of the grip's size (it passes the window's edge by BorderWidth).
#pragma once

#include <QRect>
#include <QSize>

enum TZoneForme : int {
    zAucune = 0,
    zGauche = 10,
    zDroite = 11,
    zHaut = 12,
    zBas = 15,
    zBasDroite = 17,
    zBordure = 18,
    zObjet = 19,
};

struct TGeometrieForme {
    QSize Taille;  // the window's size
    int BorderWidth = 4;
    bool AvecTitre = true;
    int HauteurBande = 22;
    bool Resizeable = false;
    QSize TailleGrip{16, 16};
};

int LargeurBordureForme(int Valeur, int Contour, int Rayon);
// Top-left of the client area in window coordinates.
QPoint OrigineClient(const TGeometrieForme& G);
QRect RectangleBande(const TGeometrieForme& G);
QRect RectangleGrip(const TGeometrieForme& G);
// SurBoutonBande: the point is over a visible button of the band.
TZoneForme ZoneForme(const TGeometrieForme& G, QPoint Point, bool SurBoutonBande);
