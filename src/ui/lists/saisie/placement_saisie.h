// Where an in-place entry field and its spin button go, without widgets.
//
// RectangleChampCellule: over a list cell, the field starts at the cell's left and top and is one pixel
// narrower and lower than the cell (the grid line stays visible); an empty cell rectangle gives an empty
// rectangle.
// PlacerSpin: over a rectangle with a spin button, the field is narrowed by half the rectangle's height
// (rounded down); the button stands at the field's right edge, one pixel higher, as wide as half the
// field's height and 2 pixels taller than the field.
#pragma once

#include <QRect>

inline constexpr int kMargeTexteSaisie = 2;  // text margin of the field at the left and right

QRect RectangleChampCellule(const QRect& Cellule);

struct TPlacementSpin {
    QRect Champ;
    QRect Spin;
};

TPlacementSpin PlacerSpin(const QRect& Rectangle);
