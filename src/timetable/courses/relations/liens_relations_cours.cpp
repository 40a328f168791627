/*
 * Thin wrappers that pass the relation code's needs straight through to the authorization, access,
 * course and partitions code. Each one only forwards its arguments and result, except the week-set
 * widening, which wraps the single course in a number list first.
 */
#include "timetable/courses/relations/liens_relations_cours.h"

#include "dataengines/xi/liste_numeros.h"
#include "timetable/access/protections.h"
#include "timetable/courses/operations_cours.h"
#include "timetable/courses/relations/acces_cours.h"
#include "timetable/global/autorisations.h"
#include "timetable/partitions/liaisons_partitions_cours.h"
#include "timetable/partitions/vel_relation_ressource.h"

bool DroitModifierCoursRelations() {
    return AutorisationModifierCours();
}

bool SalleUtilisableRelations(std::uint32_t Salle) {
    return !RessourceInterdite(Salle);
}

// EtendreDomainesRessourcesListe takes a list of numbers, so the one course is wrapped in a
// temporary list, and that list is freed after the call.
void EtendreDomainesRessourcesCoursRelations(std::uint32_t Cours) {
    TypeListeNumeros liste;
    ListeNumerosInitialiser(liste);
    ListeNumerosAjouter(Cours, liste);
    EtendreDomainesRessourcesListe(liste);
    ListeNumerosLiberer(liste);
}

std::uint32_t SalleDeRattachementRelations(std::uint32_t Salle) {
    return SalleDeRattachement(Salle);
}

// Results are appended to Ressources without clearing it first, so a caller that wants only this
// resource's set must pass an empty vector.
void RessourcesAssocieesRelations(std::uint32_t Ressource, bool AvecPartiesLiees, bool AvecRattachements,
                                  std::vector<std::uint32_t>& Ressources) {
    RessourcesAssociees(Ressource, AvecPartiesLiees, AvecRattachements, Ressources);
}
