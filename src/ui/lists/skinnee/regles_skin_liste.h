// The skinned list's rules without widgets: where its parts go, the ranges and positions of its skinned
// scroll bars, the scroll codes its bar buttons send, the level buttons' counts, the truncated-cell hint's
// decision, the widths that fit its columns and the default colours of its drag ghost. The widget
// (skin_liste.h) asks these and moves its children accordingly.
//
// Layout (DisposerSkinListe), W x H the control, v / h / s 1 when the vertical bar / horizontal bar / sort
// band is shown, a = 13 s, b = H - s - a - 1:
//   sort band       (1, 1, W - 2, a)
//   vertical bar    (W - 17 v, a + s, 17 v, H - 17 h - s (a + 1))
//   horizontal bar  (0, H - 17 h, W - 17 v, 17 h)
//   inner list      (1, s + a + 1, W - 18 or W - 2 without the vertical bar, b - 17 or b - 1 without the
//                   horizontal bar)
// The bottom-right corner is rounded only while both bars are shown.
//
// Axis sums (TSommesAxe): the extent of the scrollable rows (columns) of a list, each size plus one grid
// line. While every size is the default one (no size array) every sum is a product; otherwise a running
// table of the sizes is built once (Construire) and each sum is a lookup, each search a binary search. The
// table is a snapshot: it is built again after any size, count or line change.
//
// Scroll bar values (PlageBarre): range = the scrollable extent less the line after the last one, at least
// 1; page = the client extent less the fixed sizes and their lines, within 1..range; the bar runs from 1 to
// range and is enabled when range - 1 >= page.
// Bar position of a first scrollable index t: 1 + the extent of the scrollable entries before t. Thumb
// tracking answers the first scrollable index r whose 1 + extent up to r (included) reaches the position,
// r + 1 at the last position (range - page + 1).
// Scroll codes of the bar buttons (EnvoiDefilement): line up 0, line down 1, page up 2, page down 3, with the
// position scaled to 0..32767 (position x 32767 / (range - page), capped); nothing when page >= range, nor,
// for codes other than line up, when position + page - 1 >= range.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/colour/utilitaires_couleur.h"
#include "ui/lists/tailles_liste.h"

struct TRectSkin {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    friend bool operator==(const TRectSkin&, const TRectSkin&) = default;
};

inline constexpr int kHauteurBandeTri = 13;
inline constexpr int kEpaisseurBarreSkin = 17;

struct TDispositionSkinListe {
    TRectSkin Bande, BarreVerticale, BarreHorizontale, Liste;
    bool CoinArrondi = false;
};
TDispositionSkinListe DisposerSkinListe(int W, int H, bool BarreVerticale, bool BarreHorizontale, bool Bande);

// The horizontal bar of height Hb and width Wb: selection counter, extraction counter, then the scroll bar.
struct TDispositionBarreH {
    TRectSkin Selection, Extraction, Barre;
};
TDispositionBarreH DisposerBarreHorizontale(int Wb, int Hb, bool AvecSelection, int LargeurSelection,
                                            bool AvecExtraction, int LargeurExtraction);

// The vertical bar of width Wb and height Hb: key, deploy and statistics buttons (side Wb - 2), the
// without-cumulation button then the level buttons from the last to the first (15 x 15), the scroll bar
// below. A hidden button's rectangle is out of view (left -100).
struct TDispositionBarreV {
    TRectSkin Cle, Deploiement, Stat, SansCumul;
    std::vector<TRectSkin> Niveaux;  // by level index
    TRectSkin Barre;
};
inline constexpr int kCoteBoutonNiveau = 15;
TDispositionBarreV DisposerBarreVerticale(int Wb, int Hb, bool Cle, bool Deploiement, bool Stat, bool SansCumul,
                                          int NombreNiveaux);

class TSommesAxe {
  public:
    // Count entries of which Fixes lead; Tailles (may be absent) over Defaut; Ligne the grid line.
    void Construire(std::int32_t Nombre, std::int32_t Fixes, const TTableauTailles& Tailles, std::int32_t Defaut,
                    int Ligne);
    std::int32_t Fixes() const { return Fixes_; }
    std::int32_t NombreDefilables() const { return Nombre_ - Fixes_; }
    // Extent (size + line each) of the first K scrollable entries (K clamped to 0..count).
    std::int64_t Somme(std::int64_t K) const;
    // Extent of the fixed entries (size + line each).
    std::int64_t SommeFixes() const { return SommeFixes_; }
    int Ligne() const { return Ligne_; }
    // Smallest K >= 1 with Somme(K) >= Valeur (the count when none reaches it).
    std::int64_t PremierAtteignant(std::int64_t Valeur) const;

  private:
    std::int32_t Nombre_ = 0, Fixes_ = 0;
    std::int64_t Pas_ = 0;  // size + line while no table
    std::int64_t SommeFixes_ = 0;
    int Ligne_ = 0;
    std::vector<std::int64_t> Cumul_;  // Cumul_[k] = extent of the first k scrollable entries; empty: products
};

struct TPlageBarre {
    int Maximum = 1;  // range (the bar runs from 1)
    int Page = 1;
    bool Active = false;
};
TPlageBarre PlageBarre(const TSommesAxe& Sommes, int ExtentClient);
// The bar position showing first scrollable index Premier (an absolute grid index).
int PositionBarreSkin(const TSommesAxe& Sommes, std::int32_t Premier);
// The first scrollable index (absolute) for a thumb dragged to Position.
std::int32_t PremierPourPosition(const TSommesAxe& Sommes, const TPlageBarre& Plage, int Position);

enum TCodeBarreSkin { kLigneHaut = 0, kLigneBas = 1, kPageHaut = 2, kPageBas = 3, kSuiviPouce = 5 };
// Whether a bar button's code is sent, and the scaled position sent with it.
bool EnvoiDefilement(int Code, int Position, const TPlageBarre& Plage, int& PositionEchelle);

// Level buttons: NombreNiveaux 0..5 (other values and the current one ignored); NiveauCourant.
class TNiveauxSkinListe {
  public:
    int Nombre() const { return Nombre_; }
    int Courant() const { return Courant_; }
    // True when the count changed; the level becomes the count when below 2, else 1.
    bool DefinirNombre(int N);
    // Accepted in 0..Nombre, different from the current one, and 0 only with the without-cumulation button.
    bool DefinirCourant(int N, bool SansCumulAffiche);
    // The caption of level button i (0-based): Nombre - i.
    int Legende(int I) const { return Nombre_ - I; }

  private:
    int Nombre_ = 0, Courant_ = 0;
};

// The truncated-cell hint is shown unless the column shows the text whole: width - 4 >= text + extra.
inline bool HintCelluleUtile(int LargeurColonne, int LargeurTexte, int LargeurSup) {
    return !(LargeurColonne - 4 >= LargeurTexte + LargeurSup);
}

// Widths of a list whose columns have these widths: 1 + the widths + one line between consecutive columns +
// the vertical bar's width (1 when hidden) + 4 with a single border.
int LargeurNecessaireSkin(const std::vector<int>& Largeurs, int Ligne, int LargeurBarreV, bool BordureSimple);

// The drag ghost's colours when the owner gives none: white shape; the inner list's selection colour over its
// client area, else red (drag to delete) or green.
void CouleursFantomeSkin(bool DansListe, bool Suppression, TCouleur Selection, TCouleur& Fond, TCouleur& Forme);
