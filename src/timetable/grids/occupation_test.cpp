// The occupancy cell's coding, the grid of a multiple room (flags from unavailabilities, counts by week, the
// summary), its reuse, the occupancy row that takes it, and a new resource's default unavailabilities.
#include "timetable/grids/occupation.h"

#include <gtest/gtest.h>

#include <vector>

#include "timetable/courses/relations/essai_relations_test.h"
#include "timetable/parameters/grille.h"
#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/resources/operations_ressources.h"
#include "timetable/unavailabilities/indisponibilites.h"

namespace {

using essai_relations::Plage;
using essai_relations::Semaines;

// Each case codes into a cell that starts all ones, then decodes it back, so bits the coding
// forgets would show.
TEST(CaseOccupation, CodesAndDecodesFlagsAndCount) {
    struct TCas {
        bool A, ATotal, B, BTotal;
        std::uint32_t Nombre;
        TypeCaseOccupation Attendu;
    };
    const TCas cas[] = {
        {false, false, false, false, 0, 0},
        {false, false, false, false, 7, 7},
        {true, false, false, false, 1, kBitA | 1},
        {true, true, false, false, 0, kBitA | kBitATotal},
        {false, true, false, false, 2, 2},  // a total flag alone is dropped
        {false, false, true, false, 3, kBitB | 3},
        {false, false, true, true, 0, kBitB | kBitBTotal},
        {false, false, false, true, 0, 0},
        {true, true, true, true, 0x03FFFFFFu, kBitA | kBitATotal | kBitB | kBitBTotal | 0x03FFFFFFu},
        {true, true, true, true, 0xFFFFFFFFu, kBitA | kBitATotal | kBitB | kBitBTotal | 0x03FFFFFFu},
        {false, false, false, false, 0x04000001u, 1},  // bit 26 of the count never gets through
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Attendu);
        TypeCaseOccupation cell = 0xFFFFFFFFu;
        CoderCaseOccupation(c.A, c.ATotal, c.B, c.BTotal, c.Nombre, cell);
        EXPECT_EQ(cell, c.Attendu);
        // Bit 26 and bit 31 stay clear whatever the inputs.
        EXPECT_EQ(cell & (1u << 26 | 1u << 31), 0u);
        std::uint32_t n = 99;
        bool a = false, at = false, b = false, bt = false;
        DecoderCaseOccupation(cell, n, a, at, b, bt);
        // The decoded count is the input cut to 26 bits: 0xFFFFFFFF comes back as 0x03FFFFFF.
        EXPECT_EQ(n, c.Nombre & 0x03FFFFFFu);
        EXPECT_EQ(a, c.A);
        EXPECT_EQ(at, c.A && c.ATotal);
        EXPECT_EQ(b, c.B);
        EXPECT_EQ(bt, c.B && c.BTotal);
    }
    // A total bit without its flag decodes as not total.
    std::uint32_t n = 0;
    bool a = true, at = true, b = true, bt = true;
    // All four outputs start true so that decoding has to clear them.
    DecoderCaseOccupation(kBitATotal | kBitBTotal | 4, n, a, at, b, bt);
    EXPECT_EQ(n, 4u);
    EXPECT_FALSE(a || at || b || bt);
}

TEST(LignesOccupation, RowsAndPlaceSetsFollowThePlacesOfTheWeek) {
    // The grid parameters are global and are read at every call, so they are saved here and put
    // back at the end.
    const TGrille sauvee = Grille();
    Grille().PlacesParSemaine = 40;
    TypeLigneOccupation l = AllouerLigneOccupation();
    TypeLigneOccupation m = AllouerLigneOccupation();
    for (int p = 0; p < 40; ++p) {
        EXPECT_EQ(l[p], 0u);
        l[p] = static_cast<TypeCaseOccupation>(p + 1);
    }
    // Copies exactly 40 cells, the row length read from the parameters at this call.
    CopierLigneOccupation(l.get(), m.get());
    EXPECT_EQ(m[39], 40u);
    EffacerLigneOccupation(l.get());
    EXPECT_EQ(l[39], 0u);
    EffacerLigneOccupation(nullptr);
    // A null source copies nothing, and m keeps its values.
    CopierLigneOccupation(nullptr, m.get());
    EXPECT_EQ(m[0], 1u);
    LibererLigneOccupation(l);
    EXPECT_EQ(l, nullptr);
    TypeEnsemblePlaces e = AllouerEnsemblePlaces();
    EXPECT_EQ(e[0], 0u);
    EXPECT_EQ(e[1], 0u);  // 40 div 32 + 1 = 2 words
    LibererEnsemblePlaces(e);
    EXPECT_EQ(e, nullptr);
    Grille() = sauvee;
}

