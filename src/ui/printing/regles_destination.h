// The size of the preview page and its scale, without widgets: what the canvas destination computes when it
// draws into a preview image inside a preview container. All arithmetic is on integers, divisions rounded
// toward zero.
//
// Scale of the screen: E0 = printer horizontal dots per inch x 110 / screen pixels per inch; the page in
// preview pixels W0 x H0 = the printer's page (device pixels) x 100 / E0.
// With AvecZoom: W x H = W0 x H0 x Zoom / 100.
// Otherwise the page is fitted into the container (CW x CH). In landscape: when CH < H0 both sides are
// scaled by (CH x 100 / H0 - 1) percent; then, with PleinePage, when CW < W both by (CW x 100 / W - 1)
// percent; without PleinePage, when CW < W (a horizontal scroll bar will show), both sides become W0 and H0
// scaled by ((CH - the horizontal scroll bar's height) x 100 / H0 - 1) percent. In portrait the same with
// width and height exchanged (and the vertical scroll bar's width).
// A container too small for one percent of the page keeps a page of 1 x 1 rather than an empty or negative
// one. Echelle (percent of printer pixels per preview pixel) = printer page width x 100 / W.
#pragma once

struct TEntreeApercu {
    int ResolutionImprimante = 0;  // horizontal dots per inch
    int ResolutionEcran = 96;      // pixels per inch
    int LargeurPage = 0, HauteurPage = 0;
    bool Paysage = false;
    bool AvecZoom = false;
    unsigned Zoom = 90;
    bool PleinePage = false;
    int LargeurConteneur = 0, HauteurConteneur = 0;
    int HauteurAscenseurHorizontal = 0, LargeurAscenseurVertical = 0;
};

struct TApercuCalcule {
    int Largeur = 0, Hauteur = 0;
    int Echelle = 100;
    bool operator==(const TApercuCalcule&) const = default;
};

TApercuCalcule CalculerApercu(const TEntreeApercu& Entree);
