/*
 * Keeps a list control's named columns in two linked orders, definition order and display order,
 * plus an edit order used when a record is created. Changes to the columns reach the grid through
 * Reconstruire, which sets the grid's column count and widths from the display order. Width
 * changes and column drags made on the grid side come back through LargeursColonnesChangees and
 * ColonneDeplacee. Cell entry runs a column's entry routine in SaisirCellule and turns the
 * validation key into an offset to the next cell. LancerCreation walks the edit order on the
 * creation row, and LancerModification steps across data cells.
 */
#include "ui/lists/noyau_liste_colonnes.h"

#include <QPainter>

#include <algorithm>

#include "ui/lists/liste_chainee.h"

namespace {

// True only while a column's entry routine runs inside SaisirCellule; EntreeChaineActive reads it.
bool EntreeChaineActive_ = false;

// Sets a flag for the life of a scope and puts back its previous value (also when a routine raises).
class TDrapeau {
  public:
    // The old value is saved before setting true, so nested scopes each put back what they found.
    explicit TDrapeau(bool& Drapeau) : Drapeau_(Drapeau), Avant_(Drapeau) { Drapeau_ = true; }
    ~TDrapeau() { Drapeau_ = Avant_; }
    TDrapeau(const TDrapeau&) = delete;
    TDrapeau& operator=(const TDrapeau&) = delete;

  private:
    bool& Drapeau_;
    bool Avant_;
};

}  // namespace

bool EntreeChaineActive() { return EntreeChaineActive_; }

// Numero is the 1-based index into Colonnes_ given at creation. Each of the two nodes carries the
// column back through its Donnee.
struct TKrnStringListeNoyau::TColonne {
    std::int32_t Numero = 0;
    std::int32_t Largeur = 0;
    QString Nom;
    // A column can be entered only when this is set and Saisie holds a routine; see Saisissable.
    bool SaisiePermise = true;
    TProcDessinColonne Entete, Creation, Donnees;
    TProcSaisieColonne Saisie;
    QString Bulle;
    TNoeudListe* NoeudAffiche = nullptr;
    TNoeudListe* NoeudDefini = nullptr;
};

TKrnStringListeNoyau::TKrnStringListeNoyau(IVueListe& Vue, IKSHorloge* Horloge)
    : TKrnListeNoyau(Vue, Horloge), Affichees_(CreerListe()), Definies_(CreerListe()) {}

// The lists are freed before the columns their nodes point to are deleted.
TKrnStringListeNoyau::~TKrnStringListeNoyau() {
    LibererListe(Affichees_);
    LibererListe(Definies_);
    for (TColonne* c : Colonnes_) delete c;
}

// Numbers are 1-based, so Numero 1 is Colonnes_[0]; anything outside 1..NombreColonnes gives null.
TKrnStringListeNoyau::TColonne* TKrnStringListeNoyau::Colonne(std::int32_t Numero) const {
    if (Numero < 1 || Numero > NombreColonnes()) return nullptr;
    return Colonnes_[static_cast<std::size_t>(Numero - 1)];
}

// Position is 1-based in display order; grid column p maps to position p + 1 throughout this file.
TKrnStringListeNoyau::TColonne* TKrnStringListeNoyau::ColonneAfficheeA(std::int32_t Position) const {
    if (Position < 1) return nullptr;
    const TNoeudListe* n = NoeudA(Position, Affichees_);
    return n ? static_cast<TColonne*>(n->Donnee) : nullptr;
}

