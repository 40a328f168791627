/*
 * Widget-free geometry and decision rules for the tab strip, computed from sizes the caller
 * measures. They cover tab widths and the long/short caption choice, left edges with overlap,
 * paint order, and the shaped regions of tabs and band. They also give caption positions, each
 * tab's marks, and the rectangles of display squares, patches, arrows and view buttons. The rest
 * is the dropdown menu's style and the per-tick hover decision. Rectangles are built from edges,
 * right and bottom exclusive.
 */
#include "ui/navigation/affichages/regles_onglets.h"

#include <algorithm>

#include "ui/controls/menus/menu_utilitaires.h"

namespace regles_onglets {

namespace {

// A rectangle from its edges, right and bottom exclusive.
QRect RectangleBordsOnglets(int Gauche, int Haut, int Droite, int Bas) {
    return QRect(Gauche, Haut, Droite - Gauche, Bas - Haut);
}

QRegion EllipseBordsOnglets(int Gauche, int Haut, int Droite, int Bas) {
    return QRegion(RectangleBordsOnglets(Gauche, Haut, Droite, Bas), QRegion::Ellipse);
}

}  // namespace

int LargeurTexteTab(int LargeurTexte, int MargeTexte, int RayonCourbure) {
    return std::max(LargeurTexte + MargeTexte + RayonCourbure, kLargeurMinimale);
}

int LargeurTexteOnglet(int LargeurBase, int NombreAffichages, bool CourantEtActif, int MargeTexte,
                       int RayonCourbure) {
    const int n = NombreAffichages;
    // Room for each 18-pixel button and a 10-pixel gap before, between and after them: base 40
    // with three displays gives 40 + 54 + 40 = 134. Otherwise only the row of 7-pixel display
    // squares is needed, or the base if wider.
    if (CourantEtActif) return LargeurBase + 18 * n + (n > 0 ? 10 * (n + 1) : 0);
    return std::max(2 * MargeTexte + 7 * n - 2 + RayonCourbure, LargeurBase);
}

// Returns 0 (long captions) only when the margin plus the widths, minus one overlap per adjacent
// pair, stays under the band width; otherwise 1.
int ModeLibelles(const std::vector<int>& LargeursLongues, int Chevauchement, int LargeurBande) {
    int total = kMargeBande;
    for (int l : LargeursLongues)
        total += l;
    if (!LargeursLongues.empty()) total -= Chevauchement * (static_cast<int>(LargeursLongues.size()) - 1);
    return total < LargeurBande ? 0 : 1;
}

int LargeurOnglet(int LargeurTexte) {
    return std::max(LargeurTexte, kLargeurMinimale);
}

// In both cases entry 0 is rightmost. Droite puts it at the band's right margin, each later entry
// further left. Otherwise the last entry starts at the margin, each earlier one to its right:
// widths {134, 40}, overlap 0, margin 8 give entry 1 at 8 and entry 0 at 48.
std::vector<int> PlacerOnglets(const std::vector<int>& Largeurs, bool Droite, int Chevauchement,
                               int LargeurBande) {
    const int n = static_cast<int>(Largeurs.size());
    std::vector<int> gauches(Largeurs.size(), 0);
    if (Droite) {
        int x = LargeurBande - kMargeBande;
        for (int i = 0; i < n; ++i) {
            x -= Largeurs[static_cast<std::size_t>(i)];
            if (i > 0) x += Chevauchement;
            gauches[static_cast<std::size_t>(i)] = x;
        }
    } else {
        int x = kMargeBande;
        for (int i = n - 1; i >= 0; --i) {
            if (i < n - 1) x -= Chevauchement;
            gauches[static_cast<std::size_t>(i)] = x;
            x += Largeurs[static_cast<std::size_t>(i)];
        }
    }
    return gauches;
}

// The current tab is appended again so it is painted last, over its overlapping neighbours; an
// out-of-range index adds nothing.
std::vector<int> OrdreEmpilement(int Nombre, int IndexCourant) {
    std::vector<int> ordre;
    for (int i = 0; i < Nombre; ++i)
        ordre.push_back(i);
    if (IndexCourant >= 0 && IndexCourant < Nombre) ordre.push_back(IndexCourant);
    return ordre;
}

// The ellipse is twice the tab's height, so only its upper half survives the clip and the right
// end curves down to the bottom.
QRegion RegionTab(int Largeur, int Hauteur, int Rayon) {
    return QRegion(RectangleBordsOnglets(0, 0, Largeur - Rayon, Hauteur))
        .united(EllipseBordsOnglets(Largeur - 2 * Rayon, 0, Largeur, 2 * Hauteur))
        .intersected(QRect(0, 0, Largeur, Hauteur));
}

// The ellipse is only 2 x Rayon tall, rounding just the top-right corner; with a radius under the
// height, a strip below the curve fills the right edge down to the bottom.
QRegion RegionOnglet(int Largeur, int Hauteur, int Rayon) {
    QRegion r = QRegion(RectangleBordsOnglets(0, 0, Largeur - Rayon, Hauteur))
                    .united(EllipseBordsOnglets(Largeur - 2 * Rayon, 0, Largeur, 2 * Rayon));
    if (Rayon < Hauteur) r = r.united(RectangleBordsOnglets(Largeur - Rayon, Rayon, Largeur, Hauteur));
    return r.intersected(QRect(0, 0, Largeur, Hauteur));
}

QPoint PositionTexteTab(int MargeTexte, int Hauteur, int HauteurTexte) {
    return QPoint(MargeTexte, Hauteur / 2 - HauteurTexte / 2);
}

QPoint PositionTexteOnglet(int MargeTexte, int Hauteur, int HauteurTexte, int NombreAffichages,
                           bool CourantEtActif) {
    const int a = NombreAffichages > 0 ? 1 : 0;
    const int c = CourantEtActif ? 2 * a : a;
    // With displays the caption is raised to free 7 pixels for the squares, then lowered 1 (2 when
    // current and enabled): height 21, text 13, not current gives 7 + 1 - 6 = 2.
    return QPoint(MargeTexte, (Hauteur - 7 * a) / 2 + c - HauteurTexte / 2);
}

QRect ZoneCliquableOngletCourant(int LargeurBase, int Hauteur) {
    return RectangleBordsOnglets(0, 0, LargeurBase, Hauteur);
}

QRect ZoneMenuOnglet(int Largeur, int Hauteur) {
    return RectangleBordsOnglets(0, Hauteur, Largeur, Hauteur + kHauteurZoneMenu);
}

TRemplissage RemplissageTab(bool Actif, bool Courant, bool Survole) {
    if (!Actif || (!Courant && !Survole)) return TRemplissage::NonSelectionne;
    return Courant ? TRemplissage::Courant : TRemplissage::Survol;
}

TPolice PoliceTab(bool Actif, bool Courant, bool Survole) {
    if (!Actif) return TPolice::Desactivee;
    if (Courant) return TPolice::Courante;
    return Survole ? TPolice::Survol : TPolice::Propre;
}

TMarquesOnglet MarquesOnglet(const TEtatOnglet& Etat) {
    TMarquesOnglet m;
    // The patch, and the separator of a disabled object, wait until the buttons are placed.
    if (!Etat.Courant || !Etat.Actif) {
        m.Carres = true;
        m.TeinteCarres = Etat.ObjetActif ? 5 : 1;
        m.Separateur = !Etat.PremierVisible && !Etat.PrecedentCourantActif;
    } else if (!Etat.BoutonsEnAttente) {
        m.Separateur = !Etat.ObjetActif;
        m.Patch = true;
    }
    return m;
}

std::vector<QRect> CarresAffichages(int NombreAffichages, int MargeTexte, int Hauteur) {
    std::vector<QRect> carres;
    for (int i = 0; i < NombreAffichages; ++i)
        carres.push_back(
            RectangleBordsOnglets(MargeTexte + 2 + 7 * i, Hauteur - 7, MargeTexte + 7 + 7 * i, Hauteur - 2));
    return carres;
}

QRect SeparateurOnglet(int Hauteur) {
    return RectangleBordsOnglets(0, 0, 2, Hauteur);
}

// The button widened by 4 pixels each side, from 2 above it down to the tab's bottom: a button at
// (50, 5), 18 wide, in a 21-high tab gives x 46..72, y 3..21.
QRect PatchOnglet(const QRect& BoutonDansOnglet, int HauteurOnglet) {
    return RectangleBordsOnglets(BoutonDansOnglet.left() - 4, BoutonDansOnglet.top() - 2,
                                 BoutonDansOnglet.left() + BoutonDansOnglet.width() + 4, HauteurOnglet);
}

std::vector<int> GauchesBoutons(int GaucheOnglet, int LargeurBase, const std::vector<int>& LargeursBoutons) {
    std::vector<int> gauches;
    // With a gap of 10, a tab at 8 with base 40 and three 18-pixel buttons gives 58, 86, 114.
    int x = GaucheOnglet + LargeurBase + kEcartBoutons;
    for (int l : LargeursBoutons) {
        gauches.push_back(x);
        x += l + kEcartBoutons;
    }
    return gauches;
}

int HautBouton(int HautOnglet, int HauteurOnglet, int HauteurBouton) {
    // Example: top 3, height 21, button 18 gives 3 + 13 - 9 + 1 = 8.
    return HautOnglet + (HauteurOnglet + 5) / 2 - HauteurBouton / 2 + 1;
}

QRegion RegionBande(int LargeurClient, int HauteurClient, int Haut) {
    return QRegion(RectangleBordsOnglets(kMargeBande, Haut, LargeurClient - 18, HauteurClient))
        .united(EllipseBordsOnglets(LargeurClient - 28, Haut, LargeurClient - kMargeBande, Haut + 25))
        .intersected(RectangleBordsOnglets(kMargeBande, Haut, LargeurClient - kMargeBande, HauteurClient));
}

QRect RectanglePatch(const QRect& Bouton, int HauteurClient) {
    return RectangleBordsOnglets(Bouton.left() - 4, HauteurClient - kHauteurBande,
                                 Bouton.left() + Bouton.width() + 4, HauteurClient - 5);
}

// Downward triangle: base 10 pixels above the bottom, from 1 to 18 pixels in from the button's
// left edge, tip under the button's centre.
QPolygon TriangleFleche(const QRect& Bouton, int HauteurClient) {
    QPolygon p;
    p << QPoint(Bouton.left() + 1, HauteurClient - 10) << QPoint(Bouton.left() + 18, HauteurClient - 10)
      << QPoint(Bouton.left() + Bouton.width() / 2, HauteurClient - 1);
    return p;
}

QRect ColonneBouton(const QRect& Bouton, int HauteurClient) {
    return RectangleBordsOnglets(Bouton.left() - 4, 0, Bouton.left() + Bouton.width() + 4, HauteurClient);
}

QRect BasSousBouton(const QRect& Bouton, int HauteurClient) {
    return RectangleBordsOnglets(Bouton.left() - 4, HauteurClient - 10, Bouton.left() + Bouton.width() + 4,
                                 HauteurClient);
}

void StyleMenuOnglet(TStyleMenu& Style, TCouleur Bordure, TCouleur Fond, TCouleur Selection) {
    Style.BarWidth = 26;
    Style.MenuItemHeight = 20;
    Style.FlatMenu = true;
    Style.Degrade = true;
    const THSL bordure = TUtilitairesCouleur::RGBVersHSL(Bordure);
    const THSL fond = TUtilitairesCouleur::RGBVersHSL(Fond);
    // Bar and items take the border colour less 0.3 saturation and 0.07 lightness; the gradient
    // ends on the background raised by the same amounts.
    Style.BarColor = Style.Color = TUtilitairesCouleur::HSLVersRGB(bordure.H, bordure.S - 0.3, bordure.L - 0.07);
    Style.EndGradientColor = TUtilitairesCouleur::HSLVersRGB(fond.H, fond.S + 0.3, fond.L + 0.07);
    Style.BorderColor = Style.CheckedColor = Bordure;
    Style.SelectedColor = Style.SelectedBorderColor = Style.SeparatorColor = Selection;
}

// Compteur is never reset here: the caller does so. While shown, the menu stays with the pointer
// over the tab, the zone below it or the menu itself. Otherwise it opens at once within kDelaiMenu
// of the last close, or after enough kIntervalleSurvol ticks reach kDelaiMenu.
TActionTic DecisionTic(const TEntreeTic& Entree, int& Compteur) {
    if (Entree.MenuVisible) {
        if (Entree.PointeurSurBande && (Entree.PointeurDansOnglet || Entree.PointeurDansZoneMenu))
            return TActionTic::Rien;
        return Entree.PointeurSurMenu ? TActionTic::Rien : TActionTic::FermerMenu;
    }
    if (!Entree.PointeurSurBande || !Entree.PointeurDansOnglet) return TActionTic::Quitter;
    if (Entree.DerniereFermeture && Entree.Maintenant - *Entree.DerniereFermeture < kDelaiMenu)
        return TActionTic::OuvrirMenu;
    Compteur += kIntervalleSurvol;
    return Compteur >= kDelaiMenu ? TActionTic::OuvrirMenu : TActionTic::Rien;
}

}  // namespace regles_onglets
