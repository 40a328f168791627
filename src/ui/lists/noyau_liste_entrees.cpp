// Keys, incremental search, mouse, drags, the ghost and the header bubble of the list grid's core.
#include <QtCore/qnamespace.h>

#include <algorithm>
#include <cstdlib>

#include "ui/controls/horloge_ui.h"
#include "ui/lists/noyau_liste.h"
#include "ui/lists/noyau_liste_interne.h"
#include "ui/lists/saisie_en_cours.h"

namespace {

// The list core's input: keys move the row selection or scroll, typed characters build an
// incremental search string handed to SurParseur, and a left press picks one action: validate an
// open entry, resize a separator, move a row or column, start the creation or modification chain,
// select, or arm a drag timer. Press, move and release share Etat_, IndiceTrait_, CibleTrait_,
// PositionTrait_ and Mode_, and the release applies and resets them. A drag fires on its timer or
// once the pointer leaves the threshold, then shows a ghost until release or leave. The header
// bubble reuses the same ghost record, so DetruireFantome closes both.
constexpr int kTailleRechercheMax = 20;
// Caractere clears the search string when more than this many clock units separate two characters.
constexpr std::int64_t kDelaiRechercheMs = 1000;
// Pixels the pointer may stray from the press point, in either axis, before an armed drag fires
// ahead of its timer.
constexpr int kSeuilGlisser = 5;
// Delays given to the drag timer for the delete drag and the move drag.
constexpr int kDelaiGlisserSupprimer = 400;
constexpr int kDelaiGlisserDeplacer = 10;
constexpr TCouleur kRouge = 0x0000FF, kVert = 0x008000, kBlanc = 0xFFFFFF, kNoir = 0x000000, kJaune = 0x00FFFF,
                   kMarine = 0x800000, kJaunePale = 0xE1FFFF;
// Ghost text used when SurAccederInfoFantome is unassigned or answers an empty text.
const QString kTexteFantomeVide = QString(12, QLatin1Char(' '));

}  // namespace

// --- keyboard ---

std::int32_t TKrnListeNoyau::LigneReference() const {
    // Row the plain arrow and page keys start from: the first stored selected record's row, else
    // the current cell's row.
    return Selection_.Nombre > 0 ? LigneDEnregistrement(Selection_.Elements[0]) : Courant_.Y;
}

void TKrnListeNoyau::AmenerLigne(std::int32_t Ligne) {
    // Scrolls only when the row is outside the visible rows, and then makes it the top row.
    if (Ligne < TopRow() || Ligne > DerniereLigneVisible()) SetTopRow(Ligne);
}

void TKrnListeNoyau::SuivreCourant(std::int32_t Ligne, unsigned Etat) {
    // Makes the current cell follow a row found by the search; lists with a creation or
    // modification chain keep their current cell, a row outside 0..RowCount_ - 1 is ignored, and
    // OnClick fires only after a real move.
    if (Ligne == Courant_.Y) return;
    if (AOptionKrn(AvecCreation) || AOptionKrn(AvecModification)) return;
    if (Ligne < 0 || Ligne >= RowCount_) return;
    DeplacerCourant(Courant_.X, Ligne, (Etat & ssShift) == 0, true);
    if (OnClick) OnClick();
}

