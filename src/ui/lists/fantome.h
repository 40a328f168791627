// The drag ghost and header bubble window (TFantome): a small borderless window, always on top, that follows
// the mouse. The lists show it as the drag ghost (what is being moved or deleted) or as the bubble of a
// column's header hint. At most one exists in the process (Fantome()); DetruireFantome hides and frees it.
//
// Placement at a screen point p (PlacerFantome, pure):
//   skinned: in the monitor's area; a bubble goes 5 pixels below p; left = the area's left when p is left
//     of it, else p.x when the window fits before the area's right - 3 or is a bubble, else right - width
//     - 3; top = the area's top when p is above it, bottom - height - 3 when p is below that, else p.y; the
//     width becomes the text width + 26.
//   not skinned: in the desktop; left = its left when p is left of it, width - window width - 3 when p.x is
//     beyond that, else p.x + 3; top likewise with the height; the width becomes the text width + 10.
//   A bubble then flips to the left of the point when its right edge passes the area's right - 3 (skinned:
//     its tail goes to its right side), goes to the area's left when left of left + 3, is lifted to bottom -
//     height - 3 when its bottom passes bottom - 3, and goes to the top when above top + 3.
// Area right and bottom edges are exclusive (left + width).
// Shape (skinned only, FormeFantome): a rounded rectangle with corners of diameter 16 (the smaller window
// dimension when below 16); a bubble's body is (5, 0)-(width + 1, height - 4) with a tail (5, height - 13),
// (0, height), (13, height - 5), or, tail on the right, (0, 0)-(width - 4, height - 4) with (width - 5,
// height - 13), (width, height), (width - 13, height - 5); a ghost's rectangle is (0, 0)-(width + 1, height
// + 1). A skinned bubble is (text + 27) x (text + 9), a plain one (text + 6) x (text + 4).
#pragma once

#include <QPolygon>
#include <QRect>
#include <QWidget>

#include "foundation/colour/utilitaires_couleur.h"

class QPainterPath;

struct TPlacementFantome {
    QRect Rect;
    bool QueueADroite = false;
};

TPlacementFantome PlacerFantome(QPoint P, QSize Taille, int LargeurTexte, bool Skinne, bool Bulle, QRect Zone);
int DiametreCoinsFantome(QSize Taille);
QPainterPath FormeFantome(QSize Taille, bool Bulle, bool QueueADroite);
QSize TailleBulleFantome(QSize Texte, bool Skinne);

class TFantome : public QWidget {
  public:
    TFantome();
    ~TFantome() override;

    bool Skinne = false;
    bool Bulle = false;
    bool Encadre = false;  // a raised frame around a bubble (never asked here)
    bool SansCadre = true;
    bool QueueADroite() const { return QueueADroite_; }
    QString Texte() const { return Texte_; }
    void SetTexte(const QString& Texte);
    void SetCouleurs(TCouleur Fond, TCouleur Forme);
    TCouleur CouleurFond() const { return Fond_; }
    TCouleur CouleurForme() const { return Forme_; }
    // Places the window at screen point P (the monitor or desktop under P), and resizes it to its text.
    void Placer(QPoint P);
    // The window's own drawing, also used by the captures.
    void Dessiner(QPainter& Peintre);

  protected:
    void paintEvent(QPaintEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;

  private:
    void AjusterTailleBulle();
    QString Texte_;
    TCouleur Fond_ = 0xC0C0C0, Forme_ = 0;
    bool QueueADroite_ = false;
    bool FormePerimee_ = true;
};

// The process's one ghost window, created on demand; nullptr when none.
TFantome* Fantome();
TFantome& CreerFantome();
void DetruireFantome();
