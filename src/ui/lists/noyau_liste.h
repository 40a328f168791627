// The list grid's behaviour without a widget (TKrnListeNoyau): records shown as rows of cells, header rows
// at the top, fixed columns at the left and right, an optional creation line. The list holds no cell data:
// its owner answers the request events (which decide) and the notification events (which announce), and
// positions itself on a record for each painted data row (SurAccederAuPremier, SurAvancer).
//
// Geometry: ColCount, RowCount, FixedCols, RightFixedCols, FixedRows, the default sizes and the size arrays
// (TTableauTailles), ListLineWidth and the line options; positions LeftCol/TopRow, the current cell Col/Row
// and the anchor, reset to (FixedCols, FixedRows) whenever a fixed count changes. Data row r shows record
// r - FixedRows + 1. A list of ColCount 1 scrolls horizontally by pixels (DecalagePixels).
//
// Layout is computed afresh for every hit test and scroll from the view's size (IVueListe): the fixed
// boundary is the sum of the fixed sizes (each size plus its line); the right boundary is the outer width
// - 4 with a single border (+ one line width skinned, - the vertical bar's width when shown), reduced by
// each right-fixed column in turn while it fits; scrolled columns are laid out from LeftCol until one would
// pass it, rows from TopRow while a row's bottom does not pass the client height + one line. With the
// default sizes (no array) no computation walks the rows: positions are products.
//
// Scroll bars map onto 0..32767: position = (TopRow - FixedRows) x 32767 / (greatest useful TopRow -
// FixedRows), 0 when the rows fit (no division by zero). The greatest useful TopRow shows the last row
// completely at the bottom.
//
// Selection: an ascending list of record numbers (TypeListeNumeros). Every change repaints the rows that
// left or entered it, then raises SurSelection and SurAfficherInfos. Requests apply the list's own rule
// first and ask the owner only when it passes; an unassigned request answers true.
//
// Keys, characters (incremental search over a 20-character buffer, emptied after more than one second of
// the injected clock), mouse presses, moves and releases, the wheel and the scroll codes arrive from the
// widget through the methods below, in client coordinates. Drags are armed with a timer of the toolkit's
// clock (IKSHorloge): 400 ms for a drag-to-delete, 10 ms for a Ctrl+Alt drag-to-move, or at once when the
// mouse moves more than 5 pixels; the ghost and the header bubble are shown through the view.
//
// Invalid operations raise EInvalidListOperation (types_liste.h). When resizing a size array fails during
// a change of ColCount or RowCount, both counts and both arrays return to their previous state before the
// error propagates. Main thread only.
#pragma once

#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

#include "dataengines/xi/liste_numeros.h"
#include "foundation/colour/utilitaires_couleur.h"
#include "ui/lists/tailles_liste.h"
#include "ui/lists/types_liste.h"

class IKSHorloge;
class IKSMinuterie;
class QImage;
class QPainter;

enum class TBoutonListe { Gauche, Droit, Milieu };
// Shift state bits of a key or mouse event.
enum TEtatTouches : unsigned { ssShift = 1, ssCtrl = 2, ssAlt = 4 };

enum class TCodeDefilement { LigneHaut, LigneBas, PageHaut, PageBas, Position, Suivi, Haut, Bas, Fin };

// The cursors the list asks its view for.
enum class TCurseurListe { Defaut, SeparationHorizontale, SeparationVerticale, Hint };

// The ghost window as the list asks for it: a drag ghost or a header bubble, its text, colours, size and
// the screen point it is placed at.
struct TDemandeFantome {
    bool Bulle = false;
    QString Texte;
    TCouleur Fond = 0;
    TCouleur Forme = 0;  // text colour
    int Largeur = 0;
    int Hauteur = 0;
    QPoint Position;
};

