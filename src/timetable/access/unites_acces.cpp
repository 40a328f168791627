/*
 * Installs the access units: traces their initialisation once per process, installs the protection
 * and quota units, and gives the label operations their source of a resource's kind. The finaliser
 * traces the units' finalisation in reverse order.
 */
#include "timetable/access/unites_acces.h"

#include "foundation/trace/trace_module.h"
#include "timetable/access/protections.h"
#include "timetable/access/quotites.h"
#include "timetable/access/traiter_ressource.h"
#include "timetable/reference/libelles.h"
#include "timetable/resources/recherche_ressources.h"

namespace {

// The kind of a resource record for the label operations; -1 for an absent row.
int GenreRessourceLibelles(std::uint32_t Enregistrement) {
    // The row is checked first, so the kind is read only from existing rows.
    return RessourceExiste(Enregistrement) ? GenreDeRessource(Enregistrement) : -1;
}

}  // namespace

void InstallerUnitesAcces() {
    // The static runs its lambda once; later installs skip the tracing but still run the three
    // steps below.
    static const bool initialise = [] {
        for (const char* unite :
             {"VelProtectionRessource", "VelProtectionCours", "VelQuotite", "VelTraiterRessource"})
            TracerModule(TexteInitialisationModule(unite));
        return true;
    }();
    (void)initialise;
    InstallerUnitesProtections();
    InstallerUniteQuotites();
    DefinirSourceGenreRessource(&GenreRessourceLibelles);
}

void FinaliserUnitesAcces() {
    // Reverse of the installation order.
    for (const char* unite :
         {"VelTraiterRessource", "VelQuotite", "VelProtectionCours", "VelProtectionRessource"})
        TracerModule(TexteFinalisationModule(unite));
}
