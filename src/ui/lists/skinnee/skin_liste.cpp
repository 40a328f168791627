/*
 * A rounded panel that wraps an inner string list and replaces that list's own scroll bars and
 * border with its own vertical and horizontal bars, a sort band with up to two sort cursors, and
 * optional key, deployment, statistics and level buttons. Construire builds these children and
 * then, through Accrocher, routes every callback of the list's core to the panel's matching
 * handler with the panel as sender. Event filters on the list, its viewport and every descendant
 * feed keys, mouse, hints, context menus and drag-and-drop to the owner. Disposer recomputes all
 * geometry from the panel size and from which parts are needed, and most core callbacks call it. A
 * skin change reaches AppliquerSkin through Skinnable_, which recolours the core, bars, band and
 * sort menu and reloads the button pictures.
 */
#include "ui/lists/skinnee/skin_liste.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>

#include "platform/text/chaine_ressource.h"
#include "ui/controls/bouton_image_plat.h"
#include "ui/controls/dessin.h"
#include "ui/controls/hints.h"
#include "ui/controls/menus/popup_menu.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/images/images_module.h"
#include "ui/skin/jeux_couleurs.h"
#include "ui/texte_qt.h"

// Caption of a sort menu item whose cursor has no label of its own.
TV_CHAINE_RESSOURCE(KSSkinListe_RS_Trier, "Trier");

namespace {

// White is the core's cell colour and the labels' text colour; grey is the selection label's
// background and the fallback in CouleurFondListeSkinee.
constexpr TCouleur kBlancSkinListe = 0xFFFFFF, kGrisSkinListe = 0x808080;

// One picture per level button, in button order; MettreAJourNiveaux indexes it by the button's
// position.
const char* const kImagesNiveauxSkin[] = {"CumulLight", "CumulClair", "CumulMoyen", "CumulFonce", "CumulSombre"};

// Sets both Window and Button so that plain panels and button-like children take the same
// background.
void FondSkinListe(QWidget* W, TCouleur Couleur) {
    QPalette p = W->palette();
    p.setColor(QPalette::Window, CouleurQt(Couleur));
    p.setColor(QPalette::Button, CouleurQt(Couleur));
    W->setPalette(p);
}

void TexteSkinListe(QWidget* W, TCouleur Couleur) {
    QPalette p = W->palette();
    p.setColor(QPalette::WindowText, CouleurQt(Couleur));
    W->setPalette(p);
}

// Maps Qt modifiers onto the list's ss flags; modifiers other than Shift, Control and Alt are
// dropped.
unsigned EtatTouchesSkinListe(Qt::KeyboardModifiers M) {
    unsigned e = 0;
    if (M & Qt::ShiftModifier) e |= ssShift;
    if (M & Qt::ControlModifier) e |= ssCtrl;
    if (M & Qt::AltModifier) e |= ssAlt;
    return e;
}

// Right maps to Droit and middle to Milieu; every other button, including none, counts as Gauche.
TBoutonListe BoutonSkinListe(Qt::MouseButton B) {
    return B == Qt::RightButton ? TBoutonListe::Droit : B == Qt::MiddleButton ? TBoutonListe::Milieu
                                                                               : TBoutonListe::Gauche;
}

// The sort band: a plain panel whose left-button release is the list's band click and whose height gives
// the cursors theirs.
class TBandeTriSkin : public QWidget {
  public:
    // Parented to the list, so the band is deleted with it; auto-fill makes the Window colour set
    // by FondSkinListe paint the band.
    TBandeTriSkin(TKSSkinListe& Liste) : QWidget(&Liste), Liste_(Liste) { setAutoFillBackground(true); }

  protected:
    // Only a left release counts: the band-local x picks the drop place and the global point
    // positions the sort menu.
    void mouseReleaseEvent(QMouseEvent* Evenement) override {
        if (Evenement->button() == Qt::LeftButton)
            Liste_.ClicBande(Evenement->position().toPoint().x(), Evenement->globalPosition().toPoint());
    }
    // Keeps cursors 1 and 2 one pixel clear at top and bottom, matching the y of 1 used in
    // PlacerCurseurs; a band 20 high gives cursors 18 high, and never less than 1.
    void resizeEvent(QResizeEvent* Evenement) override {
        QWidget::resizeEvent(Evenement);
        for (int k = 1; k <= 2; ++k)
            if (skinnee::TCurseurTri* c = Liste_.CurseurTri(k)) c->resize(c->width(), std::max(1, height() - 2));
    }

  private:
    TKSSkinListe& Liste_;
};

}  // namespace

// The tagged constructor skips Construire, leaving the caller to call it later; this one builds at
// once.
TKSSkinListe::TKSSkinListe(QWidget* Parent) : TKSSkinListe(Parent, TSansConstruction{}) { Construire(); }

TKSSkinListe::TKSSkinListe(QWidget* Parent, TSansConstruction)
    : TKSCustomPanelArrondi(Parent), TKSSkinnableDelegue(this) {}

// Liste_ is deleted here, while this class's members still exist, instead of in the QWidget base
// destructor, because its callbacks capture this and use Tris_, the bars and the handlers.
TKSSkinListe::~TKSSkinListe() {
    Skinnable_.Detacher(false);
    if (Liste_ != nullptr) {
        // The inner list's events point here: they end with the list.
        for (QWidget* w : findChildren<QWidget*>()) w->removeEventFilter(this);
        delete Liste_;
        Liste_ = nullptr;
    }
}

// Default inner list, already parented to the panel; Construire sets the parent again.
TKrnStringList* TKSSkinListe::CreerListe() { return new TKrnStringList(this); }