// An empty or duplicate name only triggers a warning, and the column is still added. With
// duplicates, NumeroColonne later finds only the first. The number is the count after the push, so
// the first column gets 1. The new column goes at the end of display order, definition order and
// edit order.
std::int32_t TKrnStringListeNoyau::AjouterColonne(const QString& Nom, std::int32_t Largeur, const QString& Bulle,
                                                  TProcSaisieColonne Saisie, TProcDessinColonne Donnees,
                                                  TProcDessinColonne Creation, TProcDessinColonne Entete) {
    const QString nom = Nom.left(kLongueurNomColonne);
    if (nom.isEmpty()) {
        if (Avertir) Avertir(QStringLiteral("ATTENTION : impossible de gérer une colonne nommée '' "));
    } else if (NumeroColonne(nom) > 0) {
        if (Avertir) Avertir(QStringLiteral("ATTENTION : la colonne nommée '") + nom + QStringLiteral("' existe déjà "));
    }
    auto* c = new TColonne;
    Colonnes_.push_back(c);
    c->Numero = NombreColonnes();
    c->Largeur = Largeur;
    c->Nom = nom;
    c->Saisie = std::move(Saisie);
    c->Donnees = std::move(Donnees);
    c->Creation = std::move(Creation);
    c->Entete = std::move(Entete);
    c->Bulle = Bulle.left(kLongueurBulleColonne);
    c->NoeudAffiche = CreerNoeud();
    c->NoeudAffiche->Donnee = c;
    InsererNoeud(c->NoeudAffiche, LongueurListe(Affichees_) + 1, Affichees_);
    c->NoeudDefini = CreerNoeud();
    c->NoeudDefini->Donnee = c;
    InsererNoeud(c->NoeudDefini, LongueurListe(Definies_) + 1, Definies_);
    OrdreEdition_.push_back(c->Numero);
    Reconstruire();
    // Reconstruire has already set the grid columns from the display list before the right fixed
    // columns are reset.
    SetRightFixedCols(0);
    return c->Numero;
}

// Only the column data is dropped here; Reconstruire is not called, so the grid keeps its current
// column count.
void TKrnStringListeNoyau::SupprimerColonnes() {
    LibererListe(Affichees_);
    LibererListe(Definies_);
    Affichees_ = CreerListe();
    Definies_ = CreerListe();
    for (TColonne* c : Colonnes_) delete c;
    Colonnes_.clear();
    OrdreEdition_.clear();
}

std::int32_t TKrnStringListeNoyau::NumeroColonneAffichee(std::int32_t Position) const {
    const TColonne* c = ColonneAfficheeA(Position);
    return c ? c->Numero : -1;
}

std::int32_t TKrnStringListeNoyau::NumeroColonneDefinie(std::int32_t Position) const {
    if (Position < 1) return -1;
    const TNoeudListe* n = NoeudA(Position, Definies_);
    return n ? static_cast<const TColonne*>(n->Donnee)->Numero : -1;
}

// The name is cut to the same length used when storing, so an over-long name still matches.
// Returns -1 when nothing matches.
std::int32_t TKrnStringListeNoyau::NumeroColonne(const QString& Nom) const {
    const QString nom = Nom.left(kLongueurNomColonne);
    for (const TColonne* c : Colonnes_)
        if (c->Nom == nom) return c->Numero;
    return -1;
}

// Returns 0 for an unknown number, and also when the node is not in the list.
std::int32_t TKrnStringListeNoyau::PositionDefinition(std::int32_t Numero) const {
    const TColonne* c = Colonne(Numero);
    return c ? PositionNoeud(c->NoeudDefini, Definies_) : 0;
}

std::int32_t TKrnStringListeNoyau::PositionAffichage(std::int32_t Numero) const {
    const TColonne* c = Colonne(Numero);
    return c ? PositionNoeud(c->NoeudAffiche, Affichees_) : 0;
}