// What the list needs of its window. The widget implements it; tests give a fake.
class IVueListe {
  public:
    virtual ~IVueListe() = default;
    // Whether the window exists (before it does, DefinirNombreLignes stops after the counts).
    virtual bool FenetreCreee() const { return true; }
    virtual int LargeurExterieure() const = 0;
    virtual int HauteurExterieure() const = 0;
    virtual int HauteurClient() const = 0;
    virtual int LargeurClient() const = 0;
    // Width of the vertical scroll bar while it is shown, else 0.
    virtual int LargeurBarreVerticale() const = 0;
    virtual void Invalider() = 0;
    virtual void InvaliderRect(const TRectListe& Rect) = 0;
    virtual void MettreAJourBarres() = 0;
    // Gives the focus to the list; true when the list is then its form's active control.
    virtual bool PrendreFocus() = 0;
    virtual QPoint VersEcran(QPoint Client) const = 0;
    virtual void DefinirCurseur(TCurseurListe Curseur) = 0;
    // Width of "0" in the list's font (the pixel scroll's line).
    virtual int LargeurZero() const { return 8; }
    virtual void AfficherFantome(const TDemandeFantome& Demande) = 0;
    virtual void DetruireFantome() = 0;
    // Hints of the list suspended while a ghost or bubble is up, restored after.
    virtual void SuspendreHints() {}
    // The control's bounds (0, 0, Width, Height) in client coordinates.
    virtual TRectListe LimitesControle() const { return {0, 0, LargeurExterieure(), HauteurExterieure()}; }
    virtual void RestaurerHints() {}
};

// Interaction state and entry/drag mode (one at a time each).
enum class TEtatListe { Normal, TailleLigne, TailleColonne, DeplacementLigne, DeplacementColonne };
enum class TModeListe { Aucun, Creation, Modification, GlisserSupprimer, GlisserDeplacer };

class TKrnListeNoyau {
  public:
    // Vue and Horloge are not owned and must outlive the list; Horloge defaults to the event loop's.
    explicit TKrnListeNoyau(IVueListe& Vue, IKSHorloge* Horloge = nullptr);
    virtual ~TKrnListeNoyau();
    TKrnListeNoyau(const TKrnListeNoyau&) = delete;
    TKrnListeNoyau& operator=(const TKrnListeNoyau&) = delete;

    // --- geometry ---
    std::int32_t ColCount() const { return ColCount_; }
    std::int32_t RowCount() const { return RowCount_; }
    std::int32_t FixedCols() const { return FixedCols_; }
    std::int32_t RightFixedCols() const { return RightFixedCols_; }
    std::int32_t FixedRows() const { return FixedRows_; }
    void SetColCount(std::int32_t Valeur);
    void SetRowCount(std::int32_t Valeur);
    void SetFixedCols(std::int32_t Valeur);
    void SetRightFixedCols(std::int32_t Valeur);
    void SetFixedRows(std::int32_t Valeur);
    std::int32_t DefaultColWidth() const { return DefaultColWidth_; }
    std::int32_t DefaultRowHeight() const { return DefaultRowHeight_; }
    std::int32_t DefaultMinColWidth() const { return DefaultMinColWidth_; }
    void SetDefaultColWidth(std::int32_t Valeur);
    void SetDefaultRowHeight(std::int32_t Valeur);
    void SetDefaultMinColWidth(std::int32_t Valeur);
    std::int32_t ColWidth(std::int32_t Colonne) const { return ColWidths_.Lire(Colonne, DefaultColWidth_); }
    std::int32_t RowHeight(std::int32_t Ligne) const { return RowHeights_.Lire(Ligne, DefaultRowHeight_); }
    void SetColWidth(std::int32_t Colonne, std::int32_t Largeur);
    void SetRowHeight(std::int32_t Ligne, std::int32_t Hauteur);
    const TTableauTailles& ColWidths() const { return ColWidths_; }
    const TTableauTailles& RowHeights() const { return RowHeights_; }
    int ListLineWidth() const { return ListLineWidth_; }
    void SetListLineWidth(int Valeur);
    TListOptions Options() const { return Options_; }
    void SetOptions(TListOptions Valeur);
    bool AOption(TListOption O) const { return (Options_ & OptionListe(O)) != 0; }
    TKrnOptions KrnOptions() const { return KrnOptions_; }
    void SetKrnOptions(TKrnOptions Valeur);
    bool AOptionKrn(TKrnOption O) const { return (KrnOptions_ & OptionKrn(O)) != 0; }
    TScrollStyle ScrollBars = TScrollStyle::ssBoth;
    TBorderStyle BorderStyle = TBorderStyle::bsSingle;

