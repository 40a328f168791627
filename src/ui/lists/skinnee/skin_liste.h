// The skinned list (TKSSkinListe), the list every window shows: a rounded panel (bottom-right corner only,
// radius 8, rounded while both bars show) around one named-column list (TKrnStringList, made by CreerListe)
// in skinned-colour mode, whose own scroll bars and border are replaced by:
//   - a vertical bar (TKSAscenseurVListe) with the optional key, deploy, statistics and level buttons;
//   - a horizontal bar (TKSAscenseurHListe) with the "selection" and "extraction" counters (TInfosLibelle);
//   - a 13-pixel sort band over the headers with up to two sort cursors (TCurseurTri) and, with two, its
//     menu; the sort decisions are TReglesTri's (regles_tri.h);
//   - a hint with the full text of a truncated cell, a context menu limited to selected rows, the skin's
//     colours and its recoloured button pictures.
// Layout, ranges, scroll codes and widths follow regles_skin_liste.h.
//
// Events: every event of the inner list is hooked and forwarded with the skinned list as sender; an event
// left unassigned answers its default (requests true, SurAccederAuPremier / SurAvancer / SurCreation false,
// SurParseur -1, OnKrnHint empty, SurContinuerEdition the inner list's own continuation, the ghost's
// colours CouleursFantomeSkin). Drag events (enter, move, drop, leave) of every widget inside the list are
// redirected to OnDragOver / OnDragDrop / OnEndDrag, with a source inside the list counted as the list and
// points in the list's coordinates.
//
// The list owns the inner list, the bars, counters, band, cursors, menu and skin link (detached first when
// it is destroyed). Main thread only.
#pragma once

#include <QPointer>

#include <bitset>

#include <functional>
#include <memory>

#include "ui/controls/panel_arrondi.h"
#include "ui/lists/krn_string_list.h"
#include "ui/lists/regles_tri.h"
#include "ui/lists/skinnee/ascenseurs_liste.h"
#include "ui/skin/skinnable.h"

class TKSPopupMenu;

class TKSSkinListe : public TKSCustomPanelArrondi, public TKSSkinnableDelegue {
  public:
    explicit TKSSkinListe(QWidget* Parent = nullptr);
    ~TKSSkinListe() override;
    // Builds the inner list (CreerListe) and everything around it; a derived list calls it from its own
    // constructor when it overrides CreerListe, the base constructor otherwise.
    struct TSansConstruction {};
    TKSSkinListe(QWidget* Parent, TSansConstruction);
    void Construire();

    TKrnStringList& Liste() { return *Liste_; }
    TKrnStringListeNoyau& Noyau() { return Liste_->Colonnes(); }
    const TKrnStringListeNoyau& Noyau() const { return Liste_->Colonnes(); }
    TKSAscenseurVListe& BarreVerticale() { return *BarreV_; }
    TKSAscenseurHListe& BarreHorizontale() { return *BarreH_; }
    QWidget& BandeTri() { return *Bande_; }
    skinnee::TCurseurTri* CurseurTri(int Numero) const { return Numero == 1 ? Curseur1_ : Numero == 2 ? Curseur2_ : nullptr; }
    TReglesTri& ReglesTri() { return *Tris_; }
    TKSPopupMenu* MenuTri() const { return MenuTri_.get(); }
    TInfosLibelle& LibelleExtraction() { return *LibelleExtraction_; }
    TInfosLibelle& LibelleSelection() { return *LibelleSelection_; }

    // --- own properties ---
    TScrollStyle ScrollBars() const;
    void SetScrollBars(TScrollStyle Valeur);
    bool AvecBoutonCle() const { return BarreV_->Cle != nullptr; }
    void SetAvecBoutonCle(bool Valeur);
    bool AvecBoutonDeploiement() const { return BarreV_->Deploiement != nullptr; }
    void SetAvecBoutonDeploiement(bool Valeur);
    bool AvecBoutonStat() const { return BarreV_->Stat != nullptr; }
    void SetAvecBoutonStat(bool Valeur);
    bool AvecBoutonSansCumul() const { return AvecSansCumul_; }
    void SetAvecBoutonSansCumul(bool Valeur);
    bool EstDeployee() const;
    void SetEstDeployee(bool Valeur);
    bool EstStatistique() const;
    void SetEstStatistique(bool Valeur);
    int NombreNiveaux() const { return Niveaux_.Nombre(); }
    void SetNombreNiveaux(int Valeur);
    int NiveauCourant() const { return Niveaux_.Courant(); }
    void SetNiveauCourant(int Valeur);
    int NombreTris() const { return Tris_->NombreTris(); }
    void SetNombreTris(int Valeur);
    TypeTrisChanges TrisChanges() const { return TrisChanges_; }
    // The hints of truncated cells (the inner list's hints).
    bool ShowHint() const { return ShowHint_; }
    void SetShowHint(bool Valeur) { ShowHint_ = Valeur; }
    // Not owned; opened by the context-menu rule.
    TKSPopupMenu* PopupMenu = nullptr;