// Answers whether the key was handled; Ctrl keys scroll or jump the current cell without touching
// the selection, plain keys select one row computed from LigneReference.
bool TKrnListeNoyau::ToucheEnfoncee(int Touche, unsigned Etat) {
    const bool donnees = RowCount_ > FixedRows_;
    TListCoord tl = TopLeft_;
    TListCoord nouveau = Courant_;
    bool deplacement = false, traite = true;
    if (Etat & ssCtrl) {
        switch (Touche) {
            case Qt::Key_PageUp: nouveau.Y = TopRow(); break;
            case Qt::Key_PageDown: nouveau.Y = DerniereLigneVisible(); break;
            case Qt::Key_End:
                // Ctrl+End goes to the last row and last column, but never left of FixedCols_ when
                // there are few columns.
                nouveau = {std::max(FixedCols_, ColCount_ - 1), RowCount_ - 1};
                break;
            case Qt::Key_Home: nouveau = {FixedCols_, FixedRows_}; break;
            case Qt::Key_Up:
                // Ctrl+Up and Ctrl+Down scroll one row within FixedRows_..TopRowMax() and leave
                // the current cell alone.
                if (TopRow() > FixedRows_) --tl.Y;
                break;
            case Qt::Key_Down:
                if (TopRow() < TopRowMax()) ++tl.Y;
                break;
            default: traite = false;
        }
    } else {
        const std::int32_t reference = LigneReference();
        std::int32_t ligne = reference;
        deplacement = true;
        switch (Touche) {
            // Example: reference 3 with 10 visible rows gives max(FixedRows_, -7), and PageDown
            // with 8 rows gives min(7, 13) = 7.
            case Qt::Key_PageUp: ligne = std::max(FixedRows_, reference - VisibleRowCount()); break;
            case Qt::Key_PageDown: ligne = std::min(RowCount_ - 1, reference + VisibleRowCount()); break;
            case Qt::Key_Home: ligne = FixedRows_; break;
            case Qt::Key_End: ligne = RowCount_ - 1; break;
            case Qt::Key_Up:
                if (reference > FixedRows_) ligne = reference - 1;
                break;
            case Qt::Key_Down:
                // With nothing selected, the first Down selects the current row without moving.
                if (Selection_.Nombre > 0 && reference < RowCount_ - 1) ligne = reference + 1;
                break;
            case Qt::Key_Escape:
                deplacement = false;
                if ((AOptionKrn(AvecCreation) || AOptionKrn(AvecModification)) && Mode_ == TModeListe::Creation)
                    Notifier();
                break;
            case Qt::Key_Delete:
                deplacement = false;
                // Asks RequeteSuppression for the first selected record's row at the first
                // non-fixed column; SurSuppression runs only when it accepts.
                if (Selection_.Nombre > 0 &&
                    RequeteSuppression({FixedCols_, LigneDEnregistrement(Selection_.Elements[0])}) && SurSuppression)
                    SurSuppression();
                break;
            default: deplacement = false; traite = false;
        }
        if (deplacement) nouveau.Y = ligne;
    }
    // With no data rows nothing is moved or scrolled, but the handled state is still answered.
    if (!donnees) return traite;
    if (deplacement) {
        Recherche_.clear();
        // The column is raised to FixedCols_ so a current cell in a fixed column still selects a
        // data cell; the search string is dropped by any key move.
        SelectionnerSeul({std::max(Courant_.X, FixedCols_), nouveau.Y});
        if (nouveau.Y < TopRow() || nouveau.Y > DerniereLigneVisible()) tl.Y = nouveau.Y;
    }
    // Applied even when only the Ctrl scroll keys changed the top-left corner.
    DeplacerTopLeft(tl);
    if (!(nouveau == Courant_)) {
        // A change of row alone leaves the current cell where it is on lists with entry chains.
        const bool ligneSeule = nouveau.X == Courant_.X;
        if (!ligneSeule || !(AOptionKrn(AvecCreation) || AOptionKrn(AvecModification))) {
            DeplacerCourant(nouveau.X, nouveau.Y, (Etat & ssShift) == 0, true);
            if (OnClick) OnClick();
        }
    }
    // Focus is taken only for handled keys, so unhandled ones leave it where it is.
    if (traite) Vue_.PrendreFocus();
    return traite;
}

