// The occupancy row of a resource: the unavailability flags (strict over soft, total against the weeks asked
// for), the course numbers (one course keeps its number, two give 0x03FFFFFF), the courses that do not count,
// and a multiple room's row taken from its grid alone.
#include "timetable/courses/memos/fiche_cours.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "timetable/courses/relations/essai_relations_test.h"
#include "timetable/curricula/essai_curricula_test.h"
#include "timetable/parameters/grille.h"
#include "timetable/resources/ressource.h"

using namespace essai_curricula;

namespace {

TypeDomaineHebdomadaire Semaines(std::initializer_list<std::int32_t> S) {
    TypeDomaineHebdomadaire d;
    for (std::int32_t s : S)
        d.Inclure(s);
    return d;
}

class LigneOccupation : public ::testing::Test {
  protected:
    void SetUp() override {
        sauvee_ = Grille();
        Grille().PlacesParSemaine = 8;
        TSourcesOccupation& l = Sources;
        l.ParcourirIndisponibilites = [this](const auto& Visiter) {
            for (const auto& i : Indisponibilites)
                Visiter(i);
        };
        l.ParcourirCours = [this](const TypeDomaineHebdomadaire& S, const auto& Visiter) {
            SemainesParcours = S;
            for (const auto& c : Cours)
                Visiter(c);
        };
        l.ResumeSalleMultiple = [this](const TypeDomaineHebdomadaire&, std::span<TypeCaseOccupation> L) {
            ++Resumes;
            L[1] = 2;
            L[7] = 5 | kBitA;
        };
    }
    void TearDown() override { Grille() = sauvee_; }

    // A current room row holding Salles rooms.
    void Salle(std::int32_t Salles) {
        TypeArticleRessource* r = static_cast<TypeArticleRessource*>(URessource::Table);
        std::memset(static_cast<void*>(r), 0, sizeof *r);
        r->Numero = 1;
        r->Genre = GR_Salle;
        r->NombreSalles = Salles;
        ASSERT_TRUE(XiAjouter(URessource::Table));
    }

    static TCoursOccupation Un(std::uint32_t N, std::int32_t Place, std::int32_t Duree) {
        TCoursOccupation c;
        c.Enregistrement = N;
        c.Genre = 2;
        c.Etat = 1;
        c.Domaine = Semaines({1, 2});
        c.DomaineRelation = Semaines({1, 2});
        c.Place = Place;
        c.Duree = Duree;
        return c;
    }

    TBaseCurricula B{Version(6, 0, 7)};
    // The occupancy row's sources: the lists below and a summary that writes two cells.
    TSourcesOccupation Sources;
    std::vector<TIndisponibiliteOccupation> Indisponibilites;
    std::vector<TCoursOccupation> Cours;
    TypeDomaineHebdomadaire SemainesParcours;
    int Resumes = 0;