void TKSSkinListe::Construire() {
    // The bottom-right rounded corner set here can be turned off later by Disposer when the layout
    // has no corner.
    Arrondi().SetRayonCourbure(8);
    Arrondi().SetCoinsArrondis(TCoinsArrondis{TCoinsArrondisKind::akBasDroit});
    setAutoFillBackground(false);
    // Every later skin change reaches the panel through AppliquerSkin.
    Skinnable_.SetSurChangementSkin([this](TKSbsSkinData* s) { AppliquerSkin(s); });

    Bande_ = new TBandeTriSkin(*this);
    // Stays hidden until Disposer finds at least one sort cursor.
    Bande_->hide();
    Liste_ = CreerListe();
    Liste_->setParent(this);
    TKrnStringListeNoyau& n = Noyau();
    // The core's own bars and border are turned off because the panel draws its own bars around
    // it.
    n.ScrollBars = TScrollStyle::ssNone;
    n.BorderStyle = TBorderStyle::bsNone;
    n.TabStop = false;
    n.SetSkinne(true);
    Liste_->AppliquerStyle();
    Liste_->setFocusPolicy(Qt::ClickFocus);
    // The panel takes tab focus and passes it on to the list, which itself only takes focus on a
    // click.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(Liste_);
    Tris_ = std::make_unique<TReglesTri>(n);
    // The changed sorts are stored in TrisChanges_ before the owner's handler runs.
    Tris_->SurTrierColonnes = [this](TypeTrisChanges c) {
        TrisChanges_ = c;
        if (SurTrierColonnes) SurTrierColonnes(*this, c);
    };
    Tris_->SurInverserTri = [this](TypeTrisChanges c) {
        TrisChanges_ = c;
        if (SurInverserTri) SurInverserTri(*this, c);
    };
    Tris_->SurRepeindre = [this] { Repeindre(); };

    // The bars are created after Liste_ and Tris_, since both work through the panel and its core.
    BarreV_ = new TKSAscenseurVListe(*this);
    BarreH_ = new TKSAscenseurHListe(*this);
    // Each label watches one widget of the horizontal bar and lays the panel out again when it
    // changes.
    LibelleExtraction_ = std::make_unique<TInfosLibelle>(BarreH_->Extraction(), [this] { Disposer(); });
    LibelleSelection_ = std::make_unique<TInfosLibelle>(BarreH_->Selection(), [this] { Disposer(); });
    // Accrocher comes after the bars and labels because the callbacks it installs use them.
    Accrocher();
    // A null skin gives the reference colour set and leaves the button pictures unchanged.
    AppliquerSkin(nullptr);
    // Initial size from the core's defaults, for example 5 columns of 64 pixels give a width of
    // 320; with no columns or rows the size is 1.
    resize(std::max(1, n.ColCount() * n.DefaultColWidth()), std::max(1, n.RowCount() * n.DefaultRowHeight()));
    // Runs once every child exists; children added later are picked up through ChildPolished in
    // eventFilter.
    SurveillerGlisser(this);
    Disposer();
}

// --- events of the inner list ---

void TKSSkinListe::Accrocher() {
    TKrnStringListeNoyau& n = Noyau();
    // Each forwarder reads the member handler when it fires, not when it is built, so a handler
    // assigned after construction still runs.
    const auto notifier = [this](TNotify TKSSkinListe::*Evenement) {
        return [this, Evenement] {
            if (this->*Evenement) (this->*Evenement)(*this);
        };
    };
    n.OnClick = notifier(&TKSSkinListe::OnClick);
    n.OnDblClick = notifier(&TKSSkinListe::OnDblClick);
    n.SurSelection = notifier(&TKSSkinListe::SurSelection);
    n.SurSuppression = notifier(&TKSSkinListe::SurSuppression);
    n.SurModification = notifier(&TKSSkinListe::SurModification);
    n.SurTerminerEdition = notifier(&TKSSkinListe::SurTerminerEdition);
    n.SurRestaurerPointeurs = notifier(&TKSSkinListe::SurRestaurerPointeurs);
    n.SurSauverPointeurs = notifier(&TKSSkinListe::SurSauverPointeurs);
    n.OnMouseLeave = notifier(&TKSSkinListe::OnMouseLeave);
    // Entering the list also hides any hint and forgets the last hinted cell, so the next move
    // computes a new one.
    n.OnMouseEnter = [this] {
        if (OnMouseEnter) OnMouseEnter(*this);
        CacherHints();
        DerniereHint_ = {};
    };
    // Unassigned permission requests answer true, so the list allows the action; the navigation
    // requests SurAccederAuPremier and SurAvancer answer false.
    const auto requete = [this](TRequete TKSSkinListe::*Evenement, bool Defaut) {
        return [this, Evenement, Defaut](TListCoord c) {
            return this->*Evenement ? (this->*Evenement)(*this, c) : Defaut;
        };
    };
    n.SurRequeteSelection = requete(&TKSSkinListe::SurRequeteSelection, true);
    n.SurRequeteSuppression = requete(&TKSSkinListe::SurRequeteSuppression, true);
    n.SurRequeteDeplacement = requete(&TKSSkinListe::SurRequeteDeplacement, true);
    n.SurRequeteModification = requete(&TKSSkinListe::SurRequeteModification, true);
    n.SurRequeteCreation = requete(&TKSSkinListe::SurRequeteCreation, true);
    n.SurAccederAuPremier = requete(&TKSSkinListe::SurAccederAuPremier, false);
    n.SurAvancer = requete(&TKSSkinListe::SurAvancer, false);
    // Defaults when unassigned: creation is refused, ending a creation is accepted, and the parser
    // answers -1.
    n.SurCreation = [this] { return SurCreation ? SurCreation(*this) : false; };
    n.SurTerminerCreation = [this] { return SurTerminerCreation ? SurTerminerCreation(*this) : true; };
    n.SurParseur = [this](const QString& s) { return SurParseur ? SurParseur(*this, s) : -1; };
    // An unassigned hint handler gives an empty text.
    n.OnKrnHint = [this](std::int32_t c, std::int32_t l) { return OnKrnHint ? OnKrnHint(*this, c, l) : QString(); };
    n.SurAccederInfoFantome = [this](std::int32_t c, std::int32_t l) {
        return SurAccederInfoFantome ? SurAccederInfoFantome(*this, c, l) : QString();
    };
    n.OnDrawCell = [this](std::int32_t c, std::int32_t l, TRectListe& r, QPainter& p, TListKrnDrawState e) {
        if (OnDrawCell) OnDrawCell(*this, c, l, r, p, e);
    };
    n.OnPreTopLeftChanged = [this](TListCoord a, TListCoord b) {
        if (OnPreTopLeftChanged) OnPreTopLeftChanged(*this, a, b);
    };
    n.OnRowMoved = [this](std::int32_t de, std::int32_t a) {
        if (OnRowMoved) OnRowMoved(*this, de, a);
    };
    n.OnSelectCell = [this](std::int32_t c, std::int32_t l) { return OnSelectCell ? OnSelectCell(*this, c, l) : true; };
    n.SurDeplacement = [this](TBoutonListe b, unsigned e, int x, int y) {
        if (SurDeplacement) SurDeplacement(*this, b, e, x, y);
    };
    // Unlike the other forwarders, this one passes the inner list as sender, not the panel.
    n.SurContinuerEdition = [this](TListCoord c, TypeToucheDeValidation t, TListCoord& o) {
        // Unassigned: the offset the inner list computed stands.
        if (SurContinuerEdition) SurContinuerEdition(*Liste_, c, t, o);
    };
    // The owner's colours take precedence; otherwise the drag ghost colour depends on whether the
    // mouse is over the viewport and on whether the list is in drag-to-delete mode.
    n.SurAccederCouleursFantome = [this](TCouleur& fond, TCouleur& forme) {
        if (SurAccederCouleursFantome) {
            SurAccederCouleursFantome(*this, fond, forme);
            return;
        }
        const QPoint p = Liste_->viewport()->mapFromGlobal(QCursor::pos());
        CouleursFantomeSkin(Liste_->viewport()->rect().contains(p), Noyau().Mode() == TModeListe::GlisserSupprimer,
                            Noyau().FondSelection(), fond, forme);
    };
    // The layout is updated before the owner hears of the move.
    n.OnColumnMoved = [this](std::int32_t de, std::int32_t a) {
        Disposer();
        if (OnColumnMoved) OnColumnMoved(*this, de, a);
    };
    // A width change alters both the layout and the horizontal bar's range.
    n.OnColWidthsChanged = [this] {
        ColonnesChangees();
        if (OnColWidthsChanged) OnColWidthsChanged(*this);
    };
    n.SurTailleColonneChangee = [this](std::int32_t numero) {
        ColonnesChangees();
        if (SurTailleColonneChangee) SurTailleColonneChangee(*this, numero);
    };
    // Only the vertical range depends on the row count.
    n.OnRowCountChanged = [this] {
        BarreV_->MettreAJourBarre();
        if (OnRowCountChanged) OnRowCountChanged(*this);
    };
    // Row heights change both the layout and the vertical bar's range.
    n.OnRowHeightsChanged = [this] {
        Disposer();
        BarreV_->MettreAJourBarre();
        if (OnRowHeightsChanged) OnRowHeightsChanged(*this);
    };
    // A scroll repaints the viewport, lays out again and moves both bars to the new position
    // before telling the owner.
    n.OnTopLeftChanged = [this] {
        Liste_->viewport()->update();
        Disposer();
        BarreV_->SynchroniserPosition();
        BarreH_->SynchroniserPosition();
        if (OnTopLeftChanged) OnTopLeftChanged(*this);
    };
    // A pixel shift moves only the horizontal bar.
    n.SurDecalagePixels = [this](int) { BarreH_->SynchroniserPosition(); };
    n.SurAfficherInfos = [this] { AfficherInfos(); };
    // Both the viewport and the list are filtered; eventFilter tells them apart to route mouse and
    // key events.
    Liste_->viewport()->installEventFilter(this);
    Liste_->installEventFilter(this);
}