// Moves the column in definition order. If it is shown, its display node is then put where the
// nearest shown column passed over sits. Example: A B C D all shown, move A (1) to 3 gives
// definitions B C A D. The walk from A's predecessor finds C at display position 3. A is removed
// (B C D) and reinserted at 3, giving B C A D. If no shown column is found, display order stays as
// it was.
void TKrnStringListeNoyau::DeplacerColonne(std::int32_t Numero, std::int32_t Position) {
    TColonne* c = Colonne(Numero);
    if (c == nullptr || Position == 0) return;
    const std::int32_t avant = PositionNoeud(c->NoeudDefini, Definies_);
    if (Position != avant) {
        RetirerNoeud(c->NoeudDefini, Definies_);
        InsererNoeud(c->NoeudDefini, Position, Definies_);
        if (ContientNoeud(c->NoeudAffiche, Affichees_)) {
            // The nearest shown column passed over, walking from the new place back towards the old one.
            const bool versLaFin = Position > avant;
            TNoeudListe* voisin = versLaFin ? c->NoeudDefini->Precedent : c->NoeudDefini->Suivant;
            while (voisin != nullptr) {
                const auto* v = static_cast<const TColonne*>(voisin->Donnee);
                if (ContientNoeud(v->NoeudAffiche, Affichees_)) {
                    const std::int32_t cible = PositionNoeud(v->NoeudAffiche, Affichees_);
                    RetirerNoeud(c->NoeudAffiche, Affichees_);
                    InsererNoeud(c->NoeudAffiche, cible, Affichees_);
                    break;
                }
                if (voisin == c->NoeudDefini) break;
                voisin = versLaFin ? voisin->Precedent : voisin->Suivant;
            }
        }
    }
    Reconstruire();
}

// Numbers with no column fall back to grid column Numero - 1, then to the first grid column, then
// to the default width.
std::int32_t TKrnStringListeNoyau::LargeurColonneId(std::int32_t Numero) const {
    if (const TColonne* c = Colonne(Numero)) return c->Largeur;
    if (Numero >= 1 && Numero - 1 < ColCount()) return ColWidth(Numero - 1);
    return ColCount() > 0 ? ColWidth(0) : DefaultColWidth();
}

void TKrnStringListeNoyau::DefinirLargeurColonneId(std::int32_t Numero, std::int32_t Largeur) {
    if (TColonne* c = Colonne(Numero)) {
        // Skipping an unchanged width avoids a rebuild and repaint.
        if (c->Largeur == Largeur) return;
        c->Largeur = Largeur;
        Reconstruire();
    } else if (Numero >= 1 && Numero < ColCount()) {
        SetColWidth(Numero - 1, Largeur);
    }
}

// An unknown name gives the first grid column's width, or the default when the grid has no
// columns.
std::int32_t TKrnStringListeNoyau::LargeurColonne(const QString& Nom) const {
    const std::int32_t n = NumeroColonne(Nom);
    if (n > 0) return LargeurColonneId(n);
    return ColCount() > 0 ? ColWidth(0) : DefaultColWidth();
}

void TKrnStringListeNoyau::DefinirLargeurColonne(const QString& Nom, std::int32_t Largeur) {
    const std::int32_t n = NumeroColonne(Nom);
    if (n > 0) DefinirLargeurColonneId(n, Largeur);
}

QString TKrnStringListeNoyau::NomColonne(std::int32_t Numero) const {
    const TColonne* c = Colonne(Numero);
    return c ? c->Nom : QString();
}

QString TKrnStringListeNoyau::NomColonneAffichee(std::int32_t Position) const {
    const TColonne* c = ColonneAfficheeA(Position);
    return c ? c->Nom : QString();
}

// A column counts as shown only while its display node is linked into the display list.
bool TKrnStringListeNoyau::ColonneAffichee(std::int32_t Numero) const {
    const TColonne* c = Colonne(Numero);
    return c != nullptr && ContientNoeud(c->NoeudAffiche, Affichees_);
}

void TKrnStringListeNoyau::DefinirSaisiePermise(std::int32_t Numero, bool Permise) {
    if (TColonne* c = Colonne(Numero)) c->SaisiePermise = Permise;
}

