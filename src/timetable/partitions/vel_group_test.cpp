// The group functions against a course built in the courses table with its resource relations: matching
// groups, and each branch of RegrouperCours with and without applying.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "timetable/base/vel_ouver.h"
#include "timetable/courses/relations/parcours_relations_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/partitions/essai_partitions_test.h"
#include "timetable/partitions/vel_group.h"

namespace {

TypeDomaineHebdomadaire Semaines(std::int32_t De, std::int32_t A) {
    TypeDomaineHebdomadaire d{};
    for (std::int32_t s = De; s <= A; ++s)
        d.Inclure(s);
    return d;
}

using TRelations = std::map<std::uint32_t, TypeDomaineHebdomadaire>;

// A course of kind Genre, not placed, over the potential weeks Potentielles (its weeks chosen or not), with a
// relation to each resource of Relations over its weeks; Relations() reads them back after the changes.
class Groupes : public essai_partitions::TPartitionsEssai {
  protected:
    void SetUp() override {
        TPartitionsEssai::SetUp();
        d1 = Ressource(GR_Diplome, "L1");
        d2 = Ressource(GR_Diplome, "L2");
        g1 = Ressource(GR_Groupe, "G1");
        g2 = Ressource(GR_Groupe, "G2");
        g1bis = Ressource(GR_Groupe, "G1 bis");
        ASSERT_TRUE(CreerRelationRessource(g1, d1));
        ASSERT_TRUE(CreerRelationRessource(g2, d2));
        ASSERT_TRUE(CreerRelationRessource(g1bis, d1));
    }

    // Creates the course and its relations; the course is current.
    std::uint32_t Cours(const TRelations& Relations, TypeGenreCours Genre = GC_Simple, bool AuChoix = false) {
        TypeArticleCours* l = LigneCours();
        std::memset(static_cast<void*>(l), 0, sizeof *l);
        l->Numero = ++numero_;
        l->Genre = Genre;
        l->Etat = EC_NonPlace;
        l->Place = ValeurNonPlace();
        l->Duree = 1;
        l->Domaine = Potentielles;
        l->DomainePotentiel = Potentielles;
        l->SemainesAuChoix = AuChoix ? 1 : 0;
        EXPECT_TRUE(XiAjouter(VelCours::Table));
        cours_ = XiNumeroCourant(VelCours::Table);
        for (const auto& [r, w] : Relations) {
            TypeArticleRelationCours* rc = LigneRelationCours();
            ReinitialiserLigneRelationCours(*rc);
            rc->Numero = ++numero_;
            rc->Ressource = r;
            rc->Cours = cours_;
            rc->GenreRessource = GenreDeRessource(r);
            rc->Domaine = w;
            EXPECT_TRUE(XiAjouter(VelRelationCours::Table));
        }
        EXPECT_TRUE(XiLireNumero(VelCours::Table, cours_));
        return cours_;
    }

    // The course's relations as they stand, by resource.
    TRelations Relations() {
        std::vector<std::uint32_t> numeros;
        RelationsDuCours(cours_, numeros);
        TRelations r;
        for (const std::uint32_t n : numeros) {
            EXPECT_TRUE(XiLireNumero(VelRelationCours::Table, n));
            r[LigneRelationCours()->Ressource] =
                r[LigneRelationCours()->Ressource] + LigneRelationCours()->Domaine;
        }
        EXPECT_TRUE(XiLireNumero(VelCours::Table, cours_));
        return r;
    }

    // RegrouperCours on the course made current again (a change may move the current rows).
    bool Regrouper(bool Appliquer) {
        EXPECT_TRUE(XiLireNumero(VelCours::Table, cours_));
        return RegrouperCours(Appliquer);
    }

    std::uint32_t d1 = 0, d2 = 0, g1 = 0, g2 = 0, g1bis = 0;
    TypeDomaineHebdomadaire Potentielles = Semaines(1, 20);