// Example: 'a' then 'b' within the delay search "ab"; a 'c' after the delay searches "c" alone.
// With Horloge unassigned every character is stamped 0, so the delay never elapses between
// characters.
bool TKrnListeNoyau::Caractere(QChar C) {
    if (!SurParseur) return false;
    // Enter is not searched; it is claimed only on lists with an entry chain.
    if (C == QLatin1Char('\r') || C == QLatin1Char('\n'))
        return AOptionKrn(AvecCreation) || AOptionKrn(AvecModification);
    const bool retour = C == QLatin1Char('\b');
    // Only letters, digits, space and backspace take part in the search; anything else is left to
    // other handlers.
    if (!C.isLetterOrNumber() && !retour && C != QLatin1Char(' ')) return false;
    if (RowCount_ <= FixedRows_) return false;
    const std::int64_t maintenant = Horloge ? Horloge() : 0;
    if (maintenant - TempsRecherche_ > kDelaiRechercheMs) Recherche_.clear();
    if (retour)
        Recherche_.chop(1);
    else if (Recherche_.size() < kTailleRechercheMax)
        Recherche_.append(C);
    TempsRecherche_ = maintenant;
    // SurParseur answers a 1-based record number, or a negative value for no match, which still
    // consumes the key.
    const std::int32_t n = SurParseur(Recherche_);
    if (n < 0) return true;
    // Example: with FixedRows_ = 1, record 1 is row 1; 0 clamps to FixedRows_ and too large a
    // number to the last row. The 64-bit sum cannot overflow near the int32 limit.
    const std::int32_t ligne =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{n} + FixedRows_ - 1, FixedRows_, RowCount_ - 1));
    // The found row is selected again only when it differs from the reference row or nothing is
    // selected.
    if (ligne != LigneReference() || Selection_.Nombre == 0) {
        SelectionnerSeul({std::max(Courant_.X, FixedCols_), ligne});
        AmenerLigne(ligne);
        SuivreCourant(ligne, 0);
    }
    return true;
}

// --- mouse ---

void TKrnListeNoyau::ChoisirCurseur(TCurseurListe Curseur) {
    // Skips the view call when the cursor is already the one shown.
    if (Curseur == Curseur_) return;
    Curseur_ = Curseur;
    Vue_.DefinirCurseur(Curseur);
}

// Finds a column separator under a point in the fixed header rows, then a row separator in the
// fixed columns; the tolerance is max(7, ListLineWidth_) / 2, at least 3 pixels. Example: a column
// at x 0 with width 50 and a 1-pixel line centres at 50, so X from 47 to 53 hits. Bord receives
// the column's or row's start, from which the release computes the new size.
bool TKrnListeNoyau::DansZoneTaille(int X, int Y, bool& Colonne, std::int32_t& Indice, int& Bord) const {
    if (!AOption(goColSizing)) return false;
    const int demi = std::max(7, ListLineWidth_) / 2;
    if (Y >= 0 && Y < LimiteFixeY()) {
        const int ligne = LargeurLigneVerticale();
        auto essayer = [&](std::int32_t i) {
            int x = 0;
            if (!PositionColonne(i, x)) return false;
            const int centre = x + ColWidth(i) + ligne / 2;
            if (std::abs(X - centre) > demi) return false;
            Colonne = true;
            Indice = i;
            Bord = x;
            return true;
        };
        for (std::int32_t i = 0; i < FixedCols_; ++i)
            if (essayer(i)) return true;
        // Goes one column past the last visible one so a partly shown column's separator can be
        // grabbed, but stops before the right fixed columns, which the next loop checks.
        for (std::int32_t i = LeftCol(); i <= std::min(DerniereColonneVisible() + 1, ColCount_ - RightFixedCols_ - 1); ++i)
            if (essayer(i)) return true;
        for (std::int32_t i = ColCount_ - RightFixedCols_; i < ColCount_; ++i)
            if (essayer(i)) return true;
    }
    if (X >= 0 && X < LimiteFixeX()) {
        const int ligne = LargeurLigneHorizontale();
        auto essayer = [&](std::int32_t i) {
            int y = 0;
            if (!PositionLigne(i, y)) return false;
            const int centre = y + RowHeight(i) + ligne / 2;
            if (std::abs(Y - centre) > demi) return false;
            Colonne = false;
            Indice = i;
            Bord = y;
            return true;
        };
        for (std::int32_t i = 0; i < FixedRows_; ++i)
            if (essayer(i)) return true;
        for (std::int32_t i = TopRow(); i <= std::min(DerniereLigneVisible() + 1, RowCount_ - 1); ++i)
            if (essayer(i)) return true;
    }
    return false;
}

