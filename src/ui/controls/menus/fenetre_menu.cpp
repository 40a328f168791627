/*
 * A frameless popup that stacks one menu item's visible sub-items vertically, paints them, and
 * turns keys and mouse input into selection, sub-window opening and choosing. Mesurer lays out the
 * rectangles at construction, and ItemEn, OuvrirSous and paintEvent read them by menu index.
 * Windows chain through Parent_ and Sous_: closing a window closes its sub-window first, and
 * FermerTout closes the chain from its root. paintEvent records the painted captions and, one
 * event-loop turn later, the shown captions that Choisir compares against.
 */
#include "ui/controls/menus/fenetre_menu.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <exception>

#include "platform/application_plateforme.h"
#include "ui/controls/arrondi.h"
#include "ui/controls/menus/menu_utilitaires.h"
#include "ui/controls/region_arrondie.h"

TKSFenetreMenu::TKSFenetreMenu(TKSMenuItem& Menu, const TStyleMenu& Style, TKSFenetreMenu* Parent)
    : QWidget(Parent, Qt::Popup | Qt::FramelessWindowHint), Menu_(Menu), Style_(Style), Parent_(Parent) {
    // Every close deletes the window, which is why Sous_ is a QPointer that becomes null.
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    Mesurer();
}

TKSFenetreMenu::~TKSFenetreMenu() = default;

void TKSFenetreMenu::Mesurer() {
    // One rectangle per menu index. An invisible item keeps a null rectangle so that indexes stay
    // aligned with the menu.
    Rectangles_.assign(static_cast<std::size_t>(Menu_.Count()), QRect());
    int largeur = 0, y = 0;
    for (int i = 0; i < Menu_.Count(); ++i) {
        TKSMenuItem& item = *Menu_.Items(i);
        if (!item.Visible) continue;
        // An item's own Mesurer handler takes precedence over the plain measure.
        const QSize taille = item.Mesurer ? item.Mesurer(item) : MesurerItem(Style_, item, false);
        Rectangles_[static_cast<std::size_t>(i)] = QRect(0, y, taille.width(), taille.height());
        largeur = std::max(largeur, taille.width());
        y += taille.height();
    }
    // The second pass widens every visible row to the widest item, so highlights span the whole
    // window.
    for (QRect& r : Rectangles_)
        if (!r.isNull()) r.setWidth(largeur);
    // The width is at least 1 so an empty menu still has a size. The region's corners are
    // inclusive, hence width-1 and height-1, and it is kept in Region_ as well as applied as the
    // mask.
    resize(std::max(largeur, 1), y + kExtensionDernierItem);
    if (Style_.FlatMenu && Style_.RayonCourbure > 0) {
        Region_ = TKSCustomArrondi::RegionQt(CreerRegion({0, 0, width() - 1, height() - 1}, Style_.RayonCourbure,
                                                         kCoinsArrondisParDefaut));
        setMask(Region_);
    }
}

void TKSFenetreMenu::Afficher(QPoint Point) {
    move(Point);
    show();
    activateWindow();
    setFocus(Qt::PopupFocusReason);
}

void TKSFenetreMenu::Selectionner(int Index) {
    // Reselecting the same index does not repaint; -1 means no selection.
    if (Index == Selection_) return;
    Selection_ = Index;
    update();
}

int TKSFenetreMenu::ItemEn(QPoint Point) const {
    for (std::size_t i = 0; i < Rectangles_.size(); ++i)
        if (!Rectangles_[i].isNull() && Rectangles_[i].contains(Point)) return static_cast<int>(i);
    return -1;
}

// Any open sub-window is closed first, even when this item turns out to have nothing to open.
void TKSFenetreMenu::OuvrirSous(int Index) {
    if (Sous_) Sous_->close();
    TKSMenuItem& item = *Menu_.Items(Index);
    if (item.Count() == 0 || !item.Enabled) return;
    // The new window inherits SurGaucheDroite, so Left and Right at the deepest level still reach
    // the bar. It starts on its first selectable sub-item and opens level with this item's row,
    // just past its right edge.
    Sous_ = new TKSFenetreMenu(item, Style_, this);
    Sous_->SurGaucheDroite = SurGaucheDroite;
    Sous_->Selectionner(item.Suivant(-1, 1));
    const QRect r = Rectangles_[static_cast<std::size_t>(Index)];
    Sous_->Afficher(mapToGlobal(QPoint(r.right() + 1, r.top())));
}

void TKSFenetreMenu::FermerTout() {
    TKSFenetreMenu* racine = this;
    while (racine->Parent_) racine = racine->Parent_;
    // Closing the root cascades down through each closeEvent to the deepest sub-window.
    racine->close();
}

