/*
 * Installs the curriculum table units by calling each unit's installer once, in a fixed order. The
 * contributions' installer, for one, also registers the routine that declares its table.
 */
#include "timetable/curricula/unites_curricula.h"

#include "timetable/curricula/vel_apport_matiere.h"
#include "timetable/curricula/vel_cursus.h"
#include "timetable/curricula/vel_matiere.h"
#include "timetable/curricula/vel_relation_apport_periode.h"
#include "timetable/curricula/vel_relation_cursus_module.h"
#include "timetable/curricula/vel_relation_matieres.h"
#include "timetable/curricula/vel_relation_ressource_matiere.h"
#include "timetable/curricula/vel_typologie_cours.h"

void InstallerUnitesCurricula() {
    InstallerUniteTypologies();
    InstallerUniteMatieres();
    InstallerUniteRelationsMatieres();
    InstallerUniteRessourceMatiere();
    InstallerUnitesCursus();
    InstallerUniteApports();
    InstallerUniteCursusModule();
    InstallerUnitePeriodes();
}
