// The rules of the skinned bars, panels and edits, without widgets.
//
// RegionBouton(Taille, Mode): the window region of a skinned control. Mode 0: the rounded rectangle
// (0, 0, width + 1, height + 1) with 5 x 5 corner ellipses; mode 1: the rectangle minus ten one-pixel
// rectangles chamfering the corners (3 pixels off each left corner, 6 off each right one); any other mode
// the full rectangle.
// ZoneClient(Mode, Rect): the client rectangle inset by 2 left and 2 top in mode 0, by 2 left, 1 right and 1
// top in mode 1, unchanged otherwise.
// EtatsMenuEdition: which of the edit menu's items are enabled, in the menu's order: "Annuler", "Couper",
// "Copier", "Coller", "Supprimer", "Sélectionner tout" (the separators aside).
// RectDesactiveBarre: the scroll bar entry's disabled rectangle (state kEtatDesactiveBarre), or its normal
// one (state 0) when the skin gives none.
#pragma once

#include <QRect>
#include <QRegion>
#include <QSize>

#include <array>

struct TEntreeControle;

QRegion RegionBouton(QSize Taille, int Mode);
void ZoneClient(int Mode, QRect& Rect);

struct TEtatEdition {
    bool PeutAnnuler = false, LectureSeule = false, PressePapiersTexte = false;
    int DebutSelection = 0, LongueurSelection = 0, LongueurTexte = 0;
};
enum TItemMenuEdition { imAnnuler, imCouper, imCopier, imColler, imSupprimer, imSelectionnerTout };
std::array<bool, 6> EtatsMenuEdition(const TEtatEdition& Etat);

inline constexpr int kEtatDesactiveBarre = 6;
inline constexpr int kBordFixeBarre = 4;
QRect RectDesactiveBarre(const TEntreeControle& Entree);