    // --- forwarded properties (those that also move the bars) ---
    std::int32_t ColCount() const { return Noyau().ColCount(); }
    void SetColCount(std::int32_t Valeur);
    std::int32_t RowCount() const { return Noyau().RowCount(); }
    void SetRowCount(std::int32_t Valeur) { Noyau().SetRowCount(Valeur); }
    TBorderStyle BorderStyle() const { return Noyau().BorderStyle; }
    void SetBorderStyle(TBorderStyle Valeur);
    bool Enabled() const;
    void SetEnabled(bool Valeur);
    void DefinirNombreLignes(std::int32_t Nombre, int ModeDefilement, std::int32_t Premier);
    std::int32_t AjouterColonne(const QString& Nom, std::int32_t Largeur, const QString& Bulle,
                                TProcSaisieColonne Saisie = {}, TProcDessinColonne Donnees = {},
                                TProcDessinColonne Creation = {}, TProcDessinColonne Entete = {});
    void SupprimerColonnes();
    void ViderSelection() { Noyau().ViderSelection(); }
    // Forwarded unchanged to the inner list.
    std::int32_t FixedCols() const { return Noyau().FixedCols(); }
    void SetFixedCols(std::int32_t Valeur) { Noyau().SetFixedCols(Valeur); }
    std::int32_t RightFixedCols() const { return Noyau().RightFixedCols(); }
    void SetRightFixedCols(std::int32_t Valeur) { Noyau().SetRightFixedCols(Valeur); }
    std::int32_t FixedRows() const { return Noyau().FixedRows(); }
    void SetFixedRows(std::int32_t Valeur) { Noyau().SetFixedRows(Valeur); }
    std::int32_t DefaultColWidth() const { return Noyau().DefaultColWidth(); }
    void SetDefaultColWidth(std::int32_t Valeur) { Noyau().SetDefaultColWidth(Valeur); }
    std::int32_t DefaultMinColWidth() const { return Noyau().DefaultMinColWidth(); }
    void SetDefaultMinColWidth(std::int32_t Valeur) { Noyau().SetDefaultMinColWidth(Valeur); }
    std::int32_t DefaultRowHeight() const { return Noyau().DefaultRowHeight(); }
    void SetDefaultRowHeight(std::int32_t Valeur) { Noyau().SetDefaultRowHeight(Valeur); }
    int ListLineWidth() const { return Noyau().ListLineWidth(); }
    void SetListLineWidth(int Valeur) { Noyau().SetListLineWidth(Valeur); }
    TListOptions Options() const { return Noyau().Options(); }
    void SetOptions(TListOptions Valeur) { Noyau().SetOptions(Valeur); }
    TKrnOptions KrnOptions() const { return Noyau().KrnOptions(); }
    void SetKrnOptions(TKrnOptions Valeur) { Noyau().SetKrnOptions(Valeur); }
    TCouleur FixedColor() const { return Noyau().FixedColor(); }
    void SetFixedColor(TCouleur Valeur) { Noyau().SetFixedColor(Valeur); }
    TCouleur CreateColor() const { return Noyau().CreateColor(); }
    void SetCreateColor(TCouleur Valeur) { Noyau().SetCreateColor(Valeur); }
    TCreateBitmap CreateBitmap() const { return Noyau().CreateBitmap(); }
    void SetCreateBitmap(TCreateBitmap Valeur) { Noyau().SetCreateBitmap(Valeur); }
    bool DefaulTKrnDrawing() const { return Noyau().DefaulTKrnDrawing; }
    void SetDefaulTKrnDrawing(bool Valeur) { Noyau().DefaulTKrnDrawing = Valeur; }
    bool Editable() const { return Noyau().Editable; }
    void SetEditable(bool Valeur) { Noyau().Editable = Valeur; }
    bool ShowKrnHint() const { return Noyau().ShowKrnHint; }
    void SetShowKrnHint(bool Valeur) { Noyau().ShowKrnHint = Valeur; }
    bool ShowKrnLigne() const { return Noyau().ShowKrnLigne; }
    void SetShowKrnLigne(bool Valeur) { Noyau().ShowKrnLigne = Valeur; }
    int HintCursor() const { return Noyau().HintCursor; }
    void SetHintCursor(int Valeur) { Noyau().HintCursor = Valeur; }
    QString LibelleCreationCourt() const { return Noyau().LibelleCreationCourt; }
    void SetLibelleCreationCourt(const QString& Valeur) { Noyau().LibelleCreationCourt = Valeur; }
    QString LibelleCreationLong() const { return Noyau().LibelleCreationLong; }
    void SetLibelleCreationLong(const QString& Valeur) { Noyau().LibelleCreationLong = Valeur; }
    // Columns and rows.
    std::int32_t ColWidth(std::int32_t Colonne) const { return Noyau().ColWidth(Colonne); }
    void SetColWidth(std::int32_t Colonne, std::int32_t Largeur) { Noyau().SetColWidth(Colonne, Largeur); }
    std::int32_t RowHeight(std::int32_t Ligne) const { return Noyau().RowHeight(Ligne); }
    void SetRowHeight(std::int32_t Ligne, std::int32_t Hauteur) { Noyau().SetRowHeight(Ligne, Hauteur); }
    std::int32_t LargeurColonneId(std::int32_t Numero) const { return Noyau().LargeurColonneId(Numero); }
    void DefinirLargeurColonneId(std::int32_t Numero, std::int32_t Largeur) {
        Noyau().DefinirLargeurColonneId(Numero, Largeur);
    }
    std::int32_t LargeurColonne(const QString& Nom) const { return Noyau().LargeurColonne(Nom); }
    void DefinirLargeurColonne(const QString& Nom, std::int32_t Largeur) { Noyau().DefinirLargeurColonne(Nom, Largeur); }
    QString NomColonne(std::int32_t Numero) const { return Noyau().NomColonne(Numero); }
    QString NomColonneAffichee(std::int32_t Position) const { return Noyau().NomColonneAffichee(Position); }
    std::int32_t PositionAffichage(std::int32_t Numero) const { return Noyau().PositionAffichage(Numero); }
    std::int32_t NumeroColonneAffichee(std::int32_t Position) const { return Noyau().NumeroColonneAffichee(Position); }
    std::int32_t NumeroColonne(const QString& Nom) const { return Noyau().NumeroColonne(Nom); }
    std::int32_t NombreColonnes() const { return Noyau().NombreColonnes(); }
    std::uint32_t NombreLignesSelectionnees() const { return Noyau().NombreLignesSelectionnees(); }
    std::uint32_t LigneSelectionnee(std::uint32_t I) const { return Noyau().LigneSelectionnee(I); }
    void DefinirOrdreEdition(std::int32_t Numero, std::int32_t Etape) { Noyau().DefinirOrdreEdition(Numero, Etape); }
    TListCoord CelluleSousPoint(int X, int Y) const { return Noyau().CelluleSousPoint(X, Y); }
    TRectListe RectangleCellules(std::int32_t Gauche, std::int32_t Haut, std::int32_t Droite, std::int32_t Bas) const {
        return Noyau().RectangleCellules(Gauche, Haut, Droite, Bas);
    }
    std::int32_t LeftCol() const { return Noyau().LeftCol(); }
    std::int32_t TopRow() const { return Noyau().TopRow(); }
    std::int32_t VisibleColCount() const { return Noyau().VisibleColCount(); }
    std::int32_t VisibleRowCount() const { return Noyau().VisibleRowCount(); }