void TKSFenetreMenu::Choisir(int Index) {
    // Enter with no selection (-1) arrives here and is ignored.
    if (Index < 0 || Index >= Menu_.Count()) return;
    TKSMenuItem& item = *Menu_.Items(Index);
    if (!item.Enabled || item.EstSeparateur() || item.EstTitre()) return;
    if (item.Count() > 0) {
        OuvrirSous(Index);
        return;
    }
    const auto i = static_cast<std::size_t>(Index);
    // Until the first queued update has filled LegendesMontrees_, the index is out of range and
    // the choice goes ahead.
    if (item.ChoixSelonLegendeVue && i < LegendesMontrees_.size() && LegendesMontrees_[i] != item.Caption) {
        // The caption changed under the choice: the window shows the new one for the next.
        update();
        return;
    }
    // The handler may free the menu: take it before the windows close.
    const std::function<void()> clic = item.OnClick;
    FermerTout();
    // An exception is passed to the application's handler when one exists; otherwise it is
    // dropped.
    try {
        if (clic) clic();
    } catch (...) {
        if (auto* application = plateforme::TApplicationPlateforme::Instance())
            application->TraiterException(std::current_exception());
    }
}

void TKSFenetreMenu::keyPressEvent(QKeyEvent* Evenement) {
    switch (Evenement->key()) {
        case Qt::Key_Down: Selectionner(Menu_.Suivant(Selection_, 1)); return;
        case Qt::Key_Up: Selectionner(Menu_.Suivant(Selection_, -1)); return;
        case Qt::Key_Right:
            // A disabled item with sub-items takes this branch too, and OuvrirSous then opens
            // nothing.
            if (Selection_ >= 0 && Menu_.Items(Selection_)->Count() > 0)
                OuvrirSous(Selection_);
            else if (SurGaucheDroite)
                SurGaucheDroite(1);
            return;
        case Qt::Key_Left:
            if (Parent_) {
                // The parent is kept in a local before close, because close schedules this
                // window's deletion.
                TKSFenetreMenu* parent = Parent_;
                close();
                parent->setFocus(Qt::PopupFocusReason);
            } else if (SurGaucheDroite) {
                SurGaucheDroite(-1);
            }
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter: Choisir(Selection_); return;
        case Qt::Key_Escape: {
            TKSFenetreMenu* parent = Parent_;
            close();
            if (parent) parent->setFocus(Qt::PopupFocusReason);
            return;
        }
        default: QWidget::keyPressEvent(Evenement);
    }
}

void TKSFenetreMenu::mouseMoveEvent(QMouseEvent* Evenement) {
    const int index = ItemEn(Evenement->position().toPoint());
    if (index >= 0) Selectionner(index);
}

void TKSFenetreMenu::mouseReleaseEvent(QMouseEvent* Evenement) {
    const int index = ItemEn(Evenement->position().toPoint());
    if (index >= 0) Choisir(index);
}

void TKSFenetreMenu::closeEvent(QCloseEvent* Evenement) {
    if (Sous_) Sous_->close();
    if (SurFermeture) {
        // The handler is moved out and cleared before it runs, so a second close does not call it
        // again.
        auto fermeture = std::move(SurFermeture);
        SurFermeture = nullptr;
        fermeture();
    }
    QWidget::closeEvent(Evenement);
}

void TKSFenetreMenu::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    const auto n = static_cast<std::size_t>(Menu_.Count());
    // The first paint, or a change in item count, counts as a caption change.
    const bool premiere = LegendesPeintes_.size() != n;
    LegendesPeintes_.resize(n);
    bool change = premiere;
    for (int i = 0; i < Menu_.Count(); ++i) {
        TKSMenuItem& item = *Menu_.Items(i);
        const QRect r = Rectangles_[static_cast<std::size_t>(i)];
        if (!item.Visible || r.isNull()) continue;
        if (item.Dessiner)
            item.Dessiner(item, peintre, r, i == Selection_);
        else
            DessinerItem(peintre, Style_, item, r, {i == Selection_, false, QGuiApplication::isRightToLeft()});
        QString& peinte = LegendesPeintes_[static_cast<std::size_t>(i)];
        change = change || peinte != item.Caption;
        peinte = item.Caption;
    }
    // On the screen once the loop has come round: the input queued by then was made before.
    if (change)
        QMetaObject::invokeMethod(
            this, [this, peintes = LegendesPeintes_] { LegendesMontrees_ = peintes; }, Qt::QueuedConnection);
}