  private:
    TGrille sauvee_;
};

TEST_F(LigneOccupation, UnavailabilityFlagsAndCourseNumbers) {
    const TypeDomaineHebdomadaire s12 = Semaines({1, 2});
    Indisponibilites = {
        {1, Semaines({1, 2, 9}), 2, 3},  // strict on every week asked for
        {0, s12, 2, 4},                  // soft, covered by the strict one at 2 and 3
        {0, Semaines({1}), 5, 5},        // soft on one week of two
        {1, Semaines({3}), 0, 7},        // meets no week asked for
        {1, Semaines({2}), 6, 40},       // strict on one week, past the last place
    };
    Cours = {Un(7, 0, 2), Un(9, 1, 1), Un(7, 0, 1), Un(11, 6, 5)};
    TCoursOccupation parent = Un(12, 3, 1);
    parent.Genre = 0;
    TCoursOccupation nonPlace = Un(13, 3, 1);
    nonPlace.Etat = 3;
    TCoursOccupation autresSemaines = Un(14, 3, 1);
    autresSemaines.Domaine = Semaines({1});
    autresSemaines.DomaineRelation = Semaines({2});
    TCoursOccupation place5 = Un(15, 5, 1);
    place5.Etat = 5;
    Cours.insert(Cours.end(), {parent, nonPlace, autresSemaines, place5});

    std::vector<TypeCaseOccupation> ligne(8, 0xFFFFFFFFu);
    ConstruireLigneOccupationRessource(s12, ligne, Sources);
    EXPECT_EQ(SemainesParcours, s12);
    const std::vector<TypeCaseOccupation> attendu{
        7,          kPlusieursCours, kBitA | kBitATotal, kBitA | kBitATotal, kBitB | kBitBTotal,
        kBitB | 15, kBitA | 11,      kBitA | 11,
    };
    EXPECT_EQ(ligne, attendu);
    EXPECT_EQ(Resumes, 0);
}

TEST_F(LigneOccupation, AMultipleRoomTakesItsGridsSummary) {
    Salle(3);
    Indisponibilites = {{1, Semaines({1}), 0, 7}};
    Cours = {Un(7, 0, 2)};
    std::vector<TypeCaseOccupation> ligne(10, 0xFFFFFFFFu);
    ConstruireLigneOccupationRessource(Semaines({1}), ligne, Sources);
    EXPECT_EQ(Resumes, 1);
    EXPECT_EQ(ligne, (std::vector<TypeCaseOccupation>{0, 2, 0, 0, 0, 0, 0, 5 | kBitA, 0, 0}));

    // A room of one room is an ordinary resource; a shorter row is filled as far as it goes.
    XiSupprimer(URessource::Table);
    Salle(1);
    std::vector<TypeCaseOccupation> courte(3, 0);
    ConstruireLigneOccupationRessource(Semaines({1}), courte, Sources);
    EXPECT_EQ(Resumes, 1);
    const TypeCaseOccupation a = kBitA | kBitATotal;
    EXPECT_EQ(courte, (std::vector<TypeCaseOccupation>{a | 7, a | 7, a}));
}

// The courses through the traversal of the resource's relations (the replica's own sources).
class LigneOccupationRelations : public essai_relations::TBaseRelations {
  protected:
    void SetUp() override { TBaseRelations::SetUp(); }
    std::uint32_t Place(essai_relations::TCoursEssai C, std::int32_t Place, std::int32_t Duree) {
        const std::uint32_t n = Cours(C);
        LigneCours()->Place = Place;
        LigneCours()->Duree = Duree;
        EXPECT_TRUE(XiModifier(VelCours::Table));
        return n;
    }
};

TEST_F(LigneOccupationRelations, TwoCoursesOnOnePlaceAndOneCourseTwice) {
    using essai_relations::Semaines;
    const std::uint32_t a = Place({}, 2, 2);
    const std::uint32_t b = Place({}, 3, 2);
    essai_relations::TCoursEssai parent;
    parent.Genre = GC_Parent;
    const std::uint32_t p = Place(parent, 0, 2);
    const std::uint32_t horsSemaines = Place({}, 6, 1);
    const std::uint32_t enseignant = Ressource(GR_Enseignant);
    Relation(enseignant, a, Semaines({1}));
    Relation(enseignant, a, Semaines({2}));
    Relation(enseignant, b, Semaines({2, 3}));
    Relation(enseignant, p, Semaines({1, 2}));
    Relation(enseignant, horsSemaines, Semaines({5}));
    ASSERT_TRUE(XiLireNumero(URessource::Table, enseignant));

    std::vector<TypeCaseOccupation> ligne(static_cast<std::size_t>(PlacesParSemaine()), 1);
    ConstruireLigneOccupationRessource(Semaines({1, 2}), ligne);
    std::vector<TypeCaseOccupation> attendu(ligne.size(), 0);
    attendu[2] = a;
    attendu[3] = kPlusieursCours;
    attendu[4] = b;
    EXPECT_EQ(ligne, attendu);
    EXPECT_EQ(XiNumeroCourant(URessource::Table), enseignant);

    // Week 1 alone: the second course's relation does not meet it.
    ConstruireLigneOccupationRessource(Semaines({1}), ligne);
    attendu[3] = a;
    attendu[4] = 0;
    EXPECT_EQ(ligne, attendu);
}

}  // namespace
