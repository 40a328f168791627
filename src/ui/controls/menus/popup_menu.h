// The owner-drawn popup menu and the skinned one.
//
// TKSPopupMenu: its items (Items, the root), its look (Style, the popup defaults of menu_utilitaires.h),
// OwnerDraw always on, MenuAnimation only [maNone]. Every item, at construction and whenever one is added,
// gets the menu's measure and draw handlers; measuring an item gives them to its sub-items that have none.
// Popup(X, Y): OnInitBeforePopup, then the menu's window at that point (with PositionnementLikeBarMenu kept
// inside the screen's right edge); OnPopupClosed when it closes. Nothing without items.
// TKSSkinPopupMenu: before showing, the colours of the skin found on PopupComponent or its parents (colours
// 0, 3 and 5 of its set, AppliquerCouleursSkin), bar 10 pixels wide.
#pragma once

#include <QPointer>

#include <functional>
#include <memory>

#include "ui/controls/menus/menu_utilitaires.h"

class QWidget;
class TKSFenetreMenu;

enum class TMenuAnimation { maNone, maLeftToRight, maRightToLeft, maTopToBottom, maBottomToTop };

class TKSPopupMenu {
  public:
    TKSPopupMenu();
    virtual ~TKSPopupMenu();

    TKSMenuItem& Items() noexcept { return Racine_; }
    TStyleMenu Style = TStyleMenu::Popup();
    bool OwnerDraw() const noexcept { return true; }
    void SetOwnerDraw(bool) {}
    TMenuAnimation MenuAnimation() const noexcept { return TMenuAnimation::maNone; }
    void SetMenuAnimation(TMenuAnimation) {}
    bool PositionnementLikeBarMenu = false;
    QPointer<QWidget> PopupComponent;

    virtual void Popup(int X, int Y);
    TKSFenetreMenu* Fenetre() const;
    std::function<void(TKSPopupMenu&)> OnInitBeforePopup, OnPopupClosed;

    // The handlers given to the items.
    QSize MesurerItem(TKSMenuItem& Item);
    void DessinerItem(TKSMenuItem& Item, QPainter& Peintre, const QRect& Rect, bool Selectionne);
    void AffecterEvenements(TKSMenuItem& Item);

  private:
    TKSMenuItem Racine_;
    QPointer<TKSFenetreMenu> Fenetre_;
};

class TKSSkinPopupMenu : public TKSPopupMenu {
  public:
    void Popup(int X, int Y) override;
};
