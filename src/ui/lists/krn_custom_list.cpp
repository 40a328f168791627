/*
 * Qt widget shell around a list core (TKrnListeNoyau). The widget is a scroll area whose viewport
 * events, keys, focus changes and scroll bar actions are forwarded to the core. The core calls
 * back into the widget for geometry, invalidation, scroll bar ranges, cursors, hints and the
 * shared ghost window. The constructor builds the core first, because every later step reads it.
 * The destructor frees the ghost only when this list's core shows it, and releases the cursors
 * after the core is gone.
 */
#include "ui/lists/krn_custom_list.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "ui/controls/curseurs.h"
#include "ui/controls/dessin.h"
#include "ui/controls/hints.h"
#include "ui/controls/menus/popup_menu.h"
#include "ui/dialogs/cadre.h"
#include "ui/lists/fantome.h"

namespace {

// Only Shift, Ctrl and Alt are mapped; other modifiers are dropped.
unsigned EtatTouches(Qt::KeyboardModifiers M) {
    unsigned e = 0;
    if (M & Qt::ShiftModifier) e |= ssShift;
    if (M & Qt::ControlModifier) e |= ssCtrl;
    if (M & Qt::AltModifier) e |= ssAlt;
    return e;
}

// Any button other than right or middle counts as the left button.
TBoutonListe BoutonListeQt(Qt::MouseButton B) {
    switch (B) {
        case Qt::RightButton: return TBoutonListe::Droit;
        case Qt::MiddleButton: return TBoutonListe::Milieu;
        default: return TBoutonListe::Gauche;
    }
}

// Reads the application palette, not this widget's palette.
TCouleur CouleurRole(QPalette::ColorRole Role) {
    return TUtilitairesCouleur::PixelVersCouleur(QApplication::palette().color(Role).rgb());
}

}  // namespace

TKrnCustomList::TKrnCustomList(QWidget* Parent, const TFabriqueNoyau& Fabrique) : QAbstractScrollArea(Parent) {
    // An empty factory falls back to the default core. Either way the core receives this widget as
    // its host.
    Noyau_ = Fabrique ? Fabrique(*this) : std::make_unique<TKrnListeNoyau>(*this);
    setFocusPolicy(Qt::StrongFocus);
    // Tracking lets moves without a held button reach SourisDeplacee.
    viewport()->setMouseTracking(true);
    // The core must paint every pixel of the update rectangle, because Qt does not erase the
    // background first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    ResoudreCouleurs();
    AppliquerStyle();
    AcquerirCurseurs();
    // Bar actions, not value changes, are forwarded, so the setValue calls in MettreAJourBarres do
    // not drive the core back.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int a) { Action(true, a); });
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int a) { Action(false, a); });
}

TKrnCustomList::~TKrnCustomList() {
    // The ghost is shared by the whole process; this list destroys it only when its own core shows
    // it.
    if (Noyau_->FantomeAffiche() || Noyau_->BulleAffichee()) ::DetruireFantome();
    Noyau_.reset();
    LibererCurseurs();
}

void TKrnCustomList::ResoudreCouleurs() {
    TKrnListeNoyau& n = *Noyau_;
    n.CouleurPolice = CouleurRole(QPalette::WindowText);
    n.CouleurSurbrillance = CouleurRole(QPalette::Highlight);
    n.CouleurTexteSurbrillance = CouleurRole(QPalette::HighlightedText);
    n.CouleurSurbrillanceBouton = CouleurRole(QPalette::Light);
    n.SetColor(CouleurRole(QPalette::Base));
    n.SetFixedColor(CouleurRole(QPalette::Button));
}