  private:
    std::int32_t numero_ = 7000;
    std::uint32_t cours_ = 0;
};

TEST_F(Groupes, MatchingGroupsAndRelatedResources) {
    EXPECT_TRUE(GroupeCorrespond({d1}, g1));
    EXPECT_FALSE(GroupeCorrespond({d1, d2}, g1));
    EXPECT_TRUE(MemesRessourcesLiees(g1, g1bis));
    EXPECT_FALSE(MemesRessourcesLiees(g1, g2));
    std::uint32_t g = 0;
    ASSERT_TRUE(ChercherGroupe({d1}, 0, g));
    EXPECT_EQ(g, g1);
    ASSERT_TRUE(ChercherGroupe({d1}, g1, g));
    EXPECT_EQ(g, g1bis);
    EXPECT_FALSE(ChercherGroupe({d1, d2}, 0, g));
    EXPECT_EQ(g, 0u);
    const std::uint32_t c = Cours({{d2, Semaines(1, 52)}});
    ASSERT_TRUE(GroupeDuCours(c, g));
    EXPECT_EQ(g, g2);
    // Another course current before stays current.
    const std::uint32_t autre = Cours({{d1, Semaines(1, 52)}});
    ASSERT_TRUE(GroupeDuCours(c, g));
    EXPECT_EQ(g, g2);
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), autre);
    EXPECT_FALSE(GroupeDuCours(99999, g));
}

TEST_F(Groupes, NoCourseOrNoGroupAnswersFalse) {
    // A parent course is not regrouped.
    Cours({{g1, Semaines(1, 20)}, {g2, Semaines(1, 20)}}, GC_Parent);
    EXPECT_FALSE(Regrouper(true));
    EXPECT_EQ(Relations().size(), 2u);
    Cours({{d1, Semaines(1, 20)}});
    EXPECT_FALSE(Regrouper(true));
    // A group outside the potential weeks, with student sets: nothing to do.
    const TRelations avant = {{d1, Semaines(1, 20)}, {g1, Semaines(30, 40)}};
    Cours(avant);
    EXPECT_FALSE(Regrouper(true));
    EXPECT_EQ(Relations(), avant);
}

TEST_F(Groupes, TwoGroupsAreTakenOut) {
    const TRelations avant = {{g1, Semaines(1, 20)}, {g2, Semaines(5, 6)}, {d1, Semaines(1, 20)}};
    Cours(avant);
    EXPECT_TRUE(Regrouper(false));
    EXPECT_EQ(Relations(), avant);
    EXPECT_TRUE(Regrouper(true));
    EXPECT_EQ(Relations(), (TRelations{{d1, Semaines(1, 20)}}));
}

TEST_F(Groupes, AGroupWithoutStudentSetsIsTakenOut) {
    Cours({{g1, Semaines(1, 20)}, {g2, Semaines(30, 40)}});
    EXPECT_TRUE(Regrouper(false));
    EXPECT_EQ(Relations().size(), 2u);
    EXPECT_TRUE(Regrouper(true));
    EXPECT_TRUE(Relations().empty());  // every group, over all weeks
}

TEST_F(Groupes, AMatchingGroupKeepsOnlyTheWeeksOfItsSets) {
    // G1 from week 1 to 20 (and 45 outside the potential weeks, which a course with its weeks chosen keeps);
    // L1 only from week 1 to 10.
    TypeDomaineHebdomadaire g1Semaines = Semaines(1, 20);
    g1Semaines.Inclure(45);
    Cours({{g1, g1Semaines}, {d1, Semaines(1, 10)}}, GC_Simple, true);
    EXPECT_TRUE(Regrouper(false));
    EXPECT_EQ(Relations()[g1], g1Semaines);
    EXPECT_TRUE(Regrouper(true));
    TypeDomaineHebdomadaire attendu = Semaines(1, 10);
    attendu.Inclure(45);
    EXPECT_EQ(Relations(), (TRelations{{g1, attendu}, {d1, Semaines(1, 10)}}));
    EXPECT_FALSE(Regrouper(true));  // now it agrees

    // A group with the same related resources counts as matching.
    Cours({{g1bis, Semaines(1, 20)}, {d1, Semaines(1, 20)}});
    EXPECT_FALSE(Regrouper(true));
    EXPECT_EQ(Relations().size(), 2u);
}

TEST_F(Groupes, AGroupThatDoesNotMatchIsTakenOut) {
    Cours({{g2, Semaines(1, 20)}, {d1, Semaines(1, 20)}});
    EXPECT_TRUE(Regrouper(false));
    EXPECT_EQ(Relations().size(), 2u);
    EXPECT_TRUE(Regrouper(true));
    EXPECT_EQ(Relations(), (TRelations{{d1, Semaines(1, 20)}}));
}

}  // namespace