    // --- colours (0xBBGGRR) ---
    TCouleur Color() const { return Color_; }
    void SetColor(TCouleur Valeur);
    TCouleur FixedColor() const { return FixedColor_; }
    void SetFixedColor(TCouleur Valeur);
    TCouleur CreateColor() const { return CreateColor_; }
    void SetCreateColor(TCouleur Valeur);
    TCreateBitmap CreateBitmap() const { return CreateBitmap_; }
    void SetCreateBitmap(TCreateBitmap Valeur);
    bool DefaulTKrnDrawing = true;
    bool Editable = true;
    bool ShowKrnHint = false;
    // The named cursor (1..28) shown over a header cell that has a hint: 2, the right-click cursor, unless
    // a list says otherwise (HintCursor of the named-column lists).
    virtual int NumeroCurseurHint() const { return 2; }
    bool ShowKrnLigne = false;
    bool TabStop = true;
    // The list font's colour and the role colours, resolved by the widget (tests set them).
    TCouleur CouleurPolice = 0x000000;
    TCouleur CouleurSurbrillance = 0x6A240A;
    TCouleur CouleurTexteSurbrillance = 0xFFFFFF;
    TCouleur CouleurSurbrillanceBouton = 0xFFFFFF;

    // Skinned mode and its six colours (each setter does nothing outside skinned mode).
    bool Skinne() const { return Skinne_; }
    void SetSkinne(bool Valeur);
    void SetCouleurFondSelection(TCouleur C);
    void SetCouleurFondLibre(TCouleur C);
    void SetCouleurLignesDonnees(TCouleur C);
    void SetCouleurLignesFixes(TCouleur C);
    void SetCouleurTexteFixe(TCouleur C);
    void SetCouleurTexteCreation(TCouleur C);
    // The colours in force (skinned or not).
    TCouleur FondSelection() const { return Skinne_ ? FondSelection_ : CouleurSurbrillance; }
    TCouleur FondLibre() const { return Skinne_ ? FondLibre_ : Color_; }
    TCouleur LignesDonnees() const;
    TCouleur LignesFixes() const { return Skinne_ ? LignesFixes_ : 0x000000; }
    TCouleur TexteFixe() const { return Skinne_ ? TexteFixe_ : CouleurPolice; }
    TCouleur TexteCreation() const { return Skinne_ ? TexteCreation_ : CouleurPolice; }
    QString LibelleCreationCourt, LibelleCreationLong;
    // The owner's mark of a cbCustom creation line (copied).
    void SetMarqueCreationPersonnalisee(const QImage& Image);

    // --- positions ---
    std::int32_t LeftCol() const { return TopLeft_.X; }
    std::int32_t TopRow() const { return TopLeft_.Y; }
    void SetLeftCol(std::int32_t Valeur);
    void SetTopRow(std::int32_t Valeur);
    std::int32_t Col() const { return Courant_.X; }
    std::int32_t Row() const { return Courant_.Y; }
    TListCoord Courant() const { return Courant_; }
    TListCoord Ancre() const { return Ancre_; }
    // Moves the current cell (Col, Row); raises "Indice de grille hors limites" outside the grid.
    void DeplacerCourant(std::int32_t Colonne, std::int32_t Ligne, bool DeplacerAncre, bool Montrer);
    int DecalagePixels() const { return DecalagePixels_; }
    bool DefilementPixels() const { return ColCount_ == 1; }

    // --- layout and hit tests ---
    int LargeurLigneVerticale() const;
    int LargeurLigneHorizontale() const;
    int LimiteFixeX() const;
    int LimiteFixeY() const;
    // The boundary of the scrolled columns before (Brute) and after the right-fixed columns took their room.
    int LimiteDroiteBrute() const;
    int LimiteDroite() const;
    std::int32_t DerniereColonneVisible() const;
    std::int32_t DerniereLigneVisible() const;
    std::int32_t VisibleColCount() const;
    std::int32_t VisibleRowCount() const;
    std::int32_t TopRowMax() const;
    std::int32_t LeftColMax() const;
    TListCoord CelluleSousPoint(int X, int Y) const;
    TRectListe RectangleCellules(std::int32_t Gauche, std::int32_t Haut, std::int32_t Droite,
                                 std::int32_t Bas) const;
    // Left edge (x) of a column and top edge (y) of a row as laid out, or nothing when not laid out.
    bool PositionColonne(std::int32_t Colonne, int& X) const;
    bool PositionLigne(std::int32_t Ligne, int& Y) const;

