// The geometry and the drawing choices of the two tab strips (the strip of displays and the main window's tab
// strip with its view buttons), as pure functions of numbers: no widget, no model object. Rectangles are
// QRect values built from (left, top, right, bottom) with right and bottom exclusive.
//
// Captions: a tab's base width is LargeurTexteTab = max(text width + MargeTexte + RayonCourbure, 40). The
// strip uses long captions (mode 0) when 8 + the sum of the tabs' long-caption widths - Chevauchement x
// (tabs - 1) is below its width, else short ones (mode 1); every tab is then max(width of the mode, 40) wide.
// A tab of the main strip (LargeurTexteOnglet), n = the visible displays of its tab: current and enabled,
// base + 18 n + 10 (n + 1) (only base without displays); otherwise max(2 MargeTexte + 7 n - 2 + R, base).
//
// Placement (PlacerOnglets): widths in tab-list order (the collection's visible objects from the last to the
// first). Left alignment starts at x = 8 and places the tabs from the end of the list (collection order),
// each Chevauchement pixels over the one before; right alignment starts at x = width - 8 and places the list
// from its start leftwards, each Chevauchement pixels over the one placed before it. OrdreEmpilement: the
// tab-list indexes in the order they are brought to the front (the list, then the current tab), so that each
// tab lies over the ones after it in collection order and the current one over all.
//
// Regions: RegionTab, the rectangle (0, 0, w - R, h) with the ellipse (w - 2R, 0, w, 2h); RegionOnglet, the
// rectangle (0, 0, w - R, h) with the ellipse (w - 2R, 0, w, 2R) and, when R < h, the rectangle
// (w - R, R, w, h). Caption positions: x = MargeTexte and y = h / 2 - text height / 2 for a strip tab; for
// a main-strip tab y = (h - 7a) / 2 + c - text height / 2, a = 1 with displays else 0, c = 2a for the current
// enabled tab else a (integer halves toward zero). ZoneMenuOnglet: the 5-pixel band under a main-strip tab.
//
// Main-strip marks: MarquesOnglet tells which marks a tab draws (the display squares under the caption, in
// shade 5 or 1, and the 2-pixel separator on its left edge, in shade 5); CarresAffichages gives the squares
// (5 x 5, the first at (MargeTexte + 2, h - 7), 7 pixels apart). View buttons: the first at tab left + base
// width + 10, then each 10 pixels after the previous one's right edge; top = tab top + (tab height + 5) / 2 -
// button height / 2 + 1. The band under the tabs (RegionBande: (8, top, CW - 18, CH) with the ellipse
// (CW - 28, top, CW - 8, top + 25)) is drawn from CH - 15 in shade 5 and from CH - 10 in shade 0; the pressed
// button's patch (RectanglePatch) is shade 0 and its arrow (TriangleFleche) shade 5.
//
// Fill and font of a tab by state; the drop-down menu's look from the object's colours (StyleMenuOnglet);
// the hover timer's decision on each tick (DecisionTic).
#pragma once

#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/colour/utilitaires_couleur.h"

struct TStyleMenu;

