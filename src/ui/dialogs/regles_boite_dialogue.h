// The rules of the skinned dialog box, without widgets: its standard buttons (caption, modal result, the
// choice of the title band's close button), the arrangement of the button row and the box's geometry.
//
// Buttons (TKSBDBouton, in this order; KSBAucun is never a button):
//   value  caption           result        value  caption            result
//   1 KSBYes      "&Oui"          6         6 KSBOK          "&Valider"       1
//   2 KSBYesToAll "Oui pour tous" 10        7 KSBRetry       "&Réessayer"     4
//   3 KSBNo       "&Non"          7         8 KSBFermer      "&Fermer"        1
//   4 KSBNoToAll  "Non pour tous" 9         9 KSBCreer       "&Créer"         0
//   5 KSBCancel   "&Annuler"      2        10 KSBInterrompre "&Interrompre"   0
// and KSBAucun answers 0. Captions are resource strings, read through the translation layer.
// BoutonFermetureTitre: the title band's close button chooses KSBCancel when in the set, else KSBNoToAll,
// else KSBNo, else KSBFermer.
//
// The button row (ArrangerBoutons): with no button the panel is 0 x 0; otherwise 30 high and 1 + the sum of
// the buttons' widths wide (+ 2 per button without skin data). The buttons stand in enumeration order from
// left to right, the last against the panel's right edge, at the top of the panel (2 pixels apart without
// skin data). The box is at least the panel width + 16 wide.
//
// Geometry, in window coordinates: a border of kBordureBoiteDialogue (8) on every side around the form's
// client area. In it, from the top: the title band (when shown) as wide as the client area; the hosted area,
// 4 below the band and 4 more with buttons, ClientWidth x ClientHeight; the button panel (with buttons) whose
// top is the window height - its height - 12 below the client area's top. So that
//   ClientWidth  = window width - 16 (- 2 x the client panel's border width when that panel is rounded),
//   ClientHeight = window height - 16 - (band height + 4) - (panel height + 4) (the band and panel terms when
//                  they are shown, and the rounded panel's term likewise);
// setting them sizes the window by the same amounts.
#pragma once

#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>
#include <initializer_list>

namespace plateforme {
struct TChaineRessource;
}

enum TKSBDBouton : int {
    KSBAucun = 0,
    KSBYes,
    KSBYesToAll,
    KSBNo,
    KSBNoToAll,
    KSBCancel,
    KSBOK,
    KSBRetry,
    KSBFermer,
    KSBCreer,
    KSBInterrompre,
};
inline constexpr int kNombreBoutonsBD = 11;

// A set of buttons (16 bits).
class TKSBDBoutons {
  public:
    constexpr TKSBDBoutons() = default;
    constexpr TKSBDBoutons(std::initializer_list<TKSBDBouton> Boutons) {
        for (TKSBDBouton b : Boutons)
            Ajouter(b);
    }
    static constexpr TKSBDBoutons DepuisBits(std::uint16_t Bits) {
        TKSBDBoutons e;
        e.Bits_ = Bits;
        return e;
    }
    constexpr bool Contient(TKSBDBouton Bouton) const noexcept {
        return Bouton >= 0 && Bouton < 16 && (Bits_ & (1u << Bouton)) != 0;
    }
    constexpr TKSBDBoutons& Ajouter(TKSBDBouton Bouton) noexcept {
        if (Bouton >= 0 && Bouton < 16) Bits_ = static_cast<std::uint16_t>(Bits_ | (1u << Bouton));
        return *this;
    }
    constexpr TKSBDBoutons& Retirer(TKSBDBouton Bouton) noexcept {
        if (Bouton >= 0 && Bouton < 16) Bits_ = static_cast<std::uint16_t>(Bits_ & ~(1u << Bouton));
        return *this;
    }
    constexpr bool Vide() const noexcept { return Bits_ == 0; }
    constexpr std::uint16_t Bits() const noexcept { return Bits_; }
    constexpr bool operator==(const TKSBDBoutons&) const = default;

  private:
    std::uint16_t Bits_ = 0;
};

// The modal result of a button (0 outside the enumeration).
int ResultatModal(TKSBDBouton Bouton);
// The resource string of a button's caption. REQUIRES: KSBYes <= Bouton <= KSBInterrompre.
const plateforme::TChaineRessource& ChaineBouton(TKSBDBouton Bouton);
TKSBDBouton BoutonFermetureTitre(TKSBDBoutons Boutons);

inline constexpr int kBordureBoiteDialogue = 8;
inline constexpr int kHauteurPanelBoutons = 30;

struct TRangeeBoutons {
    int LargeurPanel = 0, HauteurPanel = 0;
    // The left of each button in the panel (index: the button), 0 for a missing one.
    std::array<int, kNombreBoutonsBD> Gauche{};
    // The box's minimum width.
    int LargeurMinimale = 16;
};
// Existants: the buttons that exist; Largeurs: each one's width.
TRangeeBoutons ArrangerBoutons(TKSBDBoutons Existants, const std::array<int, kNombreBoutonsBD>& Largeurs,
                               bool AvecSkin);

struct TGeometrieBoiteDialogue {
    QSize Taille;  // the window's
    bool AvecTitre = true;
    int HauteurTitre = 0;
    bool AvecBoutons = false;
    int HauteurPanelBoutons = 0;
    // The client panel's border width counted when its corners are rounded (0 otherwise).
    int BordureClientArrondie = 0;
};

QSize TailleHebergee(const TGeometrieBoiteDialogue& G);
// The window size that gives the hosted size Hebergee.
QSize TailleFenetrePour(const TGeometrieBoiteDialogue& G, QSize Hebergee);
QRect RectangleTitreBD(const TGeometrieBoiteDialogue& G);
// The client panel (the hosted area and, when rounded, its border).
QRect RectangleClientBD(const TGeometrieBoiteDialogue& G);
QRect RectanglePanelBoutonsBD(const TGeometrieBoiteDialogue& G);