// Shared by the two column-width callbacks: layout first, then the horizontal range.
void TKSSkinListe::ColonnesChangees() {
    Disposer();
    BarreH_->MettreAJourBarre();
}

// Extraction shows the data rows, for example 12 rows with 1 fixed give "11"; Selection shows the
// selected rows; a label is only updated while automatic and visible, and the owner's handler runs
// either way.
void TKSSkinListe::AfficherInfos() {
    const TKrnStringListeNoyau& n = Noyau();
    if (LibelleExtraction_->Automatique && LibelleExtraction_->Visible())
        LibelleExtraction_->SetCaption(QString::number(n.RowCount() - n.FixedRows()));
    if (LibelleSelection_->Automatique && LibelleSelection_->Visible())
        LibelleSelection_->SetCaption(QString::number(n.NombreLignesSelectionnees()));
    if (SurAfficherInfos) SurAfficherInfos(*this);
}

// --- events of the widgets inside ---

bool TKSSkinListe::eventFilter(QObject* Objet, QEvent* Evenement) {
    auto* widget = qobject_cast<QWidget*>(Objet);
    // Non-widgets pass through, and so does every event once the destructor has cleared Liste_.
    if (widget == nullptr || Liste_ == nullptr) return false;
    switch (Evenement->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        // Drag events from any watched widget are consumed here, so no child handles drops itself.
        case QEvent::Drop: return EvenementGlisser(widget, Evenement);
        case QEvent::ChildPolished: {
            auto* ajout = qobject_cast<QWidget*>(static_cast<QChildEvent*>(Evenement)->child());
            // A widget added anywhere under a watched widget is watched too, along with its own
            // children.
            if (ajout != nullptr) SurveillerGlisser(ajout);
            return false;
        }
        default: break;
    }
    if (Objet == Liste_) {
        // Keys are reported to the owner but not consumed, so the inner list still handles them.
        if (Evenement->type() == QEvent::KeyPress && OnKeyDown) {
            auto* e = static_cast<QKeyEvent*>(Evenement);
            OnKeyDown(*this, e->key(), EtatTouchesSkinListe(e->modifiers()));
        }
        return false;
    }
    // From here on only the viewport's events are handled; every other watched widget passes
    // through.
    if (Objet != Liste_->viewport()) return false;
    switch (Evenement->type()) {
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(Evenement);
            const QPoint p = e->position().toPoint();
            // The hint is updated on each move, before the owner's handler.
            HintCellule(p.x(), p.y());
            if (OnMouseMove) OnMouseMove(*this, EtatTouchesSkinListe(e->modifiers()), p.x(), p.y());
            break;
        }
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(Evenement);
            const QPoint p = e->position().toPoint();
            // A press is reported and then still reaches the list, so selecting and dragging start
            // as usual.
            if (OnMouseDown)
                OnMouseDown(*this, BoutonSkinListe(e->button()), EtatTouchesSkinListe(e->modifiers()), p.x(), p.y());
            break;
        }
        case QEvent::MouseButtonRelease: {
            // The inner list ends its gesture first (a sizing or moving line, a drag and its timer); only then
            // the owner's handler, which may open a modal window over a list that no longer shows them.
            if (!OnMouseUp) break;
            auto* e = static_cast<QMouseEvent*>(Evenement);
            const QPoint p = e->position().toPoint();
            const TBoutonListe bouton = BoutonSkinListe(e->button());
            const unsigned etat = EtatTouchesSkinListe(e->modifiers());
            // The guard detects a panel deleted while the list handles the release; the event is
            // then consumed, since the list has already had it by hand and must not get it a
            // second time.
            QPointer<TKSSkinListe> garde(this);
            Liste_->TraiterEvenementVue(Evenement);
            if (garde != nullptr && OnMouseUp) OnMouseUp(*this, bouton, etat, p.x(), p.y());
            return true;
        }
        case QEvent::ContextMenu: {
            auto* e = static_cast<QContextMenuEvent*>(Evenement);
            e->accept();
            // The position is converted to panel coordinates, the form MenuContextuel expects.
            const QPoint p = Liste_->viewport()->mapTo(this, e->pos());
            // When no menu applies, the viewport gets the event.
            if (!MenuContextuel(p, e->reason() == QContextMenuEvent::Keyboard)) return false;
            return true;
        }
        default: break;
    }
    return false;
}

