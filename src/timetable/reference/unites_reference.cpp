/*
 * InstallerUnitesReference calls the installers of the reference units one after another:
 * civilities, calendars, public holidays, countries, families, statuses and labels, and lastly
 * installs the links with the base parameters.
 */
#include "timetable/reference/unites_reference.h"

#include "timetable/reference/calendriers.h"
#include "timetable/reference/civilites.h"
#include "timetable/reference/familles.h"
#include "timetable/reference/jours_feries.h"
#include "timetable/reference/libelles.h"
#include "timetable/reference/liens_parametres.h"
#include "timetable/reference/pays.h"
#include "timetable/reference/statuts.h"

void InstallerUnitesReference() {
    InstallerUniteCivilites();
    InstallerUniteCalendriers();
    InstallerUniteJoursFeries();
    InstallerUnitesPays();
    InstallerUnitesFamilles();
    InstallerUniteStatuts();
    InstallerUnitesLibelles();
    InstallerLiensParametresReference();
}
