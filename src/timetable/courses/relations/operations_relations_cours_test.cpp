// The local operations of the course relations and the kinship table: multiple rooms, weeks kept within the
// course's weeks, deletion instead of an empty set, a parent's deletion reaching its children, the kinship
// refusals, carrying relations over, and cutting them to a course's weeks.
#include "timetable/courses/relations/operations_relations_cours.h"

#include <gtest/gtest.h>

#include "timetable/access/protections.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/courses/relations/essai_relations_test.h"
#include "timetable/courses/relations/parcours_relations_cours.h"
#include "timetable/partitions/vel_relation_ressource.h"

namespace {

using namespace essai_relations;

// Fixture that brings in TBaseRelations' base, rights and row builders.
class OperationsRelationsCours : public TBaseRelations {};

// Each case gets a new resource and course. A second relation with other weeks is accepted only
// for the room with 3 seats.
TEST_F(OperationsRelationsCours, TwoRelationsToOneRoomRowOnlyForAMultipleRoom) {
    struct TCas {
        const char* Nom;
        TypeGenreRessource Genre;
        std::int32_t NombreSalles;
        bool Seconde;
    } cas[] = {
        {"multiple room", GR_Salle, 3, true},
        {"single room", GR_Salle, 1, false},
        {"teacher", GR_Enseignant, 0, false},
    };
    for (const TCas& c : cas) {
        const std::uint32_t r = Ressource(c.Genre, c.NombreSalles);
        const std::uint32_t cours = Cours({});
        ASSERT_TRUE(CreerRelationCours(cours, r, Semaines({1}))) << c.Nom;
        EXPECT_EQ(LigneRelationCours()->Ressource, r) << c.Nom;
        EXPECT_EQ(LigneRelationCours()->GenreRessource, c.Genre) << c.Nom;
        // The refused case also leaves the first relation as the only one, which the count below
        // checks.
        EXPECT_EQ(CreerRelationCours(cours, r, Semaines({2})), c.Seconde) << c.Nom;
        std::vector<std::uint32_t> v;
        RelationsRessourceCours(r, cours, v);
        EXPECT_EQ(v.size(), c.Seconde ? 2u : 1u) << c.Nom;
    }
    // Missing course or resource.
    EXPECT_FALSE(CreerRelationCours(999, 1, Semaines({1})));
    // Record 999 exists in neither table.
    EXPECT_FALSE(CreerRelationCours(1, 999, Semaines({1})));
}

TEST_F(OperationsRelationsCours, WeeksStayWithinTheCourseWeeksAndAnEmptySetDeletes) {
    const std::uint32_t prof = Ressource(GR_Enseignant);
    const std::uint32_t fixe = Cours({.Domaine = Plage(1, 10)});
    // Both courses have weeks 1–10; only the second lets the relation's weeks go outside them.
    const std::uint32_t choix = Cours({.Domaine = Plage(1, 10), .SemainesAuChoix = true});

    // Weeks {11,12} are entirely outside 1–10, so the set is empty and no row is added.
    EXPECT_FALSE(CreerRelationCours(fixe, prof, Semaines({11, 12})));
    EXPECT_EQ(NombreRelations(), 0u);
    ASSERT_TRUE(CreerRelationCours(fixe, prof, Semaines({9, 10, 11})));
    const std::uint32_t rf = RelationCoursCourante();
    EXPECT_EQ(DomaineRelation(rf), Semaines({9, 10}));
    ASSERT_TRUE(CreerRelationCours(choix, prof, Semaines({9, 10, 11})));
    const std::uint32_t rc = RelationCoursCourante();
    EXPECT_EQ(DomaineRelation(rc), Semaines({9, 10, 11}));

    XiLireNumero(VelRelationCours::Table, rf);
    // On the fixed course, {2,30} is cut to {2}.
    EXPECT_TRUE(ModifierDomaineRelationCours(Semaines({2, 30})));
    EXPECT_EQ(DomaineRelation(rf), Semaines({2}));
    XiLireNumero(VelRelationCours::Table, rc);
    // The chosen-weeks course keeps week 30 even though it lies outside its Domaine.
    EXPECT_TRUE(ModifierDomaineRelationCours(Semaines({30})));
    EXPECT_EQ(DomaineRelation(rc), Semaines({30}));

    // Without the right (a connection in consultation) nothing changes.
    AppliquerModeConnexion(false);
    XiLireNumero(VelRelationCours::Table, rf);
    // The rights check refuses before anything is read or changed.
    EXPECT_FALSE(ModifierDomaineRelationCours(Semaines({3})));
    EXPECT_EQ(DomaineRelation(rf), Semaines({2}));
    AppliquerModeConnexion(true);

    // A set that would be empty deletes the relation.
    XiLireNumero(VelRelationCours::Table, rf);
    // Week 40 is outside 1–10, so the relation is deleted and the answer is still true.
    EXPECT_TRUE(ModifierDomaineRelationCours(Semaines({40})));
    EXPECT_FALSE(RelationExiste(rf));
    XiLireNumero(VelRelationCours::Table, rc);
    // An empty set deletes a relation even on a chosen-weeks course.
    EXPECT_TRUE(ModifierDomaineRelationCours({}));
    EXPECT_FALSE(RelationExiste(rc));
    EXPECT_EQ(NombreRelations(), 0u);
}

TEST_F(OperationsRelationsCours, AParentsDeletionWithTheFlagReachesEachChildsRelationOfTheSameRank) {
    // A room with 2 seats lets the parent hold two relations to it, of ranks 1 and 2. Child e1 has
    // room relations of ranks 1 and 2, and e2 has only rank 1.
    const std::uint32_t salle = Ressource(GR_Salle, 2);
    const std::uint32_t prof = Ressource(GR_Enseignant);
    const std::uint32_t parent = Cours({.Genre = GC_Parent});
    const std::uint32_t e1 = Cours({.Genre = GC_Enfant});
    const std::uint32_t e2 = Cours({.Genre = GC_Enfant});
    Parente(parent, e1);
    Parente(parent, e2);
    const std::uint32_t p1 = Relation(salle, parent, Plage(1, 4));
    const std::uint32_t p2 = Relation(salle, parent, Plage(1, 4));
    const std::uint32_t pp = Relation(prof, parent, Plage(1, 4));
    const std::uint32_t e1r1 = Relation(salle, e1, Plage(1, 2));
    const std::uint32_t e1r2 = Relation(salle, e1, Plage(1, 2));
    const std::uint32_t e2r1 = Relation(salle, e2, Plage(3, 4));
    const std::uint32_t e1p = Relation(prof, e1, Plage(1, 2));

    // The second relation (rank 2) of the room: only e1 has a rank 2.
    XiLireNumero(VelRelationCours::Table, p2);
    EXPECT_EQ(RangRelationCourante(), 2);
    EXPECT_EQ(SupprimerRelationCours(true), 0);
    EXPECT_FALSE(RelationExiste(p2));
    // e1 has a rank-2 relation to the room, so it goes; e2 has none, so e2r1 stays.
    EXPECT_FALSE(RelationExiste(e1r2));
    EXPECT_TRUE(RelationExiste(e1r1));
    EXPECT_TRUE(RelationExiste(e2r1));

    // Without the flag the children keep theirs.
    XiLireNumero(VelRelationCours::Table, pp);
    SupprimerRelationCours(false);
    EXPECT_FALSE(RelationExiste(pp));
    EXPECT_TRUE(RelationExiste(e1p));

    // Rank 1 with the flag reaches both children.
    XiLireNumero(VelRelationCours::Table, p1);
    // After p2 is gone, p1 is rank 1, and with the flag it reaches the rank-1 room relations of
    // both children.
    SupprimerRelationCours(true);
    EXPECT_FALSE(RelationExiste(e1r1));
    EXPECT_FALSE(RelationExiste(e2r1));
    // The only relation left is e1p, the teacher's relation on e1.
    EXPECT_EQ(NombreRelations(), 1u);
    EXPECT_FALSE(Signaux.empty());
}

TEST_F(OperationsRelationsCours, KinshipRefusals) {
    const std::uint32_t parent = Cours({.Genre = GC_Parent});
    const std::uint32_t autreParent = Cours({.Genre = GC_Parent});
    const std::uint32_t enfant = Cours({.Genre = GC_Enfant});
    const std::uint32_t simple = Cours({.Genre = GC_Simple});
    // simple is not a parent course.
    EXPECT_FALSE(CreerRelationParente(simple, enfant));
    // simple is not a child course.
    EXPECT_FALSE(CreerRelationParente(parent, simple));
    // 999 is not a course.
    EXPECT_FALSE(CreerRelationParente(parent, 999));
    EXPECT_TRUE(CreerRelationParente(parent, enfant));
    // A child that already has a parent cannot be linked to a second parent.
    EXPECT_FALSE(CreerRelationParente(autreParent, enfant));
    EXPECT_EQ(XiNombreArticles(VelRelationParenteCours::Table), 1u);

    RendreCoursCourant(enfant);
    EXPECT_EQ(CoursParentDe(enfant), parent);
    // CoursParentCourant makes the parent the current course, as the next check shows.
    EXPECT_TRUE(CoursParentCourant());
    EXPECT_EQ(CoursCourant(), parent);
    EXPECT_EQ(NombreEnfantsDuCours(), 1);

    EXPECT_TRUE(SupprimerParentesCours(parent));
    EXPECT_EQ(XiNombreArticles(VelRelationParenteCours::Table), 0u);
    // With no link left, CoursParentDe answers the course itself.
    EXPECT_EQ(CoursParentDe(enfant), enfant);
}

TEST_F(OperationsRelationsCours, ChildrenWalksAndPlacedWeeks) {
    const std::uint32_t parent = Cours({.Genre = GC_Parent});
    const std::uint32_t e1 = Cours({.Genre = GC_Enfant, .Etat = 1, .Domaine = Semaines({1})});
    const std::uint32_t e2 = Cours({.Genre = GC_Enfant, .Etat = 3, .Domaine = Semaines({2})});
    const std::uint32_t e3 = Cours({.Genre = GC_Enfant, .Etat = 5, .Domaine = Semaines({3})});
    // The links are added in the order e3, e1, e2, but the walk below visits e1, e2, e3.
    Parente(parent, e3);
    Parente(parent, e1);
    Parente(parent, e2);
    RendreCoursCourant(parent);
    std::vector<std::uint32_t> vus;
    ParcourirEnfantsDuCours(
        [](void* d) -> std::uint8_t {
            static_cast<std::vector<std::uint32_t>*>(d)->push_back(CoursCourant());
            return 0;
        },
        &vus, true);
    EXPECT_EQ(vus, (std::vector<std::uint32_t>{parent, e1, e2, e3}));
    EXPECT_EQ(CoursCourant(), parent);
    TypeDomaineHebdomadaire d;
    // e1 (state 1) and e3 (state 5) count as placed, but e2 (state 3) does not, giving weeks
    // {1,3}.
    DomaineEnfantsPlaces(d);
    EXPECT_EQ(d, Semaines({1, 3}));
    RendreCoursCourant(e1);
    // e1's only placed sibling is e3, so the weeks are {3}.
    DomaineFreresPlaces(d);
    EXPECT_EQ(d, Semaines({3}));
    vus.clear();
    ParcourirFreresDuCours(
        [](void* v) -> std::uint8_t {
            static_cast<std::vector<std::uint32_t>*>(v)->push_back(CoursCourant());
            return 0;
        },
        &vus, false);
    EXPECT_EQ(vus, (std::vector<std::uint32_t>{e2, e3}));
    EXPECT_EQ(CoursCourant(), e1);
    RendreCoursCourant(parent);
    TypeListeNumeros l;
    ListeNumerosInitialiser(l);
    // Mask bits 1 and 3 select states 1 and 3, so e1 and e2 match within weeks 1–52.
    CoursEnfantsDansDomaine(l, static_cast<std::uint8_t>(1u << 1 | 1u << 3), Plage(1, 52));
    EXPECT_EQ(l.Nombre, 2u);
    ListeNumerosLiberer(l);
}

TEST_F(OperationsRelationsCours, CarryingRelationsOverReusesTheTargetsRowsAndDeletesTheRest) {
    const std::uint32_t a = Ressource(GR_Enseignant), b = Ressource(GR_Groupe),
                        salle = Ressource(GR_Salle, 1);
    const std::uint32_t source = Cours({}), cible = Cours({.Domaine = Plage(1, 20)});
    Relation(a, source, Plage(1, 10));
    Relation(b, source, Plage(30, 40));  // outside the weeks: skipped
    Relation(salle, source, Plage(5, 6));
    // The target starts with three rows, of which only t2 belongs to the carried teacher.
    const std::uint32_t t1 = Relation(b, cible, Plage(1, 3));
    const std::uint32_t t2 = Relation(a, cible, Plage(1, 3));
    const std::uint32_t t3 = Relation(salle, cible, Plage(1, 3));
    // The room is protected and the connected user (none) is not its creator, administers nothing and has
    // no assignment.
    ServicesAcces().AdministrateurDuServeur = [](std::string_view) { return false; };
    // No profile assignment is found for any user.
    ServicesAcces().ProfilAffecte = [](std::string_view, std::string&) { return false; };
    ASSERT_TRUE(XiLireNumero(URessource::Table, salle));
    // The room is marked protected and given a creator code other than the connected user's.
    URessource::Ligne()->SalleProtegee = 1;
    URessource::Ligne()->CodeUtilisateur.Affecter("XYZ");
    ASSERT_TRUE(XiModifier(URessource::Table));
    // The skip flag is true, so the protected room is not carried. Source weeks 30–40 fall outside
    // 1–20 and are skipped too.
    EXPECT_TRUE(ReporterRelationsCours(source, cible, Plage(1, 20), true));
    // The teacher's relation went into the target's first row (key 2 order: the teacher's own row t2),
    // the protected room was skipped, and the rows left over were deleted.
    std::vector<std::uint32_t> v;
    RelationsDuCours(cible, v);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0], t2);
    // Weeks 1–10 lie within the target's weeks 1–20, so they are kept whole.
    EXPECT_EQ(DomaineRelation(t2), Plage(1, 10));
    EXPECT_FALSE(RelationExiste(t1));
    EXPECT_FALSE(RelationExiste(t3));
    // The default access services are restored so that later tests are not affected.
    ServicesAcces() = TServicesAcces{};
}