// Recurses over direct children; the panel itself gets neither a filter nor drop acceptance, only
// its descendants do.
void TKSSkinListe::SurveillerGlisser(QWidget* Widget) {
    if (Widget != this) {
        Widget->installEventFilter(this);
        Widget->setAcceptDrops(true);
    }
    for (QWidget* w : Widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) SurveillerGlisser(w);
    if (Widget == this) return;
}

bool TKSSkinListe::EvenementGlisser(QWidget* Widget, QEvent* Evenement) {
    // A leave is reported with a null source at the cursor's place in panel coordinates.
    if (Evenement->type() == QEvent::DragLeave) {
        if (OnEndDrag) {
            const QPoint p = mapFromGlobal(QCursor::pos());
            OnEndDrag(*this, nullptr, p.x(), p.y());
        }
        return true;
    }
    auto* e = static_cast<QDropEvent*>(Evenement);
    QObject* source = e->source();
    // A source inside the list counts as the list itself.
    if (auto* w = qobject_cast<QWidget*>(source); w != nullptr && (w == this || isAncestorOf(w))) source = this;
    const QPoint p = Widget->mapTo(this, e->position().toPoint());
    // A drop is only accepted when an OnDragDrop handler exists.
    if (Evenement->type() == QEvent::Drop) {
        if (OnDragDrop) {
            OnDragDrop(*this, source, p.x(), p.y());
            e->acceptProposedAction();
        } else {
            e->ignore();
        }
        return true;
    }
    // Enter and move are refused unless OnDragOver sets accepter to true.
    bool accepter = false;
    if (OnDragOver) OnDragOver(*this, source, p.x(), p.y(), accepter);
    if (accepter)
        e->acceptProposedAction();
    else
        e->ignore();
    return true;
}

// The owner's OnContextPopup can take over by returning true; false is returned only when the
// owner does not and there is no PopupMenu, so the caller's default handling runs.
bool TKSSkinListe::MenuContextuel(QPoint Position, bool Clavier) {
    if (OnContextPopup && OnContextPopup(*this, Position)) return true;
    if (PopupMenu == nullptr) return false;
    // From the keyboard, the menu opens at the panel's top-left corner.
    if (Clavier) {
        const QPoint g = mapToGlobal(QPoint(0, 0));
        PopupMenu->Popup(g.x(), g.y());
        return true;
    }
    const QPoint client = Liste_->viewport()->mapFrom(this, Position);
    const TListCoord c = Noyau().CelluleSousPoint(client.x(), client.y());
    // With the mouse, the menu only opens over a selected data row; elsewhere nothing opens, yet
    // the event still counts as handled.
    if (Noyau().EstLigneDonnees(c.Y) && Noyau().LigneEstSelectionnee(Noyau().EnregistrementDeLigne(c.Y))) {
        const QPoint g = mapToGlobal(Position);
        PopupMenu->Popup(g.x(), g.y());
    }
    return true;
}

void TKSSkinListe::contextMenuEvent(QContextMenuEvent* Evenement) {
    // The same rule for right clicks on the panel outside the viewport, such as on the bars or the
    // band.
    if (MenuContextuel(Evenement->pos(), Evenement->reason() == QContextMenuEvent::Keyboard))
        Evenement->accept();
    else
        TKSCustomPanelArrondi::contextMenuEvent(Evenement);
}

// --- hints ---

QString TKSSkinListe::HintCellule(int X, int Y) {
    // Returns the text now used as hint: a header hint, a cell hint or empty.
    TKrnStringListeNoyau& n = Noyau();
    const TListCoord cellule = n.CelluleSousPoint(X, Y);
    const auto effacer = [this] {
        Liste_->setToolTip(QString());
        CacherHints();
        DerniereHint_ = {};
    };
    if (!ShowHint_ || !n.EstLigneDonnees(cellule.Y) || cellule.X < 0) {
        // A header cell whose column has a hint (lists with header hints): the list's hint becomes the
        // column's, shown after the hint pause like any control's; not while the header's bubble or the
        // drag ghost shows.
        const QString entete =
            ShowHint_ && !n.BulleAffichee() && !n.FantomeAffiche() ? n.HintEnTeteSous(X, Y) : QString();
        if (entete.isEmpty()) {
            effacer();
            return {};
        }
        if (Liste_->toolTip() != entete) {
            CacherHints();
            Liste_->setToolTip(entete);
        }
        DerniereHint_ = {};
        return entete;
    }
    // Cells are given to the owner 1-based and counted from the first data row; with 1 fixed row,
    // cell (0, 3) becomes (1, 3).
    const QPoint courante(cellule.X + 1, cellule.Y - n.FixedRows() + 1);
    // The same cell as last time keeps the current tooltip without asking the owner again.
    if (courante == DerniereHint_) return Liste_->toolTip();
    QString nom;
    int sup = 0;
    // Without SurAccederHint, the tooltip already on the list is the candidate.
    QString hint = Liste_->toolTip();
    if (SurAccederHint) hint = SurAccederHint(*this, courante.x(), courante.y(), nom, sup);
    Liste_->setToolTip(hint);
    const bool autorise = SurAutoriserHint && SurAutoriserHint(*this, courante.y(), nom);
    // A column name given by the owner that the core finds sets the width; otherwise the cell's
    // own column width is used.
    const int largeurColonne = n.NumeroColonne(nom) > 0 ? n.LargeurColonne(nom) : n.ColWidth(cellule.X);
    const int largeurTexte = QFontMetrics(Liste_->font()).horizontalAdvance(hint);
    // A non-empty hint shows when the owner allows it, or when HintCelluleUtile judges it useful
    // from the column width, the text width and sup.
    if (hint.isEmpty() || (!autorise && !HintCelluleUtile(largeurColonne, largeurTexte, sup))) {
        effacer();
        return {};
    }
    DerniereHint_ = courante;
    // One hint window, the application's, for the list (a hint of another cell is replaced).
    AfficherHintControle(Liste_, Liste_->viewport()->mapToGlobal(QPoint(X, Y)));
    return hint;
}

// --- skin ---