    // --- records and selection ---
    std::int32_t NombreEnregistrements() const { return RowCount_ - FixedRows_; }
    bool EstLigneDonnees(std::int32_t Ligne) const { return Ligne >= FixedRows_ && Ligne < RowCount_; }
    std::uint32_t EnregistrementDeLigne(std::int32_t Ligne) const {
        return static_cast<std::uint32_t>(Ligne - FixedRows_ + 1);
    }
    std::int32_t LigneDEnregistrement(std::uint32_t Enregistrement) const {
        return static_cast<std::int32_t>(Enregistrement) + FixedRows_ - 1;
    }
    std::uint32_t LigneSelectionnee(std::uint32_t I) const;
    std::uint32_t NombreLignesSelectionnees() const { return Selection_.Nombre; }
    bool SelectionnerLigne(std::uint32_t Enregistrement);
    void ViderSelection();
    bool LigneEstSelectionnee(std::uint32_t Enregistrement) const;
    void InvaliderLigne(std::int32_t Ligne);
    void DefinirNombreLignes(std::int32_t Nombre, int ModeDefilement, std::int32_t Premier);
    void RendreSelectionVisible();
    // Empties the selection with the repaint and the notifications (before a creation or a fresh start).
    void ViderSelectionNotifiee();

    // --- request events (rule, then the owner) ---
    bool RequeteSelection(TListCoord Cellule);
    bool RequeteCreation(TListCoord Cellule);
    bool RequeteModification(TListCoord Cellule);
    bool RequeteSuppression(TListCoord Cellule);
    bool RequeteDeplacement(TListCoord Cellule);

    // --- input from the widget ---
    // Answers whether the key was handled.
    bool ToucheEnfoncee(int Touche, unsigned Etat);
    // Incremental search; answers whether the character was consumed.
    bool Caractere(QChar C);
    void SourisEnfoncee(TBoutonListe Bouton, unsigned Etat, int X, int Y, bool DoubleClic);
    void SourisDeplacee(unsigned Etat, int X, int Y);
    void SourisRelachee(TBoutonListe Bouton, unsigned Etat, int X, int Y);
    void SourisSortie();
    // Positive notches scroll up.
    void Molette(int Crans);
    void Defiler(bool Vertical, TCodeDefilement Code, int Position);
    // The view was repainted as a whole, or lost the focus to another window: ghost and bubble end.
    void FinFantome();
    // Whether a right click at (X, Y) may open the popup menu.
    bool MenuContextuelPermis(int X, int Y) const;
    // The scroll bars' values: range maximum (0 or 32767, or the pixel range) and position.
    int MaximumBarre(bool Vertical) const;
    int PositionBarre(bool Vertical) const;

    // --- state ---
    TEtatListe Etat() const { return Etat_; }
    TModeListe Mode() const { return Mode_; }
    void SetMode(TModeListe M) { Mode_ = M; }
    bool SaisieCellule() const { return SaisieCellule_; }
    void SetSaisieCellule(bool V) { SaisieCellule_ = V; }
    bool FantomeAffiche() const { return FantomeAffiche_; }
    bool BulleAffichee() const { return BulleAffichee_; }
    // With ShowKrnHint, the hint of the header cell under the point (the one its bubble shows, and its
    // hover hint); empty elsewhere.
    QString HintEnTeteSous(int X, int Y);
    bool GlisserArme() const { return Minuterie_ != nullptr; }
    const QString& TamponRecherche() const { return Recherche_; }
    // The position of the dotted line while sizing (x or y) or of the gap while moving.
    int PositionTrait() const { return PositionTrait_; }
    std::int32_t IndiceTrait() const { return IndiceTrait_; }
    // The search clock in milliseconds (the event loop's by default).
    std::function<std::int64_t()> Horloge;