// Fixture with no grid at start or end, a room, and helpers that relate placed courses to it and
// add its unavailability rows.
class GrilleOccupationSalle : public essai_relations::TBaseRelations {
  protected:
    void SetUp() override {
        TBaseRelations::SetUp();
        LibererOccupation();
        P = PlacesParSemaine();
        Salle = Ressource(GR_Salle, 3);
    }
    void TearDown() override {
        LibererOccupation();
        TBaseRelations::TearDown();
    }

    // A course placed at Place for Duree, related to the room over Relation.
    std::uint32_t CoursSalle(std::int32_t Place, std::int32_t Duree, const TypeDomaineHebdomadaire& Relation_,
                             TypeGenreCours Genre = GC_Simple, std::uint8_t Transitoire = 0) {
        // Genre and Transitoire let tests build the courses the counting skips.
        essai_relations::TCoursEssai c;
        c.Genre = Genre;
        const std::uint32_t n = Cours(c);
        LigneCours()->Place = Place;
        LigneCours()->Duree = Duree;
        LigneCours()->Transitoire = Transitoire;
        EXPECT_TRUE(XiModifier(VelCours::Table));
        Relation(Salle, n, Relation_);
        return n;
    }

    void Indisponibilite(std::uint32_t Proprietaire, std::uint8_t Genre, const TypeDomaineHebdomadaire& S,
                         std::int32_t Premiere, std::int32_t Derniere) {
        TypeArticleIndisponibilite* l = VelDisponibiliteRessource::Ligne();
        *l = TypeArticleIndisponibilite{};
        l->Numero = ++numeroIndispo_;
        l->Genre = Genre;
        l->Proprietaire = Proprietaire;
        l->PremierePlace = Premiere;
        l->DernierePlace = Derniere;
        l->Semaines = S;
        ASSERT_TRUE(XiAjouter(VelDisponibiliteRessource::Table));
    }

    // Row 0 is the summary and rows 1 to 52 are the weeks.
    TypeCaseOccupation Cellule(std::int32_t Ligne, std::int32_t Place) const {
        return GrilleOccupation()->Lignes[Ligne][Place];
    }

    std::vector<TypeCaseOccupation> Resume() const {
        const auto* l = GrilleOccupation()->Lignes[0].get();
        return {l, l + P};
    }

    std::int32_t P = 0;
    std::uint32_t Salle = 0;

  private:
    std::int32_t numeroIndispo_ = 0;
};