// A step past the column count writes the last slot. Example: with 3 columns, Etape 5 writes index
// 2. The slot is overwritten, not inserted, so the same number can sit in two slots.
void TKrnStringListeNoyau::DefinirOrdreEdition(std::int32_t Numero, std::int32_t Etape) {
    if (Colonne(Numero) == nullptr || Etape < 1) return;
    OrdreEdition_[static_cast<std::size_t>(std::min(Etape, NombreColonnes()) - 1)] = Numero;
}

QString TKrnStringListeNoyau::NomColonneSousX(int X) const {
    if (X < 0 || NombreColonnes() == 0) return {};
    const bool simple = BorderStyle == TBorderStyle::bsSingle;
    if (simple && X < 2) return NomColonneAffichee(1);
    const int lv = LargeurLigneVerticale();
    std::int64_t somme = simple ? 2 : 0;
    std::int32_t passees = 0;
    while (passees < ColCount() && somme < X) {
        somme += ColWidth(passees) + lv;
        ++passees;
    }
    return NomColonneAffichee(std::max(passees, std::int32_t{1}));
}

// Returns the left x of the shown column with that name. The start is 3 with a single border and 1
// otherwise. An unknown name gives the x just past every column.
int TKrnStringListeNoyau::XColonne(const QString& Nom) const {
    int x = BorderStyle == TBorderStyle::bsSingle ? 3 : 1;
    const int lv = LargeurLigneVerticale();
    const QString nom = Nom.left(kLongueurNomColonne);
    for (std::int32_t c = 0; c < ColCount(); ++c) {
        const TColonne* col = ColonneAfficheeA(c + 1);
        if (col != nullptr && col->Nom == nom) return x;
        x += ColWidth(c) + lv;
    }
    return x;
}

// The total is 1 plus each column width and line, plus 4 for a single border. The system bar width
// is added when the rows would be taller than the control. It is summed in 64 bits and capped at
// the int maximum.
int TKrnStringListeNoyau::LargeurNecessaire() const {
    const int lv = LargeurLigneVerticale();
    std::int64_t largeur = 1;
    for (std::int32_t c = 0; c < ColCount(); ++c) largeur += ColWidth(c) + lv;
    if (BorderStyle == TBorderStyle::bsSingle) largeur += 4;
    if (ScrollBars == TScrollStyle::ssVertical || ScrollBars == TScrollStyle::ssBoth) {
        std::int64_t hauteur = 0;
        const int hauteurControle = const_cast<TKrnStringListeNoyau*>(this)->Vue().HauteurExterieure();
        if (!RowHeights().Existe()) {
            hauteur = static_cast<std::int64_t>(RowCount()) * (DefaultRowHeight() + ListLineWidth());
        } else {
            // The loop stops once the height passes the control's, since only that comparison
            // matters.
            for (std::int32_t r = 0; r < RowCount() && hauteur <= hauteurControle; ++r)
                hauteur += RowHeight(r) + ListLineWidth();
        }
        if (hauteur > hauteurControle) largeur += LargeurBarreSysteme;
    }
    return static_cast<int>(std::min<std::int64_t>(largeur, 0x7FFFFFFF));
}

// Colonne is a 0-based grid column. Text from OnKrnHint wins, and the column's own bubble is used
// only when that text is empty and the bubble is not blank.
QString TKrnStringListeNoyau::BulleColonne(std::int32_t Colonne, std::int32_t Ligne) {
    QString texte = OnKrnHint ? OnKrnHint(Colonne, Ligne) : QString();
    if (texte.isEmpty()) {
        if (const TColonne* c = ColonneAfficheeA(Colonne + 1); c != nullptr && !c->Bulle.trimmed().isEmpty())
            texte = c->Bulle;
    }
    return texte;
}

QString TKrnStringListeNoyau::HintColonne(std::int32_t Colonne, std::int32_t Ligne) {
    return BulleColonne(Colonne, Ligne);
}

