#include "timetable/access/unites_acces.h"

#include <functional>
#include <utility>

#include "foundation/trace/trace_module.h"
#include "timetable/access/protections.h"
#include "timetable/access/quotites.h"
#include "timetable/access/traiter_ressource.h"
#include "timetable/grids/occupation.h"
#include "timetable/partitions/unites_partitions.h"
#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/reference/libelles.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/ressource.h"
#include "timetable/resources/services_ressources.h"

namespace {

// The companions of a new resource: its companion row by kind (a teacher's quota, an empty label for a
// diploma, part, option or room) and the unavailabilities of its kind's blank row, then the companions
// installed before (Avant).
struct TCompagnonsAcces {
    std::function<void(std::uint32_t, std::uint32_t, std::uint8_t)> Avant;
    void operator()(std::uint32_t Ressource, std::uint32_t Partition, std::uint8_t Drapeau) const {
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
        if (Avant)
            Avant(Ressource, Partition, Drapeau);
        else
            CreerCompagnonsPartitions(Ressource, Partition, Drapeau);
    }
};

// The kind of a resource record for the label operations; -1 for an absent row.
int GenreRessourceLibelles(std::uint32_t Enregistrement) {
    return RessourceExiste(Enregistrement) ? GenreDeRessource(Enregistrement) : -1;
}

}  // namespace

void InstallerUnitesAcces() {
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
    auto& compagnons = ServicesRessources().CreerCompagnons;
    if (compagnons.target<TCompagnonsAcces>() == nullptr)
        compagnons = TCompagnonsAcces{std::move(compagnons)};
}

void FinaliserUnitesAcces() {
    for (const char* unite :
         {"VelTraiterRessource", "VelQuotite", "VelProtectionCours", "VelProtectionRessource"})
        TracerModule(TexteFinalisationModule(unite));
}
