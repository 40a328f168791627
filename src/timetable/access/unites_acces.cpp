#include "timetable/access/unites_acces.h"

#include "timetable/access/protections.h"
#include "timetable/access/quotites.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/services_ressources.h"

void InstallerUnitesAcces() {
    InstallerUnitesProtections();
    InstallerUniteQuotites();
    static bool compagnons = false;
    if (compagnons) return;
    compagnons = true;
    auto avant = ServicesRessources().CreerCompagnons;
    ServicesRessources().CreerCompagnons = [avant](std::uint32_t Ressource, std::uint32_t Partition,
                                                   std::uint8_t Drapeau) {
        if (GenreDeRessource(Ressource) == GR_Enseignant) CreerQuotite(Ressource);
        if (avant) avant(Ressource, Partition, Drapeau);
    };
}
