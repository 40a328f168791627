// The table units built so far, installed in place of their stand-ins (RoutinesTables) by the replica base's
// constructor. Each theme of the model adds its installer here, one line. Installing again sets the same
// routines.
#include "timetable/base/vel_net_base.h"
#include "timetable/curricula/unites_curricula.h"
#include "timetable/parameters/executeurs_parametres.h"
#include "timetable/reference/unites_reference.h"
#include "timetable/resources/ressource.h"
#include "timetable/sites/sites.h"

void InstallerUnitesReplique() {
    InstallerUnitesParametres();
    InstallerUnitesReference();
    InstallerUnitesRessources();
    InstallerUnitesSites();
    InstallerUnitesCurricula();
}
