// The skinned memo: the multi-line text field of the windows, a plain-text editor without frame or scroll
// bars of its own, clipped to a thin rounded outline (radius 2, all four corners, not following the parent,
// 1 pixel #B3B3B3), driving an external skinned scroll bar (VScrollBar, not owned), with the skinned edit's
// context menu. It takes its parents' skin on its first paint; a skin changes nothing else.
//
// LignesVisibles: the viewport's height divided by the line height of "Wq" in the memo's font (1 when that
// height is 0). NombreLignes: the lines as shown (wrapped lines count).
// MettreAJourAscenseur (on size, text, scroll, show and hide): nothing without a bar; when the memo is shown
// and has more lines than LignesVisibles, the bar gets minimum 0, maximum = the line count, page = visible
// lines + 1, position = the first visible line, and shows; otherwise its range becomes 0 and it hides
// (ReglageAscenseurMemo). The bar speaks the widget library's convention, where the maximum is the largest
// position: it is given the range 0 .. maximum - page + 1 and the page step.
// Moving the bar scrolls the memo to its position; the wheel scrolls one line up for a turn away from the
// user, one line down otherwise.
// Context menu: with a PopupMenu of its own, that menu; otherwise a TKSSkinPopupMenu built afresh with the
// skinned edit's items and enabling rules (RemplirMenuEdition), OnPopup called with it, shown at the
// pointer, or at the memo's centre when asked from the keyboard (Shift+F10, the menu key).
#pragma once

#include <QPlainTextEdit>
#include <QPointer>

#include <functional>
#include <memory>

#include "ui/controls/arrondi.h"
#include "ui/skin/skinnable.h"

class TKSbsSkinScrollBar;
class TKSPopupMenu;
class TKSSkinPopupMenu;

struct TReglageAscenseur {
    bool Visible = false;
    int Minimum = 0, Maximum = 0, Page = 0, Position = 0;
    bool operator==(const TReglageAscenseur&) const = default;
};
TReglageAscenseur ReglageAscenseurMemo(bool MemoVisible, int Lignes, int LignesVisibles, int PremiereLigne);

class TKSSkinMemo : public QPlainTextEdit, public IKSArrondi, public TKSSkinnableDelegue {
  public:
    explicit TKSSkinMemo(QWidget* Parent = nullptr);
    ~TKSSkinMemo() override;

    TKSCustomArrondi& Arrondi() override { return *Arrondi_; }
    TKSbsSkinScrollBar* VScrollBar() const { return Barre_.data(); }
    void SetVScrollBar(TKSbsSkinScrollBar* Barre);
    int LignesVisibles() const;
    int NombreLignes() const;
    int PremiereLigneVisible() const;
    void MettreAJourAscenseur();

    // Builds the context menu for the memo's present state (the previous one is freed first), then OnPopup.
    TKSSkinPopupMenu& CreerMenuEdition();
    TKSSkinPopupMenu* MenuEdition() const { return Menu_.get(); }
    // Opens the context menu at a screen point, or at the memo's centre when DuClavier.
    void OuvrirMenu(QPoint PointEcran, bool DuClavier);

    // The memo's own menu (not owned); when set it replaces the edit menu.
    TKSPopupMenu* PopupMenu = nullptr;
    std::function<void(TKSSkinPopupMenu& Menu)> OnPopup;

  protected:
    void paintEvent(QPaintEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;
    void showEvent(QShowEvent* Evenement) override;
    void hideEvent(QHideEvent* Evenement) override;
    void wheelEvent(QWheelEvent* Evenement) override;
    void keyPressEvent(QKeyEvent* Evenement) override;
    void contextMenuEvent(QContextMenuEvent* Evenement) override;

  private:
    void SurBarre(int Position);

    std::unique_ptr<TKSCustomArrondi> Arrondi_;
    QPointer<TKSbsSkinScrollBar> Barre_;
    std::unique_ptr<TKSSkinPopupMenu> Menu_;
    bool MiseAJour_ = false;
};
