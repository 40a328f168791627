// TKSSelec: the pick list's behaviour, without widgets. It knows nothing of the data: a provider
// (INotifiableSelec) says how many rows there are, which are selectable or pre-ticked, reacts to clicks and
// validates the choice; cell texts, custom drawing and hints come from virtual operations. The window that
// shows it (its list, its buttons, its loops) is reached through IFenetreSelec, so that every path below runs
// the same with a real window and with a test's fake.
//
// Executer (provider, options) answers the modal result: 1 validated, 2 cancelled, 3 aborted (the provider's
// Charger asked to stop, or the application is ending), 0 for a detached window.
//   1. The options get their implications (regles_selec.h); the window is resizable for 0x0800.
//   2. Preparer, then Charger (selection, Recharger False, NombreLignes); True answers 3 without showing.
//   3. The selection takes the provider's values.
//   4. Modal (0x0001): the window's modal loop, then the result. Detached (0x0002): shown, 0 at once; the
//      window frees itself once closed. Otherwise: shown, then messages are handled one by one until there is
//      a result, or 3 when the application ends.
// Validation (Valider): without provider, result 1; else the provider's Valider True gives 1; else its
// Charger (Recharger False) True gives 3; else the selection takes its changes and the window is laid out
// again. Reload (Recharger: "Nouveau" when the provider's Nouveau answers True, or a cell click answering 1):
// Charger with Recharger True; True gives 3; else the selection is updated, SelectionChangee, layout. Fermer
// (result) records the result and asks the window to close; a window closed without a result has result 2
// (FenetreFermee), and a detached window is then freed. Losing the focus closes with 2 unless 0x0100.
//
// Click mode (0x2000): a press on a data row asks LigneSelectionnable. A press on a data cell is first
// offered to ClicCellule (1: reload, 2: repaint; either ends the click). In check mode a single press on a
// selectable row remembers whether the selection was empty and toggles the row; a double press validates when
// the row is selectable, the previous press found the selection empty and exactly one value is selected.
// Outside click mode, the list's selection changes rebuild the selection (rows below NombreLignes), and a
// double click validates when the last selection request hit a selectable row, the selection is not empty and
// neither Shift nor Ctrl is down.
//
// Text search (AnalyserTexte): -1 with 0x0200, no rows or an empty text; else the virtual ChercherTexte, and
// for its answer -2 the default search (regles_selec.h) over the texts of the search column.
//
// Column indexes given to the virtual operations count data columns from 0 (-1 for the check column); rows
// count data rows from 0 (negative for header rows). Main thread only; a dialog is executed once.
#pragma once

#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/navigation/regles_selec.h"

class QBrush;
class QFont;
class QPainter;
class QWidget;
class TKSbsSkinData;
class TKSSelec;

// The provider of a pick list. No reference counting: the provider outlives the execution.
class INotifiableSelec {
  public:
    // True to close with OK.
    virtual bool Valider(TKSSelec& Dialogue, const std::vector<std::int32_t>& Selection) = 0;
    // True to close at once (abort).
    virtual bool Charger(TKSSelec& Dialogue, std::vector<std::int32_t>& Selection, bool Recharger,
                         int& NombreLignes) = 0;
    virtual void Preparer(TKSSelec& Dialogue) = 0;
    // 0 unticked, 1 ticked, 2 partly ticked.
    virtual int EtatLigne(TKSSelec& Dialogue, int Ligne) = 0;
    // True when something was created (the list is reloaded).
    virtual bool Nouveau(TKSSelec& Dialogue) = 0;
    virtual void SelectionChangee(TKSSelec& Dialogue, const std::vector<std::int32_t>& Selection) = 0;
    virtual bool LigneSelectionnable(TKSSelec& Dialogue, int Ligne, int Colonne) = 0;
    // 0 not handled, 1 handled and reload, 2 handled and repaint.
    virtual int ClicCellule(TKSSelec& Dialogue, int Ligne, const QRect& Rectangle, int Colonne) = 0;
    // A data row, or -2 for the default search.
    virtual int ChercherTexte(TKSSelec& Dialogue, const QString& Texte) = 0;

  protected:
    ~INotifiableSelec() = default;
};

