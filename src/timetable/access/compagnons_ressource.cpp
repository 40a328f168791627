#include "timetable/access/compagnons_ressource.h"

#include "timetable/access/quotites.h"
#include "timetable/grids/occupation.h"
#include "timetable/partitions/unites_partitions.h"
#include "timetable/reference/libelles.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/ressource.h"

void CreerCompagnonsRessource(std::uint32_t Ressource, std::uint32_t Partition, std::uint8_t Drapeau) {
    const TypeGenreRessource genre = GenreDeRessource(Ressource);
    if (genre == GR_Enseignant)
        CreerQuotite(Ressource);
    else if (genre == GR_Diplome || genre == GR_Partie || genre == GR_Option)
        DefinirLibelleClasse(Ressource, {});
    else if (genre == GR_Salle)
        DefinirLibelleSalle(Ressource, {});
    // The unavailabilities of its kind's blank row.
    SauverRessourceCourante();
    if (XiLireNumero(URessource::Table, Ressource)) CopierIndisponibilitesDuGenre();
    RestaurerRessourceCourante();
    CreerCompagnonsPartitions(Ressource, Partition, Drapeau);
}
