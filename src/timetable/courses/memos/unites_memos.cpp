/*
 * Installs the groupings unit first, then the memos unit, always in that order.
 */
#include "timetable/courses/memos/unites_memos.h"

#include "timetable/courses/memos/memo_cours.h"
#include "timetable/courses/memos/regroupement_cours.h"

void InstallerUnitesMemosCours() {
    InstallerUniteRegroupements();
    InstallerUniteMemos();
}