TEST_F(OperationsRelationsCours, RestrictingToTheCourseWeeks) {
    const std::uint32_t a = Ressource(GR_Enseignant), b = Ressource(GR_Groupe), c = Ressource(GR_Diplome);
    // Course weeks are 1–5. The expected results: a relation on 4–8 is cut to 4–5, one on 7–8 is
    // removed, and one on 1–2 is left unchanged.
    const std::uint32_t cours = Cours({.Domaine = Plage(1, 5)});
    const std::uint32_t ra = Relation(a, cours, Plage(4, 8));
    const std::uint32_t rb = Relation(b, cours, Plage(7, 8));
    const std::uint32_t rc = Relation(c, cours, Plage(1, 2));
    RendreCoursCourant(cours);
    RestreindreRelationsAuDomaine();
    EXPECT_EQ(DomaineRelation(ra), Plage(4, 5));
    EXPECT_FALSE(RelationExiste(rb));
    EXPECT_EQ(DomaineRelation(rc), Plage(1, 2));
    // The operation leaves the course current.
    EXPECT_EQ(CoursCourant(), cours);
    EXPECT_EQ(NombreEnsemblesDuCours(cours), 1);
}

TEST_F(OperationsRelationsCours, RemovingAResourceDeletesItsFirstRelationAndAnswersFalseLocally) {
    const std::uint32_t salle = Ressource(GR_Salle, 2);
    const std::uint32_t cours = Cours({});
    const std::uint32_t r1 = Relation(salle, cours, Plage(1, 2));
    const std::uint32_t r2 = Relation(salle, cours, Plage(3, 4));
    // Only the first-ranked relation r1 is deleted; the weeks passed are not used, and the local
    // answer is false.
    EXPECT_FALSE(RetirerRessourceDuCours(cours, salle, Plage(1, 52)));
    EXPECT_FALSE(RelationExiste(r1));
    EXPECT_TRUE(RelationExiste(r2));
    RendreCoursCourant(cours);
    // Then every remaining relation of the current course is deleted.
    EXPECT_TRUE(SupprimerRelationsDuCours(false));
    EXPECT_EQ(NombreRelations(), 0u);
}