// The flag makes the width callbacks fired by SetColWidth skip copying widths back into the
// columns. An empty display list leaves the grid's column count as it is.
void TKrnStringListeNoyau::Reconstruire() {
    TDrapeau reconstruction(Reconstruction_);
    const std::int32_t n = LongueurListe(Affichees_);
    if (n > 0) {
        SetColCount(n);
        std::int32_t p = 0;
        for (const TNoeudListe* nd = Affichees_->Premier; nd != nullptr; nd = nd->Suivant, ++p)
            SetColWidth(p, static_cast<const TColonne*>(nd->Donnee)->Largeur);
    }
    Vue().Invalider();
}

// Copies grid widths into the shown columns by position and reports each changed column. This is
// skipped while Reconstruire is the one setting widths.
void TKrnStringListeNoyau::LargeursColonnesChangees() {
    if (!Reconstruction_) {
        for (std::int32_t p = 0; p < ColCount(); ++p) {
            TColonne* c = ColonneAfficheeA(p + 1);
            if (c == nullptr || c->Largeur == ColWidth(p)) continue;
            c->Largeur = ColWidth(p);
            if (SurTailleColonneChangee) SurTailleColonneChangee(c->Numero);
        }
    }
    TKrnListeNoyau::LargeursColonnesChangees();
}

// De and A are 0-based grid positions. After the display move, the definition node is placed right
// after the definition node of the column now shown before it, or first. Example: shown A B C,
// defined A B C. Dragging C from 2 to 0 shows C A B; A is 0, so place is 1 and the definitions
// become C A B.
void TKrnStringListeNoyau::ColonneDeplacee(std::int32_t De, std::int32_t A) {
    TNoeudListe* n = NoeudA(De + 1, Affichees_);
    if (n != nullptr && De != A) {
        RetirerNoeud(n, Affichees_);
        InsererNoeud(n, A + 1, Affichees_);
        auto* c = static_cast<TColonne*>(n->Donnee);
        RetirerNoeud(c->NoeudDefini, Definies_);
        std::int32_t place = 1;
        if (A > 0 && n->Precedent != nullptr) {
            const auto* precedente = static_cast<const TColonne*>(n->Precedent->Donnee);
            place = PositionNoeud(precedente->NoeudDefini, Definies_) + 1;
        }
        InsererNoeud(c->NoeudDefini, place, Definies_);
    }
    Vue().Invalider();
    TKrnListeNoyau::ColonneDeplacee(De, A);
}

void TKrnStringListeNoyau::DessinerCellule(QPainter& Peintre, std::int32_t Colonne, std::int32_t Ligne,
                                           TRectListe& Rect, TListKrnDrawState Etat) {
    if (TColonne* c = ColonneAfficheeA(Colonne + 1)) {
        // The cell being entered is painted white and its column routine is not called.
        if (EnSaisie_ == TListCoord{Colonne, Ligne}) {
            // The cell under an open entry field is white.
            Peintre.fillRect(QRect(Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top), Qt::white);
        } else {
            // With AvecCreation, the last fixed row is the creation row. Other fixed rows use the
            // header routine, and the rest use the data routine. The base drawing always runs
            // afterwards.
            const bool creation = AOptionKrn(AvecCreation) && Ligne == FixedRows() - 1;
            const TProcDessinColonne& routine =
                creation ? c->Creation : (Ligne < FixedRows() ? c->Entete : c->Donnees);
            if (routine) routine(*this, Peintre, Colonne, Ligne, Etat, Rect);
        }
    }
    TKrnListeNoyau::DessinerCellule(Peintre, Colonne, Ligne, Rect, Etat);
}

bool TKrnStringListeNoyau::Saisissable(std::int32_t ColonneGrille) const {
    const TColonne* c = ColonneAfficheeA(ColonneGrille + 1);
    return c != nullptr && c->Saisie && c->SaisiePermise;
}

// In creation, only the return key moves on, by one step in edit order. Every other key gives 0,
// so LancerCreation re-enters the same column.
TListCoord TKrnStringListeNoyau::OffsetCreationParDefaut(TypeToucheDeValidation Touche) {
    return Touche == tvRetour ? TListCoord{1, 0} : TListCoord{0, 0};
}

