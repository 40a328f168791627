/*
 * Drives the skinned memo: a QPlainTextEdit with its own bars off, an outline painted by a
 * TKSCustomArrondi, and an external skinned scroll bar kept in step with the editor's hidden
 * vertical bar. Text, scroll, range, size, show and hide changes all pass through
 * MettreAJourAscenseur, which pushes ReglageAscenseurMemo's values to the external bar; moving
 * that bar calls SurBarre, which sets the hidden bar back. MiseAJour_ stays raised during the push
 * so the two bars do not feed each other. The context menu is rebuilt on each opening from the
 * present undo, selection and clipboard state.
 */
#include "ui/controls/skinnes/memo_skin.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>

#include <algorithm>

#include "ui/controls/menus/popup_menu.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/controls/skinnes/regles_controles_skin.h"

TReglageAscenseur ReglageAscenseurMemo(bool MemoVisible, int Lignes, int LignesVisibles, int PremiereLigne) {
    TReglageAscenseur r;
    if (!MemoVisible || Lignes <= LignesVisibles) return r;
    r.Visible = true;
    r.Maximum = Lignes;
    r.Page = LignesVisibles + 1;
    r.Position = PremiereLigne;
    return r;
}

TKSSkinMemo::TKSSkinMemo(QWidget* Parent)
    : QPlainTextEdit(Parent), TKSSkinnableDelegue(this), Arrondi_(std::make_unique<TKSCustomArrondi>(this)) {
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Arrondi_->Chargement = true;
    Arrondi_->SetParentRayonCourbure(false);
    Arrondi_->SetParentCoinsArrondis(false);
    Arrondi_->SetRayonCourbure(2);
    Arrondi_->SetCoinsArrondis(TCoinsArrondis(0x0F));
    Arrondi_->SetBordure(true);
    Arrondi_->SetLargeurBordure(1);
    Arrondi_->CouleurBordure().SetCouleurActive(0xB3B3B3);
    Arrondi_->CouleurBordure().SetCouleurInactive(0xB3B3B3);
    Arrondi_->Chargement = false;
    // A skin changes nothing of the memo's own look.
    Skinnable_.SetSurChangementSkin([](TKSbsSkinData*) {});
    // Each text change recounts lines for the bar and repaints the viewport.
    QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] {
        MettreAJourAscenseur();
        viewport()->update();
    });
    QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int) { MettreAJourAscenseur(); });
    QObject::connect(verticalScrollBar(), &QScrollBar::rangeChanged, this,
                     [this](int, int) { MettreAJourAscenseur(); });
}

TKSSkinMemo::~TKSSkinMemo() {
    Arrondi_->DetacherControle();
    Skinnable_.Detacher(false);
}

void TKSSkinMemo::SetVScrollBar(TKSbsSkinScrollBar* Barre) {
    // The old bar is cut from this memo's slots so it no longer scrolls it.
    if (Barre_) QObject::disconnect(Barre_, nullptr, this, nullptr);
    Barre_ = Barre;
    if (Barre == nullptr) return;
    // The new bar starts at range 0; while the memo is hidden the update leaves it at 0..0 and
    // hides it.
    Barre->setRange(0, 0);
    Barre->setValue(0);
    QObject::connect(Barre, &QScrollBar::valueChanged, this, [this](int Position) { SurBarre(Position); });
    MettreAJourAscenseur();
}

int TKSSkinMemo::LignesVisibles() const {
    const int hauteur = QFontMetrics(font()).size(Qt::TextSingleLine, QStringLiteral("Wq")).height();
    // Guards the division; otherwise partial lines are dropped, e.g. a 100-pixel viewport with
    // 16-pixel lines gives 6.
    if (hauteur <= 0) return 1;
    return viewport()->height() / hauteur;
}

int TKSSkinMemo::NombreLignes() const {
    int lignes = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        lignes += b.isVisible() ? std::max(1, b.lineCount()) : 0;
    return lignes;
}

int TKSSkinMemo::PremiereLigneVisible() const {
    // Line-based scrolling: the editor's own (hidden) bar counts lines.
    return verticalScrollBar()->value();
}

void TKSSkinMemo::MettreAJourAscenseur() {
    // setValue below emits the bar's valueChanged, reaching SurBarre, which returns while the flag
    // is raised; signals from the hidden bar during the push also return here.
    if (!Barre_ || MiseAJour_) return;
    MiseAJour_ = true;
    const TReglageAscenseur r = ReglageAscenseurMemo(isVisible(), NombreLignes(), LignesVisibles(),
                                                     PremiereLigneVisible());
    // The bar's largest position is the last line that can head the view.
    Barre_->setRange(r.Minimum, r.Visible ? std::max(r.Minimum, r.Maximum - r.Page + 1) : r.Maximum);
    // The page step stays at least 1 even when the bar is hidden with page 0.
    Barre_->setPageStep(std::max(1, r.Page));
    Barre_->setValue(r.Position);
    Barre_->setVisible(r.Visible);
    MiseAJour_ = false;
}

