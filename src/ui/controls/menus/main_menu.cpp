/*
 * Holds the main menu's root item, gives every item the menu's measure and draw handlers, and
 * draws the bar strip from the root's visible children laid out left to right. TKSBarreMenu
 * recomputes each bar rectangle from the measures on every call, keeps at most one drop-down open
 * through Ouvrir, and receives Left/Right from drop-downs, which it turns back into Ouvrir on the
 * neighbouring visible item. The drop-down's SurFermeture clears the bar's selection through a
 * QPointer, so a bar already deleted is not touched.
 */
#include "ui/controls/menus/main_menu.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/controls/menus/fenetre_menu.h"

TKSMainMenu::TKSMainMenu() {
    // Only items inserted directly into the root get handlers here; deeper items get them when
    // MesurerItem runs on their parent.
    Racine_.SurInsertion = [this](TKSMenuItem& Ajoute) { AffecterEvenements(Ajoute); };
}

TKSMainMenu::~TKSMainMenu() = default;

void TKSMainMenu::AffecterEvenements(TKSMenuItem& Item) {
    TMenuUtilitaires::AffecterEvenements(
        Item, [this](TKSMenuItem& i) { return MesurerItem(i); },
        [this](TKSMenuItem& i, QPainter& p, const QRect& r, bool s) { DessinerItem(i, p, r, s); });
}

QSize TKSMainMenu::MesurerItem(TKSMenuItem& Item) {
    for (int i = 0; i < Item.Count(); ++i)
        if (!Item.Items(i)->Dessiner) AffecterEvenements(*Item.Items(i));
    // The last argument is true only for bar items, meaning direct children of the root.
    return ::MesurerItem(Style, Item, Item.Parent() == &Racine_);
}

void TKSMainMenu::DessinerItem(TKSMenuItem& Item, QPainter& Peintre, const QRect& Rect, bool Selectionne) {
    ::DessinerItem(Peintre, Style, Item, Rect, {Selectionne, Item.Parent() == &Racine_, QGuiApplication::isRightToLeft()});
}

TKSBarreMenu* TKSMainMenu::CreerBarre(QWidget* Parent) {
    return new TKSBarreMenu(*this, Parent);
}

// ---- the strip

TKSBarreMenu::TKSBarreMenu(TKSMainMenu& Menu, QWidget* Parent) : QWidget(Parent), Menu_(Menu) {
    setFocusPolicy(Qt::StrongFocus);
    // The bar is sized only here, so items added later do not resize it.
    resize(sizeHint());
}

QRect TKSBarreMenu::RectItem(int Index) const {
    TKSMenuItem& racine = Menu_.Items();
    int x = 0;
    for (int i = 0; i < racine.Count(); ++i) {
        TKSMenuItem& item = *racine.Items(i);
        if (!item.Visible) continue;
        // A bar item: its caption's width, and some room around it.
        const int largeur = Menu_.MesurerItem(item).width() + 16;
        if (i == Index) return {x, 0, largeur, height()};
        x += largeur;
    }
    // Invisible or out-of-range items get an empty rectangle, which contains no point, so
    // mousePressEvent skips them.
    return {};
}

QSize TKSBarreMenu::sizeHint() const {
    TKSMenuItem& racine = Menu_.Items();
    int largeur = 0;
    for (int i = 0; i < racine.Count(); ++i)
        if (racine.Items(i)->Visible) largeur += Menu_.MesurerItem(*racine.Items(i)).width() + 16;
    return {largeur, Menu_.Style.MenuItemHeight};
}

TKSFenetreMenu* TKSBarreMenu::DropDown() const {
    return DropDown_.data();
}

void TKSBarreMenu::Ouvrir(int Index) {
    // Closing first runs the old window's SurFermeture, which resets Selection_ to -1, and only
    // then is Selection_ set to Index.
    if (DropDown_) DropDown_->close();
    TKSMenuItem& racine = Menu_.Items();
    if (Index < 0 || Index >= racine.Count()) return;
    Selection_ = Index;
    update();
    TKSMenuItem& item = *racine.Items(Index);
    // A bar item without sub-items runs its click handler directly and opens no window.
    if (item.Count() == 0) {
        if (item.Enabled && item.OnClick) item.OnClick();
        return;
    }
    if (Menu_.NotifyEnterLoop) Menu_.NotifyEnterLoop();
    // Measuring first gives the sub-items their handlers before the window's constructor measures
    // them.
    Menu_.MesurerItem(item);
    auto* fenetre = new TKSFenetreMenu(item, Menu_.Style);
    DropDown_ = fenetre;
    fenetre->Selectionner(item.Suivant(-1, 1));
    fenetre->SurGaucheDroite = [this](int Sens) {
        TKSMenuItem& r = Menu_.Items();
        const int n = r.Count();
        if (n == 0) return;
        int i = Selection_;
        for (int pas = 0; pas < n; ++pas) {
            // The double modulo wraps negative steps: with 4 items, going left from item 0 gives
            // ((-1)%4+4)%4 = 3. Up to n steps skip invisible items.
            i = ((i + Sens) % n + n) % n;
            if (r.Items(i)->Visible) break;
        }
        Ouvrir(i);
    };
    QPointer<TKSBarreMenu> barre(this);
    fenetre->SurFermeture = [barre] {
        if (barre) {
            barre->Selection_ = -1;
            barre->update();
        }
    };
    fenetre->Afficher(mapToGlobal(RectItem(Index).bottomLeft() + QPoint(0, 1)));
}

void TKSBarreMenu::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    TKSMenuItem& racine = Menu_.Items();
    for (int i = 0; i < racine.Count(); ++i) {
        TKSMenuItem& item = *racine.Items(i);
        if (!item.Visible) continue;
        // Bar items still lacking handlers get them at paint time.
        if (!item.Dessiner) Menu_.AffecterEvenements(item);
        item.Dessiner(item, peintre, RectItem(i), i == Selection_);
    }
}

void TKSBarreMenu::mousePressEvent(QMouseEvent* Evenement) {
    const QPoint p = Evenement->position().toPoint();
    for (int i = 0; i < Menu_.Items().Count(); ++i)
        if (RectItem(i).contains(p)) {
            Ouvrir(i);
            return;
        }
}

void TKSBarreMenu::keyPressEvent(QKeyEvent* Evenement) {
    const int n = Menu_.Items().Count();
    if (n == 0) return QWidget::keyPressEvent(Evenement);
    switch (Evenement->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right: {
            const int sens = Evenement->key() == Qt::Key_Right ? 1 : -1;
            // Arrows only move the highlight without opening anything, and they do not skip
            // invisible items. From no selection either arrow lands on item 0; with 3 items, Left
            // from 0 gives 2.
            Selection_ = ((Selection_ < 0 ? 0 : Selection_ + sens) % n + n) % n;
            update();
            return;
        }
        case Qt::Key_Down:
        case Qt::Key_Return:
        // With no selection, Down or Enter opens the first item.
        case Qt::Key_Enter: Ouvrir(Selection_ < 0 ? 0 : Selection_); return;
        default: QWidget::keyPressEvent(Evenement);
    }
}