void TKrnListeNoyau::SourisEnfoncee(TBoutonListe Bouton, unsigned Etat, int X, int Y, bool DoubleClic) {
    DernierPoint_ = {X, Y};
    const TListCoord cellule = CelluleSousPoint(X, Y);
    // The right button only opens a header bubble, and only on a header cell whose hint is
    // non-empty while no bubble is shown.
    if (Bouton == TBoutonListe::Droit) {
        if (ShowKrnHint && !BulleAffichee_ && EstEnTete(cellule)) {
            const QString texte = HintColonne(cellule.X, cellule.Y);
            if (!texte.isEmpty()) {
                Vue_.SuspendreHints();
                AfficherBulle(cellule, texte);
            }
        }
        return;
    }
    if (Bouton != TBoutonListe::Gauche) return;
    // An open entry field: the press only validates it (no double-click event either).
    if (EntreeEnCours()) {
        TerminerSaisie(false);
        return;
    }
    if (SaisieCellule_) {
        Vue_.PrendreFocus();
        return;
    }
    // A double-click that starts the modification chain raises its event once the chain has ended or was
    // refused; any other double-click raises it before the press is handled.
    const bool chaineModification = DoubleClic && (Etat & (ssShift | ssCtrl | ssAlt)) == 0 &&
                                    cellule.Y >= 0 && EstLigneDonnees(cellule.Y) &&
                                    AOptionKrn(AvecModification) && Editable;
    if (DoubleClic && !chaineModification && OnDblClick) OnDblClick();
    // While a bubble is shown a left press does nothing past the double-click event above.
    if (BulleAffichee_) return;
    Recherche_.clear();
    if (!Vue_.PrendreFocus()) return;
    bool colonne = false;
    std::int32_t indice = -1;
    int bord = 0;
    // A separator under the point wins over the cell beneath it.
    if (DansZoneTaille(X, Y, colonne, indice, bord)) {
        Etat_ = colonne ? TEtatListe::TailleColonne : TEtatListe::TailleLigne;
        IndiceTrait_ = indice;
        OrigineTrait_ = bord;
        // The line starts at the pointer; the release computes the new size as PositionTrait_
        // minus OrigineTrait_.
        PositionTrait_ = colonne ? X : Y;
        ChoisirCurseur(colonne ? TCurseurListe::SeparationHorizontale : TCurseurListe::SeparationVerticale);
        Vue_.Invalider();
        return;
    }
    if (cellule.Y < 0) return;
    const bool donnees = EstLigneDonnees(cellule.Y);
    if (chaineModification) {
        // A record already selected keeps the whole selection; otherwise its row becomes the only
        // selection before the request.
        if (!LigneEstSelectionnee(EnregistrementDeLigne(cellule.Y))) SelectionnerSeul(cellule);
        if (RequeteModification(cellule)) LancerModification(cellule);
        if (OnDblClick) OnDblClick();
        return;
    }
    if (cellule.X < FixedCols_ || cellule.Y < FixedRows_) {
        // The creation line is the last fixed row; a refused creation gives a plain OnClick
        // instead.
        if (AOptionKrn(AvecCreation) && cellule.Y == FixedRows_ - 1 && Editable) {
            if (RequeteCreation(cellule)) {
                ViderSelectionNotifiee();
                LancerCreation(cellule);
            } else if (OnClick) {
                OnClick();
            }
        } else if (cellule.X < FixedCols_ && donnees && AOption(goRowMoving)) {
            Etat_ = TEtatListe::DeplacementLigne;
            IndiceTrait_ = CibleTrait_ = cellule.Y;
            DeplacerTrait(X, Y);
        } else if (cellule.Y < FixedRows_ && cellule.X >= FixedCols_ && AOption(goColMoving)) {
            Etat_ = TEtatListe::DeplacementColonne;
            IndiceTrait_ = CibleTrait_ = cellule.X;
            DeplacerTrait(X, Y);
        }
        return;
    }
    // A plain data-cell press leaves any mode, restores range selection and turns grid editing
    // off.
    Mode_ = TModeListe::Aucun;
    Options_ = (Options_ | OptionListe(goRangeSelect)) & ~OptionListe(goEditing);
    const std::uint32_t enregistrement = EnregistrementDeLigne(cellule.Y);
    if ((Etat & ssCtrl) && (Etat & ssAlt)) {
        // Ctrl+Alt only arms a move drag, and only with AvecDeplacement; the selection is not
        // changed.
        if (AOptionKrn(AvecDeplacement)) ArmerGlisser(TModeListe::GlisserDeplacer, kDelaiGlisserDeplacer, cellule, X, Y);
    } else if ((Etat & ssShift) && AOptionKrn(AvecMultiSelec)) {
        Etendre(cellule);
    } else if (((Etat & ssCtrl) || AOptionKrn(AvecToggle)) &&
               (AOptionKrn(AvecMultiSelec) || LigneEstSelectionnee(enregistrement))) {
        Basculer(cellule);
    } else {
        SelectionnerSeul(cellule);
        // The delete drag is armed only after a plain single selection on editable lists with
        // AvecSuppression.
        if (Editable && AOptionKrn(AvecSuppression))
            ArmerGlisser(TModeListe::GlisserSupprimer, kDelaiGlisserSupprimer, cellule, X, Y);
    }
    // OnClick fires for every data-cell press, the Ctrl+Alt one included.
    if (OnClick) OnClick();
}