void TKSSkinMemo::SurBarre(int Position) {
    if (MiseAJour_) return;
    verticalScrollBar()->setValue(Position);
    viewport()->update();
}

TKSSkinPopupMenu& TKSSkinMemo::CreerMenuEdition() {
    // Reset first so the previous menu is freed before the new one is built.
    Menu_.reset();
    Menu_ = std::make_unique<TKSSkinPopupMenu>();
    Menu_->PopupComponent = this;
    const QTextCursor curseur = textCursor();
    TEtatEdition etat;
    etat.PeutAnnuler = document()->isUndoAvailable();
    etat.LectureSeule = isReadOnly();
    etat.PressePapiersTexte = PressePapiersAvecTexte();
    etat.DebutSelection = curseur.selectionStart();
    etat.LongueurSelection = curseur.selectionEnd() - curseur.selectionStart();
    // characterCount includes the closing paragraph separator, so an empty document gives 1 - 1 =
    // 0.
    etat.LongueurTexte = std::max(0, document()->characterCount() - 1);
    // The actions hold a QPointer, so an item chosen after the memo is gone does nothing.
    QPointer<TKSSkinMemo> memo(this);
    TActionsEdition actions;
    actions.Annuler = [memo] { if (memo) memo->undo(); };
    actions.Couper = [memo] { if (memo) memo->cut(); };
    actions.Copier = [memo] { if (memo) memo->copy(); };
    actions.Coller = [memo] { if (memo) memo->paste(); };
    // Delete does nothing on a read-only memo and removes only the selection.
    actions.Supprimer = [memo] {
        if (!memo || memo->isReadOnly()) return;
        QTextCursor c = memo->textCursor();
        c.removeSelectedText();
        memo->setTextCursor(c);
    };
    actions.SelectionnerTout = [memo] { if (memo) memo->selectAll(); };
    RemplirMenuEdition(*Menu_, etat, actions);
    // OnPopup sees the filled menu and can change it before it is shown.
    if (OnPopup) OnPopup(*Menu_);
    return *Menu_;
}

void TKSSkinMemo::OuvrirMenu(QPoint PointEcran, bool DuClavier) {
    const QPoint point = DuClavier ? mapToGlobal(QPoint(width() / 2, height() / 2)) : PointEcran;
    // The memo's own PopupMenu wins; the edit menu is then not built at all.
    if (PopupMenu != nullptr) return PopupMenu->Popup(point.x(), point.y());
    CreerMenuEdition().Popup(point.x(), point.y());
}

void TKSSkinMemo::paintEvent(QPaintEvent* Evenement) {
    Skinnable_.AssurerSkin();
    QPlainTextEdit::paintEvent(Evenement);
    QPainter peintre(viewport());
    // The rounded region covers one pixel past its rectangle's right and bottom edges: the rectangle stops
    // one short, so that the outline and the cut corners lie inside the memo.
    Arrondi_->PeindreContour(true, peintre, rect().adjusted(0, 0, -1, -1));
}

void TKSSkinMemo::resizeEvent(QResizeEvent* Evenement) {
    Arrondi_->SetRegionAJour(true);
    QPlainTextEdit::resizeEvent(Evenement);
    MettreAJourAscenseur();
    update();
}

void TKSSkinMemo::showEvent(QShowEvent* Evenement) {
    QPlainTextEdit::showEvent(Evenement);
    MettreAJourAscenseur();
}

void TKSSkinMemo::hideEvent(QHideEvent* Evenement) {
    QPlainTextEdit::hideEvent(Evenement);
    MettreAJourAscenseur();
}

void TKSSkinMemo::wheelEvent(QWheelEvent* Evenement) {
    // Any non-zero vertical delta moves exactly one line whatever its size: delta +120 moves up
    // one, -360 down one; a purely horizontal turn goes to the base handler.
    const int delta = Evenement->angleDelta().y();
    if (delta == 0) return QPlainTextEdit::wheelEvent(Evenement);
    QScrollBar* barre = verticalScrollBar();
    barre->setValue(barre->value() + (delta > 0 ? -1 : 1));
    viewport()->update();
    Evenement->accept();
}

void TKSSkinMemo::keyPressEvent(QKeyEvent* Evenement) {
    // Only the menu key or Shift+F10 with no other modifier opens the menu, at the memo's centre;
    // every other key goes to the editor.
    const bool menu = Evenement->key() == Qt::Key_Menu ||
                      (Evenement->key() == Qt::Key_F10 && Evenement->modifiers() == Qt::ShiftModifier);
    if (menu) {
        OuvrirMenu({}, true);
        Evenement->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(Evenement);
}

void TKSSkinMemo::contextMenuEvent(QContextMenuEvent* Evenement) {
    // A menu asked from the keyboard opens at the centre rather than at the event's position.
    OuvrirMenu(Evenement->globalPos(), Evenement->reason() == QContextMenuEvent::Keyboard);
    Evenement->accept();
}
