// The group functions against a course given through the services: matching groups, and each branch of
// RegrouperCours with and without applying.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "timetable/partitions/essai_partitions_test.h"
#include "timetable/partitions/vel_group.h"

namespace {

TypeDomaineHebdomadaire Semaines(std::int32_t De, std::int32_t A) {
    TypeDomaineHebdomadaire d{};
    for (std::int32_t s = De; s <= A; ++s)
        d.Inclure(s);
    return d;
}

// A course as the services see it: its kind, potential weeks and resources with their week sets; the
// changes applied are recorded.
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
        TServicesPartitions& s = ServicesPartitions();
        s.GenreCoursCourant = [this] { return Genre; };
        s.CoursCourant = [] { return 7u; };
        s.LireCours = [](std::uint32_t c) { return c == 7; };
        s.SemainesPotentielles = [this] { return Potentielles; };
        s.CoursAUnGroupe = [this] {
            for (const auto& [r, w] : Cours)
                if (GenreDeRessource(r) == GR_Groupe) return true;
            return false;
        };
        s.RessourcesCoursParGenre = [this](std::uint8_t genre, const TypeDomaineHebdomadaire& semaines) {
            std::vector<std::uint32_t> r;
            for (const auto& [n, w] : Cours)
                if (GenreDeRessource(n) == genre && !(w * semaines).EstVide()) r.push_back(n);
            return r;
        };
        s.SemainesRelationCours = [this](std::uint32_t r) {
            const auto it = Cours.find(r);
            return it == Cours.end() ? TypeDomaineHebdomadaire{} : it->second;
        };
        s.RetirerRessourceCours = [this](std::uint32_t r) {
            Retires.push_back(r);
            return Cours.erase(r) == 1;
        };
        s.ModifierSemainesRelationCours = [this](std::uint32_t r, const TypeDomaineHebdomadaire& w) {
            Cours[r] = w;
            return true;
        };
    }

    std::uint32_t d1 = 0, d2 = 0, g1 = 0, g2 = 0, g1bis = 0;
    std::uint8_t Genre = 1;
    TypeDomaineHebdomadaire Potentielles = Semaines(1, 20);
    std::map<std::uint32_t, TypeDomaineHebdomadaire> Cours;
    std::vector<std::uint32_t> Retires;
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
    Cours = {{d2, Semaines(1, 52)}};
    ASSERT_TRUE(GroupeDuCours(7, g));
    EXPECT_EQ(g, g2);
}

TEST_F(Groupes, NoCourseOrNoGroupAnswersFalse) {
    Genre = 0;
    Cours = {{g1, Semaines(1, 20)}, {g2, Semaines(1, 20)}};
    EXPECT_FALSE(RegrouperCours(true));
    Genre = 1;
    Cours = {{d1, Semaines(1, 20)}};
    EXPECT_FALSE(RegrouperCours(true));
    // A group outside the potential weeks, with student sets: nothing to do.
    Cours = {{d1, Semaines(1, 20)}, {g1, Semaines(30, 40)}};
    EXPECT_FALSE(RegrouperCours(true));
    EXPECT_TRUE(Retires.empty());
}

TEST_F(Groupes, TwoGroupsAreTakenOut) {
    Cours = {{g1, Semaines(1, 20)}, {g2, Semaines(5, 6)}, {d1, Semaines(1, 20)}};
    EXPECT_TRUE(RegrouperCours(false));
    EXPECT_TRUE(Retires.empty());
    EXPECT_TRUE(RegrouperCours(true));
    EXPECT_EQ(Retires.size(), 2u);
    EXPECT_EQ(Cours.size(), 1u);
}

TEST_F(Groupes, AGroupWithoutStudentSetsIsTakenOut) {
    Cours = {{g1, Semaines(1, 20)}, {g2, Semaines(30, 40)}};
    EXPECT_TRUE(RegrouperCours(false));
    EXPECT_TRUE(RegrouperCours(true));
    EXPECT_EQ(Retires, (std::vector<std::uint32_t>{g1, g2}));  // every group, over all weeks
}

TEST_F(Groupes, AMatchingGroupKeepsOnlyTheWeeksOfItsSets) {
    // G1 from week 1 to 20 (and 45 outside the potential weeks); L1 only from week 1 to 10.
    TypeDomaineHebdomadaire g1Semaines = Semaines(1, 20);
    g1Semaines.Inclure(45);
    Cours = {{g1, g1Semaines}, {d1, Semaines(1, 10)}};
    EXPECT_TRUE(RegrouperCours(false));
    EXPECT_EQ(Cours[g1], g1Semaines);
    EXPECT_TRUE(RegrouperCours(true));
    TypeDomaineHebdomadaire attendu = Semaines(1, 10);
    attendu.Inclure(45);
    EXPECT_EQ(Cours[g1], attendu);
    EXPECT_FALSE(RegrouperCours(true));  // now it agrees
    EXPECT_TRUE(Retires.empty());

    // A group with the same related resources counts as matching.
    Cours = {{g1bis, Semaines(1, 20)}, {d1, Semaines(1, 20)}};
    EXPECT_FALSE(RegrouperCours(true));
}

TEST_F(Groupes, AGroupThatDoesNotMatchIsTakenOut) {
    Cours = {{g2, Semaines(1, 20)}, {d1, Semaines(1, 20)}};
    EXPECT_TRUE(RegrouperCours(false));
    EXPECT_TRUE(Retires.empty());
    EXPECT_TRUE(RegrouperCours(true));
    EXPECT_EQ(Retires, std::vector<std::uint32_t>{g2});
}

}  // namespace
