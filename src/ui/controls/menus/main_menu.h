// The main window's menu: owner-drawn bar items and drop-downs, never the window's native menu bar. The
// owner puts the strip (CreerBarre) in its own title area; a click on a bar item, or Down / Enter on it,
// opens its drop-down below it, and Left / Right in a drop-down move to the neighbouring bar item's.
// Defaults (TStyleMenu::Principal): items 21 (the first of a drop-down 25), separators 10, side bar 26,
// white background with a vertical gradient, grey separators, highlight colours, white text, no flat menu.
// Every item gets the menu's handlers when added; measuring gives them to sub-items without them.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

#include "ui/controls/menus/menu_utilitaires.h"

class TKSFenetreMenu;
class TKSMainMenu;

// The strip of bar items, shown in the owner window's title area.
class TKSBarreMenu : public QWidget {
  public:
    TKSBarreMenu(TKSMainMenu& Menu, QWidget* Parent);
    int Selection() const noexcept { return Selection_; }
    // Opens the drop-down of bar item Index (closing the one open).
    void Ouvrir(int Index);
    TKSFenetreMenu* DropDown() const;
    QRect RectItem(int Index) const;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* Evenement) override;
    void mousePressEvent(QMouseEvent* Evenement) override;
    void keyPressEvent(QKeyEvent* Evenement) override;

  private:
    TKSMainMenu& Menu_;
    int Selection_ = -1;
    QPointer<TKSFenetreMenu> DropDown_;
};

class TKSMainMenu {
  public:
    TKSMainMenu();
    ~TKSMainMenu();

    TKSMenuItem& Items() noexcept { return Racine_; }
    TStyleMenu Style = TStyleMenu::Principal();
    bool OwnerDraw() const noexcept { return true; }
    void SetOwnerDraw(bool) {}
    std::function<void()> NotifyEnterLoop;

    // The strip for the owner's title area (owned by Parent).
    TKSBarreMenu* CreerBarre(QWidget* Parent);
    QSize MesurerItem(TKSMenuItem& Item);
    void DessinerItem(TKSMenuItem& Item, QPainter& Peintre, const QRect& Rect, bool Selectionne);
    void AffecterEvenements(TKSMenuItem& Item);

  private:
    TKSMenuItem Racine_;
};
