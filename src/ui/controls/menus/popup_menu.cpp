/*
 * Runs the owner-drawn popup menu. The root item hands this menu's measure and draw handlers to
 * each item inserted into it. Popup gives them to top-level items that still have no draw handler,
 * and measuring an item does the same for its sub-items, so handlers reach the whole tree as it is
 * measured. Popup then closes any open window and builds a new TKSFenetreMenu over the root. The
 * skinned subclass copies skin colours into Style before calling the base Popup.
 */
#include "ui/controls/menus/popup_menu.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "ui/controls/menus/fenetre_menu.h"
#include "ui/skin/skinnable.h"

TKSPopupMenu::TKSPopupMenu() {
    Racine_.SurInsertion = [this](TKSMenuItem& Ajoute) { AffecterEvenements(Ajoute); };
}

TKSPopupMenu::~TKSPopupMenu() {
    // Fenetre_ is a QPointer, so it reads null once the window is gone and the window is deleted
    // only if it still exists.
    if (Fenetre_) delete Fenetre_.data();
}

void TKSPopupMenu::AffecterEvenements(TKSMenuItem& Item) {
    TMenuUtilitaires::AffecterEvenements(
        Item, [this](TKSMenuItem& i) { return MesurerItem(i); },
        [this](TKSMenuItem& i, QPainter& p, const QRect& r, bool s) { DessinerItem(i, p, r, s); });
}

QSize TKSPopupMenu::MesurerItem(TKSMenuItem& Item) {
    for (int i = 0; i < Item.Count(); ++i)
        if (!Item.Items(i)->Dessiner) AffecterEvenements(*Item.Items(i));
    return ::MesurerItem(Style, Item, false);
}

void TKSPopupMenu::DessinerItem(TKSMenuItem& Item, QPainter& Peintre, const QRect& Rect, bool Selectionne) {
    ::DessinerItem(Peintre, Style, Item, Rect, {Selectionne, false, QGuiApplication::isRightToLeft()});
}

TKSFenetreMenu* TKSPopupMenu::Fenetre() const {
    return Fenetre_.data();
}

void TKSPopupMenu::Popup(int X, int Y) {
    if (Racine_.Count() == 0) return;
    if (OnInitBeforePopup) OnInitBeforePopup(*this);
    // Only one window is open at a time: the previous one is closed before the new one is built.
    if (Fenetre_) Fenetre_->close();
    for (int i = 0; i < Racine_.Count(); ++i)
        if (!Racine_.Items(i)->Dessiner) AffecterEvenements(*Racine_.Items(i));
    auto* fenetre = new TKSFenetreMenu(Racine_, Style);
    Fenetre_ = fenetre;
    fenetre->SurFermeture = [this] {
        if (OnPopupClosed) OnPopupClosed(*this);
    };
    QPoint point(X, Y);
    if (PositionnementLikeBarMenu) {
        if (QScreen* ecran = QGuiApplication::screenAt(point)) {
            const QRect zone = ecran->geometry();
            // Example: screen right edge 1919, window 300 wide, X 1800. Since 1800 + 300 > 1920, X
            // becomes 1620 and the window ends at the screen's edge.
            if (point.x() + fenetre->width() > zone.right() + 1) point.setX(zone.right() + 1 - fenetre->width());
        }
    }
    fenetre->Afficher(point);
}

void TKSSkinPopupMenu::Popup(int X, int Y) {
    AffecterEvenements(Items());
    TKSbsSkinData* skin = nullptr;
    // With no PopupComponent or no skin found, Style keeps its current colours.
    if (PopupComponent && TOutilSkinnable::ChercherSkinDataDepuis(PopupComponent, skin) && skin) {
        const TJeuxCouleurs& jeu = skin->SkinJeuxCouleurs();
        AppliquerCouleursSkin(Style, jeu[0], jeu[3], jeu[5]);
    }
    TKSPopupMenu::Popup(X, Y);
}
