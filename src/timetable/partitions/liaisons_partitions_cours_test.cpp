// The partitions theme on the real course units: RegrouperCours taking out and narrowing group relations,
// the course conflict of CompatibiliteLienPartie, and the hooks the course traversals call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "timetable/base/vel_ouver.h"
#include "timetable/courses/relations/liens_relations_cours.h"
#include "timetable/courses/relations/parcours_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/partitions/essai_partitions_test.h"
#include "timetable/partitions/liaisons_partitions_cours.h"
#include "timetable/partitions/vel_group.h"
#include "timetable/partitions/vel_liens_partie.h"

namespace {

// Both ends are included: Plage(1, 5) holds weeks 1 to 5, and Plage(4, 4) holds only week 4.
TypeDomaineHebdomadaire Plage(std::int32_t De, std::int32_t A) {
    TypeDomaineHebdomadaire d{};
    for (std::int32_t s = De; s <= A; ++s)
        d.Inclure(s);
    return d;
}

class PartitionsEtCours : public essai_partitions::TPartitionsEssai {
  protected:
    // Diplomas L1 and L2 each get a "TD" partition holding one part, TD1 and TD2. Group G1 is
    // related to L1 and group G2 to L2.
    void SetUp() override {
        TPartitionsEssai::SetUp();
        d1 = Ressource(GR_Diplome, "L1");
        td1 = Ressource(GR_Partie, "TD1", Partition(d1, "TD"));
        d2 = Ressource(GR_Diplome, "L2");
        td2 = Ressource(GR_Partie, "TD2", Partition(d2, "TD"));
        g1 = Ressource(GR_Groupe, "G1");
        g2 = Ressource(GR_Groupe, "G2");
        ASSERT_TRUE(CreerRelationRessource(g1, d1));
        ASSERT_TRUE(CreerRelationRessource(g2, d2));
    }

    // A course, not placed (state 0) unless a place is given, its potential weeks Potentielles, made current.
    std::uint32_t Cours(const TypeDomaineHebdomadaire& Potentielles, std::int32_t Place = -1,
                        std::int32_t Duree = 1) {
        TypeArticleCours* l = LigneCours();
        // The course row is zeroed first, so any field not set below is 0.
        std::memset(static_cast<void*>(l), 0, sizeof *l);
        // Courses and relations draw from the same counter starting at 5000, so every row gets a
        // distinct number from 5001 up.
        l->Numero = ++numero_;
        l->Genre = GC_Simple;
        // State 1 is placed; an unplaced course gets EC_NonPlace and the place value
        // ValeurNonPlace().
        l->Etat = Place >= 0 ? 1 : EC_NonPlace;
        l->Place = Place >= 0 ? Place : ValeurNonPlace();
        l->Duree = Duree;
        l->Domaine = Potentielles;
        l->DomainePotentiel = Potentielles;
        EXPECT_TRUE(XiAjouter(VelCours::Table));
        return XiNumeroCourant(VelCours::Table);
    }
    std::uint32_t Relation(std::uint32_t R, std::uint32_t C, const TypeDomaineHebdomadaire& D) {
        TypeArticleRelationCours* l = LigneRelationCours();
        ReinitialiserLigneRelationCours(*l);
        l->Numero = ++numero_;
        l->Ressource = R;
        l->Cours = C;
        // The kind is copied from the resource, so a relation to a group carries GR_Groupe.
        l->GenreRessource = GenreDeRessource(R);
        l->Domaine = D;
        EXPECT_TRUE(XiAjouter(VelRelationCours::Table));
        return XiNumeroCourant(VelRelationCours::Table);
    }
    // A successful read also makes the relation current, so LigneRelationCours() then shows that
    // relation.
    static bool Existe(std::uint32_t Relation) { return XiLireNumero(VelRelationCours::Table, Relation); }

    std::uint32_t d1 = 0, td1 = 0, d2 = 0, td2 = 0, g1 = 0, g2 = 0;

