// The rules of the pick-list window (TKSSelec), without widgets: its option bits and their implications, the
// selection table with its tick marks, the toggle cycle of a row in click mode, the rows the window is sized
// for, its client size, the distribution of the column widths, its placement beside an anchor rectangle and
// the default text search.
//
// Options (16 bits, given per execution):
//   0x0001 modal                      0x0100 stays open when it loses the focus
//   0x0002 detached (frees itself)    0x0200 no incremental text search
//   0x0004 multi-selection            0x0400 the list allows modification
//   0x0008 check mode                 0x0800 resizable
//   0x0010 shows "Nouveau"            0x1000 every cell hint shown, even when the text fits
//   0x0020 the list allows creation   0x2000 click mode: a click toggles a row, the list selects nothing
//   0x0040 cell texts centred                and "Valider" stays enabled with an empty selection
//   0x0080 no vertical grid lines
// Check mode implies click mode and excludes multi-selection (OptionsEffectives).
//
// Selection (TSelectionSelec): a sorted set of 32-bit values. A value r >= 0 is the data row r (0-based)
// chosen, or, in check mode, explicitly ticked; the complement ~r (= -r - 1) marks the row r explicitly
// unticked. Values are kept in ascending unsigned order (the marks after the rows), as the providers see
// them. A row's shown state is its mark when it has one, else the provider's state (0 unticked, 1 ticked, 2
// partly). Toggling a row r whose provider state is s:
//   current := 1 after removing a tick mark, 0 after removing an untick mark, else s;
//   when current = s, or s = 2 and current = 1, a new mark is added: untick when current is 1, tick
//   otherwise.
// So a row cycles unticked, ticked (s = 0); ticked, unticked (s = 1); partly, ticked, unticked (s = 2).
//
// Column widths: a positive width is a share of the free width, a negative one a fixed width of its absolute
// value; -9..9 are read as -10 or 10 (0 stays 0). RepartirLargeurs answers the new widths, or nothing when a
// share would fall below 10 pixels (the caller keeps its widths and refuses the size).
//
// Placement (PlacerPresAncre) beside a non-empty anchor rectangle, on the monitor's rectangle: right + 5,
// bottom + 5 (right and bottom are left + width and top + height); past the monitor's right edge only, moved
// left by the overflow; past its bottom only, raised to end at the bottom; past both, raised to end at the
// bottom and put left of the anchor (left - width - 5) for a window wider than high, else put above the
// anchor (top - height - 5) and moved left by the overflow.
//
// Default text search (RechercheParDefaut): from the first search row on, the trimmed text of the search
// column is compared with the typed text, case ignored; ordered: the first row whose text is not below the
// typed text, the last row when none is; unordered: the first row whose text begins with the typed text, -1
// when none. -1 also for an empty text or no rows.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace selec {

inline constexpr std::uint16_t kSelecModal = 0x0001;
inline constexpr std::uint16_t kSelecDetache = 0x0002;
inline constexpr std::uint16_t kSelecMultiSelection = 0x0004;
inline constexpr std::uint16_t kSelecCochage = 0x0008;
inline constexpr std::uint16_t kSelecBoutonNouveau = 0x0010;
inline constexpr std::uint16_t kSelecCreation = 0x0020;
inline constexpr std::uint16_t kSelecTexteCentre = 0x0040;
inline constexpr std::uint16_t kSelecSansLignesVerticales = 0x0080;
inline constexpr std::uint16_t kSelecResteOuverte = 0x0100;
inline constexpr std::uint16_t kSelecSansRecherche = 0x0200;
inline constexpr std::uint16_t kSelecModification = 0x0400;
inline constexpr std::uint16_t kSelecRedimensionnable = 0x0800;
inline constexpr std::uint16_t kSelecToujoursHints = 0x1000;
inline constexpr std::uint16_t kSelecModeClic = 0x2000;

// Check mode sets click mode and clears multi-selection; other bits are kept as given.
std::uint16_t OptionsEffectives(std::uint16_t Options) noexcept;

