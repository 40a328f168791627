// The resources' week sets extended from a list of courses, each course and its relations read by number:
// the relations a course walk gives (a multiple room's following relations with it, whatever their weeks;
// another resource's only over the course's weeks), and the current course and resource left as they were.
#include "timetable/courses/operations_cours.h"

#include <gtest/gtest.h>

#include "dataengines/xi/liste_numeros.h"
#include "timetable/courses/relations/essai_relations_test.h"
#include "timetable/parameters/parametres_base.h"

namespace {

using namespace essai_relations;

class OperationsCours : public TBaseRelations {
  protected:
    TypeDomaineHebdomadaire DomaineRessource(std::uint32_t Ressource) {
        return URessource::Lecteur().Ligne(Ressource)->Domaine;
    }
};

TEST_F(OperationsCours, AListOfCoursesExtendsTheWeeksOfTheResourcesTheirWalkGives) {
    ParametresBase().AjoutSemainesRessources = 1;
    const std::uint32_t multiple = Ressource(GR_Salle, 2);
    const std::uint32_t prof = Ressource(GR_Enseignant);
    const std::uint32_t absent = Ressource(GR_Enseignant);
    const std::uint32_t place = Cours({.Etat = 1, .Domaine = Plage(1, 10), .DomainePotentiel = Plage(1, 10)});
    const std::uint32_t nonPlace =
        Cours({.Etat = 0, .Domaine = Plage(1, 10), .DomainePotentiel = Plage(1, 10)});
    Relation(multiple, place, Plage(2, 3));
    Relation(multiple, place, Plage(15, 16));  // follows the multiple room: taken whatever its weeks
    Relation(prof, place, Plage(4, 5));
    Relation(absent, place, Plage(12, 13));   // outside the course's weeks
    Relation(prof, nonPlace, Plage(30, 31));  // not placed: nothing
    const TypeDomaineHebdomadaire avantMultiple = DomaineRessource(multiple);
    const TypeDomaineHebdomadaire avantProf = DomaineRessource(prof);
    const TypeDomaineHebdomadaire avantAbsent = DomaineRessource(absent);

    ASSERT_TRUE(XiLireNumero(VelCours::Table, nonPlace));
    ASSERT_TRUE(XiLireNumero(URessource::Table, absent));
    TypeListeNumeros liste;
    ListeNumerosInitialiser(liste);
    ListeNumerosInserer(place, liste);
    ListeNumerosInserer(nonPlace, liste);
    ListeNumerosInserer(9999, liste);  // no such course
    EtendreDomainesRessourcesListe(liste);
    ListeNumerosLiberer(liste);

    EXPECT_EQ(DomaineRessource(multiple), avantMultiple + Plage(2, 3) + Plage(15, 16));
    EXPECT_EQ(DomaineRessource(prof), avantProf + Plage(4, 5));
    EXPECT_EQ(DomaineRessource(absent), avantAbsent);
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), nonPlace);
    EXPECT_EQ(XiNumeroCourant(URessource::Table), absent);
}

}  // namespace