TEST_F(GrilleOccupationSalle, CountsByWeekAndSummaryWithUnavailabilityFlags) {
    // Place 2 over 2 places covers places 2 and 3, so with the next course place 3 counts 2 in
    // week 1.
    CoursSalle(2, 2, Semaines({1}));
    CoursSalle(3, 1, Semaines({1}));  // same week: 2 at place 3
    CoursSalle(5, 1, Semaines({1}));
    CoursSalle(5, 1, Semaines({2}));      // other week: the summary says 1
    CoursSalle(P - 2, 5, Semaines({2}));  // past the last place: counted up to P - 1
    CoursSalle(8, 1, Semaines({1, 2}), GC_Parent);
    CoursSalle(P, 1, Semaines({1, 2}));  // not placed
    CoursSalle(8, 0, Semaines({1, 2}));
    CoursSalle(8, 1, Semaines({1, 2}), GC_Simple, 1);        // transient
    CoursSalle(9, 1, Semaines({7}));                         // outside the queried weeks
    Indisponibilite(Salle, 1, Semaines({1, 2, 3}), 10, 11);  // every queried week: A total
    Indisponibilite(Salle, 1, Semaines({1}), 12, 12);        // part of them: A only...
    Indisponibilite(Salle, 1, Semaines({2}), 12, 12);        // ...even with another row for the rest
    Indisponibilite(Salle, 0, Semaines({1, 2}), 14, P + 5);  // kind 0, past the last place
    Indisponibilite(Salle, 1, Semaines({5}), 0, 1);          // meets no queried week
    Indisponibilite(Ressource(GR_Salle, 2), 1, Semaines({1, 2}), 0, 1);  // another room's
    // The helpers leave other rows current, so the room is made current again before the build.
    ASSERT_TRUE(XiLireNumero(URessource::Table, Salle));

    ConstruireOccupation(Semaines({1, 2}));
    ASSERT_NE(GrilleOccupation(), nullptr);
    EXPECT_EQ(GrilleOccupation()->Semaines, Semaines({1, 2}));
    EXPECT_EQ(XiNumeroCourant(URessource::Table), Salle);
    EXPECT_EQ(Cellule(1, 3), 2u);
    EXPECT_EQ(Cellule(1, 5), 1u);
    EXPECT_EQ(Cellule(2, 5), 1u);
    // The course at P - 2 over 5 places counts 1 at P - 2 and P - 1 only.
    EXPECT_EQ(Cellule(2, P - 1), 1u);
    // Every course at place 8 is skipped: a parent, zero duration, or transient.
    EXPECT_EQ(Cellule(1, 8), 0u);
    EXPECT_EQ(Cellule(2, 8), 0u);
    EXPECT_EQ(Cellule(7, 9), 0u);

    std::vector<TypeCaseOccupation> attendu(static_cast<std::size_t>(P), 0);
    attendu[2] = 1;
    attendu[3] = 2;
    attendu[5] = 1;
    attendu[10] = attendu[11] = kBitA | kBitATotal;
    attendu[12] = kBitA;
    // The kind-0 row is clipped at P - 1 and covers both queried weeks, so B total is set from
    // place 14 on.
    for (std::int32_t p = 14; p < P; ++p)
        attendu[static_cast<std::size_t>(p)] = kBitB | kBitBTotal;
    // The clipped course's count adds to the B flags already in those summary cells.
    attendu[static_cast<std::size_t>(P - 2)] |= 1;
    attendu[static_cast<std::size_t>(P - 1)] |= 1;
    EXPECT_EQ(Resume(), attendu);

    // A second build reuses the rows and keeps nothing of the first.
    const TypeCaseOccupation* avant = GrilleOccupation()->Lignes[1].get();
    ConstruireOccupation(Semaines({7}));
    // Same place count, so the rows are zeroed in place and not reallocated.
    EXPECT_EQ(GrilleOccupation()->Lignes[1].get(), avant);
    std::vector<TypeCaseOccupation> seule(static_cast<std::size_t>(P), 0);
    // Only the week-7 course at place 9 counts, and the earlier unavailabilities meet no queried
    // week.
    seule[9] = 1;
    EXPECT_EQ(Resume(), seule);
    EXPECT_EQ(Cellule(1, 3), 0u);
    EXPECT_EQ(Cellule(7, 9), 1u);

    // An empty queried week set counts nothing.
    ConstruireOccupation(TypeDomaineHebdomadaire{});
    EXPECT_EQ(Resume(), std::vector<TypeCaseOccupation>(static_cast<std::size_t>(P), 0));
    for (std::int32_t w = 0; w < kLignesGrilleOccupation; ++w)
        EXPECT_EQ(Cellule(w, 9), 0u);

    LibererOccupation();
    EXPECT_EQ(GrilleOccupation(), nullptr);
    // Freeing an absent grid does nothing.
    LibererOccupation();
}