void TKrnListeNoyau::DeplacerTrait(int X, int Y) {
    if (Etat_ == TEtatListe::TailleColonne) {
        PositionTrait_ = X;
    } else if (Etat_ == TEtatListe::TailleLigne) {
        PositionTrait_ = Y;
    } else {
        // The gap before the cell under the point, or after it when moving forward.
        const bool colonnes = Etat_ == TEtatListe::DeplacementColonne;
        // Rows are probed at the last fixed column and columns at row 0, so only the moving axis
        // of the pointer counts.
        const TListCoord c = CelluleSousPoint(colonnes ? X : std::max(0, LimiteFixeX() - 1), colonnes ? 0 : Y);
        std::int32_t cible = colonnes ? c.X : c.Y;
        const std::int32_t min = colonnes ? FixedCols_ : FixedRows_;
        const std::int32_t max = colonnes ? ColCount_ - RightFixedCols_ - 1 : RowCount_ - 1;
        // Off the cells the previous target is kept, then clamped to the movable range (right
        // fixed columns excluded).
        if (cible < 0) cible = CibleTrait_;
        cible = std::clamp(cible, min, max);
        CibleTrait_ = cible;
        int position = 0;
        if (colonnes ? PositionColonne(cible, position) : PositionLigne(cible, position)) {
            // Moving forward, the line goes after the target. Example: column 1 dragged over
            // column 3 shows at the right edge of 3; moved back over 0, at the left edge of 0. If
            // the target has no position the line stays where it was.
            if (cible > IndiceTrait_)
                position += colonnes ? ColWidth(cible) + LargeurLigneVerticale() : RowHeight(cible) + LargeurLigneHorizontale();
            PositionTrait_ = position;
        }
    }
    Vue_.Invalider();
}

void TKrnListeNoyau::SourisDeplacee(unsigned, int X, int Y) {
    DernierPoint_ = {X, Y};
    // A resize or move in progress takes every pointer move, so no drag, cursor or bubble update
    // happens meanwhile.
    if (Etat_ != TEtatListe::Normal) {
        DeplacerTrait(X, Y);
        return;
    }
    if (Minuterie_ && (std::abs(X - PointAppui_.x()) > kSeuilGlisser || std::abs(Y - PointAppui_.y()) > kSeuilGlisser))
        DeclencherGlisser();
    if (FantomeAffiche_) {
        DeplacerFantome(X, Y);
        return;
    }
    bool colonne = false;
    std::int32_t indice = -1;
    int bord = 0;
    if (DansZoneTaille(X, Y, colonne, indice, bord)) {
        ChoisirCurseur(colonne ? TCurseurListe::SeparationHorizontale : TCurseurListe::SeparationVerticale);
        return;
    }
    const TListCoord cellule = CelluleSousPoint(X, Y);
    QString texte;
    if (ShowKrnHint && EstEnTete(cellule)) texte = HintColonne(cellule.X, cellule.Y);
    ChoisirCurseur(texte.isEmpty() ? TCurseurListe::Defaut : TCurseurListe::Hint);
    if (!BulleAffichee_) return;
    if (texte.isEmpty()) {
        // The bubble closes only when the pointer leaves the header cells; a header cell without a
        // hint keeps it.
        if (!EstEnTete(cellule)) CacherBulle(true);
    } else if (texte != Fantome_.Texte || !(cellule == CelluleBulle_)) {
        AfficherBulle(cellule, texte);
    }
}