    // --- own computations ---
    int LargeurNecessaire() const;
    int LargeurMinimale() const;
    int LargeurAjusteeColonneId(std::int32_t Numero) const;
    int LargeurAjusteeColonne(const QString& Nom) const;

    // --- relayout and ranges ---
    void Disposer();
    void MettreAJourBarres();
    // The skin's colour set applied (the skin-change callback; also the reference set at construction).
    void AppliquerSkin(TKSbsSkinData* SkinData);

    // --- events (the skinned list is the sender) ---
    using TNotify = std::function<void(TKSSkinListe& Sender)>;
    using TRequete = std::function<bool(TKSSkinListe& Sender, TListCoord Cellule)>;
    using TSouris = std::function<void(TKSSkinListe& Sender, TBoutonListe Bouton, unsigned Etat, int X, int Y)>;
    TNotify OnClick, OnDblClick, OnMouseEnter, OnMouseLeave, SurSelection, SurSuppression, SurModification,
        SurTerminerEdition, SurRestaurerPointeurs, SurSauverPointeurs, SurAfficherInfos, OnColWidthsChanged,
        OnRowCountChanged, OnRowHeightsChanged, OnTopLeftChanged, OnBoutonCleClick, OnBoutonDeploiementClick,
        OnBoutonStatClick, OnBoutonNiveauClick;
    TRequete SurRequeteSelection, SurRequeteSuppression, SurRequeteDeplacement, SurRequeteModification,
        SurRequeteCreation, SurAccederAuPremier, SurAvancer;
    std::function<bool(TKSSkinListe& Sender)> SurCreation, SurTerminerCreation;
    std::function<void(TKSSkinListe& Sender, std::int32_t Colonne, std::int32_t Ligne, TRectListe& Rect,
                       QPainter& Peintre, TListKrnDrawState Etat)>
        OnDrawCell;
    std::function<void(TKSSkinListe& Sender, TListCoord Ancien, TListCoord Nouveau)> OnPreTopLeftChanged;
    std::function<void(TKSSkinListe& Sender, std::int32_t De, std::int32_t A)> OnRowMoved, OnColumnMoved;
    std::function<bool(TKSSkinListe& Sender, std::int32_t Colonne, std::int32_t Ligne)> OnSelectCell;
    std::function<void(TKSSkinListe& Sender, int Touche, unsigned Etat)> OnKeyDown;
    // OnMouseUp comes once the inner list has handled the release (its sizing line, move gap or drag ghost
    // gone): a handler that opens a modal window finds the list at rest.
    TSouris OnMouseDown, OnMouseUp, SurDeplacement;
    std::function<void(TKSSkinListe& Sender, unsigned Etat, int X, int Y)> OnMouseMove;
    std::function<QString(TKSSkinListe& Sender, std::int32_t Colonne, std::int32_t Ligne)> SurAccederInfoFantome,
        OnKrnHint;
    std::function<std::int32_t(TKSSkinListe& Sender, const QString& Chaine)> SurParseur;
    std::function<void(TKrnStringList& Sender, TListCoord Cellule, TypeToucheDeValidation Touche,
                       TListCoord& OffsetSuivant)>
        SurContinuerEdition;
    std::function<void(TKSSkinListe& Sender, TCouleur& CouleurFond, TCouleur& CouleurForme)> SurAccederCouleursFantome;
    std::function<void(TKSSkinListe& Sender, std::int32_t Numero)> SurTailleColonneChangee;
    // Cell hint: the handler answers the hint of column AColonne, data row ALigne (both 1-based) and fills the
    // cell's column name and any extra width; SurAutoriserHint true keeps even a hint that fits.
    std::function<QString(TKSSkinListe& Sender, std::int32_t AColonne, std::int32_t ALigne, QString& ANomCol,
                          int& ALargeurSup)>
        SurAccederHint;
    std::function<bool(TKSSkinListe& Sender, std::int32_t aNumLigne, const QString& aNomCol)> SurAutoriserHint;
    std::function<void(TKSSkinListe& Sender, TypeTrisChanges TrisChanges)> SurTrierColonnes, SurInverserTri;
    // The context-menu request; true when handled.
    std::function<bool(TKSSkinListe& Sender, QPoint Position)> OnContextPopup;
    // Drags over the widgets of the list, in list coordinates (Source: the dragging widget, the list itself
    // for one inside it).
    std::function<void(TKSSkinListe& Sender, QObject* Source, int X, int Y, bool& Accepter)> OnDragOver;
    std::function<void(TKSSkinListe& Sender, QObject* Source, int X, int Y)> OnDragDrop;
    std::function<void(TKSSkinListe& Sender, QObject* Cible, int X, int Y)> OnEndDrag;

