// The sorted string list (TKrnSortedStringList): a named-column list (TKrnStringList) under a thin band that
// carries up to two sort cursors (TCurseurTri). The user drags a cursor over the column headers to choose the
// column the owner sorts by (cursor 1 the main key, cursor 2 the secondary one), clicks a cursor to invert
// its order; the control says so through SurTrierColonnes and SurInverserTri with the set of changed cursors
// (TriChange(k), regles_tri.h). The owner sorts its records and repaints.
//
// Layout (on resize, on a change of NombreTris, after a column move, a width change or a scroll of the list):
// the band (a lowered TKrnPanel) at (0, 0, width, 20) while NombreTris > 0, hidden with height 0 otherwise;
// the inner list fills the rest; each cursor is centred over its column as the list shows it now. Cursor k
// is visible while NombreTris >= k.
//
// Everything else is the inner list's (Liste(), Colonnes(): columns, rows, positioning events, selection,
// entry), except four events the composite needs first: the inner list's OnColumnMoved, OnColWidthsChanged,
// SurTailleColonneChangee and OnTopLeftChanged belong to the composite, which re-lays out the cursors and
// then raises its own members of the same names. An unassigned event does nothing.
//
// The owner reads the cursors' columns (ColonneCurseur) and gives them their initial columns
// (DefinirColonneCurseur, no event). Main thread only.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

#include "ui/lists/noyau_liste_colonnes.h"
#include "ui/lists/regles_tri.h"

namespace triee {
class TCurseurTri;
}
class TKrnPanel;
class TKrnStringList;

inline constexpr int kHauteurBandeListeTriee = 20;

class TKrnSortedStringList : public QWidget {
  public:
    explicit TKrnSortedStringList(QWidget* Parent = nullptr);
    ~TKrnSortedStringList() override;

    TKrnStringList& Liste() { return *Liste_; }
    TKrnStringListeNoyau& Colonnes();
    const TKrnStringListeNoyau& Colonnes() const;
    TKrnPanel& Bande() { return *Bande_; }
    // K is 1 or 2 (any other value gives cursor 1).
    triee::TCurseurTri& Curseur(int K) { return *Curseurs_[K == 2 ? 1 : 0]; }
    TReglesTri& Regles() { return *Regles_; }

    int NombreTris() const;
    void SetNombreTris(int N);
    std::int32_t ColonneCurseur(int K) const;
    void DefinirColonneCurseur(int K, std::int32_t Colonne);

    // Passed to the inner list.
    std::int32_t AjouterColonne(const QString& Nom, std::int32_t Largeur, const QString& Bulle,
                                TProcSaisieColonne Saisie = {}, TProcDessinColonne Donnees = {},
                                TProcDessinColonne Creation = {}, TProcDessinColonne Entete = {});
    void SupprimerColonnes();
    void DefinirNombreLignes(std::int32_t Nombre, int ModeDefilement, std::int32_t Premier);
    int LargeurNecessaire() const;

    // Runs the layout and re-places the cursors over their columns.
    void Disposer();
    void PlacerCurseurs();

    std::function<void(TypeTrisChanges TrisChanges)> SurTrierColonnes, SurInverserTri;
    std::function<void(std::int32_t De, std::int32_t A)> OnColumnMoved;
    std::function<void()> OnColWidthsChanged, OnTopLeftChanged;
    std::function<void(std::int32_t Numero)> SurTailleColonneChangee;

  protected:
    void resizeEvent(QResizeEvent* Evenement) override;

  private:
    void Repeindre();

    TKrnPanel* Bande_;
    triee::TCurseurTri* Curseurs_[2];
    TKrnStringList* Liste_;
    std::unique_ptr<TReglesTri> Regles_;
};