void TKrnListeNoyau::AppliquerDeplacement() {
    const std::int32_t de = IndiceTrait_, a = CibleTrait_;
    if (de < 0 || a < 0 || de == a) return;
    const bool colonnes = Etat_ == TEtatListe::DeplacementColonne;
    (colonnes ? ColWidths_ : RowHeights_).Deplacer(de, a);
    // Keeps the current cell and anchor on the same item. Example: de = 1, a = 3 maps 1 to 3, 2 to
    // 1, 3 to 2 and leaves others.
    auto suivre = [de, a](std::int32_t& V) {
        if (V == de)
            V = a;
        else if (de < a && V > de && V <= a)
            --V;
        else if (a < de && V >= a && V < de)
            ++V;
    };
    suivre(colonnes ? Courant_.X : Courant_.Y);
    suivre(colonnes ? Ancre_.X : Ancre_.Y);
    Vue_.Invalider();
    if (colonnes) {
        // For columns the overridable ColonneDeplacee runs before LargeursColonnesChangees; rows
        // only raise OnRowMoved.
        ColonneDeplacee(de, a);
        LargeursColonnesChangees();
    } else if (OnRowMoved) {
        OnRowMoved(de, a);
    }
}

void TKrnListeNoyau::SourisRelachee(TBoutonListe Bouton, unsigned Etat, int X, int Y) {
    // Stopped first, so an armed drag never fires after the button is released.
    ArreterMinuterie();
    if (Bouton == TBoutonListe::Droit && BulleAffichee_) {
        CacherBulle(true);
        return;
    }
    if (FantomeAffiche_) {
        const TModeListe mode = Mode_;
        DetruireFantome();
        if (mode == TModeListe::GlisserDeplacer) {
            if (SurDeplacement) SurDeplacement(Bouton, Etat, X, Y);
        } else if (mode == TModeListe::GlisserSupprimer) {
            // A delete drag deletes only when released outside the control's bounds.
            if (!Vue_.LimitesControle().Contient(X, Y) && SurSuppression) SurSuppression();
        }
    }
    // Cleared even when the drag never fired, so the armed mode does not outlive the press.
    if (Mode_ == TModeListe::GlisserDeplacer || Mode_ == TModeListe::GlisserSupprimer) Mode_ = TModeListe::Aucun;
    // The line or gap ends where the button is released.
    if (Etat_ != TEtatListe::Normal) DeplacerTrait(X, Y);
    switch (Etat_) {
        case TEtatListe::TailleColonne: {
            const int largeur = PositionTrait_ - OrigineTrait_;
            // Example: a column starting at 0 released at 62 becomes 62 wide; a size of 1 or less
            // is ignored.
            if (largeur > 1) SetColWidth(IndiceTrait_, largeur);
            break;
        }
        case TEtatListe::TailleLigne: {
            const int hauteur = PositionTrait_ - OrigineTrait_;
            if (hauteur > 1) SetRowHeight(IndiceTrait_, hauteur);
            break;
        }
        case TEtatListe::DeplacementLigne:
        case TEtatListe::DeplacementColonne: AppliquerDeplacement(); break;
        // A release with no resize or move in progress leaves the cursor and view untouched.
        case TEtatListe::Normal: return;
    }
    Etat_ = TEtatListe::Normal;
    IndiceTrait_ = CibleTrait_ = -1;
    ChoisirCurseur(TCurseurListe::Defaut);
    Vue_.Invalider();
}

