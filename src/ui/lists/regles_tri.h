// The rules of the sorted list's two sort cursors, without widgets (TReglesTri): which column each cursor
// designates, what a drop, a click or a double-click on a cursor decides, and where a cursor's image goes
// while it is dragged over the band. The composite control draws the band and the cursors and forwards
// their presses, moves and releases here, in band coordinates.
//
// Cursor 1 gives the main sort key, cursor 2 the secondary one; NombreTris (0..2, clamped) says how many are
// in use. A cursor designates a named column of the inner list by number (0: none). Taking a column that is
// not shown, or that the cursor must avoid, takes the nearest shown column before it in the definition order,
// else after it; none found keeps the previous column. A drop on the other cursor's column swaps the two. The
// owner is told through SurTrierColonnes (sort again by the changed cursors) and SurInverserTri (a cursor
// dropped where it was: invert that order), both given the set of changed cursors (bit k - 1 for cursor k).
//
// Horizontal positions: "unscrolled" counts from grid column 0 as if the list were not scrolled
// (XColonne); "visible" is where it shows on the band. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

class TKrnStringListeNoyau;

using TypeTrisChanges = unsigned;
inline constexpr TypeTrisChanges TriChange(int Curseur) { return 1u << (Curseur - 1); }

class TReglesTri {
  public:
    // The list is not owned and must outlive the rules.
    explicit TReglesTri(TKrnStringListeNoyau& Liste) : Liste_(Liste) {}

    int NombreTris() const { return NombreTris_; }
    void SetNombreTris(int N);
    // The column cursor k (1 or 2) designates, 0 for none or another k.
    std::int32_t ColonneCurseur(int Curseur) const;
    // Gives a cursor its column as an owner does (no event).
    void DefinirColonneCurseur(int Curseur, std::int32_t Colonne);
    bool DepotEnCours() const { return DepotEnCours_; }

    // Taking a column (the re-placing rule, then the sort decision when it changed or a drop is running).
    void PrendreColonne(int Curseur, std::int32_t Colonne);
    // The cursor's image released with its centre at band x (clamped to the band of that width first).
    void Deposer(int Curseur, int CentreVisible, int LargeurBande, int LargeurImage);
    void DoubleClic(int Curseur);
    // After a layout: each cursor takes its column again, avoiding the other's (no event).
    void ReplacerCurseurs();

    // A press on a cursor's image at image x: an open in-place entry is only validated (false); otherwise
    // Decalage receives the offset from the press to the image's centre (true: dragging starts).
    bool Appuyer(int XImage, int LargeurImage, int& Decalage);
    // The image's centre for a mouse at band x while dragging (press offset added), kept within the band;
    // at the left edge the list scrolls one column left (when it has a horizontal bar), past the right
    // edge one column right.
    int Glisser(int XSouris, int Decalage, int LargeurBande, int LargeurImage);
    // The band x of a cursor's image over its column (centred over the column), or nothing without one.
    bool GaucheCurseur(int Curseur, int LargeurImage, int& Gauche) const;
    int VersVisible(int NonDefile) const;
    int VersNonDefile(int Visible) const;

    std::function<void(TypeTrisChanges Changes)> SurTrierColonnes, SurInverserTri;
    // After a decision: repaint the band and the control (the composite sets it).
    std::function<void()> SurRepeindre;

  private:
    struct TCurseur {
        std::int32_t Colonne = 0;
        std::int32_t Eviter = 0;
    };
    TCurseur& Curseur(int K) { return Curseurs_[K == 2 ? 1 : 0]; }
    const TCurseur& Curseur(int K) const { return Curseurs_[K == 2 ? 1 : 0]; }
    void Decider(int Curseur, bool Double, std::int32_t Nouvelle, std::int32_t Precedente);
    int Decalage() const;

    TKrnStringListeNoyau& Liste_;
    int NombreTris_ = 0;
    TCurseur Curseurs_[2];
    TypeTrisChanges Changes_ = 0;
    bool DepotEnCours_ = false;
};
