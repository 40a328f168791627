// The window of an owner-drawn menu: the visible sub-items of one item, each measured and drawn by its own
// handlers (an item without them gets the plain measure), in a frameless popup whose region, with FlatMenu
// and a radius, is the rounded rectangle with its top-left corner square (RegionFenetre: a value, since the
// offscreen platform ignores window shapes). The window is 7 pixels taller than its items: the last item's
// background fills that strip.
//
// Keyboard: Up and Down walk the items that can be selected (separators and titles are passed), Right or
// Enter on an item with sub-items opens them in a window beside it, Enter on another enabled item chooses
// it, Left closes a sub-window and Escape the window; Left and Right in a drop-down of the main menu's bar
// are passed to SurGaucheDroite. The mouse selects the item under it and a release chooses it.
// Choosing closes every window of the menu first, then runs the item's click handler; an exception from it
// goes to the application's handler and the loop goes on. An item with ChoixSelonLegendeVue whose caption
// changed since the window showed it (the caption shown: the one last painted, a loop's turn after its paint)
// is not chosen: the window stays open and paints the new caption, so that the choice is made on what the
// user sees.
#pragma once

#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <vector>

class TKSMenuItem;
struct TStyleMenu;

class TKSFenetreMenu : public QWidget {
  public:
    TKSFenetreMenu(TKSMenuItem& Menu, const TStyleMenu& Style, TKSFenetreMenu* Parent = nullptr);
    ~TKSFenetreMenu() override;

    // Shows the window with its top-left at Point (global coordinates).
    void Afficher(QPoint Point);
    TKSMenuItem& Menu() const noexcept { return Menu_; }
    int Selection() const noexcept { return Selection_; }
    void Selectionner(int Index);
    // The item rectangles in the window, by menu index (empty for an invisible item).
    const std::vector<QRect>& Rectangles() const noexcept { return Rectangles_; }
    const QRegion& RegionFenetre() const noexcept { return Region_; }
    TKSFenetreMenu* SousFenetre() const { return Sous_; }
    void Choisir(int Index);
    void FermerTout();

    std::function<void()> SurFermeture;
    std::function<void(int Sens)> SurGaucheDroite;

  protected:
    void paintEvent(QPaintEvent* Evenement) override;
    void keyPressEvent(QKeyEvent* Evenement) override;
    void mouseMoveEvent(QMouseEvent* Evenement) override;
    void mouseReleaseEvent(QMouseEvent* Evenement) override;
    void closeEvent(QCloseEvent* Evenement) override;

  private:
    void Mesurer();
    void OuvrirSous(int Index);
    int ItemEn(QPoint Point) const;

    TKSMenuItem& Menu_;
    const TStyleMenu& Style_;
    TKSFenetreMenu* Parent_;
    QPointer<TKSFenetreMenu> Sous_;
    std::vector<QRect> Rectangles_;
    // By menu index: the caption painted last, and the one on the screen (a loop's turn after its paint).
    std::vector<QString> LegendesPeintes_, LegendesMontrees_;
    QRegion Region_;
    int Selection_ = -1;
};
