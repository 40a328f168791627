// The protocol trace window (TFicheProtocole): the last orders the communications dispatched, one row each,
// oldest first, read from the client/server layer's table (clientserver/codec/trace_protocole.h) through
// the window interface it defines (IFicheProtocole); that layer never sees this class.
//
// Caption "Trace protocole de communication", 524 x 351; a panel filling the window holds ListeTraces, a
// sorted string list without sort cursors, rows of 18 pixels, one header row and no fixed column, with the
// table's six columns (title drawn centred, embossed while the list is disabled; cell texts with 2-pixel
// margins, "Sens" centred); a bottom panel of 36 pixels carries "Fermer" (73 x 25, kept at the bottom
// right), which hides the window. Closing the window only hides it. Whenever the window lays out its list
// (at creation and on each resize) its width becomes the list's needed width (LargeurNecessaire) plus 10.
//
// DefinirNombreLignes sets the row count to the table's count; the table calls it after each addition only
// while the window is visible (a hidden window is brought up to date when it is shown).
//
// InstallerFicheProtocole: registers the program's window with the table (DefinirFicheProtocole). The
// window itself is made on its first display (AfficherFicheProtocole) and lives until the application
// quits. The program calls it once its widget application exists; a headless run never does.
// Main thread only.
#pragma once

#include <QWidget>

#include <cstddef>

#include "clientserver/codec/trace_protocole.h"

class QPushButton;
class TKrnPanel;
class TKrnSortedStringList;

inline constexpr int kHauteurLigneTraces = 18;

class TFicheProtocole : public QWidget, public IFicheProtocole {
  public:
    explicit TFicheProtocole(QWidget* Parent = nullptr);
    ~TFicheProtocole() override;

    TKrnSortedStringList& ListeTraces() { return *ListeTraces_; }
    QPushButton& BoutonFermer() { return *Fermer_; }
    // The text the list shows in a cell: the column's title in the header row, the table's cell text in
    // the row of record r (r = 1 the oldest kept order); empty outside.
    static QString TexteCellule(int Colonne, int Ligne);

    // IFicheProtocole
    bool Visible() const override;
    void Afficher() override;
    void DefinirNombreLignes(std::size_t Nombre) override;

  protected:
    void resizeEvent(QResizeEvent* Evenement) override;

  private:
    void Disposer();

    TKrnPanel* Client_;
    TKrnPanel* Bas_;
    TKrnSortedStringList* ListeTraces_;
    QPushButton* Fermer_;
};

void InstallerFicheProtocole();
