// The collecting walker over course relations: orders of the walks, the relation current during a visit,
// the save flag, a stop on the first non-zero answer, relations gone before their visit, the number lists
// and ranks; and the diploma's partitions through their links.
#include "timetable/courses/relations/parcours_relations_cours.h"

#include <gtest/gtest.h>

#include "timetable/courses/relations/essai_relations_test.h"
#include "timetable/courses/relations/parcours_cours.h"

namespace {

using namespace essai_relations;

struct TVisites {
    std::vector<std::uint32_t> Relations;
    std::size_t Arret = 0;
    std::uint32_t ASupprimer = 0;
};

std::uint8_t Visiter(void* d) {
    auto* v = static_cast<TVisites*>(d);
    v->Relations.push_back(XiNumeroCourant(VelRelationCours::Table));
    if (v->ASupprimer != 0) {
        XiLireNumero(VelRelationCours::Table, v->ASupprimer);
        XiSupprimer(VelRelationCours::Table);
        v->ASupprimer = 0;
    }
    return v->Arret != 0 && v->Relations.size() >= v->Arret ? 7 : 0;
}

class ParcoursRelationsCours : public TBaseRelations {};

TEST_F(ParcoursRelationsCours, WalksVisitInTheirKeysOrderWithTheRelationCurrent) {
    const std::uint32_t salle = Ressource(GR_Salle, 2), prof = Ressource(GR_Enseignant);
    const std::uint32_t c1 = Cours({}), c2 = Cours({});
    const std::uint32_t a = Relation(prof, c2, Plage(1, 2));
    const std::uint32_t b = Relation(salle, c1, Plage(1, 2));
    const std::uint32_t c = Relation(prof, c1, Plage(1, 2));
    const std::uint32_t d = Relation(salle, c1, Plage(3, 4));

    TVisites v;
    EXPECT_EQ(ParcourirRelationsCoursDeRessource(prof, &Visiter, &v, false), 0);
    EXPECT_EQ(v.Relations, (std::vector<std::uint32_t>{c, a}));
    v = {};
    EXPECT_EQ(ParcourirRelationsCoursDuCours(c1, &Visiter, &v, false), 0);
    EXPECT_EQ(v.Relations, (std::vector<std::uint32_t>{c, b, d}));
    v = {};
    EXPECT_EQ(ParcourirRelationsRessourceCours(salle, c1, &Visiter, false, &v), 0);
    EXPECT_EQ(v.Relations, (std::vector<std::uint32_t>{b, d}));

    // The save flag brings back the position held before each visit.
    XiLireNumero(VelRelationCours::Table, a);
    v = {};
    ParcourirRelationsCoursDuCours(c1, &Visiter, &v, true);
    EXPECT_EQ(XiNumeroCourant(VelRelationCours::Table), a);

    // A stop answers the routine's answer; a relation deleted before its turn is not visited.
    v = {};
    v.Arret = 1;
    EXPECT_EQ(ParcourirRelationsCoursDuCours(c1, &Visiter, &v, false), 7);
    EXPECT_EQ(v.Relations.size(), 1u);
    v = {};
    v.ASupprimer = d;
    EXPECT_EQ(ParcourirRelationsCoursDuCours(c1, &Visiter, &v, false), 0);
    EXPECT_EQ(v.Relations, (std::vector<std::uint32_t>{c, b}));
}

TEST_F(ParcoursRelationsCours, NumberListsAndRanks) {
    const std::uint32_t salle = Ressource(GR_Salle, 3);
    const std::uint32_t c1 = Cours({}), c2 = Cours({});
    const std::uint32_t a = Relation(salle, c2, Plage(1, 2));
    const std::uint32_t b = Relation(salle, c1, Plage(1, 2));
    const std::uint32_t c = Relation(salle, c1, Plage(3, 4));
    TypeListeNumeros l;
    ListeNumerosInitialiser(l);
    ParcourirCoursDeRessource(salle, l, false);
    ASSERT_EQ(l.Nombre, 3u);
    EXPECT_EQ(l.Elements[0], b);  // by course first
    EXPECT_EQ(l.Elements[2], a);
    ListeNumerosVider(l);
    ParcourirCoursDeRessource(salle, l, true);
    EXPECT_EQ(l.Elements[0], a);
    ListeNumerosVider(l);
    ListerRelationsRessourceCours(salle, c1, l);
    ASSERT_EQ(l.Nombre, 2u);
    ListeNumerosLiberer(l);

    XiLireNumero(VelRelationCours::Table, c);
    EXPECT_EQ(RangRelationCourante(), 2);
    ASSERT_TRUE(RelationDeRang(c1, salle, 1));
    EXPECT_EQ(XiNumeroCourant(VelRelationCours::Table), b);
    EXPECT_FALSE(RelationDeRang(c1, salle, 3));
    EXPECT_EQ(XiNumeroCourant(VelRelationCours::Table), b);
}

}  // namespace