void TKSSkinListe::RecolorerImage(QImage& Image) {
    // Does nothing without a skin, in design mode or on an empty image; the colours are mapped
    // from the reference set to the skin.
    TKSbsSkinData* skin = Skinnable_.GetKSSkinData();
    if (skin == nullptr || Skinnable_.EnConception || Image.isNull()) return;
    skin->RecolorerBitmaps(Image, JeuPredefini(kJeuReference), false);
}

void TKSSkinListe::AppliquerSkin(TKSbsSkinData* SkinData) {
    // SkinApplique_ stays false after a null skin, so PeindreFond calls AssurerSkin on each paint
    // until a skin is applied.
    SkinApplique_ = SkinData != nullptr;
    // A missing skin or an empty colour set falls back to the reference set.
    const TJeuxCouleurs& c =
        SkinData != nullptr && !SkinData->SkinJeuxCouleurs().EstVide() ? SkinData->SkinJeuxCouleurs()
                                                                         : JeuPredefini(kJeuReference);
    TKrnStringListeNoyau& n = Noyau();
    // Colour index 3 serves the panel, bars, grid lines and menu; 0 serves the fixed cells, free
    // area and band; 5 serves the fixed text, the Extraction label and the menu selection.
    FondSkinListe(this, c[3]);
    n.SetFixedColor(c[0]);
    // The selection background takes the core's own highlight colour, not one from the set.
    n.SetCouleurFondSelection(n.CouleurSurbrillance);
    n.SetCouleurFondLibre(c[0]);
    n.SetCouleurLignesDonnees(c[3]);
    n.SetCouleurLignesFixes(c[3]);
    n.SetCouleurTexteFixe(c[5]);
    n.SetCouleurTexteCreation(CouleurTexteListe());
    n.SetColor(kBlancSkinListe);
    n.SetCreateColor(CouleurLigneCreation());
    FondSkinListe(BarreV_, c[3]);
    FondSkinListe(BarreH_, c[3]);
    FondSkinListe(&BarreH_->Extraction(), c[5]);
    TexteSkinListe(&BarreH_->Extraction(), kBlancSkinListe);
    FondSkinListe(&BarreH_->Selection(), kGrisSkinListe);
    TexteSkinListe(&BarreH_->Selection(), kBlancSkinListe);
    FondSkinListe(Bande_, c[0]);
    // The same colours ReconstruireMenuTri gives a new menu, kept in step here for an existing
    // one.
    if (MenuTri_) {
        MenuTri_->Style.Color = c[3];
        MenuTri_->Style.BarColor = c[3];
        MenuTri_->Style.SelectedColor = c[5];
        MenuTri_->Style.SelectedBorderColor = c[3];
    }
    if (SkinData != nullptr) {
        // The pictures again from the module, recoloured to the new set (the levels below).
        for (TKSFlatBoutonImage* b : {BarreV_->Cle, BarreV_->Deploiement, BarreV_->Stat})
            if (b != nullptr)
                ChargerImageBouton(*b, b->property("ImageSkin").toByteArray().constData(),
                                   b->property("LegendeSkin").toString(), b->property("PointsSkin").toInt());
        for (skinnee::TCurseurTri* t : {Curseur1_, Curseur2_})
            if (t != nullptr) {
                QImage i = ChargerImageRessource(TClasseGraphique::Bitmap, "TriCurseur");
                RecolorerImage(i);
                t->DefinirImage(i);
            }
        MettreAJourNiveaux();
    }
    // The viewport is repainted on its own, in addition to the panel.
    Liste_->viewport()->update();
    update();
}

void TKSSkinListe::PeindreFond(QPainter& Peintre) {
    // The first paint after a skin became reachable applies it.
    if (!SkinApplique_) Skinnable_.AssurerSkin();
    TKSCustomPanelArrondi::PeindreFond(Peintre);
}

// --- layout ---

void TKSSkinListe::resizeEvent(QResizeEvent* Evenement) {
    TKSCustomPanelArrondi::resizeEvent(Evenement);
    Disposer();
}

void TKSSkinListe::Disposer() {
    // EnDisposition_ stops nested calls, since moving children triggers resize and label callbacks
    // that call Disposer again.
    if (Liste_ == nullptr || EnDisposition_) return;
    EnDisposition_ = true;
    // The band is needed when at least one sort cursor exists.
    const bool v = BarreV_->Necessaire(), h = BarreH_->Necessaire(), s = NombreTris() > 0;
    const TDispositionSkinListe d = DisposerSkinListe(width(), height(), v, h, s);
    const auto placer = [](QWidget* W, const TRectSkin& R, bool Visible) {
        // Negative sizes from the layout are clamped to zero before setGeometry.
        W->setGeometry(R.Left, R.Top, std::max(0, R.Width), std::max(0, R.Height));
        W->setVisible(Visible);
    };
    placer(Bande_, d.Bande, s);
    placer(BarreV_, d.BarreVerticale, v);
    placer(BarreH_, d.BarreHorizontale, h);
    placer(Liste_, d.Liste, true);
    const TCoinsArrondis coins =
        d.CoinArrondi ? TCoinsArrondis{TCoinsArrondisKind::akBasDroit} : TCoinsArrondis{};
    // The corners are only set when they differ from the current ones.
    if (!(Arrondi().CoinsArrondis() == coins)) Arrondi().SetCoinsArrondis(coins);
    BarreV_->Disposer();
    BarreH_->Disposer();
    // The guard is cleared before the cursors and bars are updated, so a Disposer reached from
    // those steps runs a full layout.
    EnDisposition_ = false;
    PlacerCurseurs();
    MettreAJourBarres();
}

void TKSSkinListe::MettreAJourBarres() {
    if (Liste_ == nullptr) return;
    BarreV_->MettreAJourBarre();
    BarreH_->MettreAJourBarre();
}

// Derived from the panel's bars, since the core's own setting is kept at ssNone.
TScrollStyle TKSSkinListe::ScrollBars() const {
    const bool v = BarreV_->BarreAffichee(), h = BarreH_->BarreAffichee();
    return v && h ? TScrollStyle::ssBoth : v ? TScrollStyle::ssVertical : h ? TScrollStyle::ssHorizontal
                                                                            : TScrollStyle::ssNone;
}

void TKSSkinListe::SetScrollBars(TScrollStyle Valeur) {
    BarreV_->AfficherBarre(Valeur == TScrollStyle::ssVertical || Valeur == TScrollStyle::ssBoth);
    BarreH_->AfficherBarre(Valeur == TScrollStyle::ssHorizontal || Valeur == TScrollStyle::ssBoth);
    Disposer();
}

