/*
 * Computes, from plain rectangles, where an in-place field sits over a list cell and how a
 * rectangle is split between a numeric field and its spin button.
 */
#include "ui/lists/saisie/placement_saisie.h"

QRect RectangleChampCellule(const QRect& Cellule) {
    if (Cellule.isEmpty()) return {};
    return {Cellule.left(), Cellule.top(), Cellule.width() - 1, Cellule.height() - 1};
}

TPlacementSpin PlacerSpin(const QRect& Rectangle) {
    TPlacementSpin p;
    p.Champ = QRect(Rectangle.left(), Rectangle.top(), Rectangle.width() - Rectangle.height() / 2,
                    Rectangle.height());
    p.Spin = QRect(p.Champ.left() + p.Champ.width(), p.Champ.top() - 1, p.Champ.height() / 2,
                   p.Champ.height() + 2);
    return p;
}
