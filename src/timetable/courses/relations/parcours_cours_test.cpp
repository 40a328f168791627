// The traversals' contracts: current rows during and after a walk, order, weeks, the multiple-room flag, and
// what a visiting routine may change.
#include "timetable/courses/relations/parcours_cours.h"

#include <gtest/gtest.h>

#include "dataengines/xi/verrou_xi.h"
#include "timetable/courses/relations/essai_relations_test.h"
#include "timetable/courses/relations/operations_relations_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/partitions/vel_relation_ressource.h"

namespace {

using namespace essai_relations;

// One visit: the current resource, course and relation, and the flag.
struct TVisite {
    // Record numbers read from the current rows while the routine runs, and the multiple-room flag
    // at that moment.
    std::uint32_t Ressource, Cours, Relation;
    bool Multiple;
    // Defaulted equality over all four fields lets a whole list of visits be compared with one
    // EXPECT_EQ.
    bool operator==(const TVisite&) const = default;
};

// Log that reaches Noter through the walk's void* data argument.
struct TJournal {
    std::vector<TVisite> Visites;
    std::uint8_t ArretApres = 0;  // answer 1 after this many visits (0: never)
    // When set, Noter deletes the current relation with SupprimerRelationCours(false) after
    // recording it.
    bool SupprimerCourante = false;
};

// Routine for every cursor walk. It records what the walk made current at the time of the call,
// not any argument, so the tests check positioning as well as order.
std::uint8_t Noter(void* d) {
    auto* j = static_cast<TJournal*>(d);
    j->Visites.push_back({XiNumeroCourant(URessource::Table), CoursCourant(),
                          XiNumeroCourant(VelRelationCours::Table), SalleMultipleCourante()});
    // Deletion happens after the push, so the logged relation is the one the walk had made
    // current.
    if (j->SupprimerCourante) SupprimerRelationCours(false);
    // With ArretApres 2 this answers 0 at the first visit and 1 at the second; with ArretApres 0
    // it always answers 0.
    return j->ArretApres != 0 && j->Visites.size() >= j->ArretApres ? 1 : 0;
}

class ParcoursCours : public TBaseRelations {
  protected:
    // Sets all three current rows before a walk so that AttendreCourants can check that the walk
    // puts them back.
    void Courants(std::uint32_t R, std::uint32_t C, std::uint32_t Rel) {
        XiLireNumero(URessource::Table, R);
        RendreCoursCourant(C);
        XiLireNumero(VelRelationCours::Table, Rel);
    }
    // Also checks that the multiple-room flag is cleared once the walk is over.
    void AttendreCourants(std::uint32_t R, std::uint32_t C, std::uint32_t Rel) {
        EXPECT_EQ(XiNumeroCourant(URessource::Table), R);
        EXPECT_EQ(CoursCourant(), C);
        EXPECT_EQ(XiNumeroCourant(VelRelationCours::Table), Rel);
        EXPECT_FALSE(SalleMultipleCourante());
    }
};

// Only autre has a relation, so walking prof meets nothing and returns 0, and the rows set by
// Courants stay current.
TEST_F(ParcoursCours, AResourceWithoutRelationsGivesNoCallAndKeepsTheCurrentRows) {
    const std::uint32_t prof = Ressource(GR_Enseignant), autre = Ressource(GR_Enseignant);
    const std::uint32_t c = Cours({});
    const std::uint32_t rel = Relation(autre, c, Plage(1, 3));
    Courants(prof, c, rel);
    TJournal j;
    EXPECT_EQ(ParcourirCoursRessource(&Noter, &j, false, Plage(1, 52), false, false), 0);
    EXPECT_TRUE(j.Visites.empty());
    AttendreCourants(prof, c, rel);
}

// One room, made with 3 as its second argument, holds three relations to the same course, one week
// each.
TEST_F(ParcoursCours, AMultipleRoomOverThreeRelations) {
    const std::uint32_t salle = Ressource(GR_Salle, 3);
    const std::uint32_t c = Cours({});
    const std::uint32_t r1 = Relation(salle, c, Semaines({1}));
    const std::uint32_t r2 = Relation(salle, c, Semaines({2}));
    const std::uint32_t r3 = Relation(salle, c, Semaines({3}));
    (void)r1;
    const std::uint32_t autreCours = Cours({});
    Courants(salle, autreCours, 0);

    TJournal parCours;
    // By course (third argument false), week 2 gives one call for the course, with the last
    // relation r3 current rather than r2, the one holding week 2.
    ParcourirCoursRessource(&Noter, &parCours, false, Semaines({2}), false, false);
    EXPECT_EQ(parCours.Visites, (std::vector<TVisite>{{salle, c, r3, true}}));

    TJournal parRelation;
    // By relation, only r2 meets week 2, so the single call has r2 current.
    ParcourirCoursRessource(&Noter, &parRelation, true, Semaines({2}), false, false);
    EXPECT_EQ(parRelation.Visites, (std::vector<TVisite>{{salle, c, r2, true}}));
    // After both walks the room, autreCours and relation 0 are current again, and the flag is
    // cleared.
    AttendreCourants(salle, autreCours, 0);

    // Kind 5 on the course: one call per run of the room's relations, the last current, the flag set.
    RendreCoursCourant(c);
    TJournal parGenre;
    ParcourirRessourcesCoursParGenre(GR_Salle, &Noter, &parGenre, Semaines({1, 2, 3}), false);
    EXPECT_EQ(parGenre.Visites, (std::vector<TVisite>{{salle, c, r3, true}}));

    // The resources of the course: each relation with by relation, else the last one.
    TJournal ressources;
    // By relation, the three relations of the room give three calls.
    ParcourirRessourcesDuCours(&Noter, &ressources, true, Semaines({1}), false);
    EXPECT_EQ(ressources.Visites.size(), 3u);
    TJournal ressourcesUneFois;
    ParcourirRessourcesDuCours(&Noter, &ressourcesUneFois, false, Semaines({1}), false);
    // Otherwise one call for the room, again with its last relation r3 current.
    EXPECT_EQ(ressourcesUneFois.Visites, (std::vector<TVisite>{{salle, c, r3, true}}));
    // The one room with three relations counts as 3.
    EXPECT_EQ(NombreRessourcesDuCours(), 3);
    // The course walks leave c current.
    EXPECT_EQ(CoursCourant(), c);
}

// Four courses of one teacher, weeks 1 to 4 each; Noter deletes every relation it is shown.
TEST_F(ParcoursCours, DeletingTheCurrentRelationDoesNotStopTheWalk) {
    const std::uint32_t prof = Ressource(GR_Enseignant);
    std::vector<std::uint32_t> cours;
    for (int i = 0; i < 4; ++i) {
        cours.push_back(Cours({}));
        Relation(prof, cours.back(), Plage(1, 4));
    }
    XiLireNumero(URessource::Table, prof);
    TJournal j;
    j.SupprimerCourante = true;
    // The answer is 0 because Noter never asks to stop, even though every visited relation is gone
    // by the end.
    EXPECT_EQ(ParcourirCoursRessource(&Noter, &j, false, Plage(1, 52), false, false), 0);
    // Each deletion leaves the walk going on to the next course, in the order the courses were
    // made.
    ASSERT_EQ(j.Visites.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(j.Visites[i].Cours, cours[i]);
    EXPECT_EQ(NombreRelations(), 0u);
}

// The relation to c3 is made first, yet the visits follow the courses: c1, then c2.
TEST_F(ParcoursCours, TheWalkStopsAtTheFirstNonZeroAnswerAndRestores) {
    const std::uint32_t prof = Ressource(GR_Enseignant);
    const std::uint32_t c1 = Cours({}), c2 = Cours({}), c3 = Cours({});
    const std::uint32_t a = Relation(prof, c3, Plage(1, 4));
    Relation(prof, c1, Plage(1, 4));
    Relation(prof, c2, Plage(1, 4));
    Courants(prof, c3, a);
    TJournal j;
    j.ArretApres = 2;
    // The walk returns the routine's answer, 1, after the second call, so c3 is never visited.
    EXPECT_EQ(ParcourirCoursRessource(&Noter, &j, false, Plage(1, 52), false, false), 1);
    ASSERT_EQ(j.Visites.size(), 2u);
    EXPECT_EQ(j.Visites[0].Cours, c1);  // by course
    EXPECT_EQ(j.Visites[1].Cours, c2);
    // Rows are put back even when the walk stops early.
    AttendreCourants(prof, c3, a);
}

// A room relation with weeks 1 to 4, walked with an empty week set by every traversal.
TEST_F(ParcoursCours, AnEmptyWeekSetGivesNoCallInAnyTraversal) {
    const std::uint32_t salle = Ressource(GR_Salle, 2);
    const std::uint32_t c = Cours({});
    Relation(salle, c, Plage(1, 4));
    XiLireNumero(URessource::Table, salle);
    RendreCoursCourant(c);
    TJournal j;
    EXPECT_EQ(ParcourirCoursRessource(&Noter, &j, false, {}, false, false), 0);
    EXPECT_EQ(ParcourirCoursRessource(&Noter, &j, false, {}, true, false),
              0);  // accept empty still meets nothing
    EXPECT_EQ(ParcourirCoursSalleEtRattachees(&Noter, &j, true, {}, false, false), 0);
    EXPECT_EQ(ParcourirRessourcesDuCours(&Noter, &j, true, {}, false), 0);
    EXPECT_EQ(ParcourirRessourcesCoursParGenre(GR_Salle, &Noter, &j, {}, false), 0);
    EXPECT_TRUE(j.Visites.empty());
    // Any weeks lets every relation through.
    EXPECT_EQ(ParcourirCoursRessource(&Noter, &j, false, {}, false, true), 0);
    EXPECT_EQ(j.Visites.size(), 1u);
}

// Both courses have relations with weeks 1 to 5; they differ only in DomainePotentiel.
TEST_F(ParcoursCours, PotentialWeeksAgainstTheRelationsWeeks) {
    const std::uint32_t prof = Ressource(GR_Enseignant);
    // Domaine meets the relation's weeks, DomainePotentiel does not.
    const std::uint32_t c = Cours({.Domaine = Plage(1, 10), .DomainePotentiel = Plage(20, 30)});
    const std::uint32_t d = Cours({.Domaine = Plage(1, 10), .DomainePotentiel = Plage(1, 10)});
    Relation(prof, c, Plage(1, 5));
    Relation(prof, d, Plage(1, 5));
    XiLireNumero(URessource::Table, prof);
    TJournal j;
    // c is skipped because its DomainePotentiel (20 to 30) misses weeks 1 to 5, although its
    // Domaine meets them, so the walk tests these courses against DomainePotentiel.
    ParcourirCoursRessource(&Noter, &j, false, Plage(1, 52), false, false);
    ASSERT_EQ(j.Visites.size(), 1u);
    EXPECT_EQ(j.Visites[0].Cours, d);
    // The week set asked for counts too.
    TJournal k;
    // Weeks 6 to 52 miss the relation's weeks 1 to 5 although d's DomainePotentiel reaches week
    // 10, so the request is tested against the relation's own weeks.
    ParcourirCoursRessource(&Noter, &k, false, Plage(6, 52), false, false);
    EXPECT_TRUE(k.Visites.empty());
}

TEST_F(ParcoursCours, ResourcesOfACourseByKindThenResource) {
    const std::uint32_t salle = Ressource(GR_Salle, 1);
    const std::uint32_t groupe = Ressource(GR_Groupe);
    const std::uint32_t prof = Ressource(GR_Enseignant);
    const std::uint32_t c = Cours({});
    const std::uint32_t rs = Relation(salle, c, Plage(1, 2));
    const std::uint32_t rg = Relation(groupe, c, Plage(3, 4));
    const std::uint32_t rp = Relation(prof, c, Plage(1, 4));
    // Deliberately mixes the group as resource with the room's relation, to show that the walk
    // puts back whatever was current.
    Courants(groupe, c, rs);
    TJournal j;
    // For weeks 1 to 2 the group's relation (weeks 3 to 4) drops out; the teacher comes before the
    // room although the room's relation was made first.
    ParcourirRessourcesDuCours(&Noter, &j, false, Plage(1, 2), false);
    EXPECT_EQ(j.Visites, (std::vector<TVisite>{{prof, c, rp, false}, {salle, c, rs, false}}));
    AttendreCourants(groupe, c, rs);
    TJournal g;
    // By kind, only the group's relation, weeks 3 to 4, is visited; the room made with 1 has no
    // flag.
    ParcourirRessourcesCoursParGenre(GR_Groupe, &Noter, &g, Plage(1, 52), false);
    EXPECT_EQ(g.Visites, (std::vector<TVisite>{{groupe, c, rg, false}}));
}

// Three rooms, each with its own course; only rattachee is attached to salle.
TEST_F(ParcoursCours, ARoomWithItsAttachedRooms) {
    const std::uint32_t salle = Ressource(GR_Salle, 1);
    const std::uint32_t rattachee = Ressource(GR_Salle, 1);
    const std::uint32_t autre = Ressource(GR_Salle, 1);
    const std::uint32_t c1 = Cours({}), c2 = Cours({}), c3 = Cours({});
    Relation(salle, c1, Plage(1, 2));
    Relation(rattachee, c2, Plage(1, 2));
    Relation(autre, c3, Plage(1, 2));
    ASSERT_TRUE(CreerRelationRessource(salle, rattachee));  // the room's attached room
    XiLireNumero(URessource::Table, salle);
    TJournal j;
    // autre and c3 are not reached: the walk gives salle, then its attached room.
    ParcourirCoursSalleEtRattachees(&Noter, &j, true, Plage(1, 52), false, false);
    ASSERT_EQ(j.Visites.size(), 2u);
    EXPECT_EQ(j.Visites[0].Ressource, salle);
    EXPECT_EQ(j.Visites[1].Ressource, rattachee);
    // The starting room is current again after the walk.
    EXPECT_EQ(XiNumeroCourant(URessource::Table), salle);
}

}  // namespace

namespace {

using namespace essai_relations;

class ServicesCoursRelations : public TBaseRelations {};

// The callback services: a resource walk bounded by weeks, a course walk of the current resource,
// and moves along kinship.
TEST_F(ServicesCoursRelations, TheCoursesServicesWalkThroughTheTraversals) {
    const std::uint32_t prof = Ressource(GR_Enseignant), salle = Ressource(GR_Salle, 1);
    const std::uint32_t parent = Cours({.Genre = GC_Parent});
    const std::uint32_t enfant = Cours({.Genre = GC_Enfant});
    Parente(parent, enfant);
    Relation(prof, parent, Plage(1, 4));
    Relation(salle, parent, Plage(10, 12));
    RendreCoursCourant(parent);
    std::vector<std::pair<std::uint32_t, TypeDomaineHebdomadaire>> vues;
    // Only the teacher's relation (weeks 1 to 4) meets weeks 1 to 5; the room's, weeks 10 to 12,
    // does not. The callback receives the relation's own weeks.
    ParcourirRessourcesCoursCourant(
        Plage(1, 5), [&](std::uint32_t r, const TypeDomaineHebdomadaire& d) { vues.emplace_back(r, d); });
    ASSERT_EQ(vues.size(), 1u);
    EXPECT_EQ(vues[0].first, prof);
    EXPECT_EQ(vues[0].second, Plage(1, 4));

    XiLireNumero(URessource::Table, salle);
    std::vector<std::uint32_t> cours;
    ParcourirCoursRessourceCourante(Plage(1, 52), [&] { cours.push_back(CoursCourant()); });
    EXPECT_EQ(cours, (std::vector<std::uint32_t>{parent}));

    // The parent is made current again explicitly before walking its children.
    RendreCoursCourant(parent);
    std::vector<std::uint32_t> enfants;
    ParcourirEnfantsCours([&] {
        enfants.push_back(CoursCourant());
        // Answering false lets the walk go on to every child.
        return false;
    });
    EXPECT_EQ(enfants, (std::vector<std::uint32_t>{enfant}));
    RendreCoursCourant(enfant);
    // From the child this moves to its parent and succeeds; from the parent, which has none, it
    // fails.
    EXPECT_TRUE(PositionnerSurParentCours());
    EXPECT_EQ(CoursCourant(), parent);
    EXPECT_FALSE(PositionnerSurParentCours());
}

}  // namespace

namespace {

using namespace essai_relations;

// Counts visits and answers 0x100 on the second, which narrowing to a single byte would turn into
// 0.
struct TCompteur {
    std::int32_t Vus = 0;
    std::intptr_t Visiter(void*) { return ++Vus == 2 ? 0x100 : 0; }  // a non-zero answer with a zero low byte
};

TEST_F(ParcoursCours, TheMethodFormStopsOnAnyNonZeroAnswer) {
    const std::uint32_t prof = Ressource(GR_Enseignant);
    for (int i = 0; i < 3; ++i)
        Relation(prof, Cours({}), Plage(1, 4));
    XiLireNumero(URessource::Table, prof);
    TCompteur c;
    // The method form must stop on that answer, so Vus is 2 rather than 3, and the result is
    // non-zero.
    EXPECT_NE(ParcourirCoursRessourceMethode(MethodeDe<&TCompteur::Visiter>(&c), nullptr, false, Plage(1, 52),
                                             false, false),
              0);
    EXPECT_EQ(c.Vus, 2);
}

}  // namespace

namespace {

// What a by-number walk visits, in the cursor walks' terms.
std::uint8_t NoterLue(TJournal& j, const TVisiteCoursRessource& v) {
    // Same stop rule as Noter, but the fields come from the visit record instead of the current
    // rows.
    j.Visites.push_back({v.Ressource, v.Cours, v.Relation, v.SalleMultiple});
    return j.ArretApres != 0 && j.Visites.size() >= j.ArretApres ? 1 : 0;
}

}  // namespace

// The by-number walks visit what the cursor walks visit, in the same order, and leave every position alone.
TEST_F(ParcoursCours, TheByNumberWalksVisitWhatTheCursorWalksVisit) {
    const std::uint32_t prof = Ressource(GR_Enseignant), groupe = Ressource(GR_Groupe);
    const std::uint32_t salle = Ressource(GR_Salle, 3), simple = Ressource(GR_Salle, 1);
    const std::uint32_t c1 = Cours({});
    // c2's DomainePotentiel, weeks 5 to 8, meets only its room relation for weeks 6 to 7, not the
    // one for weeks 1 to 2.
    const std::uint32_t c2 = Cours({.DomainePotentiel = Plage(5, 8)});
    const std::uint32_t c3 = Cours({});
    Relation(salle, c1, Semaines({1}));
    Relation(salle, c1, Semaines({2}));
    Relation(salle, c1, Semaines({3}));
    Relation(prof, c1, Plage(1, 4));
    Relation(groupe, c1, Plage(2, 3));
    Relation(simple, c1, Semaines({4}));
    Relation(simple, c1, Semaines({1}));
    Relation(prof, c2, Plage(1, 10));
    Relation(salle, c2, Plage(1, 2));
    Relation(salle, c2, Plage(6, 7));
    Relation(prof, c3, Semaines({9}));
    Relation(salle, c3, Semaines({9}));
    // Extra relations on c3 and simple make runs of several relations per resource and course.
    Courants(groupe, c3, 0);
    // One set of walk arguments; ArretApres 2 tests stopping in both walk forms.
    struct TCas {
        TypeDomaineHebdomadaire Semaines;
        bool ParRelation, AccepterVide, Toutes;
        std::uint8_t ArretApres;
    };
    // Full, single-week and empty week sets, each by course and by relation, with accept-empty and
    // all-weeks switched on in some rows.
    const TCas cas[] = {{Plage(1, 52), false, false, false, 0},
                        {Plage(1, 52), true, false, false, 0},
                        {Semaines({2}), false, false, false, 0},
                        {Semaines({2}), true, false, false, 0},
                        {Semaines({6}), false, false, false, 0},
                        {Semaines({6}), true, false, true, 0},
                        {{}, false, true, false, 0},
                        {{}, false, false, true, 0},
                        {{}, true, false, false, 0},
                        {Plage(1, 52), true, false, false, 2}};
    for (std::size_t k = 0; k < std::size(cas); ++k) {
        const TCas& x = cas[k];
        for (const std::uint32_t r : {prof, groupe, salle, simple}) {
            // SupprimerCourante stays false, so neither walk changes any data.
            TJournal curseur{{}, x.ArretApres};
            // c3 is made current before every walk so that AttendreCourants proves the cursor walk
            // restored it.
            Courants(r, c3, 0);
            const std::uint8_t a = ParcourirCoursRessource(&Noter, &curseur, x.ParRelation, x.Semaines,
                                                           x.AccepterVide, x.Toutes);
            TJournal lu{{}, x.ArretApres};
            std::uint8_t b = 0;
            {
                // The by-number walk runs inside this scope, which closes before the positions are
                // checked.
                const TPorteeLectureSeuleXi lecture;
                b = ParcourirCoursRessourceLus(
                    r, x.ParRelation, x.Semaines, x.AccepterVide, x.Toutes,
                    [&](const TVisiteCoursRessource& v) { return NoterLue(lu, v); });
            }
            // Answer and visit list must both match the cursor walk's.
            EXPECT_EQ(a, b) << "case " << k << " resource " << r;
            EXPECT_EQ(curseur.Visites, lu.Visites) << "case " << k << " resource " << r;
            AttendreCourants(r, c3, 0);
        }
        for (const std::uint32_t c : {c1, c2, c3}) {
            TJournal curseur{{}, x.ArretApres};
            Courants(groupe, c, 0);
            const std::uint8_t a =
                ParcourirRessourcesDuCours(&Noter, &curseur, x.ParRelation, x.Semaines, x.Toutes);
            TJournal lu{{}, x.ArretApres};
            std::uint8_t b = 0;
            {
                const TPorteeLectureSeuleXi lecture;
                b = ParcourirRessourcesDuCoursLus(
                    c, x.ParRelation, x.Semaines, x.Toutes,
                    [&](const TVisiteCoursRessource& v) { return NoterLue(lu, v); });
            }
            EXPECT_EQ(a, b) << "case " << k << " course " << c;
            EXPECT_EQ(curseur.Visites, lu.Visites) << "case " << k << " course " << c;
            AttendreCourants(groupe, c, 0);
            // Every kind is also walked by kind, in both forms, for each course.
            for (const TypeGenreRessource g : {GR_Enseignant, GR_Groupe, GR_Salle}) {
                TJournal parGenre{{}, x.ArretApres};
                Courants(groupe, c, 0);
                const std::uint8_t d =
                    ParcourirRessourcesCoursParGenre(g, &Noter, &parGenre, x.Semaines, x.Toutes);
                TJournal luGenre{{}, x.ArretApres};
                std::uint8_t e = 0;
                {
                    const TPorteeLectureSeuleXi lecture;
                    e = ParcourirRessourcesCoursParGenreLus(
                        c, g, x.Semaines, x.Toutes,
                        [&](const TVisiteCoursRessource& v) { return NoterLue(luGenre, v); });
                }
                EXPECT_EQ(d, e) << "case " << k << " course " << c << " kind " << int{g};
                EXPECT_EQ(parGenre.Visites, luGenre.Visites)
                    << "case " << k << " course " << c << " kind " << int{g};
                AttendreCourants(groupe, c, 0);
            }
        }
    }
}