// --- buttons of the vertical bar ---

void TKSSkinListe::ChargerImageBouton(TKSFlatBoutonImage& Bouton, const char* Image, const QString& Legende,
                                      int Points) {
    // The picture name, caption and size are kept on the button so that AppliquerSkin can rebuild
    // the same picture for a new skin.
    Bouton.setProperty("ImageSkin", QByteArray(Image));
    Bouton.setProperty("LegendeSkin", Legende);
    Bouton.setProperty("PointsSkin", Points);
    QImage image = ChargerImageRessource(TClasseGraphique::Bitmap, Image);
    if (!Legende.isEmpty()) {
        QFont police(QStringLiteral("arial"));
        police.setPointSize(Points);
        police.setBold(true);
        // The caption on each of the five frames.
        const int l = image.width() / 5;
        for (int i = 0; i < 5 && l > 0; ++i) {
            QImage etat = image.copy(i * l, 0, l, image.height());
            EcrireTexteSurImage(etat, Legende, police, 0x000000);
            QPainter p(&image);
            // Source mode makes the captioned frame replace the pixels, alpha included, instead of
            // blending with them.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(i * l, 0, etat);
        }
    }
    // Recolouring after the caption recolours the caption as well.
    RecolorerImage(image);
    Bouton.DefinirImage(&image);
}

TKSFlatBoutonImage* TKSSkinListe::CreerBouton(const char* Image, int Groupe) {
    // Group 0 gives a plain push button; any other group lets every button of the group be up, so
    // the button toggles.
    auto* b = new TKSFlatBoutonImage(BarreV_);
    b->SetGroupIndex(Groupe);
    if (Groupe != 0) b->SetAllowAllUp(true);
    ChargerImageBouton(*b, Image, {}, 0);
    b->show();
    return b;
}

void TKSSkinListe::SetAvecBoutonCle(bool Valeur) {
    // An unchanged value does nothing; false deletes the button and clears the bar's pointer.
    if (Valeur == AvecBoutonCle()) return;
    if (Valeur) {
        BarreV_->Cle = CreerBouton("ClefPourListe", 0);
        BarreV_->Cle->OnClick = [this](QWidget*) {
            if (OnBoutonCleClick) OnBoutonCleClick(*this);
        };
    } else {
        delete BarreV_->Cle;
        BarreV_->Cle = nullptr;
    }
    Disposer();
}

void TKSSkinListe::SetAvecBoutonDeploiement(bool Valeur) {
    if (Valeur == AvecBoutonDeploiement()) return;
    if (Valeur) {
        BarreV_->Deploiement = CreerBouton("DeployerPourListe", 2);
        BarreV_->Deploiement->OnClick = [this](QWidget*) {
            if (OnBoutonDeploiementClick) OnBoutonDeploiementClick(*this);
        };
    } else {
        delete BarreV_->Deploiement;
        BarreV_->Deploiement = nullptr;
    }
    Disposer();
}

void TKSSkinListe::SetAvecBoutonStat(bool Valeur) {
    if (Valeur == AvecBoutonStat()) return;
    if (Valeur) {
        BarreV_->Stat = CreerBouton("BtnListeVide", 3);
        // Loaded a second time with a "%" caption at 9 points, and these stored values are what a
        // skin change reloads.
        ChargerImageBouton(*BarreV_->Stat, "BtnListeVide", QStringLiteral("%"), 9);
        BarreV_->Stat->OnClick = [this](QWidget*) {
            if (OnBoutonStatClick) OnBoutonStatClick(*this);
        };
    } else {
        delete BarreV_->Stat;
        BarreV_->Stat = nullptr;
    }
    Disposer();
}

// Without a deployment button the list is not deployed, and the setter is ignored.
bool TKSSkinListe::EstDeployee() const { return BarreV_->Deploiement != nullptr && BarreV_->Deploiement->Down(); }
void TKSSkinListe::SetEstDeployee(bool Valeur) {
    if (BarreV_->Deploiement != nullptr) BarreV_->Deploiement->SetDown(Valeur);
}
bool TKSSkinListe::EstStatistique() const { return BarreV_->Stat != nullptr && BarreV_->Stat->Down(); }
void TKSSkinListe::SetEstStatistique(bool Valeur) {
    if (BarreV_->Stat != nullptr) BarreV_->Stat->SetDown(Valeur);
}

void TKSSkinListe::SetAvecBoutonSansCumul(bool Valeur) {
    if (Valeur == AvecSansCumul_) return;
    AvecSansCumul_ = Valeur;
    MettreAJourNiveaux();
}

void TKSSkinListe::SetNombreNiveaux(int Valeur) {
    // A count that DefinirNombre refuses or leaves unchanged keeps the current buttons.
    if (!Niveaux_.DefinirNombre(Valeur)) return;
    for (TKSFlatBoutonImage* b : BarreV_->Niveaux) delete b;
    BarreV_->Niveaux.clear();
    for (int i = 0; i < Niveaux_.Nombre(); ++i) {
        auto* b = new TKSFlatBoutonImage(BarreV_);
        b->resize(kCoteBoutonNiveau, kCoteBoutonNiveau);
        // Each button makes current the legend of its own index.
        b->OnClick = [this, i](QWidget*) {
            Niveaux_.DefinirCourant(Niveaux_.Legende(i), true);
            if (OnBoutonNiveauClick) OnBoutonNiveauClick(*this);
        };
        b->show();
        BarreV_->Niveaux.push_back(b);
    }
    MettreAJourNiveaux();
}

void TKSSkinListe::SetNiveauCourant(int Valeur) {
    // The second argument is true only when the sans-cumul button exists and there is at least one
    // level.
    Niveaux_.DefinirCourant(Valeur, BarreV_->SansCumul != nullptr && Niveaux_.Nombre() > 0);
}

void TKSSkinListe::MettreAJourNiveaux() {
    // Each level button shows its legend at 8 points over its picture.
    for (std::size_t i = 0; i < BarreV_->Niveaux.size(); ++i)
        ChargerImageBouton(*BarreV_->Niveaux[i], kImagesNiveauxSkin[i],
                           QString::number(Niveaux_.Legende(static_cast<int>(i))), 8);
    // The sans-cumul button exists only when wanted and at least one level exists; otherwise it is
    // deleted, and a button that already exists is kept.
    const bool sansCumul = AvecSansCumul_ && Niveaux_.Nombre() > 0;
    if (sansCumul && BarreV_->SansCumul == nullptr) {
        auto* b = new TKSFlatBoutonImage(BarreV_);
        b->OnClick = [this](QWidget*) {
            // Level 0 stands for no cumul.
            Niveaux_.DefinirCourant(0, true);
            if (OnBoutonNiveauClick) OnBoutonNiveauClick(*this);
        };
        b->show();
        BarreV_->SansCumul = b;
    } else if (!AvecSansCumul_ || Niveaux_.Nombre() == 0) {
        delete BarreV_->SansCumul;
        BarreV_->SansCumul = nullptr;
    }
    if (BarreV_->SansCumul != nullptr) ChargerImageBouton(*BarreV_->SansCumul, "CumulSans", {}, 0);
    Disposer();
}

