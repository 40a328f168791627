/*
 * Moves two sort cursors between the named columns of a list and decides when the owner must sort
 * again or invert an order. PrendreColonne applies the re-placing rule and hands over to Decider.
 * Decider may call PrendreColonne on the other cursor for a swap, then fires SurInverserTri or
 * SurTrierColonnes, then SurRepeindre and RendreSelectionVisible. Changes_ gathers the changed
 * cursors' bits across these nested calls, and DepotEnCours_ lets a drop on the unchanged column
 * reach Decider as an inversion. Decalage, VersVisible and VersNonDefile convert between
 * unscrolled and band x for Deposer and GaucheCurseur.
 */
#include "ui/lists/regles_tri.h"

#include <algorithm>

#include "ui/lists/noyau_liste_colonnes.h"
#include "ui/lists/saisie_en_cours.h"

void TReglesTri::SetNombreTris(int N) { NombreTris_ = std::clamp(N, 0, 2); }

// Curseur folds any K other than 2 onto cursor 1, so K is checked here to answer 0 for every other
// value.
std::int32_t TReglesTri::ColonneCurseur(int K) const { return K == 1 || K == 2 ? Curseur(K).Colonne : 0; }

void TReglesTri::DefinirColonneCurseur(int K, std::int32_t Colonne) {
    // Only a range check, 0 (none) included: no re-placing, no event, and the column may be a
    // hidden one.
    if ((K != 1 && K != 2) || Colonne < 0 || Colonne > Liste_.NombreColonnes()) return;
    Curseur(K).Colonne = Colonne;
}

void TReglesTri::PrendreColonne(int K, std::int32_t C) {
    if (K != 1 && K != 2) return;
    if (C < 1 || C > Liste_.NombreColonnes()) return;
    TCurseur& curseur = Curseur(K);
    if (C == curseur.Eviter || !Liste_.ColonneAffichee(C)) {
        const auto convient = [&](std::int32_t Position) {
            const std::int32_t n = Liste_.NumeroColonneDefinie(Position);
            return n > 0 && n != curseur.Eviter && Liste_.ColonneAffichee(n) ? n : 0;
        };
        const std::int32_t place = Liste_.PositionDefinition(C);
        std::int32_t trouvee = 0;
        // Searches backward from C's definition position, then forward; with C hidden at position
        // 3, positions 3, 2 and 1 are tried, then 3, 4 and on.
        for (std::int32_t p = place; p >= 1 && trouvee == 0; --p) trouvee = convient(p);
        for (std::int32_t p = place; p <= Liste_.ColCount() && trouvee == 0; ++p) trouvee = convient(p);
        C = trouvee != 0 ? trouvee : curseur.Colonne;
    }
    const std::int32_t precedente = curseur.Colonne;
    curseur.Colonne = C;
    // Outside a drop, an unchanged column stops here; during a drop it goes on as a click asking
    // to invert.
    if (!DepotEnCours_ && C == precedente) return;
    Changes_ |= TriChange(K);
    Decider(K, false, C, precedente);
}

void TReglesTri::Decider(int K, bool Double, std::int32_t Nouvelle, std::int32_t Precedente) {
    if (NombreTris_ == 0 || (NombreTris_ == 1 && K == 2)) return;
    const bool memeDepot = !Double && Nouvelle == Precedente;
    bool lesDeux;
    if (NombreTris_ == 2) {
        lesDeux = Curseurs_[0].Colonne != 0 && Curseurs_[1].Colonne != 0;
        const int autre = K == 1 ? 2 : 1;
        if (!memeDepot && Nouvelle == Curseur(autre).Colonne) {
            // Dropped on the other cursor's column: the other takes this one's previous column.
            Curseur(autre).Eviter = Nouvelle;
            PrendreColonne(autre, Precedente);
            Curseur(autre).Eviter = 0;
            // Trace: cursor 1 on A, cursor 2 on B, cursor 2 dropped on A. The inner call moves
            // cursor 1 to B, Changes_ becomes 3 and that call sorts once; clearing lesDeux keeps
            // this outer call from reporting again.
            lesDeux = false;
        }
    } else {
        lesDeux = Curseurs_[0].Colonne != 0;
    }
    if (!lesDeux && !memeDepot) return;
    // memeDepot only arises from a drop, since PrendreColonne otherwise skips Decider for an
    // unchanged column; a double-click passes Double and so always sorts.
    if (memeDepot && DepotEnCours_) {
        if (SurInverserTri) SurInverserTri(Changes_);
    } else if (SurTrierColonnes) {
        SurTrierColonnes(Changes_);
    }
    DepotEnCours_ = false;
    if (SurRepeindre) SurRepeindre();
    Liste_.RendreSelectionVisible();
}

