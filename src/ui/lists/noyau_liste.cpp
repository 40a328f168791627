// Geometry, layout, hit tests, scrolling and selection of the list grid's core.
#include "ui/lists/noyau_liste.h"

#include "ui/lists/noyau_liste_interne.h"


#include <algorithm>
#include <chrono>

#include "ui/controls/horloge_ui.h"
#include "ui/lists/saisie_en_cours.h"

namespace {

// The fixed bar range in cell mode: a first row or column is scaled to 0..32767 whatever the
// number of cells.
constexpr int kPositionBarreMax = 32767;

// Milliseconds of the monotonic clock, so the difference between two readings does not follow
// changes to the wall clock.
std::int64_t MaintenantMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Horloge is the millisecond clock; the drag clock is the one given, else the system UI clock.
TKrnListeNoyau::TKrnListeNoyau(IVueListe& Vue, IKSHorloge* Horloge)
    : Horloge(MaintenantMs), Vue_(Vue), HorlogeGlisser_(Horloge ? *Horloge : HorlogeUiSysteme()) {
    ListeNumerosInitialiser(Selection_);
    // With an injected clock TempsRecherche_ starts at 0, else at the current reading.
    TempsRecherche_ = Horloge ? 0 : MaintenantMs();
}

TKrnListeNoyau::~TKrnListeNoyau() {
    ArreterMinuterie();
    ListeNumerosLiberer(Selection_);
}

// --- geometry ---

void TKrnListeNoyau::ChangerTaille(std::int32_t NouvellesColonnes, std::int32_t NouvellesLignes) {
    // The old counts are kept so that a failed resize restores both counts and both size tables
    // before rethrowing, leaving the core as it was.
    const std::int32_t anciennesColonnes = ColCount_, anciennesLignes = RowCount_;
    ColCount_ = NouvellesColonnes;
    RowCount_ = NouvellesLignes;
    try {
        ColWidths_.Redimensionner(NouvellesColonnes, DefaultColWidth_);
        RowHeights_.Redimensionner(NouvellesLignes, DefaultRowHeight_);
    } catch (...) {
        ColCount_ = anciennesColonnes;
        RowCount_ = anciennesLignes;
        ColWidths_.Redimensionner(anciennesColonnes, DefaultColWidth_);
        RowHeights_.Redimensionner(anciennesLignes, DefaultRowHeight_);
        throw;
    }
    // Clamps a coordinate into [Min, count-1] on each axis; Min is applied last, so it wins when
    // the count is at or below the fixed count. Example: 40 rows, 1 fixed, Y 45 becomes 39.
    auto borner = [](TListCoord& P, std::int32_t Colonnes, std::int32_t Lignes, TListCoord Min) {
        P.X = std::max(Min.X, std::min(P.X, Colonnes - 1));
        P.Y = std::max(Min.Y, std::min(P.Y, Lignes - 1));
    };
    borner(Courant_, ColCount_, RowCount_, {FixedCols_, FixedRows_});
    borner(Ancre_, ColCount_, RowCount_, {FixedCols_, FixedRows_});
    // TopLeft_ goes through BornerTopLeft, so a shrink that leaves it past TopRowMax or LeftColMax
    // scrolls back.
    TListCoord tl = TopLeft_;
    BornerTopLeft(tl);
    TopLeft_ = tl;
    // In pixel mode the offset is clamped to the new horizontal bar maximum, never below 0.
    if (DefilementPixels()) DecalagePixels_ = std::clamp(DecalagePixels_, 0, std::max(0, MaximumBarre(false)));
    Vue_.MettreAJourBarres();
    Vue_.Invalider();
}

void TKrnListeNoyau::ReinitialiserPositions() {
    // The first shown cell, the current cell and the anchor all return to the first non-fixed
    // cell, since their old coordinates may now lie inside the fixed part.
    TopLeft_ = Courant_ = Ancre_ = {FixedCols_, FixedRows_};
    FinFantome();
    Vue_.MettreAJourBarres();
    Vue_.Invalider();
}

void TKrnListeNoyau::SetColCount(std::int32_t Valeur) {
    // Zero columns drop both fixed parts; a negative count becomes 1; a count at or under
    // FixedCols_ lowers it to Valeur-1 (5 fixed, Valeur 3 gives 2); and when the fixed parts would
    // fill every column, the right-fixed part is dropped.
    if (Valeur == 0) FixedCols_ = RightFixedCols_ = 0;
    if (Valeur < 0) Valeur = 1;
    if (Valeur > 0 && Valeur <= FixedCols_) FixedCols_ = Valeur - 1;
    if (FixedCols_ + RightFixedCols_ >= Valeur) RightFixedCols_ = 0;
    ChangerTaille(Valeur, RowCount_);
}

void TKrnListeNoyau::SetRowCount(std::int32_t Valeur) {
    // The row count is at least 1, and FixedRows_ is lowered to it, so every row can be fixed with
    // no data row left.
    if (Valeur <= 0) Valeur = 1;
    if (Valeur < FixedRows_) FixedRows_ = Valeur;
    ChangerTaille(ColCount_, Valeur);
    if (OnRowCountChanged) OnRowCountChanged();
}

void TKrnListeNoyau::SetFixedCols(std::int32_t Valeur) {
    if (Valeur < 0) throw EInvalidListOperation(kIndiceGrilleHorsLimites);
    // The left and right fixed columns together must leave at least one scrolled column.
    if (Valeur + RightFixedCols_ >= ColCount_) throw EInvalidListOperation(kColonnesFixesTropNombreuses);
    FixedCols_ = Valeur;
    ReinitialiserPositions();
}

void TKrnListeNoyau::SetRightFixedCols(std::int32_t Valeur) {
    if (Valeur < 0) throw EInvalidListOperation(kIndiceGrilleHorsLimites);
    // This check rejects only a sum above ColCount_.
    if (FixedCols_ + Valeur > ColCount_) throw EInvalidListOperation(kColonnesFixesTropNombreuses);
    RightFixedCols_ = Valeur;
    ReinitialiserPositions();
}

void TKrnListeNoyau::SetFixedRows(std::int32_t Valeur) {
    if (Valeur < 0) throw EInvalidListOperation(kIndiceGrilleHorsLimites);
    // Every row may be fixed (Valeur equal to RowCount_).
    if (Valeur > RowCount_) throw EInvalidListOperation(kLignesFixesTropNombreuses);
    FixedRows_ = Valeur;
    ReinitialiserPositions();
}

void TKrnListeNoyau::SetDefaultColWidth(std::int32_t Valeur) {
    // The default never goes below the minimum, and the per-column widths are dropped so that
    // every column takes the new default.
    DefaultColWidth_ = std::max(Valeur, DefaultMinColWidth_);
    ColWidths_.Supprimer();
    FinFantome();
    Vue_.MettreAJourBarres();
    Vue_.Invalider();
    LargeursColonnesChangees();
}

void TKrnListeNoyau::SetDefaultRowHeight(std::int32_t Valeur) {
    DefaultRowHeight_ = Valeur;
    // The per-row heights are dropped so that every row takes the new default; no minimum applies
    // to heights.
    RowHeights_.Supprimer();
    FinFantome();
    Vue_.MettreAJourBarres();
    Vue_.Invalider();
    if (OnRowHeightsChanged) OnRowHeightsChanged();
}

void TKrnListeNoyau::SetDefaultMinColWidth(std::int32_t Valeur) {
    DefaultMinColWidth_ = Valeur;
    // Raising the minimum lifts the default and each narrower stored width up to it; stored widths
    // are touched only when a per-column table exists.
    if (DefaultColWidth_ < Valeur) DefaultColWidth_ = Valeur;
    if (ColWidths_.Existe())
        for (std::int32_t i = 0; i < ColWidths_.Nombre(); ++i)
            if (ColWidths_.Lire(i, DefaultColWidth_) < Valeur) ColWidths_.Definir(i, Valeur, ColCount_, DefaultColWidth_);
    FinFantome();
    Vue_.MettreAJourBarres();
    Vue_.Invalider();
}

void TKrnListeNoyau::SetColWidth(std::int32_t Colonne, std::int32_t Largeur) {
    if (Colonne < 0 || Colonne >= ColCount_) throw EInvalidListOperation(kIndiceGrilleHorsLimites);
    // The width is raised to DefaultMinColWidth_; SetRowHeight stores a height as given.
    ColWidths_.Definir(Colonne, std::max(Largeur, DefaultMinColWidth_), ColCount_, DefaultColWidth_);
    Vue_.MettreAJourBarres();
    Vue_.Invalider();
    LargeursColonnesChangees();
}

void TKrnListeNoyau::SetRowHeight(std::int32_t Ligne, std::int32_t Hauteur) {
    if (Ligne < 0 || Ligne >= RowCount_) throw EInvalidListOperation(kIndiceGrilleHorsLimites);
    RowHeights_.Definir(Ligne, Hauteur, RowCount_, DefaultRowHeight_);
    Vue_.MettreAJourBarres();
    Vue_.Invalider();
    if (OnRowHeightsChanged) OnRowHeightsChanged();
}

void TKrnListeNoyau::SetListLineWidth(int Valeur) {
    // A negative width becomes 0, which also hides the lines from the layout.
    ListLineWidth_ = std::max(0, Valeur);
    FinFantome();
    Vue_.MettreAJourBarres();
    Vue_.Invalider();
}

void TKrnListeNoyau::SetOptions(TListOptions Valeur) {
    Options_ = Valeur;
    FinFantome();
    Vue_.MettreAJourBarres();
    Vue_.Invalider();
}

void TKrnListeNoyau::SetKrnOptions(TKrnOptions Valeur) {
    // SansSelection removes AvecMultiSelec. Switching AvecCreation on when it was off, with no
    // fixed row, adds one fixed row, the row RequeteCreation accepts (FixedRows_-1).
    if (Valeur & OptionKrn(SansSelection)) Valeur &= ~OptionKrn(AvecMultiSelec);
    const bool creation = (Valeur & OptionKrn(AvecCreation)) && !AOptionKrn(AvecCreation);
    KrnOptions_ = Valeur;
    if (creation && FixedRows_ == 0) SetFixedRows(1);
    Vue_.Invalider();
}

namespace {
// Shared by the colour setters: store the value, end any ghost, repaint everything.
void ChangerCouleur(TCouleur& Champ, TCouleur Valeur, TKrnListeNoyau& Liste, IVueListe& Vue) {
    Champ = Valeur;
    Liste.FinFantome();
    Vue.Invalider();
}
}  // namespace

void TKrnListeNoyau::SetColor(TCouleur Valeur) { ChangerCouleur(Color_, Valeur, *this, Vue_); }
void TKrnListeNoyau::SetFixedColor(TCouleur Valeur) { ChangerCouleur(FixedColor_, Valeur, *this, Vue_); }
void TKrnListeNoyau::SetCreateColor(TCouleur Valeur) { ChangerCouleur(CreateColor_, Valeur, *this, Vue_); }
void TKrnListeNoyau::SetCreateBitmap(TCreateBitmap Valeur) {
    CreateBitmap_ = Valeur;
    FinFantome();
    Vue_.Invalider();
}

void TKrnListeNoyau::SetSkinne(bool Valeur) {
    Skinne_ = Valeur;
    Vue_.MettreAJourBarres();
    Vue_.Invalider();
}
// The skin colours change only on a skinned list; otherwise the call is ignored.
void TKrnListeNoyau::SetCouleurFondSelection(TCouleur C) { if (Skinne_) ChangerCouleur(FondSelection_, C, *this, Vue_); }
void TKrnListeNoyau::SetCouleurFondLibre(TCouleur C) { if (Skinne_) ChangerCouleur(FondLibre_, C, *this, Vue_); }
void TKrnListeNoyau::SetCouleurLignesDonnees(TCouleur C) { if (Skinne_) ChangerCouleur(LignesDonnees_, C, *this, Vue_); }
void TKrnListeNoyau::SetCouleurLignesFixes(TCouleur C) { if (Skinne_) ChangerCouleur(LignesFixes_, C, *this, Vue_); }
void TKrnListeNoyau::SetCouleurTexteFixe(TCouleur C) { if (Skinne_) ChangerCouleur(TexteFixe_, C, *this, Vue_); }
void TKrnListeNoyau::SetCouleurTexteCreation(TCouleur C) { if (Skinne_) ChangerCouleur(TexteCreation_, C, *this, Vue_); }

// A 0xC0C0C0 background always gets 0x808080 lines, whatever the skin, because lines of the
// background's colour would not be seen; otherwise the skin's colour or 0xC0C0C0.
TCouleur TKrnListeNoyau::LignesDonnees() const {
    if (Color_ == 0xC0C0C0) return 0x808080;
    return Skinne_ ? LignesDonnees_ : 0xC0C0C0;
}

// --- layout ---

int TKrnListeNoyau::LargeurLigneVerticale() const {
    // Vertical lines take width only when one of the two vertical-line options is set.
    return AOption(goFixedVertLine) || AOption(goVertLine) ? ListLineWidth_ : 0;
}

int TKrnListeNoyau::LargeurLigneHorizontale() const {
    return AOption(goFixedHorzLine) || AOption(goHorzLine) ? ListLineWidth_ : 0;
}

int TKrnListeNoyau::LimiteDroiteBrute() const {
    // bsSingle takes 4 pixels, the 2-pixel sunken frame on each side; the vertical bar's width is
    // taken off last.
    int x = Vue_.LargeurExterieure() - (BorderStyle == TBorderStyle::bsSingle ? 4 : 0);
    // A skinned list adds back one vertical line width.
    if (Skinne_) x += LargeurLigneVerticale();
    return x - Vue_.LargeurBarreVerticale();
}

int TKrnListeNoyau::LimiteDroite() const {
    int x = LimiteDroiteBrute();
    const int ligne = LargeurLigneVerticale();
    for (std::int32_t i = ColCount_ - RightFixedCols_; i < ColCount_; ++i) {
        const int pas = ColWidth(i) + ligne;
        if (pas >= x) break;
        x -= pas;
    }
    return x;
}

// Packs the column axis into a TAxe so that columns and rows share the same layout code; Etendue
// is where the right-fixed columns begin, and Decalage is nonzero only in pixel mode.
TKrnListeNoyau::TAxe TKrnListeNoyau::AxeColonnes() const {
    TAxe a;
    a.Tailles = &ColWidths_;
    a.Defaut = DefaultColWidth_;
    a.Nombre = ColCount_;
    a.Fixes = FixedCols_;
    a.FinFixes = RightFixedCols_;
    a.Premier = TopLeft_.X;
    a.Ligne = LargeurLigneVerticale();
    a.Etendue = LimiteDroite();
    a.Decalage = DefilementPixels() ? DecalagePixels_ : 0;
    return a;
}

// The row axis has no right-fixed part, and its scrolled region runs to the full client height.
TKrnListeNoyau::TAxe TKrnListeNoyau::AxeLignes() const {
    TAxe a;
    a.Tailles = &RowHeights_;
    a.Defaut = DefaultRowHeight_;
    a.Nombre = RowCount_;
    a.Fixes = FixedRows_;
    a.Premier = TopLeft_.Y;
    a.Ligne = LargeurLigneHorizontale();
    a.Etendue = Vue_.HauteurClient();
    return a;
}

int TKrnListeNoyau::LimiteFixeX() const { return AxeColonnes().LimiteFixe(); }
int TKrnListeNoyau::LimiteFixeY() const { return AxeLignes().LimiteFixe(); }
std::int32_t TKrnListeNoyau::DerniereColonneVisible() const { return AxeColonnes().DernierVisible(); }
std::int32_t TKrnListeNoyau::DerniereLigneVisible() const { return AxeLignes().DernierVisible(); }
// Counts the cells from the first shown one to the last visible one, both included.
std::int32_t TKrnListeNoyau::VisibleColCount() const { return DerniereColonneVisible() - LeftCol() + 1; }
std::int32_t TKrnListeNoyau::VisibleRowCount() const { return DerniereLigneVisible() - TopRow() + 1; }

// The largest useful TopRow: what PremierMontrant gives for the last scrolled row, the same
// computation MontrerCellule uses to bring a cell into view.
std::int32_t TKrnListeNoyau::TopRowMax() const {
    const TAxe a = AxeLignes();
    return a.PremierMontrant(a.DernierDefile());
}

std::int32_t TKrnListeNoyau::LeftColMax() const {
    const TAxe a = AxeColonnes();
    return a.PremierMontrant(a.DernierDefile());
}

TListCoord TKrnListeNoyau::CelluleSousPoint(int X, int Y) const {
    const TListCoord aucune{-1, -1};
    // Points outside the client area hit no cell and give {-1,-1}.
    if (X < 0 || Y < 0 || X >= Vue_.LargeurClient() || Y >= Vue_.HauteurClient()) return aucune;
    const TAxe c = AxeColonnes();
    const TAxe l = AxeLignes();
    // Walks cells from Origine, adding each step (size plus line) until the total passes Z; -1
    // when Z lies past them all. Example: steps of 65 and Z=70: 65 is not above 70, 130 is, so
    // index 1; Z=65, on the line, also gives 1.
    auto fixe = [](const TAxe& A, std::int32_t Debut, std::int32_t Fin, int Origine, int Z) -> std::int32_t {
        std::int64_t x = Origine;
        for (std::int32_t i = Debut; i < Fin; ++i) {
            x += A.Pas(i);
            if (x > Z) return i;
        }
        return -1;
    };
    std::int32_t colonne;
    const int fixeX = c.LimiteFixe();
    // There are three column regions: the left-fixed part, the right-fixed part from Etendue on,
    // and the scrolled part between them.
    if (X < fixeX)
        colonne = fixe(c, 0, c.Fixes, 0, X);
    else if (X >= c.Etendue)
        colonne = fixe(c, ColCount_ - RightFixedCols_, ColCount_, c.Etendue, X);
    else
        colonne = c.CelluleDefilee(X);
    std::int32_t ligne = Y < l.LimiteFixe() ? fixe(l, 0, l.Fixes, 0, Y) : l.CelluleDefilee(Y);
    // A point past the last cell of a region hits no cell.
    if (colonne < 0 || ligne < 0) return aucune;
    return {colonne, ligne};
}

namespace {

// The pixel span [Debut, Fin) of cells A..B of one axis, clipped to the region each part is drawn in.
struct TEtendue {
    std::int64_t Debut = 0, Fin = 0;
    bool Vide() const { return Fin <= Debut; }
    void Reunir(const TEtendue& E) {
        if (E.Vide()) return;
        if (Vide()) {
            *this = E;
            return;
        }
        Debut = std::min(Debut, E.Debut);
        Fin = std::max(Fin, E.Fin);
    }
};

}  // namespace

// Left edge in client pixels. Fixed columns sum their steps from 0, right-fixed ones from Etendue,
// and scrolled ones go through PositionDefilee; the result is false when PositionDefilee gives no
// position.
bool TKrnListeNoyau::PositionColonne(std::int32_t Colonne, int& X) const {
    const TAxe a = AxeColonnes();
    if (Colonne < 0 || Colonne >= ColCount_) return false;
    std::int64_t x = 0;
    if (Colonne < a.Fixes) {
        for (std::int32_t i = 0; i < Colonne; ++i) x += a.Pas(i);
    } else if (Colonne > a.DernierDefile()) {
        x = a.Etendue;
        for (std::int32_t i = ColCount_ - RightFixedCols_; i < Colonne; ++i) x += a.Pas(i);
    } else if (!a.PositionDefilee(Colonne, x)) {
        return false;
    }
    X = static_cast<int>(x);
    return true;
}

// Top edge in client pixels. Fixed rows sum their steps from 0, and scrolled rows go through
// PositionDefilee.
bool TKrnListeNoyau::PositionLigne(std::int32_t Ligne, int& Y) const {
    const TAxe a = AxeLignes();
    if (Ligne < 0 || Ligne >= RowCount_) return false;
    std::int64_t y = 0;
    if (Ligne < a.Fixes) {
        for (std::int32_t i = 0; i < Ligne; ++i) y += a.Pas(i);
    } else if (!a.PositionDefilee(Ligne, y)) {
        return false;
    }
    Y = static_cast<int>(y);
    return true;
}

TRectListe TKrnListeNoyau::RectangleCellules(std::int32_t Gauche, std::int32_t Haut, std::int32_t Droite,
                                              std::int32_t Bas) const {
    // Each axis: the fixed part, the scrolled part and (columns) the right-fixed part, each clipped to its
    // own region, then joined.
    auto etendue = [](const TAxe& A, std::int32_t De, std::int32_t Jusque, std::int64_t FinZone,
                      std::int32_t PremierFinFixe, std::int64_t OrigineFinFixe, std::int64_t FinClient) {
        TEtendue total;
        // Out-of-range ends are clamped; an inverted range gives an empty span.
        De = std::max(De, 0);
        Jusque = std::min(Jusque, A.Nombre - 1);
        if (De > Jusque) return total;
        const std::int64_t fixe = A.LimiteFixe();
        // Fixed cells.
        if (De < A.Fixes) {
            std::int64_t x = 0, debut = -1, fin = 0;
            // debut records the left edge of De; fin stops at the last cell's size, without its
            // line, and the fixed span is clipped at the fixed limit.
            for (std::int32_t i = 0; i <= std::min(Jusque, A.Fixes - 1); ++i) {
                if (i == De) debut = x;
                fin = x + A.Taille(i);
                x += A.Pas(i);
            }
            total.Reunir({debut, std::min(fin, fixe)});
        }
        // Scrolled cells.
        const std::int32_t a = std::max(De, A.Premier), b = std::min(Jusque, A.DernierDefile());
        std::int64_t debut = 0;
        if (a <= b && A.PositionDefilee(a, debut)) {
            std::int64_t x = debut, fin = debut + A.Taille(a);
            // The walk stops once it is past FinZone, so a long range costs only the cells up to
            // the region's end. The start is raised to the fixed limit so that scrolled cells
            // never cover the fixed part.
            for (std::int32_t i = a; i < b && x < FinZone; ++i) {
                x += A.Pas(i);
                fin = x + A.Taille(i + 1);
            }
            total.Reunir({std::max(debut, fixe), std::min(fin, FinZone)});
        }
        // Right-fixed cells.
        const std::int32_t c = std::max(De, PremierFinFixe);
        // Rows pass RowCount_ as PremierFinFixe, so they skip this part.
        if (c <= Jusque) {
            std::int64_t x = OrigineFinFixe, debutFin = -1, fin = 0;
            for (std::int32_t i = PremierFinFixe; i <= Jusque; ++i) {
                if (i == c) debutFin = x;
                fin = x + A.Taille(i);
                x += A.Pas(i);
            }
            total.Reunir({debutFin, std::min(fin, FinClient)});
        }
        // The joined span is finally clipped to the client width or height.
        total.Fin = std::min(total.Fin, FinClient);
        return total;
    };
    const TAxe c = AxeColonnes();
    const TAxe l = AxeLignes();
    // For columns the scrolled region ends at Etendue, the origin of the right-fixed columns.
    const TEtendue x = etendue(c, Gauche, Droite, c.Etendue, ColCount_ - RightFixedCols_, c.Etendue,
                               Vue_.LargeurClient());
    const TEtendue y = etendue(l, Haut, Bas, l.Etendue, RowCount_, 0, Vue_.HauteurClient());
    // The rectangle is empty when either axis has nothing on screen, as for a row scrolled out of
    // view.
    if (x.Vide() || y.Vide()) return {};
    return {static_cast<int>(x.Debut), static_cast<int>(y.Debut), static_cast<int>(x.Fin), static_cast<int>(y.Fin)};
}

// --- scrolling ---

void TKrnListeNoyau::BornerTopLeft(TListCoord& P) const {
    // Clamps to [fixed, max]; the inner max keeps the upper bound at least the fixed count when
    // everything fits and the max would be lower.
    P.X = std::max(FixedCols_, std::min(P.X, std::max(FixedCols_, LeftColMax())));
    P.Y = std::max(FixedRows_, std::min(P.Y, std::max(FixedRows_, TopRowMax())));
}

void TKrnListeNoyau::DeplacerTopLeft(TListCoord Nouveau) {
    BornerTopLeft(Nouveau);
    // A clamp that changes nothing fires no event and no repaint. OnPreTopLeftChanged sees the old
    // and new positions before the change; OnTopLeftChanged runs after the bars and repaint.
    if (Nouveau == TopLeft_) return;
    const TListCoord ancien = TopLeft_;
    if (OnPreTopLeftChanged) OnPreTopLeftChanged(ancien, Nouveau);
    TopLeft_ = Nouveau;
    Vue_.MettreAJourBarres();
    Vue_.Invalider();
    if (OnTopLeftChanged) OnTopLeftChanged();
}

void TKrnListeNoyau::SetLeftCol(std::int32_t Valeur) { DeplacerTopLeft({Valeur, TopLeft_.Y}); }
void TKrnListeNoyau::SetTopRow(std::int32_t Valeur) { DeplacerTopLeft({TopLeft_.X, Valeur}); }

void TKrnListeNoyau::MontrerCellule(TListCoord Cellule) {
    TListCoord tl = TopLeft_;
    const TAxe c = AxeColonnes();
    // Only scrolled cells move the view. A cell before the first shown one becomes the first; one
    // past the last visible one gets the first PremierMontrant gives for it.
    if (Cellule.X >= FixedCols_ && Cellule.X <= c.DernierDefile()) {
        if (Cellule.X < tl.X)
            tl.X = Cellule.X;
        else if (Cellule.X > c.DernierVisible())
            tl.X = c.PremierMontrant(Cellule.X);
    }
    const TAxe l = AxeLignes();
    if (Cellule.Y >= FixedRows_ && Cellule.Y < RowCount_) {
        if (Cellule.Y < tl.Y)
            tl.Y = Cellule.Y;
        else if (Cellule.Y > l.DernierVisible())
            tl.Y = l.PremierMontrant(Cellule.Y);
    }
    DeplacerTopLeft(tl);
}

void TKrnListeNoyau::DeplacerCourant(std::int32_t Colonne, std::int32_t Ligne, bool DeplacerAncre, bool Montrer) {
    // Out-of-range coordinates throw; an OnSelectCell veto leaves the current cell, the anchor and
    // the view as they were.
    if (Colonne < 0 || Ligne < 0 || Colonne >= ColCount_ || Ligne >= RowCount_)
        throw EInvalidListOperation(kIndiceGrilleHorsLimites);
    if (OnSelectCell && !OnSelectCell(Colonne, Ligne)) return;
    const TListCoord ancien = Courant_;
    Courant_ = {Colonne, Ligne};
    // The anchor stays put only under goRangeSelect when DeplacerAncre is false.
    if (DeplacerAncre || !AOption(goRangeSelect)) Ancre_ = Courant_;
    // Only the old and the new current cells are repainted, each only when it is on screen.
    for (const TListCoord& p : {ancien, Courant_}) {
        const TRectListe r = RectangleCellules(p.X, p.Y, p.X, p.Y);
        if (!r.Vide()) Vue_.InvaliderRect(r);
    }
    if (Montrer) MontrerCellule(Courant_);
}

int TKrnListeNoyau::MaximumBarre(bool Vertical) const {
    // In pixel mode the horizontal range is how much column 0's width exceeds the client width:
    // 500 - 300 gives 200.
    if (!Vertical && DefilementPixels()) return std::max(0, ColWidth(0) - Vue_.LargeurClient());
    const std::int32_t etendue = Vertical ? TopRowMax() - FixedRows_ : LeftColMax() - FixedCols_;
    // Otherwise the range is 0..32767 when there is anything to scroll, and 0 when there is not.
    return etendue > 0 ? kPositionBarreMax : 0;
}

int TKrnListeNoyau::PositionBarre(bool Vertical) const {
    if (!Vertical && DefilementPixels()) return DecalagePixels_;
    // Divided by the greatest useful first cell less the fixed ones: 0 when everything fits.
    const std::int64_t etendue = Vertical ? TopRowMax() - FixedRows_ : LeftColMax() - FixedCols_;
    // Example: 1 fixed row and TopRowMax 33 give etendue 32; TopRow 17 gives 16*32767/32 = 16383.
    if (etendue <= 0) return 0;
    const std::int64_t p = Vertical ? TopRow() - FixedRows_ : LeftCol() - FixedCols_;
    return static_cast<int>(std::clamp<std::int64_t>(p * kPositionBarreMax / etendue, -kPositionBarreMax,
                                                     kPositionBarreMax));
}

void TKrnListeNoyau::Defiler(bool Vertical, TCodeDefilement Code, int Position) {
    // No scrolling happens while a cell entry is open.
    if (SaisieCellule_) return;
    if (!Vertical && DefilementPixels()) {
        DefilerPixels(Code, Position);
        return;
    }
    const std::int32_t fixes = Vertical ? FixedRows_ : FixedCols_;
    const std::int32_t courant = Vertical ? TopRow() : LeftCol();
    const std::int32_t max = std::max(fixes, Vertical ? TopRowMax() : LeftColMax());
    // A page is at least one cell, so a page step always moves when it is not already at an end.
    const std::int32_t page = std::max(1, Vertical ? VisibleRowCount() : VisibleColCount());
    std::int64_t nouveau = courant;
    switch (Code) {
        case TCodeDefilement::LigneHaut: nouveau = courant - 1; break;
        case TCodeDefilement::LigneBas: nouveau = courant + 1; break;
        case TCodeDefilement::PageHaut: nouveau = std::int64_t{courant} - page; break;
        case TCodeDefilement::PageBas: nouveau = std::int64_t{courant} + page; break;
        case TCodeDefilement::Haut: nouveau = fixes; break;
        case TCodeDefilement::Bas: nouveau = max; break;
        case TCodeDefilement::Suivi:
            // Thumb drags scroll as they go only with goThumbTracking; otherwise only the final
            // Position moves the view.
            if (!AOption(goThumbTracking)) return;
            [[fallthrough]];
        case TCodeDefilement::Position:
            // Maps 0..32767 back onto fixes..max. Example: fixes 1, max 33, Position 16383 gives 1
            // + 16383*32/32767 = 1 + 15 = 16, so integer division can land one below the row that
            // produced the position.
            nouveau = fixes + std::int64_t{std::clamp(Position, 0, kPositionBarreMax)} * (max - fixes) / kPositionBarreMax;
            break;
        case TCodeDefilement::Fin: return;
    }
    // The clamp makes page steps that overshoot stop on the ends.
    nouveau = std::clamp<std::int64_t>(nouveau, fixes, max);
    if (Vertical)
        DeplacerTopLeft({TopLeft_.X, static_cast<std::int32_t>(nouveau)});
    else
        DeplacerTopLeft({static_cast<std::int32_t>(nouveau), TopLeft_.Y});
    // After any scroll a tab-stop list takes the focus unless it allows modification.
    if (TabStop && !AOptionKrn(AvecModification)) Vue_.PrendreFocus();
}

void TKrnListeNoyau::DefilerPixels(TCodeDefilement Code, int Position) {
    const int max = MaximumBarre(false);
    int nouveau = DecalagePixels_;
    switch (Code) {
        // A line step is Vue_.LargeurZero() pixels and a page step is the client width.
        case TCodeDefilement::LigneHaut: nouveau -= Vue_.LargeurZero(); break;
        case TCodeDefilement::LigneBas: nouveau += Vue_.LargeurZero(); break;
        case TCodeDefilement::PageHaut: nouveau -= Vue_.LargeurClient(); break;
        case TCodeDefilement::PageBas: nouveau += Vue_.LargeurClient(); break;
        case TCodeDefilement::Haut: nouveau = 0; break;
        case TCodeDefilement::Bas: nouveau = max; break;
        case TCodeDefilement::Suivi:
            if (!AOption(goThumbTracking)) return;
            [[fallthrough]];
        case TCodeDefilement::Position: nouveau = Position; break;
        case TCodeDefilement::Fin: return;
    }
    nouveau = std::clamp(nouveau, 0, max);
    // An unchanged offset repaints nothing and does not call SurDecalagePixels.
    if (nouveau == DecalagePixels_) return;
    DecalagePixels_ = nouveau;
    Vue_.MettreAJourBarres();
    Vue_.Invalider();
    if (SurDecalagePixels) SurDecalagePixels(nouveau);
}

// Each negative notch moves down one row and each positive notch up one, stopping at TopRowMax or
// the fixed rows; each move goes through DeplacerTopLeft with its events, and the selection is
// never touched.
void TKrnListeNoyau::Molette(int Crans) {
    for (; Crans < 0; ++Crans)
        if (TopRow() < TopRowMax()) DeplacerTopLeft({TopLeft_.X, TopRow() + 1});
    for (; Crans > 0; --Crans)
        if (TopRow() > FixedRows_) DeplacerTopLeft({TopLeft_.X, TopRow() - 1});
}

// --- selection ---

std::uint32_t TKrnListeNoyau::LigneSelectionnee(std::uint32_t I) const {
    if (I < 1 || I > Selection_.Nombre) return 0;
    return Selection_.Elements[I - 1];
}

bool TKrnListeNoyau::SelectionnerLigne(std::uint32_t Enregistrement) {
    return ListeNumerosInserer(Enregistrement, Selection_);
}

void TKrnListeNoyau::ViderSelection() { ListeNumerosVider(Selection_); }

bool TKrnListeNoyau::LigneEstSelectionnee(std::uint32_t Enregistrement) const {
    return Selection_.Nombre > 0 && ListeNumerosContient(Selection_, Enregistrement);
}

void TKrnListeNoyau::InvaliderLigne(std::int32_t Ligne) {
    const TRectListe r = RectangleCellules(0, Ligne, ColCount_ - 1, Ligne);
    if (!r.Vide()) Vue_.InvaliderRect(r);
}

void TKrnListeNoyau::Notifier() {
    if (SurSelection) SurSelection();
    if (SurAfficherInfos) SurAfficherInfos();
}

void TKrnListeNoyau::InvaliderEnregistrements(const TypeListeNumeros& Avant) {
    // The records that left or entered, among the rows that can be on screen only.
    const std::int32_t haut = TopRow(), bas = std::min(RowCount_ - 1, DerniereLigneVisible() + 1);
    for (std::int32_t ligne = haut; ligne <= bas; ++ligne) {
        const std::uint32_t e = EnregistrementDeLigne(ligne);
        const bool avant = Avant.Nombre > 0 && ListeNumerosContient(Avant, e);
        if (avant != LigneEstSelectionnee(e)) InvaliderLigne(ligne);
    }
}

namespace {
// A copy of the selection freed at scope exit.
struct TCopieSelection {
    // Copies the selection so InvaliderEnregistrements can compare before and after; the copy is
    // freed at scope exit, on exceptions too.
    explicit TCopieSelection(const TypeListeNumeros& S) { ListeNumerosCopier(S, L); }
    ~TCopieSelection() { ListeNumerosLiberer(L); }
    TypeListeNumeros L;
};
}  // namespace

void TKrnListeNoyau::SelectionnerSeul(TListCoord Cellule) {
    const std::int32_t Ligne = Cellule.Y;
    // Fixed rows and refused requests leave the selection and its listeners untouched.
    if (!EstLigneDonnees(Ligne)) return;
    if (!RequeteSelection(Cellule)) return;
    const TCopieSelection avant(Selection_);
    ListeNumerosVider(Selection_);
    ListeNumerosInserer(EnregistrementDeLigne(Ligne), Selection_);
    InvaliderEnregistrements(avant.L);
    Notifier();
}

void TKrnListeNoyau::Basculer(TListCoord Cellule) {
    // A selected record is removed without asking; an unselected one is added only if
    // RequeteSelection agrees, and a refusal returns before any repaint or notification.
    const std::uint32_t e = EnregistrementDeLigne(Cellule.Y);
    const TCopieSelection avant(Selection_);
    if (LigneEstSelectionnee(e))
        ListeNumerosRetirer(e, Selection_);
    else if (RequeteSelection(Cellule))
        ListeNumerosInserer(e, Selection_);
    else
        return;
    InvaliderEnregistrements(avant.L);
    Notifier();
}

void TKrnListeNoyau::Etendre(TListCoord Cellule) {
    const std::uint32_t c = EnregistrementDeLigne(Cellule.Y);
    // Nothing happens with an empty selection or a record already selected. Past
    // Elements[Nombre-1] the range runs from Elements[0] to the record, else from the record to
    // Elements[Nombre-1]. Example: selection {3}, click 5: 4 and 5 are asked for, giving 3
    // records.
    if (Selection_.Nombre == 0 || LigneEstSelectionnee(c)) return;
    const std::uint32_t f = Selection_.Elements[0], l = Selection_.Elements[Selection_.Nombre - 1];
    const std::uint32_t de = c > l ? f : c, a = c > l ? c : l;
    const TCopieSelection avant(Selection_);
    for (std::uint32_t e = de; e <= a; ++e)
        if (!LigneEstSelectionnee(e) && RequeteSelection({Cellule.X, LigneDEnregistrement(e)}))
            ListeNumerosInserer(e, Selection_);
    InvaliderEnregistrements(avant.L);
    Notifier();
}

void TKrnListeNoyau::ViderSelectionNotifiee() {
    const TCopieSelection avant(Selection_);
    ListeNumerosVider(Selection_);
    InvaliderEnregistrements(avant.L);
    Notifier();
}

void TKrnListeNoyau::DefinirNombreLignes(std::int32_t Nombre, int ModeDefilement, std::int32_t Premier) {
    // Nombre counts data rows, and the fixed rows are added on top. Premier is 1-based among the
    // data rows: with one fixed row, Premier 1 gives TopRow 1.
    SetRowCount(Nombre + FixedRows_);
    if (Premier != 0) SetTopRow(Premier + FixedRows_ - 1);
    if (!Vue_.FenetreCreee()) return;
    // Mode 2 brings the selection into view, and only once the window exists.
    if (ModeDefilement == 2) RendreSelectionVisible();
}

void TKrnListeNoyau::RendreSelectionVisible() {
    if (Selection_.Nombre == 0) return;
    const std::int32_t haut = TopRow(), bas = DerniereLigneVisible();
    // The first selected record at or after the top row: visible when it is not past the last visible row.
    const std::uint32_t p = ListeNumerosPosition(EnregistrementDeLigne(haut), Selection_);
    if (p <= Selection_.Nombre && LigneDEnregistrement(Selection_.Elements[p - 1]) <= bas) return;
    // Otherwise the view moves to Elements[0]: as the top row when it is above the view, else at
    // the top PremierMontrant gives for it.
    const std::int32_t ligne = LigneDEnregistrement(Selection_.Elements[0]);
    if (ligne < haut)
        SetTopRow(ligne);
    else
        SetTopRow(AxeLignes().PremierMontrant(ligne));
}

// --- requests ---

bool TKrnListeNoyau::RequeteSelection(TListCoord Cellule) {
    // An open entry is ended with TerminerSaisie(false) and the request refused, so the press that
    // ends an entry selects nothing.
    if (SaisieCellule_) {
        TerminerSaisie(false);
        return false;
    }
    // SansSelection and fixed cells refuse; when there is no handler the answer is yes.
    if (AOptionKrn(SansSelection) || Cellule.Y < FixedRows_ || Cellule.X < FixedCols_) return false;
    return !SurRequeteSelection || SurRequeteSelection(Cellule);
}

bool TKrnListeNoyau::RequeteCreation(TListCoord Cellule) {
    // Creation is offered only on the last fixed row, FixedRows_-1, the row SetKrnOptions adds
    // when creation is switched on.
    if (!AOptionKrn(AvecCreation) || Cellule.Y != FixedRows_ - 1) return false;
    return !SurRequeteCreation || SurRequeteCreation(Cellule);
}

bool TKrnListeNoyau::RequeteModification(TListCoord Cellule) {
    if (!AOptionKrn(AvecModification)) return false;
    return !SurRequeteModification || SurRequeteModification(Cellule);
}

bool TKrnListeNoyau::RequeteSuppression(TListCoord Cellule) {
    if (!AOptionKrn(AvecSuppression) || Cellule.Y < FixedRows_ || Cellule.X < FixedCols_) return false;
    return !SurRequeteSuppression || SurRequeteSuppression(Cellule);
}

bool TKrnListeNoyau::RequeteDeplacement(TListCoord Cellule) {
    if (!AOptionKrn(AvecDeplacement) || Cellule.Y < FixedRows_ || Cellule.X < FixedCols_) return false;
    return !SurRequeteDeplacement || SurRequeteDeplacement(Cellule);
}

// The core itself starts no creation.
void TKrnListeNoyau::LancerCreation(TListCoord) {}

void TKrnListeNoyau::LancerModification(TListCoord) {
    if (SurModification) SurModification();
}