  private:
    std::int32_t numero_ = 5000;
};

TEST_F(PartitionsEtCours, RegroupingTakesOutAGroupThatDoesNotMatch) {
    // G2 belongs to L2, but the course's set is L1, so G2 does not match. Regrouping with false
    // keeps r2, and with true removes it.
    const std::uint32_t c = Cours(Plage(1, 20));
    const std::uint32_t r2 = Relation(g2, c, Plage(1, 20));
    Relation(d1, c, Plage(1, 20));
    ASSERT_TRUE(XiLireNumero(VelCours::Table, c));
    EXPECT_TRUE(RegrouperCours(false));
    EXPECT_TRUE(Existe(r2));
    ASSERT_TRUE(XiLireNumero(VelCours::Table, c));
    EXPECT_TRUE(RegrouperCours(true));
    EXPECT_FALSE(Existe(r2));
}

TEST_F(PartitionsEtCours, RegroupingNarrowsAMatchingGroupToItsSetsWeeks) {
    const std::uint32_t c = Cours(Plage(1, 20));
    const std::uint32_t r1 = Relation(g1, c, Plage(1, 20));
    // L1 takes only weeks 1 to 10, so matching group G1 is narrowed from weeks 1 to 20 to weeks 1
    // to 10.
    Relation(d1, c, Plage(1, 10));
    ASSERT_TRUE(XiLireNumero(VelCours::Table, c));
    std::uint32_t g = 0;
    ASSERT_TRUE(GroupeDuCours(c, g));
    EXPECT_EQ(g, g1);
    ASSERT_TRUE(XiLireNumero(VelCours::Table, c));
    EXPECT_TRUE(RegrouperCours(true));
    ASSERT_TRUE(Existe(r1));
    // Existe has just made r1 current, so this reads r1's weeks.
    EXPECT_EQ(LigneRelationCours()->Domaine, Plage(1, 10));
    ASSERT_TRUE(XiLireNumero(VelCours::Table, c));
    // With nothing left to change, a second regrouping answers false.
    EXPECT_FALSE(RegrouperCours(false));
}

TEST_F(PartitionsEtCours, ACourseOfAAttendedByBConflicts) {
    // With no course yet, TD1 and TD2 do not conflict.
    EXPECT_EQ(CompatibiliteLienPartie(td1, td2), 0);
    const std::uint32_t c = Cours(Plage(1, 52));
    Relation(td1, c, Plage(1, 5));
    const std::uint32_t autre = Cours(Plage(1, 52));
    Relation(td2, autre, Plage(1, 5));
    EXPECT_EQ(CompatibiliteLienPartie(td1, td2), 0);  // different courses
    Relation(td2, c, Plage(30, 31));
    EXPECT_EQ(CompatibiliteLienPartie(td1, td2), 0);  // other weeks
    // Week 4 lies in TD1's weeks 1 to 5 on the same unplaced course c, so the answer is 3 and the
    // link is refused.
    Relation(td2, c, Plage(4, 4));
    EXPECT_EQ(CompatibiliteLienPartie(td1, td2), 3);
    EXPECT_FALSE(CreerLienPartie(td1, td2, 0));
}

TEST_F(PartitionsEtCours, APlacedCourseOfAConflictsWhereBsPlacesAreTaken) {
    // Course c holds places 3 and 4 (place 3, duration 2) for TD1 over weeks 1 to 5.
    const std::uint32_t c = Cours(Plage(1, 52), 3, 2);
    Relation(td1, c, Plage(1, 5));
    const std::uint32_t loin = Cours(Plage(1, 52), 10, 2);
    Relation(td2, loin, Plage(1, 5));
    EXPECT_EQ(CompatibiliteLienPartie(td1, td2), 0);  // other places
    const std::uint32_t tard = Cours(Plage(1, 52), 4, 1);
    Relation(td2, tard, Plage(20, 21));
    EXPECT_EQ(CompatibiliteLienPartie(td1, td2), 0);  // other weeks
    const std::uint32_t pres = Cours(Plage(1, 52), 4, 1);
    // Place 4 in weeks 5 and 6 shares place 4 and week 5 with c, so the answer is 3. The course at
    // place 10 and the one at place 4 in weeks 20 and 21 did not conflict.
    Relation(td2, pres, Plage(5, 6));
    EXPECT_EQ(CompatibiliteLienPartie(td1, td2), 3);
}

TEST_F(PartitionsEtCours, TheCourseTraversalsHooks) {
    const std::uint32_t s = Ressource(GR_Salle, "Amphi");
    const std::uint32_t s1 = Ressource(GR_Salle, "Amphi A");
    ASSERT_TRUE(CreerRelationRessource(s, s1));
    EXPECT_EQ(SalleDeRattachementRelations(s1), s);

    ASSERT_TRUE(CreerLienPartie(td1, td2, 0));
    std::vector<std::uint32_t> r;
    // TD1 with links and attachments gives its diploma first and then its link: {L1, TD2}.
    RessourcesAssocieesRelations(td1, true, true, r);
    EXPECT_EQ(r, (std::vector<std::uint32_t>{d1, td2}));
    r.clear();
    RessourcesAssocieesRelations(g1, false, true, r);
    EXPECT_NE(std::find(r.begin(), r.end(), d1), r.end());
    EXPECT_NE(std::find(r.begin(), r.end(), td1), r.end());
    r.clear();
    // A diploma with attachments gives its related resources; L2's only one is TD2.
    RessourcesAssocieesRelations(d2, false, true, r);
    EXPECT_EQ(r, std::vector<std::uint32_t>{td2});

    // The named partitions (kind 3) and the options' one (kind 4) of a diploma, and their member counts.
    ASSERT_TRUE(XiLireNumero(URessource::Table, d1));
    std::int32_t n = 0;
    ParcourirPartitionsDiplome(GR_Partie, &CompterUn, &n);
    EXPECT_EQ(n, 1);
    n = 0;
    ParcourirPartitionsDiplome(GR_Option, &CompterUn, &n);
    EXPECT_EQ(n, 1);
    // L1's options partition exists (the GR_Option walk counted one) but has no members.
    EXPECT_EQ(NombreMembresPartition(PartitionSansNom(d1)), 0);
    ASSERT_TRUE(XiLireNumero(URessource::Table, td1));
    // TD1's partition is found by the part's IdentifiantPartition and holds one member, TD1.
    ASSERT_TRUE(ChercherPartitionParIdentifiant(URessource::Ligne()->IdentifiantPartition));
    EXPECT_EQ(NombreMembresPartition(XiNumeroCourant(UPartition::Table)), 1);
}

TEST_F(PartitionsEtCours, ADiplomasPartitionsByKind) {
    const std::uint32_t tp = Partition(d1, "TP");
    // The partition created last is current, and the walks below must leave it current.
    const std::uint32_t courante = Partition(d2, "TP");
    struct TVues {
        std::vector<std::string> Noms;
        std::uint8_t Arret = 0;
    } vues;
    // Records the current partition's name and answers Arret, which is 0 unless a case sets it.
    const auto noter = [](void* d) -> std::uint8_t {
        auto* v = static_cast<TVues*>(d);
        v->Noms.push_back(UPartition::Ligne()->Nom.Texte());
        return v->Arret;
    };
    ASSERT_TRUE(XiLireNumero(URessource::Table, d1));
    // The named partitions in key order, then the options partition; the diploma and the partition current
    // before stay current.
    EXPECT_EQ(ParcourirPartitionsDiplome(GR_Partie, noter, &vues), 0);
    EXPECT_EQ(vues.Noms, (std::vector<std::string>{"TD", "TP"}));
    EXPECT_EQ(XiNumeroCourant(UPartition::Table), courante);
    EXPECT_EQ(XiNumeroCourant(URessource::Table), d1);
    vues = {};
    EXPECT_EQ(ParcourirPartitionsDiplome(GR_Option, noter, &vues), 0);
    EXPECT_EQ(vues.Noms, std::vector<std::string>{""});
    // A routine's answer ends the walk and is given back.
    vues = {};
    vues.Arret = 7;
    EXPECT_EQ(ParcourirPartitionsDiplome(GR_Partie, noter, &vues), 7);
    EXPECT_EQ(vues.Noms, std::vector<std::string>{"TD"});
    EXPECT_EQ(XiNumeroCourant(UPartition::Table), courante);
    // Not a diploma: nothing.
    ASSERT_TRUE(XiLireNumero(URessource::Table, td1));
    // TD1 is not a diploma, so the answer is 0 and the routine never runs; the null Donnee is
    // never used.
    EXPECT_EQ(ParcourirPartitionsDiplome(GR_Partie, &CompterUn, nullptr), 0);
    // A member count keeps the current partition too.
    EXPECT_EQ(NombreMembresPartition(tp), 0);
    // Record 99999 does not exist, so the count is 0 and the current partition stays the same.
    EXPECT_EQ(NombreMembresPartition(99999), 0);
    EXPECT_EQ(XiNumeroCourant(UPartition::Table), courante);
}

}  // namespace