// --- sort cursors ---

void TKSSkinListe::SetNombreTris(int Valeur) {
    // The count is read back from Tris_, which has the final say on it.
    Tris_->SetNombreTris(Valeur);
    const int n = Tris_->NombreTris();
    for (int k = 1; k <= 2; ++k) {
        skinnee::TCurseurTri*& c = k == 1 ? Curseur1_ : Curseur2_;
        // Cursors are created on first need and afterwards only hidden when the count drops.
        if (k <= n && c == nullptr) {
            c = new skinnee::TCurseurTri(*this, k, Bande_);
            QImage image = ChargerImageRessource(TClasseGraphique::Bitmap, "TriCurseur");
            RecolorerImage(image);
            c->DefinirImage(image);
            c->resize(c->width(), std::max(1, Bande_->height() - 2));
        }
        if (c != nullptr) c->setVisible(k <= n);
    }
    // The menu and layout follow the new count, including showing or hiding the band.
    ReconstruireMenuTri();
    Disposer();
}

void TKSSkinListe::ReconstruireMenuTri() {
    // With fewer than 2 cursors the menu is emptied but kept.
    if (NombreTris() < 2) {
        if (MenuTri_) MenuTri_->Items().Vider();
        return;
    }
    if (!MenuTri_) {
        MenuTri_ = std::make_unique<TKSPopupMenu>();
        MenuTri_->PopupComponent = Bande_;
        const TJeuxCouleurs& c = Skinnable_.GetKSSkinData() != nullptr && !Skinnable_.GetKSSkinData()->SkinJeuxCouleurs().EstVide()
                                     ? Skinnable_.GetKSSkinData()->SkinJeuxCouleurs()
                                     : JeuPredefini(kJeuReference);
        MenuTri_->Style.Color = c[3];
        MenuTri_->Style.BarColor = c[3];
        MenuTri_->Style.SelectedColor = c[5];
        MenuTri_->Style.SelectedBorderColor = c[3];
    }
    MenuTri_->Items().Vider();
    // One item per cursor, titled by its label or by the resource caption; choosing an item drops
    // that cursor at the last band click.
    for (int k = 1; k <= 2; ++k) {
        const QString libelle = CurseurTri(k)->Libelle();
        MenuTri_->Items().Ajouter(libelle.isEmpty() ? ChaineRessourceQt(KSSkinListe_RS_Trier) : libelle,
                                  [this, k] { PlacerCurseurSurClic(k); });
    }
}

void TKSSkinListe::ClicBande(int X, QPoint Global) {
    // The x is kept because, with two cursors, the menu item that uses it runs after the menu
    // closes.
    XClicBande_ = X;
    if (NombreTris() == 1)
        PlacerCurseurSurClic(1);
    else if (NombreTris() == 2 && MenuTri_)
        MenuTri_->Popup(Global.x(), Global.y());
}

void TKSSkinListe::PlacerCurseurSurClic(int K) {
    skinnee::TCurseurTri* c = CurseurTri(K);
    if (c == nullptr) return;
    // Tris_ computes the drop from the click x, the band width and the cursor picture width.
    Tris_->Deposer(K, XClicBande_, Bande_->width(), c->LargeurImage());
    PlacerCurseurs();
}

void TKSSkinListe::PlacerCurseurs() {
    if (NombreTris() == 0) return;
    Tris_->ReplacerCurseurs();
    for (int k = 1; k <= 2; ++k) {
        skinnee::TCurseurTri* c = CurseurTri(k);
        // A cursor being dragged keeps the position the drag gives it.
        if (c == nullptr || c->Glissement) continue;
        int gauche = 0;
        // Fallback places when Tris_ gives no place: a 16-pixel picture puts cursor 1 at 2 and
        // cursor 2 at 21.
        if (!Tris_->GaucheCurseur(k, c->LargeurImage(), gauche)) gauche = 2 + (k - 1) * (c->LargeurImage() + 3);
        c->move(gauche, 1);
    }
}

void TKSSkinListe::CurseurAppuye(skinnee::TCurseurTri& C, int XImage) {
    int decalage = 0;
    // Tris_ receives x clamped to the picture width and may refuse the press, in which case no
    // drag starts.
    if (!Tris_->Appuyer(std::min(XImage, C.LargeurImage()), C.LargeurImage(), decalage)) return;
    // A press on the label: the label's spacing counts too.
    if (XImage > C.LargeurImage()) decalage -= 3;
    C.Decalage = decalage;
    C.Glissement = true;
    C.raise();
    // The mouse pointer is hidden while the cursor itself stands in for it.
    C.setCursor(Qt::BlankCursor);
}

void TKSSkinListe::CurseurDeplace(skinnee::TCurseurTri& C, int XBande) {
    if (!C.Glissement) return;
    // The drag scrolls only while the horizontal bar is in use.
    TKrnStringListeNoyau& n = Noyau();
    const TScrollStyle avant = n.ScrollBars;
    // The core's scroll setting is swapped only for this call and restored right after.
    n.ScrollBars = BarreH_->BarreAffichee() ? TScrollStyle::ssHorizontal : TScrollStyle::ssNone;
    const int centre = Tris_->Glisser(XBande, C.Decalage, Bande_->width(), C.LargeurImage());
    n.ScrollBars = avant;
    // Tris_ returns the centre; the cursor's left edge is placed half a picture width before it.
    C.move(centre - C.LargeurImage() / 2, 1);
}

void TKSSkinListe::CurseurRelache(skinnee::TCurseurTri& C) {
    if (!C.Glissement) return;
    C.Glissement = false;
    C.unsetCursor();
    // The cursor drops at its current centre x.
    Tris_->Deposer(C.Numero(), C.x() + C.LargeurImage() / 2, Bande_->width(), C.LargeurImage());
    PlacerCurseurs();
}

void TKSSkinListe::CurseurDoubleClic(skinnee::TCurseurTri& C) {
    C.Glissement = false;
    // Ends the drag without a drop and without moving the cursor.
    Tris_->DoubleClic(C.Numero());
}