// tvAucune, or any key not listed, gives no move.
TListCoord TKrnStringListeNoyau::OffsetModificationParDefaut(TypeToucheDeValidation Touche) {
    switch (Touche) {
        case tvRetour:
        case tvFlecheBas:
        case tvPageBas:
            return {0, 1};
        case tvTabulationArriere:
        case tvDebut:
        case tvFlecheGauche:
            return {-1, 0};
        case tvFlecheHaut:
        case tvPageHaut:
            return {0, -1};
        case tvTabulationAvant:
        case tvFin:
        case tvFlecheDroite:
            return {1, 0};
        case tvAucune:
            break;
    }
    return {0, 0};
}

// Returns false when the routine clears continuer, and Offset is then left untouched. TFin's
// destructor resets the entry cell, the previous entry state and the hints even if the routine
// raises.
bool TKrnStringListeNoyau::SaisirCellule(TColonne& C, TListCoord Cellule, bool Creation, TListCoord& Offset) {
    bool continuer = true;
    TypeToucheDeValidation touche = tvRetour;
    EnSaisie_ = Cellule;
    Vue().Invalider();
    if (!Creation) Vue().SuspendreHints();
    {
        struct TFin {
            TKrnStringListeNoyau& L;
            bool Creation;
            bool Cellule;
            ~TFin() {
                L.EnSaisie_ = {-1, -1};
                L.SetSaisieCellule(Cellule);
                if (!Creation) L.Vue().RestaurerHints();
            }
        } fin{*this, Creation, SaisieCellule()};
        TDrapeau active(EntreeChaineActive_);
        SetSaisieCellule(true);
        const TProcSaisieColonne routine = C.Saisie;  // the routine may remove the columns
        routine(*this, Cellule.X, Cellule.Y, continuer, touche);
    }
    if (!continuer) return false;
    Offset = Creation ? OffsetCreationParDefaut(touche) : OffsetModificationParDefaut(touche);
    // The callback may replace the default offset.
    if (SurContinuerEdition) SurContinuerEdition(Cellule, touche, Offset);
    return true;
}

// Range selection is turned off and editing on; FinMode does the reverse.
void TKrnStringListeNoyau::DebutMode(TModeListe M) {
    SetMode(M);
    SetOptions((Options() & ~OptionListe(goRangeSelect)) | OptionListe(goEditing));
}

void TKrnStringListeNoyau::FinMode() {
    SetMode(TModeListe::Aucun);
    SetOptions((Options() & ~OptionListe(goEditing)) | OptionListe(goRangeSelect));
}

namespace {

// Each coordinate is clamped into the grid; with no columns or rows it becomes 0.
TListCoord Borner(TListCoord C, const TKrnListeNoyau& L) {
    return {std::clamp(C.X, 0, std::max(L.ColCount() - 1, 0)), std::clamp(C.Y, 0, std::max(L.RowCount() - 1, 0))};
}

}  // namespace

