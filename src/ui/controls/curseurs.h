// The toolkit's named cursors: 28 mouse cursors of the controls (double click, right click, arrows with
// handles, file moves, paint brushes, open hand, course creation...), loaded by name from the program's
// resource module (resource type "CURSOR") into a table numbered 1 to 28, so that a control shows one by its
// number (CurseurNomme).
//
// AcquerirCurseurs: when the use count is 0, loads the 28 cursors in table order; then increases the count.
// LibererCurseurs: decreases the count (never below 0); at 0 the loaded cursors are released, so that a later
// AcquerirCurseurs loads them again (from the resource module installed then).
// A cursor picture gives its hot spot by its text keys "HotSpotX" and "HotSpotY"; without both (or with a
// point outside the picture) the hot spot is the picture's centre. A missing entry, or one that does not
// decode, leaves its number with the default arrow cursor. Nothing here raises.
//
// REQUIRES: the widget application exists; called on the main thread only.
#pragma once

#include <QCursor>
#include <QImage>

inline constexpr int kNombreCurseursNommes = 28;

// The resource name of cursor Numero (1..28); nullptr outside the table.
const char* NomCurseurNomme(int Numero);

void AcquerirCurseurs();
void LibererCurseurs();
int UtilisationsCurseurs();
// How many times the set was loaded since the program started.
int ChargementsCurseurs();

// Cursor Numero of the loaded set; the default arrow outside the table or while the set is not loaded.
QCursor CurseurNomme(int Numero);

// The hot spot of a cursor picture: its keys when both are valid, else the centre.
QPoint PointChaudCurseurNomme(const QImage& Image);
