#include "timetable/curricula/unites_curricula.h"

#include "timetable/curricula/vel_cursus.h"

void InstallerUnitesCurricula() {
    InstallerUnitesCursus();
}
