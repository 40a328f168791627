// The courses' services connected with the course relations: the parent of a child, the children, the
// resources of a course with their relations' weeks, and the resources' week sets widened after a relation.
#include "timetable/courses/memos/liaisons_cours.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "timetable/courses/relations/essai_relations_test.h"
#include "timetable/courses/services_cours.h"

using namespace essai_relations;

namespace {

class LiaisonsCours : public TBaseRelations {
  protected:
    // The services are cleared before both installers run, because InstallerLiaisonsCours only
    // fills members left unset. The saved copy is put back in TearDown.
    void SetUp() override {
        TBaseRelations::SetUp();
        sauves_ = ServicesCours();
        ServicesCours() = TServicesCours{};
        InstallerServicesCours();
        InstallerLiaisonsCours();
    }
    void TearDown() override {
        ServicesCours() = sauves_;
        TBaseRelations::TearDown();
    }

  private:
    TServicesCours sauves_;
};

// A simple course and a parent both answer False and stay current. A child answers True and leaves
// its parent current.
TEST_F(LiaisonsCours, ParentAndChildren) {
    TCoursEssai p;
    p.Genre = GC_Parent;
    const std::uint32_t parent = Cours(p);
    TCoursEssai e;
    e.Genre = GC_Enfant;
    const std::uint32_t enfant1 = Cours(e);
    const std::uint32_t enfant2 = Cours(e);
    const std::uint32_t simple = Cours({});
    Parente(parent, enfant1);
    Parente(parent, enfant2);
    const TServicesCours& s = ServicesCours();

    ASSERT_TRUE(XiLireNumero(VelCours::Table, simple));
    EXPECT_FALSE(s.PositionnerSurParent());
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), simple);
    ASSERT_TRUE(XiLireNumero(VelCours::Table, parent));
    EXPECT_FALSE(s.PositionnerSurParent());  // a parent has none
    ASSERT_TRUE(XiLireNumero(VelCours::Table, enfant2));
    ASSERT_TRUE(s.PositionnerSurParent());
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), parent);

    std::vector<std::uint32_t> vus;
    // Children come in creation order, and the parent is current again after the walk.
    s.ParcourirEnfantsDuCours([&] {
        vus.push_back(XiNumeroCourant(VelCours::Table));
        return false;
    });
    EXPECT_EQ(vus, (std::vector<std::uint32_t>{enfant1, enfant2}));
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), parent);
    vus.clear();
    s.ParcourirEnfantsDuCours([&] {  // True stops the walk
        vus.push_back(XiNumeroCourant(VelCours::Table));
        return true;
    });
    EXPECT_EQ(vus.size(), 1u);
}

// Over week 2, the course's third relation (week 9) is not visited. The two visited resources come
// with their relations' whole week sets, not the sets cut down to week 2.
TEST_F(LiaisonsCours, ResourcesOfACourseAndTheirWeeksWidened) {
    const std::uint32_t cours = Cours({});
    const std::uint32_t prof = Ressource(GR_Enseignant);
    const std::uint32_t salle = Ressource(GR_Salle);
    const std::uint32_t autre = Ressource(GR_Enseignant);
    Relation(prof, cours, Semaines({1, 2}));
    Relation(salle, cours, Semaines({2, 3}));
    Relation(autre, cours, Semaines({9}));
    ASSERT_TRUE(XiLireNumero(VelCours::Table, cours));

    std::vector<std::pair<std::uint32_t, TypeDomaineHebdomadaire>> vus;
    ServicesCours().ParcourirRessourcesCours(
        Semaines({2}), [&](std::uint32_t R, const TypeDomaineHebdomadaire& D) { vus.emplace_back(R, D); });
    EXPECT_EQ(vus, (std::vector<std::pair<std::uint32_t, TypeDomaineHebdomadaire>>{
                       {prof, Semaines({1, 2})}, {salle, Semaines({2, 3})}}));

    // A placed course's resources take their relations' weeks (the base lets week sets grow).
    ServicesRessources().DrapeauBase = [](std::uint32_t Code) {
        return Code == kDrapeauAjoutDomaineRessource;
    };
    // Each resource's week set is first set to {40}, so widening shows as a union: {40} with
    // relation weeks {1,2} gives {1,2,40}.
    for (std::uint32_t r : {prof, salle, autre}) {
        ASSERT_TRUE(XiLireNumero(URessource::Table, r));
        URessource::Ligne()->Domaine = Semaines({40});
        ASSERT_TRUE(XiModifier(URessource::Table));
    }
    // The third resource widens too (to {9,40}), even though the week-2 walk skipped it.
    LiensRelationsCours().EtendreDomainesRessourcesCours(cours);
    for (auto [r, d] : {std::pair{prof, Semaines({1, 2, 40})}, std::pair{salle, Semaines({2, 3, 40})},
                        std::pair{autre, Semaines({9, 40})}}) {
        ASSERT_TRUE(XiLireNumero(URessource::Table, r));
        EXPECT_EQ(URessource::Ligne()->Domaine, d) << r;
    }
}

}  // namespace
