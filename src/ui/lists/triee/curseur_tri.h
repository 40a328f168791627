// One sort cursor of the sorted string list (TCurseurTri): a borderless panel on the list's band showing the
// picture "CURSEURTRI1" or "CURSEURTRI2" of the translation module (its bottom-left pixel's colour made
// transparent) and, right of it, an auto-sized label (empty unless the owner gives it a text).
//
// The picture takes the mouse: a left press starts dragging (unless an open in-place entry is only
// validated), moves drag the picture's centre along the band (the list scrolls at the band's edges), the
// release drops the cursor on the column under its centre, a double-click sorts again by the cursor. The
// decisions are the composite's rules (TReglesTri, regles_tri.h); the pointer is hidden while dragging.
//
// The composite places the cursor (Placer): 1 pixel below the band's top, 2 pixels lower than the band, as
// wide as the picture and the label. Main thread only.
#pragma once

#include "ui/controls/panel_krn.h"

class QLabel;
class QMouseEvent;
class TKrnSortedStringList;

namespace triee {

class TCurseurTri : public TKrnCustomPanel {
  public:
    // Liste owns the band, which owns the cursor; Numero is 1 or 2.
    TCurseurTri(TKrnSortedStringList& Liste, int Numero, QWidget* Bande);

    int Numero() const noexcept { return Numero_; }
    int LargeurImage() const noexcept { return LargeurImage_; }
    int HauteurImage() const noexcept { return HauteurImage_; }
    // The picture, which takes the mouse.
    QWidget* Image() const;
    bool Glissement() const noexcept { return Glissement_; }
    QString Libelle() const;
    void SetLibelle(const QString& Texte);
    // The picture's width plus the label's.
    int LargeurCurseur() const;
    // Sets the bounds (Gauche, 1, LargeurCurseur, HauteurBande - 2) when they change.
    void Placer(int Gauche, int HauteurBande);

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;

  private:
    int XBande(const QMouseEvent& Evenement) const;
    void Appuyer(const QMouseEvent& Evenement);
    void Deplacer(const QMouseEvent& Evenement);
    void Relacher(const QMouseEvent& Evenement);
    void DisposerEnfants();

    TKrnSortedStringList& Liste_;
    int Numero_;
    QLabel* Image_;
    QLabel* Libelle_;
    int LargeurImage_ = 0, HauteurImage_ = 0;
    bool Glissement_ = false;
    int Decalage_ = 0;
};

}  // namespace triee