void TKSSkinListe::Repeindre() {
    Bande_->update();
    Liste_->viewport()->update();
    update();
}

// --- forwarded properties ---

void TKSSkinListe::SetColCount(std::int32_t Valeur) {
    // A new column count changes only the horizontal range.
    Noyau().SetColCount(Valeur);
    BarreH_->MettreAJourBarre();
}

void TKSSkinListe::SetBorderStyle(TBorderStyle Valeur) {
    Noyau().BorderStyle = Valeur;
    // The list applies the new border before the layout is recomputed.
    Liste_->AppliquerStyle();
    Disposer();
}

// The state is the inner list's; the panel itself stays enabled.
bool TKSSkinListe::Enabled() const { return Liste_->isEnabled(); }
void TKSSkinListe::SetEnabled(bool Valeur) { Liste_->setEnabled(Valeur); }

void TKSSkinListe::changeEvent(QEvent* Evenement) {
    TKSCustomPanelArrondi::changeEvent(Evenement);
    // The panel's font is handed on to the inner list.
    if (Evenement->type() == QEvent::FontChange && Liste_ != nullptr) Liste_->setFont(font());
}

void TKSSkinListe::DefinirNombreLignes(std::int32_t Nombre, int ModeDefilement, std::int32_t Premier) {
    // A new count updates the vertical range through OnRowCountChanged.
    Noyau().DefinirNombreLignes(Nombre, ModeDefilement, Premier);
}

std::int32_t TKSSkinListe::AjouterColonne(const QString& Nom, std::int32_t Largeur, const QString& Bulle,
                                          TProcSaisieColonne Saisie, TProcDessinColonne Donnees,
                                          TProcDessinColonne Creation, TProcDessinColonne Entete) {
    // Returns the number the core gives the new column.
    const std::int32_t n = Noyau().AjouterColonne(Nom, Largeur, Bulle, std::move(Saisie), std::move(Donnees),
                                                  std::move(Creation), std::move(Entete));
    BarreH_->MettreAJourBarre();
    return n;
}

void TKSSkinListe::SupprimerColonnes() {
    Noyau().SupprimerColonnes();
    Disposer();
}

// --- widths ---

int TKSSkinListe::LargeurNecessaire() const {
    const TKrnStringListeNoyau& n = Noyau();
    std::vector<int> largeurs;
    for (std::int32_t c = 0; c < n.ColCount(); ++c) largeurs.push_back(n.ColWidth(c));
    // Sums the column widths with the core's vertical line width, adds the vertical bar's width
    // when it would show inside the panel, and flags a single border.
    return LargeurNecessaireSkin(largeurs, n.LargeurLigneVerticale(), BarreV_->isVisibleTo(this) ? BarreV_->width() : 0,
                                 n.BorderStyle == TBorderStyle::bsSingle);
}

int TKSSkinListe::LargeurMinimale() const {
    const TKrnStringListeNoyau& n = Noyau();
    // The same sum with every column at width 0, so only lines, bar and border count.
    const std::vector<int> largeurs(static_cast<std::size_t>(std::max(0, n.ColCount())), 0);
    return LargeurNecessaireSkin(largeurs, n.LargeurLigneVerticale(), BarreV_->isVisibleTo(this) ? BarreV_->width() : 0,
                                 n.BorderStyle == TBorderStyle::bsSingle);
}

int TKSSkinListe::LargeurAjusteeColonneId(std::int32_t Numero) const {
    // The width a column needs to fill the panel: a panel of 300 that needs 280 gives a 50-pixel
    // column 70; a list wider than the panel gives less than the current width.
    return width() + Noyau().LargeurColonneId(Numero) - LargeurNecessaire();
}

int TKSSkinListe::LargeurAjusteeColonne(const QString& Nom) const {
    const std::int32_t numero = Noyau().NumeroColonne(Nom);
    // An unknown name gives 0.
    return numero > 0 ? LargeurAjusteeColonneId(numero) : 0;
}

// White for an unskinned list or one not placed in a TKSSkinListe, grey when skinned without a
// usable colour set, otherwise colour 1 of the skin's set.
TCouleur CouleurFondListeSkinee(const TKrnCustomList& Grille) {
    const auto* liste = dynamic_cast<const TKSSkinListe*>(Grille.parentWidget());
    if (!Grille.Noyau().Skinne() || liste == nullptr) return kBlancSkinListe;
    const TKSbsSkinData* skin = liste->GetKSSkinData();
    return skin != nullptr && !skin->SkinJeuxCouleurs().EstVide() ? skin->SkinJeuxCouleurs()[1] : kGrisSkinListe;
}

std::int32_t AfficherBulleCelluleTronquee(TKSSkinListe& Liste, QPoint Position, const std::bitset<104>& Toujours,
                                          const TRoutineHintCellule& Routine) {
    // A single last cell shared by every list that calls this function.
    static QPoint derniere;
    TKrnStringList& interne = Liste.Liste();
    TKrnStringListeNoyau& n = Liste.Noyau();
    const auto effacer = [&] {
        interne.setToolTip(QString());
        CacherHints();
        derniere = {};
        return 0;
    };
    const TListCoord cellule = n.CelluleSousPoint(Position.x(), Position.y());
    // Returns 0 after clearing the hint, or the hinted cell's 1-based data row.
    if (!Liste.ShowHint() || !n.EstLigneDonnees(cellule.Y) || cellule.X < 0) return effacer();
    const QPoint courante(cellule.X + 1, cellule.Y - n.FixedRows() + 1);
    if (courante == derniere) return courante.y();
    QString nom;
    // The routine is expected to put the text on the inner list's tooltip and may name the cell's
    // column.
    if (Routine) Routine(interne, courante.x(), courante.y(), nom);
    const QString hint = interne.toolTip();
    // Toujours is indexed by the 1-based column; columns from 104 on are never forced and show
    // only when the text is judged useful.
    const bool toujours = courante.x() < static_cast<int>(Toujours.size()) && Toujours.test(static_cast<std::size_t>(courante.x()));
    const int largeurColonne = n.NumeroColonne(nom) > 0 ? n.LargeurColonne(nom) : n.ColWidth(cellule.X);
    if (hint.isEmpty() ||
        (!toujours && !HintCelluleUtile(largeurColonne, QFontMetrics(interne.font()).horizontalAdvance(hint), 0)))
        return effacer();
    derniere = courante;
    AfficherHintControle(&interne, interne.viewport()->mapToGlobal(Position));
    return courante.y();
}