// With no columns, the method only enters creation mode, moves the cursor and clicks; FinMode is
// not called there. Otherwise each pass of the outer loop enters the creation row for one record.
void TKrnStringListeNoyau::LancerCreation(TListCoord Cellule) {
    if (NombreColonnes() == 0) {
        ViderSelectionNotifiee();
        DebutMode(TModeListe::Creation);
        DeplacerCourant(Cellule.X, Cellule.Y, true, false);
        if (OnClick) OnClick();
        return;
    }
    const TListCoord sauve = Borner(Courant(), *this);
    DebutMode(TModeListe::Creation);
    const std::int32_t ligne = FixedRows() - 1;
    bool continuer = true;
    while (continuer) {
        ViderSelectionNotifiee();
        bool saisie = false;
        std::int32_t k = 1;
        // Steps through the edit order by offset.X. Hidden columns, columns with no routine and
        // columns without permission are skipped forward, whatever the direction. The pass ends
        // when k leaves 1..NombreColonnes, when a slot names no column, or when a routine stops
        // entry.
        while (k >= 1 && k <= NombreColonnes()) {
            const std::int32_t numero = OrdreEdition_[static_cast<std::size_t>(k - 1)];
            TColonne* c = Colonne(numero);
            if (c == nullptr) break;
            const std::int32_t position = PositionNoeud(c->NoeudAffiche, Affichees_);
            if (position == 0 || !c->Saisie || !c->SaisiePermise) {
                ++k;
                continue;
            }
            DeplacerCourant(position - 1, ligne, true, true);
            saisie = true;
            TListCoord offset;
            if (!SaisirCellule(*c, {position - 1, ligne}, true, offset)) {
                continuer = false;
                break;
            }
            k += offset.X;
        }
        // A pass that entered nothing ends the loop, which would otherwise repeat forever.
        // Otherwise SurTerminerCreation decides whether another record follows.
        if (!saisie) continuer = false;
        else if (continuer && SurTerminerCreation) continuer = SurTerminerCreation();
        // The saved cursor is clamped again because the pass may have changed the row or column
        // count.
        const TListCoord retour = Borner(sauve, *this);
        DeplacerCourant(retour.X, retour.Y, true, true);
    }
    if (SurTerminerEdition) SurTerminerEdition();
    FinMode();
    InvaliderLigne(ligne);
}

// With no columns, the method only selects the record of the clicked row and ends the mode.
// Otherwise it starts at the given cell, and only if that cell can be entered.
void TKrnStringListeNoyau::LancerModification(TListCoord Cellule) {
    if (SurModification) SurModification();
    DebutMode(TModeListe::Modification);
    if (NombreColonnes() == 0) {
        ViderSelection();
        SelectionnerLigne(EnregistrementDeLigne(Cellule.Y));
        DeplacerCourant(Cellule.X, Cellule.Y, true, true);
        Vue().Invalider();
        RendreSelectionVisible();
        if (SurSelection) SurSelection();
        if (SurAfficherInfos) SurAfficherInfos();
        FinMode();
        return;
    }
    TListCoord cellule = Cellule;
    bool aSaisir = Saisissable(cellule.X);
    while (aSaisir) {
        TColonne* c = ColonneAfficheeA(cellule.X + 1);
        DeplacerCourant(cellule.X, cellule.Y, true, true);
        TListCoord offset;
        aSaisir = SaisirCellule(*c, cellule, false, offset);
        if (aSaisir) {
            TListCoord cible{cellule.X + offset.X, cellule.Y + offset.Y};
            // The target must be a grid column and a data row. A horizontal step then moves past
            // cells that cannot be entered in that direction. Any other step needs the target
            // itself to be enterable.
            aSaisir = cible.X >= 0 && cible.X < ColCount() && EstLigneDonnees(cible.Y);
            if (aSaisir && (offset.X == 1 || offset.X == -1)) {
                while (cible.X >= 0 && cible.X < ColCount() && !Saisissable(cible.X)) cible.X += offset.X;
                aSaisir = cible.X >= 0 && cible.X < ColCount();
            } else if (aSaisir) {
                aSaisir = Saisissable(cible.X);
            }
            if (aSaisir) {
                cellule = cible;
                ViderSelection();
                SelectionnerLigne(EnregistrementDeLigne(cellule.Y));
                Vue().Invalider();
                DeplacerCourant(cellule.X, cellule.Y, true, false);
                RendreSelectionVisible();
                if (SurSelection) SurSelection();
                if (SurAfficherInfos) SurAfficherInfos();
            }
        }
        // Called once, on the pass where editing stops, just before the loop ends.
        if (!aSaisir && SurTerminerEdition) SurTerminerEdition();
    }
    FinMode();
}
