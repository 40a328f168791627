// The table units built so far, installed in place of their stand-ins (RoutinesTables) by the replica base's
// constructor. Each theme of the model adds its installer here, one line. Installing again sets the same
// routines.
#include "timetable/access/unites_acces.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/courses/memos/unites_memos.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/split/compactage_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/curricula/unites_curricula.h"
#include "timetable/parameters/executeurs_parametres.h"
#include "timetable/partitions/unites_partitions.h"
#include "timetable/reference/unites_reference.h"
#include "timetable/resources/ressource.h"
#include "timetable/sites/sites.h"
#include "timetable/students/unites_eleves.h"
#include "timetable/unavailabilities/indisponibilites.h"

void InstallerUnitesReplique() {
    InstallerUnitesParametres();
    InstallerUnitesReference();
    InstallerUnitesRessources();
    InstallerUnitesSites();
    InstallerUnitesCurricula();
    InstallerUnitesPartitions();
    InstallerUnitesMemosCours();
    InstallerUnitesCours();
    InstallerUnitesRelationsCours();
    InstallerUnitesEleves();
    InstallerUnitesIndisponibilites();
    InstallerUnitesAcces();
}
