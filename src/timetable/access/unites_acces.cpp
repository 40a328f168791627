#include "timetable/access/unites_acces.h"

#include <functional>
#include <utility>

#include "foundation/trace/trace_module.h"
#include "timetable/access/protections.h"
#include "timetable/access/quotites.h"
#include "timetable/courses/relations/liens_relations_cours.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/services_ressources.h"

namespace {

// The companions of a new resource with the teacher's quota first; Avant: the companions installed before.
struct TCompagnonsAcces {
    std::function<void(std::uint32_t, std::uint32_t, std::uint8_t)> Avant;
    void operator()(std::uint32_t Ressource, std::uint32_t Partition, std::uint8_t Drapeau) const {
        if (GenreDeRessource(Ressource) == GR_Enseignant) CreerQuotite(Ressource);
        if (Avant) Avant(Ressource, Partition, Drapeau);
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
    auto& compagnons = ServicesRessources().CreerCompagnons;
    if (compagnons.target<TCompagnonsAcces>() == nullptr)
        compagnons = TCompagnonsAcces{std::move(compagnons)};
}

void FinaliserUnitesAcces() {
    for (const char* unite :
         {"VelTraiterRessource", "VelQuotite", "VelProtectionCours", "VelProtectionRessource"})
        TracerModule(TexteFinalisationModule(unite));
}