    // --- painting ---
    // Paints the visible area that meets Zone (client coordinates).
    void Peindre(QPainter& Peintre, const TRectListe& Zone);
    // The background and text colours of a cell with that state when DefaulTKrnDrawing fills it.
    void CouleursCellule(std::int32_t Colonne, std::int32_t Ligne, TListKrnDrawState Etat, TCouleur FondPasse,
                         TCouleur& Fond, TCouleur& Texte) const;

    // --- events ---
    using TRequeteEvent = std::function<bool(TListCoord Cellule)>;
    using TSelectEvent = std::function<void()>;
    TRequeteEvent SurRequeteSelection, SurRequeteCreation, SurRequeteModification, SurRequeteSuppression,
        SurRequeteDeplacement, SurAccederAuPremier, SurAvancer;
    TSelectEvent SurSelection, SurAfficherInfos, SurSuppression, SurSauverPointeurs, SurRestaurerPointeurs,
        SurModification, OnColWidthsChanged, OnRowHeightsChanged, OnTopLeftChanged, OnRowCountChanged, OnClick,
        OnDblClick, OnMouseEnter, OnMouseLeave;
    std::function<bool()> SurCreation;
    std::function<void(TBoutonListe Bouton, unsigned Etat, int X, int Y)> SurDeplacement;
    std::function<QString(std::int32_t Colonne, std::int32_t Ligne)> SurAccederInfoFantome, OnKrnHint;
    std::function<void(TCouleur& CouleurFond, TCouleur& CouleurForme)> SurAccederCouleursFantome;
    std::function<std::int32_t(const QString& Chaine)> SurParseur;
    std::function<void(std::int32_t Colonne, std::int32_t Ligne, TRectListe& Rect, QPainter& Peintre,
                       TListKrnDrawState Etat)>
        OnDrawCell;
    std::function<bool(std::int32_t Colonne, std::int32_t Ligne)> OnSelectCell;
    std::function<void(std::int32_t De, std::int32_t A)> OnColumnMoved, OnRowMoved;
    std::function<void(TListCoord Ancien, TListCoord Nouveau)> OnPreTopLeftChanged;
    // The one-column list's pixel offset changed (the skinned list follows it).
    std::function<void(int Decalage)> SurDecalagePixels;

  protected:
    // The cell drawing operation: OnDrawCell by default (the named-column lists add their columns').
    virtual void DessinerCellule(QPainter& Peintre, std::int32_t Colonne, std::int32_t Ligne, TRectListe& Rect,
                                 TListKrnDrawState Etat);
    // The entry chains: the creation entry on the creation line, the modification entry of the selected
    // record. By default the modification raises SurModification; the creation does nothing more.
    virtual void LancerCreation(TListCoord Cellule);
    virtual void LancerModification(TListCoord Cellule);
    // A column's header hint (OnKrnHint by default).
    virtual QString HintColonne(std::int32_t Colonne, std::int32_t Ligne);
    // The creation marks' reserved widths (picture width + 2), left and right; 0 without a mark.
    virtual int LargeurMarqueCreation(bool Gauche) const;
    virtual void DessinerMarquesCreation(QPainter& Peintre, const TRectListe& Rect, bool Gauche, bool Droite);
    // The column-width notification (OnColWidthsChanged by default) and the move of grid column De to A by
    // the mouse, the widths already moved (OnColumnMoved by default).
    virtual void LargeursColonnesChangees() {
        if (OnColWidthsChanged) OnColWidthsChanged();
    }
    virtual void ColonneDeplacee(std::int32_t De, std::int32_t A) {
        if (OnColumnMoved) OnColumnMoved(De, A);
    }
    IVueListe& Vue() { return Vue_; }