// What the list of the window allows, from the effective options.
struct TOptionsListeSelec {
    bool SansSelection = false;  // click mode: the list itself selects nothing
    bool AvecMultiSelec = false;
    bool AvecModification = false;
    bool AvecCreation = false;
    bool operator==(const TOptionsListeSelec&) const = default;
};
TOptionsListeSelec OptionsListe(std::uint16_t Options) noexcept;

// Row states given by the providers.
inline constexpr int kEtatDecochee = 0;
inline constexpr int kEtatCochee = 1;
inline constexpr int kEtatPartielle = 2;

class TSelectionSelec {
  public:
    const std::vector<std::int32_t>& Valeurs() const noexcept { return Valeurs_; }
    // Takes a provider's values: sorted again, duplicates dropped.
    void Assigner(std::vector<std::int32_t> Valeurs);
    void Vider() noexcept { Valeurs_.clear(); }
    bool EstVide() const noexcept { return Valeurs_.empty(); }
    int Nombre() const noexcept { return static_cast<int>(Valeurs_.size()); }
    bool Contient(std::int32_t Valeur) const noexcept;
    void Ajouter(std::int32_t Valeur);
    void Retirer(std::int32_t Valeur) noexcept;

    // Check mode: the state shown for row Ligne whose provider state is Etat, and whether it counts as
    // ticked.
    int EtatAffiche(int Ligne, int Etat) const noexcept;
    bool EstCochee(int Ligne, int Etat) const noexcept { return EtatAffiche(Ligne, Etat) == kEtatCochee; }
    // Click mode: one step of the row's toggle cycle.
    void Basculer(int Ligne, int Etat);

  private:
    std::vector<std::int32_t> Valeurs_;
};

// Rows the window is sized for: all rows for 0 visible rows, the row count (at least 2) when the visible rows
// reach it, else the visible rows; plus the header rows.
int LignesDimensionnees(int NombreLignesVisibles, int NombreLignes, int LignesEntete) noexcept;

// Height of a header row of factor Facteur (above 0: factor x the default height, rounded down).
int HauteurEntete(double Facteur, int HauteurDefaut) noexcept;

// A width between -9 and 9 other than 0 becomes 10 with its sign.
int LargeurNormalisee(int Largeur) noexcept;

// The inputs of the width distribution.
struct TRepartitionLargeurs {
    std::vector<int> Largeurs;       // normalised, signed
    int LargeurCoche = 0;            // the check column's width in check mode, else 0
    int LargeurDonnee = 0;           // the width to fill
    bool LargeurDeLaFenetre = true;  // the given width is the window's (LargeurMinimale comes off it)
    int LargeurMinimale = 0;         // the list's LargeurMinimale (its non-column width)
    int LargeurClientMinimale = 0;   // the window's minimum client width
};
std::optional<std::vector<int>> RepartirLargeurs(const TRepartitionLargeurs& R);

// Minimum client width: the cancel and validate buttons plus the panel's margins, plus "Nouveau" when shown.
int LargeurMinimaleClient(int LargeurAnnuler, int LargeurValider, int LargeurNouveau, int MargesPanel,
                          bool AvecNouveau) noexcept;

// The measures the client size is made of.
struct TMesuresSelec {
    int LargeurNecessaire = 0;  // the list's LargeurNecessaire
    int ListeGauche = 0;        // the list's left position in the client area
    int ListeMargeDroite = 0;
    int ListeHaut = 0;
    int ListeMargeBas = 0;
    int HauteurLigne = 18;
    int EpaisseurTrait = 1;
    int HauteurPanel = 26;
    int PanelMargeBas = 0;
    int HauteurSupplementaire = 0;  // the last sized header row's height over the default row height
};
QSize TailleClient(const TMesuresSelec& M, int Lignes) noexcept;

// Top-left corner of a window of size Taille beside Ancre on the monitor Ecran; Ancre must not be empty.
QPoint PlacerPresAncre(const QRect& Ancre, QSize Taille, const QRect& Ecran) noexcept;

// Texts of the search column by data row.
using TTexteLigne = std::function<QString(int Ligne)>;
int RechercheParDefaut(const QString& Texte, bool Ordonnee, int PremiereLigne, int NombreLignes,
                       const TTexteLigne& TexteLigne);

}  // namespace selec
