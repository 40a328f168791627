// Small helpers shared by the units of the partitions theme.
//
// EstPartieOuOption(Genre): the resource kind is a part or an option.
// ToutesSemaines(): the week set holding weeks 1 to 52.
// VersionBase(): the version of network base 0 (the process-wide current version when there is none).
#pragma once

#include "foundation/system/domaine_hebdomadaire.h"
#include "foundation/system/version.h"
#include "timetable/resources/ressource.h"

namespace partitions {

bool EstPartieOuOption(TypeGenreRessource Genre);
TypeDomaineHebdomadaire ToutesSemaines();
const TypeVersion& VersionBase();

}  // namespace partitions