namespace regles_onglets {

inline constexpr int kMargeBande = 8;
inline constexpr int kLargeurMinimale = 40;
inline constexpr int kDelaiMenu = 1500;  // ms of hover before the drop-down menu opens
inline constexpr int kIntervalleSurvol = 100;
inline constexpr int kHauteurBande = 15;
inline constexpr int kHauteurZoneMenu = 5;
inline constexpr int kEcartBoutons = 10;

int LargeurTexteTab(int LargeurTexte, int MargeTexte, int RayonCourbure);
int LargeurTexteOnglet(int LargeurBase, int NombreAffichages, bool CourantEtActif, int MargeTexte,
                       int RayonCourbure);
// 0 (long captions) or 1 (short captions).
int ModeLibelles(const std::vector<int>& LargeursLongues, int Chevauchement, int LargeurBande);
int LargeurOnglet(int LargeurTexte);
// The left edge of each tab, in tab-list order.
std::vector<int> PlacerOnglets(const std::vector<int>& Largeurs, bool Droite, int Chevauchement,
                               int LargeurBande);
// IndexCourant: the current tab's index in the tab list, or -1.
std::vector<int> OrdreEmpilement(int Nombre, int IndexCourant);

QRegion RegionTab(int Largeur, int Hauteur, int Rayon);
QRegion RegionOnglet(int Largeur, int Hauteur, int Rayon);
QPoint PositionTexteTab(int MargeTexte, int Hauteur, int HauteurTexte);
QPoint PositionTexteOnglet(int MargeTexte, int Hauteur, int HauteurTexte, int NombreAffichages,
                           bool CourantEtActif);
// The current main-strip tab answers hit tests on its caption part only.
QRect ZoneCliquableOngletCourant(int LargeurBase, int Hauteur);
QRect ZoneMenuOnglet(int Largeur, int Hauteur);

enum class TRemplissage { NonSelectionne, Courant, Survol };
TRemplissage RemplissageTab(bool Actif, bool Courant, bool Survole);
enum class TPolice { Desactivee, Courante, Survol, Propre };
TPolice PoliceTab(bool Actif, bool Courant, bool Survole);

struct TEtatOnglet {
    bool Courant = false;
    bool Actif = false;         // the tab and the strip are enabled
    bool ObjetActif = true;     // the tab's object is enabled
    bool PremierVisible = false;
    bool PrecedentCourantActif = false;  // the tab before it is the current one, its object enabled
    bool BoutonsEnAttente = false;
};
struct TMarquesOnglet {
    bool Carres = false;
    int TeinteCarres = 5;
    bool Separateur = false;
    bool Patch = false;  // the patch of the pressed view button, when there is one
};
TMarquesOnglet MarquesOnglet(const TEtatOnglet& Etat);
std::vector<QRect> CarresAffichages(int NombreAffichages, int MargeTexte, int Hauteur);
QRect SeparateurOnglet(int Hauteur);
// The patch of the pressed view button on the current tab, in the tab's coordinates.
QRect PatchOnglet(const QRect& BoutonDansOnglet, int HauteurOnglet);

std::vector<int> GauchesBoutons(int GaucheOnglet, int LargeurBase, const std::vector<int>& LargeursBoutons);
int HautBouton(int HautOnglet, int HauteurOnglet, int HauteurBouton);

QRegion RegionBande(int LargeurClient, int HauteurClient, int Haut);
QRect RectanglePatch(const QRect& Bouton, int HauteurClient);
QPolygon TriangleFleche(const QRect& Bouton, int HauteurClient);
// The full-height column 4 pixels around a button, and the strip bottom under it, repainted on changes.
QRect ColonneBouton(const QRect& Bouton, int HauteurClient);
QRect BasSousBouton(const QRect& Bouton, int HauteurClient);

// The drop-down menu's look: bar 26, items 20 high, flat, gradient, placed as a menu bar's menu, and the
// colours from the object's border, base and selection colours (saturation and lightness of the border
// colour lowered by 0.3 and 0.07 percent for the bar and background, the base colour's raised as much for
// the gradient's end).
void StyleMenuOnglet(TStyleMenu& Style, TCouleur Bordure, TCouleur Fond, TCouleur Selection);

enum class TActionTic {
    Rien,        // the menu stays, or the count goes on
    FermerMenu,  // the open menu closes
    OuvrirMenu,
    Quitter,     // the pointer left the tab: the tab receives a mouse-leave
};
struct TEntreeTic {
    bool MenuVisible = false;
    bool PointeurSurBande = false;  // the window under the pointer is the strip's
    bool PointeurDansOnglet = false;
    bool PointeurDansZoneMenu = false;
    bool PointeurSurMenu = false;  // the window under the pointer is a menu window
    std::optional<std::int64_t> DerniereFermeture;
    std::int64_t Maintenant = 0;
};
// Compteur: the ms of hover counted so far, advanced here by one interval while the pointer waits.
TActionTic DecisionTic(const TEntreeTic& Entree, int& Compteur);

}  // namespace regles_onglets