// Leaving the widget ends any ghost or bubble and cancels a drag that has fired.
void TKrnListeNoyau::SourisSortie() {
    FinFantome();
    ChoisirCurseur(TCurseurListe::Defaut);
    if (OnMouseLeave) OnMouseLeave();
}

bool TKrnListeNoyau::MenuContextuelPermis(int X, int Y) const {
    const TListCoord c = CelluleSousPoint(X, Y);
    // The context menu is allowed only on a data row whose record is selected.
    return EstLigneDonnees(c.Y) && LigneEstSelectionnee(EnregistrementDeLigne(c.Y));
}

// --- drag and ghost ---

void TKrnListeNoyau::ArmerGlisser(TModeListe M, int Delai, TListCoord Cellule, int X, int Y) {
    // Arming again drops any earlier timer, so one drag at most is pending.
    ArreterMinuterie();
    Mode_ = M;
    PointAppui_ = {X, Y};
    CelluleAppui_ = Cellule;
    Minuterie_ = HorlogeGlisser_.CreerMinuterie();
    Minuterie_->UnCoup = true;
    Minuterie_->SurEcheance = [this] { DeclencherGlisser(); };
    Minuterie_->Demarrer(Delai);
}

void TKrnListeNoyau::ArreterMinuterie() {
    if (Minuterie_) Minuterie_->Arreter();
    Minuterie_.reset();
    MinuterieFinie_.reset();
}

void TKrnListeNoyau::DeclencherGlisser() {
    if (!Minuterie_) return;
    Minuterie_->Arreter();
    // The fired timer is kept in MinuterieFinie_ rather than destroyed, since this may run from
    // its own SurEcheance; ArreterMinuterie releases it. A second trigger finds Minuterie_ empty
    // and does nothing.
    MinuterieFinie_ = std::move(Minuterie_);
    const bool supprimer = Mode_ == TModeListe::GlisserSupprimer;
    // A refused request cancels the drag mode and shows no ghost.
    if (!(supprimer ? RequeteSuppression(CelluleAppui_) : RequeteDeplacement(CelluleAppui_))) {
        Mode_ = TModeListe::Aucun;
        return;
    }
    Vue_.SuspendreHints();
    Fantome_ = {};
    Fantome_.Fond = supprimer ? kRouge : kVert;
    Fantome_.Forme = kBlanc;
    Fantome_.Largeur = DefaultColWidth_ + (Skinne_ ? 16 : 0);
    Fantome_.Hauteur = DefaultRowHeight_;
    Fantome_.Texte = SurAccederInfoFantome ? SurAccederInfoFantome(CelluleAppui_.X, CelluleAppui_.Y) : QString();
    if (Fantome_.Texte.isEmpty()) Fantome_.Texte = kTexteFantomeVide;
    // The ghost starts at the latest pointer position, not at the press point.
    Fantome_.Position = Vue_.VersEcran(DernierPoint_);
    CelluleFantome_ = CelluleAppui_;
    FantomeAffiche_ = true;
    Vue_.AfficherFantome(Fantome_);
}

void TKrnListeNoyau::DeplacerFantome(int X, int Y) {
    const bool supprimer = Mode_ == TModeListe::GlisserSupprimer;
    // Colours come from the row-tracking mode first, else from SurAccederCouleursFantome, else
    // from the client-area test below.
    if (ShowKrnLigne && SurAccederInfoFantome) {
        const TListCoord cellule = CelluleSousPoint(X, Y);
        if (!(cellule == CelluleFantome_)) {
            CelluleFantome_ = cellule;
            Fantome_.Texte = SurAccederInfoFantome(cellule.X, cellule.Y);
            if (Fantome_.Texte.isEmpty()) Fantome_.Texte = kTexteFantomeVide;
        }
        const bool dedans = Vue_.LimitesControle().Contient(X, Y);
        Fantome_.Fond = dedans ? kJaune : kRouge;
        Fantome_.Forme = dedans ? kNoir : kBlanc;
    } else if (SurAccederCouleursFantome) {
        SurAccederCouleursFantome(Fantome_.Fond, Fantome_.Forme);
    } else {
        const bool dedans = X >= 0 && Y >= 0 && X < Vue_.LargeurClient() && Y < Vue_.HauteurClient();
        // Inside the client area the ghost uses kMarine; outside, red for a delete drag and green
        // for a move drag.
        Fantome_.Fond = dedans ? kMarine : (supprimer ? kRouge : kVert);
        Fantome_.Forme = kBlanc;
    }
    Fantome_.Position = Vue_.VersEcran({X, Y});
    Vue_.AfficherFantome(Fantome_);
}

