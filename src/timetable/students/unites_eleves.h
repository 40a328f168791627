// The units of the students theme: VelEleve (".ELE", eleve.h), VelRelationRessourceEleve (".RRE",
// relation_eleve.h) and VelAffRelationRessourceEleve, which holds nothing but its module trace.
//
// InstallerUnitesEleves installs the two tables' routines in place of their stand-ins (RoutinesTables) and,
// the first time, traces "Initialisation du module VelEleve." and the same for the two other modules;
// FinaliserUnitesEleves traces their finalisation, in the reverse order. Main thread only.
#pragma once

void InstallerUnitesEleves();
void FinaliserUnitesEleves();