    // The last hinted cell (column, data row; (0, 0) when none).
    QPoint DerniereCelluleHint() const { return DerniereHint_; }
    // The truncated-cell hint for a pointer at (X, Y) of the inner list's client area; answers the hint
    // shown ("" when none).
    QString HintCellule(int X, int Y);
    // The sort band's left-button release at band x (the column under it, then cursor 1 or the menu).
    void ClicBande(int X, QPoint Global);
    // Places cursor K on the column last clicked in the band (the menu's items).
    void PlacerCurseurSurClic(int K);
    // The cursors' mouse (band coordinates).
    void CurseurAppuye(skinnee::TCurseurTri& C, int XImage);
    void CurseurDeplace(skinnee::TCurseurTri& C, int XBande);
    void CurseurRelache(skinnee::TCurseurTri& C);
    void CurseurDoubleClic(skinnee::TCurseurTri& C);
    // Recoloured from the reference set to the skin's current set (when a skin is in use).
    void RecolorerImage(QImage& Image);

  protected:
    // The inner list (base: a new TKrnStringList whose parent is the list).
    virtual TKrnStringList* CreerListe();
    virtual TCouleur CouleurLigneCreation() { return 0xFFFFFF; }
    virtual TCouleur CouleurTexteListe() { return Noyau().CouleurPolice; }

