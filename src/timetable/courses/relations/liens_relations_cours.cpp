#include "timetable/courses/relations/liens_relations_cours.h"

#include <utility>

#include "dataengines/xi/liste_numeros.h"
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
    TypeListeNumeros liste;
    ListeNumerosInitialiser(liste);
    ListeNumerosAjouter(Cours, liste);
    EtendreDomainesRessourcesListe(liste);
    ListeNumerosLiberer(liste);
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