bool TReglesTri::Appuyer(int XImage, int LargeurImage, int& Decalage) {
    if (EntreeEnCours()) {
        TerminerSaisie(false);
        return false;
    }
    // A press at x 3 of a 10-pixel image gives 5 - 3 = 2, which Glisser adds back so the centre
    // follows the mouse.
    Decalage = LargeurImage / 2 - XImage;
    return true;
}

int TReglesTri::Glisser(int XSouris, int Decalage, int LargeurBande, int LargeurImage) {
    int centre = XSouris + Decalage;
    // Keeps the centre in (LargeurImage / 2, LargeurBande] so the whole image stays on the band;
    // each call past an edge scrolls by at most one column.
    if (centre <= LargeurImage / 2) {
        centre = LargeurImage / 2 + 1;
        const bool barre = Liste_.ScrollBars == TScrollStyle::ssHorizontal || Liste_.ScrollBars == TScrollStyle::ssBoth;
        if (barre && Liste_.LeftCol() > Liste_.FixedCols()) Liste_.SetLeftCol(Liste_.LeftCol() - 1);
    } else if (centre > LargeurBande) {
        centre = LargeurBande;
        if (Liste_.LeftCol() < Liste_.LeftColMax()) Liste_.SetLeftCol(Liste_.LeftCol() + 1);
    }
    return centre;
}

void TReglesTri::Deposer(int K, int CentreVisible, int LargeurBande, int LargeurImage) {
    if (K != 1 && K != 2) return;
    // std::max keeps the upper bound no lower than the lower one, as std::clamp requires, when the
    // band is narrower than half the image.
    const int centre = std::clamp(CentreVisible, LargeurImage / 2 + 1, std::max(LargeurBande, LargeurImage / 2 + 1));
    const std::int32_t colonne = Liste_.NumeroColonne(Liste_.NomColonneSousX(VersNonDefile(centre)));
    DepotEnCours_ = true;
    // A cursor that already has a column starts a fresh set of changes; a cursor placed for the
    // first time keeps the bits gathered before.
    if (Curseur(K).Colonne != 0) Changes_ = 0;
    PrendreColonne(K, colonne);
    DepotEnCours_ = false;
}

void TReglesTri::DoubleClic(int K) {
    if (K != 1 && K != 2) return;
    Changes_ = TriChange(K);
    Decider(K, true, Curseur(K).Colonne, Curseur(K).Colonne);
}

void TReglesTri::ReplacerCurseurs() {
    // Each cursor avoids the other's column, so two cursors on one column are pulled apart; a
    // cursor on a hidden column moves too, and any moved cursor goes through Decider like another
    // change.
    if (NombreTris_ == 2) {
        Curseurs_[0].Eviter = Curseurs_[1].Colonne;
        Curseurs_[1].Eviter = Curseurs_[0].Colonne;
    }
    for (int k = 1; k <= 2; ++k) PrendreColonne(k, Curseur(k).Colonne);
    Curseurs_[0].Eviter = Curseurs_[1].Eviter = 0;
}

int TReglesTri::Decalage() const {
    const int fixe = Liste_.XColonne(Liste_.NomColonneAffichee(Liste_.FixedCols() + 1));
    const int gauche = Liste_.XColonne(Liste_.NomColonneAffichee(Liste_.LeftCol() + 1));
    // Zero while unscrolled; with no fixed column and LeftCol 2 it is 3 - 105 = -102.
    return fixe - gauche;
}

int TReglesTri::VersVisible(int NonDefile) const {
    // Fixed columns lie left of limite, do not scroll, and keep their x.
    const int limite = Liste_.XColonne(Liste_.NomColonneAffichee(Liste_.FixedCols() + 1));
    return NonDefile >= limite ? NonDefile + Decalage() : NonDefile;
}

int TReglesTri::VersNonDefile(int Visible) const {
    const int limite = Liste_.XColonne(Liste_.NomColonneAffichee(Liste_.FixedCols() + 1));
    return Visible >= limite ? Visible - Decalage() : Visible;
}

bool TReglesTri::GaucheCurseur(int K, int LargeurImage, int& Gauche) const {
    const std::int32_t c = ColonneCurseur(K);
    if (c == 0) return false;
    const int x = VersVisible(Liste_.XColonne(Liste_.NomColonne(c)));
    // Centres the image over the column: a 50-pixel column at x 54 and a 10-pixel image give 54 +
    // 20.
    Gauche = x + (Liste_.LargeurColonneId(c) - LargeurImage) / 2;
    return true;
}
