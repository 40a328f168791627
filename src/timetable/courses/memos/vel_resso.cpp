/*
 * Keeps the multiple-room flag in a function-local static that starts false, read and set only
 * through the two accessors below.
 */
#include "timetable/courses/memos/vel_resso.h"

namespace {
bool& Drapeau() {
    static bool d = false;
    return d;
}
}  // namespace

bool SalleMultipleCourante() {
    return Drapeau();
}

void DefinirSalleMultipleCourante(bool Valeur) {
    Drapeau() = Valeur;
}