    void resizeEvent(QResizeEvent* Evenement) override;
    void PeindreFond(QPainter& Peintre) override;
    void contextMenuEvent(QContextMenuEvent* Evenement) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;
    void changeEvent(QEvent* Evenement) override;

  private:
    void Accrocher();
    void SurveillerGlisser(QWidget* Widget);
    bool EvenementGlisser(QWidget* Widget, QEvent* Evenement);
    bool MenuContextuel(QPoint Position, bool Clavier);
    void AfficherInfos();
    void ColonnesChangees();
    void PlacerCurseurs();
    void ReconstruireMenuTri();
    void MettreAJourNiveaux();
    TKSFlatBoutonImage* CreerBouton(const char* Image, int Groupe);
    void ChargerImageBouton(TKSFlatBoutonImage& Bouton, const char* Image, const QString& Legende, int Points);
    void Repeindre();

    TKrnStringList* Liste_ = nullptr;
    TKSAscenseurVListe* BarreV_ = nullptr;
    TKSAscenseurHListe* BarreH_ = nullptr;
    QWidget* Bande_ = nullptr;
    skinnee::TCurseurTri* Curseur1_ = nullptr;
    skinnee::TCurseurTri* Curseur2_ = nullptr;
    std::unique_ptr<TReglesTri> Tris_;
    std::unique_ptr<TKSPopupMenu> MenuTri_;
    std::unique_ptr<TInfosLibelle> LibelleExtraction_, LibelleSelection_;
    TNiveauxSkinListe Niveaux_;
    TypeTrisChanges TrisChanges_ = 0;
    int XClicBande_ = 0;
    QPoint DerniereHint_;
    bool AvecSansCumul_ = false;
    bool ShowHint_ = false;
    bool SkinApplique_ = false;
    bool EnDisposition_ = false;
};

// The cell hint of a list whose owner handles the mouse moves itself: for the pointer at Position (the inner
// list's client coordinates), Routine gives the inner list its hint (its tool tip) and the cell's column
// name; a hint that fits its column (width - 4 >= text width) is dropped unless the column's number
// (1-based, 0..103) is in Toujours. Answers the data row (1-based) whose hint shows, 0 for none; the same
// cell as the last call answers at once. The last cell is one for the whole process.
using TRoutineHintCellule =
    std::function<void(TKrnStringList& Liste, std::int32_t Colonne, std::int32_t Ligne, QString& NomColonne)>;
std::int32_t AfficherBulleCelluleTronquee(TKSSkinListe& Liste, QPoint Position, const std::bitset<104>& Toujours,
                                          const TRoutineHintCellule& Routine);

// The background of a cell of Grille: in skinned-colour mode inside a skinned list, colour 1 of that list's
// skin set (grey 0x808080 without skin data); else white.
TCouleur CouleurFondListeSkinee(const TKrnCustomList& Grille);
