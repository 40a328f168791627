#include "timetable/courses/relations/liens_relations_cours.h"

#include <utility>

#include "timetable/courses/operations_cours.h"
#include "timetable/courses/relations/acces_cours.h"
#include "timetable/global/autorisations.h"

TLiensRelationsCours& LiensRelationsCours() {
    static TLiensRelationsCours liens;
    return liens;
}

void DefinirLiensRelationsCours(TLiensRelationsCours Liens) {
    LiensRelationsCours() = std::move(Liens);
}

bool DroitModifierCoursRelations() {
    const auto& f = LiensRelationsCours().DroitModifierCours;
    return f ? f() : AutorisationModifierCours();
}

bool SalleUtilisableRelations(std::uint32_t Salle) {
    const auto& f = LiensRelationsCours().SalleUtilisable;
    return f ? f(Salle) : true;
}

void EtendreDomainesRessourcesCoursRelations(std::uint32_t Cours) {
    if (const auto& f = LiensRelationsCours().EtendreDomainesRessourcesCours) {
        f(Cours);
        return;
    }
    const std::uint32_t avant = CoursCourant();
    if (RendreCoursCourant(Cours)) EtendreDomainesRessourcesCours(1, TypeDomaineHebdomadaire{}, false);
    RendreCoursCourant(avant);
}

void RafraichirPlacementRelationsCours(std::uint32_t Cours) {
    if (const auto& f = LiensRelationsCours().RafraichirPlacementRelations) f(Cours);
}

std::uint32_t SalleDeRattachementRelations(std::uint32_t Salle) {
    const auto& f = LiensRelationsCours().SalleDeRattachement;
    return f ? f(Salle) : 0;
}

void RessourcesAssocieesRelations(std::uint32_t Ressource, bool AvecPartiesLiees, bool AvecRattachements,
                                  std::vector<std::uint32_t>& Ressources) {
    if (const auto& f = LiensRelationsCours().RessourcesAssociees)
        f(Ressource, AvecPartiesLiees, AvecRattachements, Ressources);
}
