#include "timetable/access/unites_acces.h"

#include <functional>
#include <utility>

#include "foundation/trace/trace_module.h"
#include "timetable/access/protections.h"
#include "timetable/access/quotites.h"
#include "timetable/access/traiter_ressource.h"
#include "timetable/courses/relations/liens_relations_cours.h"
#include "timetable/partitions/unites_partitions.h"
#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/services_ressources.h"

namespace {

// The companions of a new resource with the teacher's quota first; Avant: the companions installed before.
struct TCompagnonsAcces {
    std::function<void(std::uint32_t, std::uint32_t, std::uint8_t)> Avant;
    void operator()(std::uint32_t Ressource, std::uint32_t Partition, std::uint8_t Drapeau) const {
        if (GenreDeRessource(Ressource) == GR_Enseignant) CreerQuotite(Ressource);
        if (Avant)
            Avant(Ressource, Partition, Drapeau);
        else
            CreerCompagnonsPartitions(Ressource, Partition, Drapeau);
    }
};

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
    if (!LiensRelationsCours().SalleUtilisable)
        LiensRelationsCours().SalleUtilisable = [](std::uint32_t Salle) {
            return !RessourceInterdite(Salle);
        };
    TServicesTraiterRessource& t = ServicesTraiterRessource();
    if (!t.ParcourirRessourcesLiees)
        t.ParcourirRessourcesLiees = [](bool Mode, const std::function<std::uint8_t()>& Action) {
            std::uint8_t r = 0;
            ParcourirRessourcesLiees(Mode, [&] { return (r = Action()) != 0; });
            return r;
        };
    if (!t.ParcourirRessourcesContenant)
        t.ParcourirRessourcesContenant = [](std::uint8_t Genre, const std::function<std::uint8_t()>& Action) {
            std::uint8_t r = 0;
            ParcourirRessourcesContenant(Genre, [&] { return (r = Action()) != 0; });
            return r;
        };
    auto& compagnons = ServicesRessources().CreerCompagnons;
    if (compagnons.target<TCompagnonsAcces>() == nullptr)
        compagnons = TCompagnonsAcces{std::move(compagnons)};
}

void FinaliserUnitesAcces() {
    for (const char* unite :
         {"VelTraiterRessource", "VelQuotite", "VelProtectionCours", "VelProtectionRessource"})
        TracerModule(TexteFinalisationModule(unite));
}
