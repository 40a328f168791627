#include "timetable/reference/unites_reference.h"

#include "timetable/reference/calendriers.h"
#include "timetable/reference/civilites.h"
#include "timetable/reference/statuts.h"

void InstallerUnitesReference() {
    InstallerUniteCivilites();
    InstallerUniteCalendriers();
    InstallerUniteStatuts();
}