void TKrnCustomList::AppliquerStyle() {
    const bool bordure = Noyau_->BorderStyle == TBorderStyle::bsSingle;
    // A single border is a sunken 2-pixel panel, which is why LargeurExterieure adds 4 pixels.
    setFrameStyle(bordure ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    setLineWidth(bordure ? 2 : 0);
    const TScrollStyle s = Noyau_->ScrollBars;
    // Each bar appears only as needed, and only when ScrollBars allows it.
    setVerticalScrollBarPolicy(s == TScrollStyle::ssVertical || s == TScrollStyle::ssBoth ? Qt::ScrollBarAsNeeded
                                                                                         : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(s == TScrollStyle::ssHorizontal || s == TScrollStyle::ssBoth
                                     ? Qt::ScrollBarAsNeeded
                                     : Qt::ScrollBarAlwaysOff);
    MettreAJourBarres();
}

QWidget* TKrnCustomList::ConteneurDeListe() const {
    // Returns the nearest ancestor that is a window or a TKSCustomFrame, or nullptr when there is
    // none.
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
        if (w->isWindow() || dynamic_cast<TKSCustomFrame*>(w) != nullptr) return w;
    return nullptr;
}

QWidget* TKrnCustomList::WidgetListe() { return viewport(); }

QRect TKrnCustomList::RectangleCellules(int Colonne, int Ligne) const {
    const TRectListe r = Noyau_->RectangleCellules(Colonne, Ligne, Colonne, Ligne);
    // The core's rectangles have exclusive right and bottom edges, so width is Right - Left.
    if (r.Vide()) return {};
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

QFont TKrnCustomList::PoliceCellules() const { return font(); }

QRect TKrnCustomList::RectangleEcran(int Colonne, int Ligne) const {
    const QRect r = RectangleCellules(Colonne, Ligne);
    // Viewport coordinates are turned into screen coordinates; an empty rectangle stays empty.
    return r.isEmpty() ? r : r.translated(viewport()->mapToGlobal(QPoint(0, 0)));
}

int TKrnCustomList::LargeurExterieure() const {
    // The outer width as the layout counts it: the client width, the vertical bar and the 2-pixel frame.
    return viewport()->width() + LargeurBarreVerticale() +
           (Noyau_ && Noyau_->BorderStyle == TBorderStyle::bsSingle ? 4 : 0);
}

int TKrnCustomList::HauteurExterieure() const { return height(); }
int TKrnCustomList::HauteurClient() const { return viewport()->height(); }
int TKrnCustomList::LargeurClient() const { return viewport()->width(); }

int TKrnCustomList::LargeurBarreVerticale() const {
    // isVisibleTo(this) still counts the bar while the window itself is hidden.
    return verticalScrollBar()->isVisibleTo(this) ? verticalScrollBar()->width() : 0;
}

void TKrnCustomList::Invalider() { viewport()->update(); }

void TKrnCustomList::InvaliderRect(const TRectListe& Rect) {
    viewport()->update(QRect(Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top));
}

void TKrnCustomList::MettreAJourBarres() {
    // Guards against re-entry: setRange can show or hide a bar, which resizes the viewport and
    // calls resizeEvent, which comes back here.
    if (!Noyau_ || MajBarres_) return;
    MajBarres_ = true;
    for (bool vertical : {true, false}) {
        QScrollBar* barre = vertical ? verticalScrollBar() : horizontalScrollBar();
        // Not blocked: the scroll area shows or hides the bar on its range signal.
        const int max = Noyau_->MaximumBarre(vertical);
        barre->setRange(0, max);
        // With horizontal pixel scrolling, a page is the client width and a step is the width of
        // "0".
        if (!vertical && Noyau_->DefilementPixels()) {
            barre->setPageStep(std::max(1, LargeurClient()));
            barre->setSingleStep(LargeurZero());
        } else {
            const std::int64_t total = vertical ? Noyau_->RowCount() - Noyau_->FixedRows()
                                                : Noyau_->ColCount() - Noyau_->FixedCols() - Noyau_->RightFixedCols();
            const std::int64_t visibles = vertical ? Noyau_->VisibleRowCount() : Noyau_->VisibleColCount();
            // The page step is proportional on a 32767 scale. For example, 100 scrolling rows with
            // 20 visible give 6553; no scrolling rows give 1. The 64-bit product keeps 32767 *
            // visibles from overflowing.
            barre->setPageStep(total > 0 ? static_cast<int>(std::max<std::int64_t>(1, 32767 * visibles / total)) : 1);
        }
        barre->setValue(Noyau_->PositionBarre(vertical));
    }
    MajBarres_ = false;
}

void TKrnCustomList::Action(bool Vertical, int ActionBarre) {
    QScrollBar* barre = Vertical ? verticalScrollBar() : horizontalScrollBar();
    TCodeDefilement code;
    switch (ActionBarre) {
        case QAbstractSlider::SliderSingleStepAdd: code = TCodeDefilement::LigneBas; break;
        case QAbstractSlider::SliderSingleStepSub: code = TCodeDefilement::LigneHaut; break;
        case QAbstractSlider::SliderPageStepAdd: code = TCodeDefilement::PageBas; break;
        case QAbstractSlider::SliderPageStepSub: code = TCodeDefilement::PageHaut; break;
        case QAbstractSlider::SliderToMinimum: code = TCodeDefilement::Haut; break;
        case QAbstractSlider::SliderToMaximum: code = TCodeDefilement::Bas; break;
        case QAbstractSlider::SliderMove:
            // A move while the thumb is held is tracking; any other move is a final position.
            code = barre->isSliderDown() ? TCodeDefilement::Suivi : TCodeDefilement::Position;
            break;
        // Other actions, such as SliderNoAction, are ignored.
        default: return;
    }
    Noyau_->Defiler(Vertical, code, barre->sliderPosition());
    // The core may round or clamp the requested position, so the thumb is set back to the core's
    // position.
    barre->setSliderPosition(Noyau_->PositionBarre(Vertical));
}

bool TKrnCustomList::PrendreFocus() {
    // A hidden list reports success without taking focus.
    if (!isVisible()) return true;
    if (focusPolicy() != Qt::NoFocus && isEnabled()) setFocus(Qt::MouseFocusReason);
    // The form's active control (set even while its window is not the active one).
    return window()->focusWidget() == this;
}

QPoint TKrnCustomList::VersEcran(QPoint Client) const { return viewport()->mapToGlobal(Client); }

void TKrnCustomList::DefinirCurseur(TCurseurListe Curseur) {
    switch (Curseur) {
        case TCurseurListe::Defaut: viewport()->unsetCursor(); break;
        case TCurseurListe::SeparationHorizontale: viewport()->setCursor(Qt::SplitHCursor); break;
        case TCurseurListe::SeparationVerticale: viewport()->setCursor(Qt::SplitVCursor); break;
        case TCurseurListe::Hint:
            viewport()->setCursor(CurseurNomme(Noyau().NumeroCurseurHint()));
            break;
    }
}

// At least 1, so the single step never becomes zero.
int TKrnCustomList::LargeurZero() const { return std::max(1, QFontMetrics(font()).horizontalAdvance(QLatin1Char('0'))); }

void TKrnCustomList::AfficherFantome(const TDemandeFantome& Demande) {
    // Skinne, Bulle, the font and the first size apply only to a new window. An existing ghost
    // keeps them and only takes the new text, colours and position.
    const bool nouveau = Fantome() == nullptr;
    TFantome& f = CreerFantome();
    if (nouveau) {
        f.Skinne = Noyau_->Skinne();
        f.Bulle = Demande.Bulle;
        QFont police = font();
        // A bubble uses the Arial family at the list's font size.
        if (Demande.Bulle) police.setFamily(QStringLiteral("Arial"));
        f.setFont(police);
        f.resize(Demande.Largeur, Demande.Hauteur);
    }
    f.SetTexte(Demande.Texte);
    f.SetCouleurs(Demande.Fond, Demande.Forme);
    // Placed after the text is set, so the measured width matches the new text.
    f.Placer(Demande.Position);
    if (!f.isVisible()) {
        f.show();
        // Raising is skipped on the offscreen platform.
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) f.raise();
    }
}

// Destroys the process-wide ghost, whichever list created it.
void TKrnCustomList::DetruireFantome() { ::DetruireFantome(); }

void TKrnCustomList::SuspendreHints() {
    // A repeated suspend is ignored, so the saved tooltip is not overwritten by the empty one.
    if (HintsSuspendus_) return;
    HintsSuspendus_ = true;
    HintSauve_ = toolTip();
    setToolTip(QString());
    CacherHints();
}

void TKrnCustomList::RestaurerHints() {
    if (!HintsSuspendus_) return;
    HintsSuspendus_ = false;
    setToolTip(HintSauve_);
}

TRectListe TKrnCustomList::LimitesControle() const {
    const QPoint origine = viewport()->mapTo(this, QPoint(0, 0));
    // The whole control's bounds in viewport coordinates. For example, a 2-pixel frame puts the
    // origin at (2, 2) and gives (-2, -2, width - 2, height - 2).
    return {-origine.x(), -origine.y(), width() - origine.x(), height() - origine.y()};
}

bool TKrnCustomList::viewportEvent(QEvent* Evenement) {
    switch (Evenement->type()) {
        case QEvent::Paint: {
            const QRect r = static_cast<QPaintEvent*>(Evenement)->rect();
            QPainter peintre(viewport());
            peintre.setFont(font());
            // A QRect's right() and bottom() are inclusive, so + 1 makes them exclusive for the
            // core.
            Noyau_->Peindre(peintre, {r.left(), r.top(), r.right() + 1, r.bottom() + 1});
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* e = static_cast<QMouseEvent*>(Evenement);
            const QPoint p = e->position().toPoint();
            // A double click reaches the core as a press with the last argument set to true.
            Noyau_->SourisEnfoncee(BoutonListeQt(e->button()), EtatTouches(e->modifiers()), p.x(), p.y(),
                                   Evenement->type() == QEvent::MouseButtonDblClick);
            return true;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(Evenement);
            const QPoint p = e->position().toPoint();
            Noyau_->SourisDeplacee(EtatTouches(e->modifiers()), p.x(), p.y());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(Evenement);
            const QPoint p = e->position().toPoint();
            Noyau_->SourisRelachee(BoutonListeQt(e->button()), EtatTouches(e->modifiers()), p.x(), p.y());
            return true;
        }
        case QEvent::Wheel: {
            auto* e = static_cast<QWheelEvent*>(Evenement);
            // Partial wheel deltas add up until they reach 120, one notch. Division truncates
            // toward zero, so 60 + 90 gives 1 notch with 30 left, and -150 gives -1 with -30 left.
            ResteMolette_ += e->angleDelta().y();
            const int crans = ResteMolette_ / 120;
            ResteMolette_ -= crans * 120;
            if (crans != 0) Noyau_->Molette(crans);
            e->accept();
            // The wheel event is consumed, so the scroll area's own wheel scrolling never runs.
            return true;
        }
        case QEvent::ContextMenu: {
            auto* e = static_cast<QContextMenuEvent*>(Evenement);
            // Accepted in every case, so the event never reaches a parent.
            e->accept();
            // Only a right click on a selected record opens the menu; the menu key opens none.
            if (e->reason() == QContextMenuEvent::Mouse && PopupMenu != nullptr &&
                Noyau_->MenuContextuelPermis(e->pos().x(), e->pos().y()))
                PopupMenu->Popup(e->globalPos().x(), e->globalPos().y());
            return true;
        }
        case QEvent::Enter:
            if (Noyau_->OnMouseEnter) Noyau_->OnMouseEnter();
            break;
        case QEvent::Leave:
            // While a button is held the mouse is the list's: a drag out of it goes on.
            if (QApplication::mouseButtons() == Qt::NoButton) Noyau_->SourisSortie();
            break;
        default: break;
    }
    return QAbstractScrollArea::viewportEvent(Evenement);
}

void TKrnCustomList::keyPressEvent(QKeyEvent* Evenement) {
    bool traite = Noyau_->ToucheEnfoncee(Evenement->key(), EtatTouches(Evenement->modifiers()));
    const QString texte = Evenement->text();
    if (!texte.isEmpty() && !(Evenement->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        traite = Noyau_->Caractere(texte.at(0)) || traite;
    // Keys neither call handles go to the scroll area's default handling.
    if (!traite) QAbstractScrollArea::keyPressEvent(Evenement);
}

void TKrnCustomList::focusInEvent(QFocusEvent* Evenement) {
    QAbstractScrollArea::focusInEvent(Evenement);
    const TListCoord c = Noyau_->Courant();
    // Repaints the current cell so it can show the focus state.
    InvaliderRect(Noyau_->RectangleCellules(c.X, c.Y, c.X, c.Y));
}

void TKrnCustomList::focusOutEvent(QFocusEvent* Evenement) {
    QAbstractScrollArea::focusOutEvent(Evenement);
    // Losing focus ends any ghost first.
    Noyau_->FinFantome();
    const TListCoord c = Noyau_->Courant();
    InvaliderRect(Noyau_->RectangleCellules(c.X, c.Y, c.X, c.Y));
}

void TKrnCustomList::resizeEvent(QResizeEvent* Evenement) {
    QAbstractScrollArea::resizeEvent(Evenement);
    // A new size changes the visible counts, so the bar ranges and page steps are recomputed.
    MettreAJourBarres();
}

bool TKrnCustomList::focusNextPrevChild(bool Suivant) {
    // With goTabs, Tab does not move focus; returning false lets it arrive as a key press.
    if (Noyau_->AOption(goTabs)) return false;
    return QAbstractScrollArea::focusNextPrevChild(Suivant);
}

// Context menus are handled in viewportEvent; this stops events from the rest of the control
// reaching a parent.
void TKrnCustomList::contextMenuEvent(QContextMenuEvent* Evenement) { Evenement->accept(); }