TEST_F(GrilleOccupationSalle, ARelatedTwiceCourseAndAnAttachedRoomsCoursesCount) {
    const std::uint32_t c = CoursSalle(4, 1, Semaines({3}));
    Relation(Salle, c, Semaines({3, 4}));
    const std::uint32_t rattachee = Ressource(GR_Salle, 1);
    ASSERT_TRUE(CreerRelationRessource(Salle, rattachee));  // the room's attached room
    const std::uint32_t autre = Cours({});
    LigneCours()->Place = 4;
    LigneCours()->Duree = 1;
    ASSERT_TRUE(XiModifier(VelCours::Table));
    Relation(rattachee, autre, Semaines({3}));
    ASSERT_TRUE(XiLireNumero(URessource::Table, Salle));
    ConstruireOccupation(Plage(1, 52));
    // Week 3 gets 2 from the course's two relations and 1 from the attached room's course, while
    // week 4 is reached only through the second relation.
    EXPECT_EQ(Cellule(3, 4), 3u);
    EXPECT_EQ(Cellule(4, 4), 1u);
    // The summary takes the larger of the two weeks at place 4.
    EXPECT_EQ(Resume()[4], 3u);
    EXPECT_EQ(XiNumeroCourant(URessource::Table), Salle);
}

TEST_F(GrilleOccupationSalle, TheOccupancyRowOfAMultipleRoomIsTheSummaryRow) {
    CoursSalle(2, 2, Semaines({1}));
    CoursSalle(3, 1, Semaines({1}));
    Indisponibilite(Salle, 1, Semaines({1}), 6, 6);
    ASSERT_TRUE(XiLireNumero(URessource::Table, Salle));
    // Builds the grid that must survive the row's own build.
    ConstruireOccupation(Semaines({1}));
    const std::vector<TypeCaseOccupation> resume = Resume();
    auto* enCours = GrilleOccupation().get();

    // A grid in use stays as it is while the row builds its own.
    std::vector<TypeCaseOccupation> ligne(static_cast<std::size_t>(P), 0xFFu);
    // The row is filled with 0xFF first, so any cell the build misses would show.
    ConstruireLigneOccupationRessource(Semaines({1}), ligne);
    EXPECT_EQ(ligne, resume);
    EXPECT_EQ(GrilleOccupation().get(), enCours);
    EXPECT_EQ(Resume(), resume);

    LibererOccupation();
    // With no grid in use, the row is still built and no grid is left behind.
    ConstruireLigneOccupationRessource(Semaines({1}), ligne);
    EXPECT_EQ(ligne, resume);
    EXPECT_EQ(GrilleOccupation(), nullptr);
    EXPECT_EQ(XiNumeroCourant(URessource::Table), Salle);
}

TEST_F(GrilleOccupationSalle, ANewResourceTakesItsKindsDefaultUnavailabilities) {
    // The blank default row of the rooms sorts first in key 9 (kind, name).
    TypeArticleRessource* r = URessource::Ligne();
    // The blank room row becomes the default of its kind and is left current.
    ReinitialiserLigneRessource(*r, GR_Salle, 0);
    r->Numero = 900;
    ASSERT_TRUE(XiAjouter(URessource::Table));
    const std::uint32_t defaut = XiNumeroCourant(URessource::Table);
    Indisponibilite(defaut, 1, Semaines({1, 2}), 3, 4);
    Indisponibilite(defaut, 0, Semaines({5}), 7, 7);

    ASSERT_TRUE(XiLireNumero(URessource::Table, Salle));
    EXPECT_TRUE(CopierIndisponibilitesDuGenre());
    EXPECT_EQ(XiNumeroCourant(URessource::Table), Salle);
    std::vector<std::int32_t> places;
    // Records the first place of each unavailability visited.
    const auto noter = [](void* D) {
        static_cast<std::vector<std::int32_t>*>(D)->push_back(
            VelDisponibiliteRessource::Ligne()->PremierePlace);
        return false;
    };
    ParcourirIndisponibilitesRessource(noter, &places, 1, {}, true);
    ParcourirIndisponibilitesRessource(noter, &places, 0, {}, true);
    // Kind 1 then kind 0, so the places come out as 3 then 7.
    EXPECT_EQ(places, (std::vector<std::int32_t>{3, 7}));

    // The default row itself gets nothing.
    ASSERT_TRUE(XiLireNumero(URessource::Table, defaut));
    // False, because the current resource is the default row itself.
    EXPECT_FALSE(CopierIndisponibilitesDuGenre());
}

}  // namespace