// What the dialog asks of the window that shows it.
class IFenetreSelec {
  public:
    virtual ~IFenetreSelec() = default;
    virtual void AutoriserRedimensionnement(bool Autorise) = 0;
    // Runs the platform's modal loop until the dialog closes.
    virtual void MontrerModal() = 0;
    virtual void Montrer() = 0;
    // Handles the pending messages once (waiting for one); False when the application is ending.
    virtual bool TraiterMessages() = 0;
    // Closes the window (ends the modal loop).
    virtual void Fermer() = 0;
    // A detached window frees itself (and the dialog) once closed.
    virtual void Liberer() = 0;
    // Lays the window out again after loading, a refused validation, a reload or a size change.
    virtual void MettreEnPage() = 0;
    virtual void Redessiner() = 0;
    // Outside click mode, after a selection change: the focus goes to "Valider" when it is enabled, else to
    // the window.
    virtual void DonnerFocus(bool AValider) = 0;
    // Docks a decorator frame at the top of the window (full width, a component of the window while docked),
    // optionally giving the window the frame's font; undocking gives the frame back to its parent of before.
    virtual void AncrerCadre(QWidget* Cadre, bool AdopterPolice) = 0;
    virtual void DesancrerCadre(QWidget* Cadre) = 0;
};

class TKSSelec {
  public:
    // The skin data is the window's (not owned).
    TKSSelec(const QRect& Ancre, TKSbsSkinData* SkinData, const QString& Titre);
    virtual ~TKSSelec();
    TKSSelec(const TKSSelec&) = delete;
    TKSSelec& operator=(const TKSSelec&) = delete;

    // The window that shows the dialog (not owned); without one, showing does nothing and the own loop ends
    // as if the application were ending.
    void AttacherFenetre(IFenetreSelec* Fenetre) noexcept { Fenetre_ = Fenetre; }
    IFenetreSelec* Fenetre() const noexcept { return Fenetre_; }

    int Executer(INotifiableSelec* Fournisseur, std::uint16_t Options);

    // Set-up, usually by a provider from Charger.
    void DefinirNombreLignesVisibles(int Nombre) noexcept { NombreLignesVisibles_ = Nombre < 0 ? 0 : Nombre; }
    void DefinirHauteursEntete(std::vector<double> Facteurs) { HauteursEntete_ = std::move(Facteurs); }
    // Widths are normalised (regles_selec.h); an empty table means one column as wide as the list.
    void DefinirLargeursColonnes(const std::vector<int>& Largeurs);
    void DefinirRecherche(bool Ordonnee, int PremiereLigne, int Colonne) noexcept;

    std::uint16_t Options() const noexcept { return Options_; }
    bool ModeClic() const noexcept { return (Options_ & selec::kSelecModeClic) != 0; }
    bool ModeCochage() const noexcept { return (Options_ & selec::kSelecCochage) != 0; }
    INotifiableSelec* Fournisseur() const noexcept { return Fournisseur_; }
    int NombreLignes() const noexcept { return NombreLignes_; }
    int NombreLignesVisibles() const noexcept { return NombreLignesVisibles_; }
    const std::vector<double>& HauteursEntete() const noexcept { return HauteursEntete_; }
    int LignesEntete() const noexcept { return static_cast<int>(HauteursEntete_.size()); }
    const std::vector<int>& LargeursColonnes() const noexcept { return Largeurs_; }
    const selec::TSelectionSelec& Selection() const noexcept { return Selection_; }
    const QRect& Ancre() const noexcept { return Ancre_; }
    void OublierAncre() noexcept { Ancre_ = QRect(); }
    TKSbsSkinData* SkinData() const noexcept { return SkinData_; }
    const QString& Titre() const noexcept { return Titre_; }
    bool RechercheOrdonnee() const noexcept { return RechercheOrdonnee_; }
    int RecherchePremiereLigne() const noexcept { return RecherchePremiereLigne_; }
    int RechercheColonne() const noexcept { return RechercheColonne_; }
    int ResultatModal() const noexcept { return Resultat_; }
    // "Valider" is enabled in click mode or with a non-empty selection.
    bool ValiderActif() const noexcept { return ModeClic() || !Selection_.EstVide(); }
    // Rows the window is sized for, header rows included.
    int LignesDimensionnees() const noexcept;