void TKrnListeNoyau::DetruireFantome() {
    // The guard makes the view's hint restore run once per ghost or bubble shown.
    if (!FantomeAffiche_ && !BulleAffichee_) return;
    FantomeAffiche_ = BulleAffichee_ = false;
    CelluleBulle_ = CelluleFantome_ = {-1, -1};
    Vue_.DetruireFantome();
    Vue_.RestaurerHints();
}

void TKrnListeNoyau::FinFantome() {
    // A drag cancelled here has no ghost left, so its later release neither moves nor deletes.
    if (FantomeAffiche_ && (Mode_ == TModeListe::GlisserDeplacer || Mode_ == TModeListe::GlisserSupprimer))
        Mode_ = TModeListe::Aucun;
    DetruireFantome();
}

// --- header bubble ---

bool TKrnListeNoyau::EstEnTete(TListCoord Cellule) const {
    if (Cellule.X < 0 || Cellule.Y < 0) return false;
    // Row 0 is always a header; other fixed rows are headers only above the creation line.
    // Example: FixedRows_ = 3 with AvecCreation makes rows 0 and 1 headers and row 2 the creation
    // line.
    return Cellule.Y == 0 || Cellule.Y < FixedRows_ - (AOptionKrn(AvecCreation) ? 1 : 0);
}

QString TKrnListeNoyau::HintColonne(std::int32_t Colonne, std::int32_t Ligne) {
    // Base hint source, overridable: OnKrnHint's answer, or empty when it is unassigned.
    return OnKrnHint ? OnKrnHint(Colonne, Ligne) : QString();
}

QString TKrnListeNoyau::HintEnTeteSous(int X, int Y) {
    if (!ShowKrnHint) return {};
    const TListCoord cellule = CelluleSousPoint(X, Y);
    return EstEnTete(cellule) ? HintColonne(cellule.X, cellule.Y) : QString();
}

void TKrnListeNoyau::AfficherBulle(TListCoord Cellule, const QString& Texte) {
    Fantome_ = {};
    Fantome_.Bulle = true;
    Fantome_.Texte = Texte;
    Fantome_.Fond = Skinne_ ? kBlanc : kJaunePale;
    Fantome_.Forme = kNoir;
    Fantome_.Largeur = DefaultColWidth_ + (Skinne_ ? 21 : 0);
    Fantome_.Hauteur = DefaultRowHeight_ + (Skinne_ ? 5 : 0);
    const TRectListe r = RectangleCellules(Cellule.X, Cellule.Y, Cellule.X, Cellule.Y);
    QPoint point;
    if (Skinne_) {
        // Centred above the cell: the tail's tip at the middle of its top edge.
        point = {(r.Left + r.Right) / 2, r.Top - Fantome_.Hauteur - 5};
    } else if (Vue_.HauteurClient() > (FixedRows_ + 1) * DefaultRowHeight_) {
        point = {r.Left, r.Top + RowHeight(Cellule.Y) + LargeurLigneHorizontale()};
    } else {
        point = {r.Left, r.Top};
    }
    Fantome_.Position = Vue_.VersEcran(point);
    CelluleBulle_ = Cellule;
    BulleAffichee_ = true;
    Vue_.AfficherFantome(Fantome_);
}

// The argument is ignored; hiding always destroys the ghost or bubble through DetruireFantome.
void TKrnListeNoyau::CacherBulle(bool) { DetruireFantome(); }