  private:
    struct TAxe;
    TAxe AxeColonnes() const;
    TAxe AxeLignes() const;
    void ChangerTaille(std::int32_t NouvellesColonnes, std::int32_t NouvellesLignes);
    void ReinitialiserPositions();
    void DeplacerTopLeft(TListCoord Nouveau);
    void BornerTopLeft(TListCoord& P) const;
    void MontrerCellule(TListCoord Cellule);
    void Notifier();
    void InvaliderEnregistrements(const TypeListeNumeros& Avant);
    void SelectionnerSeul(TListCoord Cellule);
    void Basculer(TListCoord Cellule);
    void Etendre(TListCoord Cellule);
    void ChoisirCurseur(TCurseurListe Curseur);
    void DeplacerTrait(int X, int Y);
    void AppliquerDeplacement();
    std::int32_t LigneReference() const;
    void AmenerLigne(std::int32_t Ligne);
    void SuivreCourant(std::int32_t Ligne, unsigned Etat);
    void DefilerPixels(TCodeDefilement Code, int Position);
    bool DansZoneTaille(int X, int Y, bool& Colonne, std::int32_t& Indice, int& Bord) const;
    void ArmerGlisser(TModeListe M, int Delai, TListCoord Cellule, int X, int Y);
    void ArreterMinuterie();
    void DeclencherGlisser();
    void DeplacerFantome(int X, int Y);
    void DetruireFantome();
    bool EstEnTete(TListCoord Cellule) const;
    void AfficherBulle(TListCoord Cellule, const QString& Texte);
    void CacherBulle(bool Detruire);
    std::int32_t IndiceEcart(bool Colonnes, int Position) const;

    IVueListe& Vue_;
    IKSHorloge& HorlogeGlisser_;
    std::int32_t ColCount_ = 5, RowCount_ = 5, FixedCols_ = 1, RightFixedCols_ = 0, FixedRows_ = 1;
    std::int32_t DefaultColWidth_ = 64, DefaultRowHeight_ = 24, DefaultMinColWidth_ = 5;
    int ListLineWidth_ = 1;
    TListOptions Options_ = kOptionsListeDefaut;
    TKrnOptions KrnOptions_ = OptionKrn(AvecMultiSelec);
    TCouleur Color_ = 0xFFFFFF, FixedColor_ = 0xC0C0C0, CreateColor_ = 0xFFFF80;
    TCreateBitmap CreateBitmap_ = TCreateBitmap::cbIndicators;
    bool Skinne_ = false;
    TCouleur FondSelection_ = 0x6A240A, FondLibre_ = 0xFFFFFF, LignesDonnees_ = 0xC0C0C0, LignesFixes_ = 0,
             TexteFixe_ = 0, TexteCreation_ = 0;
    TTableauTailles ColWidths_, RowHeights_;
    TListCoord TopLeft_{1, 1}, Courant_{1, 1}, Ancre_{1, 1};
    int DecalagePixels_ = 0;
    TypeListeNumeros Selection_;
    QString Recherche_;
    std::int64_t TempsRecherche_ = 0;
    TEtatListe Etat_ = TEtatListe::Normal;
    TModeListe Mode_ = TModeListe::Aucun;
    bool SaisieCellule_ = false;
    bool FantomeAffiche_ = false;
    bool BulleAffichee_ = false;
    TCurseurListe Curseur_ = TCurseurListe::Defaut;
    // Sizing and moving: the index concerned, the line's position and, for sizing, the cell's left (top).
    std::int32_t IndiceTrait_ = -1;
    std::int32_t CibleTrait_ = -1;
    int PositionTrait_ = 0;
    int OrigineTrait_ = 0;
    // The drag: its timer, press point (client and screen), pressed cell; the ghost's followed cell.
    std::unique_ptr<IKSMinuterie> Minuterie_;
    // A timer that fired, kept until the next arming: it is never destroyed inside its own handler.
    std::unique_ptr<IKSMinuterie> MinuterieFinie_;
    QPoint DernierPoint_;
    QPoint PointAppui_;
    TListCoord CelluleAppui_;
    TListCoord CelluleFantome_{-1, -1};
    TDemandeFantome Fantome_;
    TListCoord CelluleBulle_{-1, -1};
    // The creation marks, loaded on the first paint of a creation line.
    struct TMarquesCreation;
    std::unique_ptr<TMarquesCreation> Marques_;
    TMarquesCreation& Marques() const;
};