    // A width distribution the window asked for (RepartirLargeurs); True when taken, False when refused.
    bool AppliquerLargeurs(const selec::TRepartitionLargeurs& Repartition);

    // The provider's row state (0 without provider) and the state shown in the check column.
    int EtatLigne(int Ligne);
    int EtatAffiche(int Ligne);
    // Ticked: in check mode the shown state is 1; otherwise the row is selected.
    bool LigneCochee(int Ligne);
    void BasculerLigne(int Ligne);

    // Input from the window.
    void BoutonValider() { Valider(); }
    void BoutonFermer() { Fermer(2); }
    void BoutonNouveau();
    void PressionLigne(int Ligne, int Colonne, const QRect& Cellule, bool Double);
    void DoubleClic(bool ShiftOuCtrl);
    void SelectionListeChangee(const std::vector<int>& LignesListe);
    bool DemandeSelection(int Ligne, int Colonne);
    void PerteFocus();
    void FenetreFermee();
    int AnalyserTexte(const QString& Texte);

    void Valider();
    void Recharger();
    void Fermer(int Resultat);

    // Virtual operations of the cells (base: empty text, not drawn, provider's search, no hint).
    virtual void TexteCellule(int Colonne, int Ligne, QString& Texte, int& Format, QRect& Rectangle,
                              QBrush* Pinceau, QFont* Police, bool Cochee);
    virtual bool DessinerCellule(int Colonne, int Ligne, const QRect& Rectangle, QPainter* Canevas,
                                 bool Cochee);
    virtual int ChercherTexte(const QString& Texte);
    virtual void HintCellule(int Colonne, int Ligne, QString& Texte);

  private:
    bool ChargerFournisseur(bool Recharger);
    void SignalerSelection();

    IFenetreSelec* Fenetre_ = nullptr;
    INotifiableSelec* Fournisseur_ = nullptr;
    std::uint16_t Options_ = 0;
    int NombreLignes_ = 0;
    selec::TSelectionSelec Selection_;
    int NombreLignesVisibles_ = 25;
    std::vector<double> HauteursEntete_;
    std::vector<int> Largeurs_;
    bool RechercheOrdonnee_ = true;
    int RecherchePremiereLigne_ = 0;
    int RechercheColonne_ = 0;
    QRect Ancre_;
    TKSbsSkinData* SkinData_;
    QString Titre_;
    bool DernierClicSelectionnable_ = false;
    bool SelectionVideAvantPression_ = false;
    int Resultat_ = 0;
    bool Execute_ = false;
};

// A pick list whose hints, drawing and cell texts go to handlers given at creation (empty hint, not drawn and
// empty text for a handler not given).
class TKSSelecAvecHandlers : public TKSSelec {
  public:
    using THandlerHint = std::function<void(TKSSelec& Dialogue, int Colonne, int Ligne, QString& Texte)>;
    using THandlerDessin = std::function<bool(TKSSelec& Dialogue, int Colonne, int Ligne,
                                              const QRect& Rectangle, QPainter* Canevas, bool Cochee)>;
    using THandlerTexte =
        std::function<void(TKSSelec& Dialogue, int Colonne, int Ligne, QString& Texte, int& Format,
                           QRect& Rectangle, QBrush* Pinceau, QFont* Police, bool Cochee)>;

    TKSSelecAvecHandlers(THandlerHint SurHint, THandlerDessin SurDessin, THandlerTexte SurTexte,
                         const QRect& Ancre, TKSbsSkinData* SkinData, const QString& Titre);

    void TexteCellule(int Colonne, int Ligne, QString& Texte, int& Format, QRect& Rectangle, QBrush* Pinceau,
                      QFont* Police, bool Cochee) override;
    bool DessinerCellule(int Colonne, int Ligne, const QRect& Rectangle, QPainter* Canevas,
                         bool Cochee) override;
    void HintCellule(int Colonne, int Ligne, QString& Texte) override;

  private:
    THandlerHint SurHint_;
    THandlerDessin SurDessin_;
    THandlerTexte SurTexte_;
};