TEST_F(OperationsRelationsCours, DomainOfAResourceInACourse) {
    const std::uint32_t groupe = Ressource(GR_Groupe), partie = Ressource(GR_Partie);
    // The course has Domaine 1–4 and potential weeks 1–8.
    const std::uint32_t cours = Cours({.Domaine = Plage(1, 4), .DomainePotentiel = Plage(1, 8)});
    Relation(groupe, cours, Semaines({1, 7, 20}));
    Relation(partie, cours, Semaines({2, 6}));
    // The part is the group's member, so its relations count with the group's.
    ASSERT_TRUE(CreerRelationRessource(groupe, partie));
    TypeDomaineHebdomadaire d;
    // With the first flag true only Domaine counts, giving {1}. With it false the potential weeks
    // count, giving {1,7}. The last flag also adds the part's relations, weeks 2 and 6.
    DomaineRessourceDansCours(groupe, cours, true, false, false, d);
    EXPECT_EQ(d, Semaines({1}));
    DomaineRessourceDansCours(groupe, cours, false, false, false, d);
    EXPECT_EQ(d, Semaines({1, 7}));
    DomaineRessourceDansCours(groupe, cours, false, false, true, d);
    EXPECT_EQ(d, Semaines({1, 2, 6, 7}));

    // RessourceAssisteAuCours: never for a group; a part through the effective weeks (state 1: Domaine).
    XiLireNumero(URessource::Table, groupe);
    EXPECT_FALSE(RessourceAssisteAuCours(cours, Plage(1, 52)));
    XiLireNumero(URessource::Table, partie);
    // The part's relation covers {2,6}. In state 1 its effective weeks are the course's Domaine
    // 1–4, so week 2 counts and week 6 does not.
    EXPECT_TRUE(RessourceAssisteAuCours(cours, Semaines({2})));
    EXPECT_FALSE(RessourceAssisteAuCours(cours, Semaines({6})));
}

}  // namespace
