/*
 * Unit tests for TArrayOfCardinal, written mostly as before and after slot layouts. Nouveau builds
 * an array, Depuis fills one from a text layout, and Disposition prints the layout back in the
 * same form. The tests cover lazy page allocation, page-rounded capacity, index and place mapping
 * over holes, hole reuse, dynamic shrinking, the duplicate and sorted-mode rules, slot moves,
 * searches, comparison, assignment, out-of-range handling, tracing, interfaces and class
 * registration. Each test builds its own arrays, and the trace fixture gives each test a fresh
 * traceur.
 */
#include "foundation/containers/arrays/array_of_cardinal.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/trace/traceur.h"

namespace {

// The tests expect this value as the default Maximum, and use it as a capacity, place or index too
// large to accept.
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

// LibererElements and Temporaire are off. The default of 32 per page is what the layout-based
// tests assume for their capacities.
std::unique_ptr<TArrayOfCardinal> Nouveau(bool dynamique = true, int32_t parPage = 32) {
    return std::make_unique<TArrayOfCardinal>(parPage, dynamique, false, false);
}

// An array from a layout: one token per slot, a number or "_" for an empty slot ("1 _ 3").
std::unique_ptr<TArrayOfCardinal> Depuis(std::string_view disposition, bool dynamique = true) {
    auto a = Nouveau(dynamique);
    std::istringstream flux{std::string(disposition)};
    std::string jeton;
    // The token's position p is the slot. A "_" token only advances p, so in "1 _ 3" slots 0 and 2
    // are written and slot 1 stays free.
    for (int32_t p = 0; flux >> jeton; ++p)
        if (jeton != "_") a->EcrirePlace(static_cast<uint32_t>(std::stoul(jeton)), p);
    return a;
}

// The layout of the slots up to the last occupied one, in the form Depuis reads.
std::string Disposition(TArrayOfCardinal& a) {
    // Finds the last occupied slot, so the free tail of the page is not printed. It stays -1 on an
    // empty array, which gives empty text.
    int32_t dernier = -1;
    for (int32_t p = 0; p < a.GetNombreTotalElements(); ++p)
        if (!a.EstPlaceLibre(p)) dernier = p;
    std::string texte;
    for (int32_t p = 0; p <= dernier; ++p) {
        if (p > 0) texte += ' ';
        // LirePlace is called only on occupied slots; a free slot prints as "_", so the output
        // reads back through Depuis unchanged.
        texte += a.EstPlaceLibre(p) ? "_" : std::to_string(a.LirePlace(p));
    }
    return texte;
}

// Storage is lazy: capacity stays 0 until the first Ajouter allocates one whole page of 32. Before
// that, both mappings answer -1, and a page size of 0 is rejected at construction.
TEST(TArrayOfCardinal, NewArrayHasNoStorageUntilTheFirstAdd) {
    auto a = Nouveau();
    EXPECT_EQ(a->GetNombreTotalElements(), 0);
    EXPECT_EQ(a->GetNombreElements(), 0);
    EXPECT_TRUE(a->EstPlaceLibre(0));
    EXPECT_EQ(a->PremierePlaceLibre(), 0);
    EXPECT_EQ(a->IndiceVersPlace(0), -1);
    EXPECT_EQ(a->PlaceVersIndice(0), -1);
    EXPECT_EQ(a->GetMaximum(), kMaxInt);
    EXPECT_TRUE(a->GetAvecDoublons());
    EXPECT_FALSE(a->GetToujoursTrie());
    EXPECT_EQ(a->Ajouter(5), 0);
    EXPECT_EQ(a->GetNombreTotalElements(), 32);
    EXPECT_EQ(a->GetNombreElements(), 1);
    EXPECT_EQ(a->ClassName(), "TArrayOfCardinal");
    EXPECT_THROW(TArrayOfCardinal(0, true, false, false), std::invalid_argument);
}

// Each case gives the page size, the requested capacity and the capacity expected after rounding
// up to whole pages. For example, 10 per page asking 11 gives 20, 32 asking 33 gives 64, 1 asking
// 7 gives 7, and 0 stays 0.
TEST(TArrayOfCardinal, CapacityMovesByWholePages) {
    struct Cas {
        int32_t parPage, demande, capacite;
    };
    for (const Cas c :
         {Cas{10, 11, 20}, Cas{10, 20, 20}, Cas{10, 1, 10}, Cas{32, 33, 64}, Cas{1, 7, 7}, Cas{7, 0, 0}}) {
        auto a = Nouveau(true, c.parPage);
        a->SetNombreTotalElements(c.demande);
        EXPECT_EQ(a->GetNombreTotalElements(), c.capacite) << c.parPage << " " << c.demande;
    }
    auto a = Nouveau(true, 10);
    a->SetNombreTotalElements(11);
    a->SetNombreTotalElements(20);
    EXPECT_EQ(a->GetNombreTotalElements(), 20);
    EXPECT_THROW(a->SetNombreTotalElements(-1), std::out_of_range);
    // Rounding kMaxInt up to a whole page of 1000 would pass the int32_t range, so a length_error
    // is expected instead of a wrapped size.
    EXPECT_THROW(Nouveau(true, 1000)->SetNombreTotalElements(kMaxInt), std::length_error);

    // A smaller capacity drops the slots it cuts off and recounts.
    auto b = Depuis("1 2 _ 4");
    // Slot 40 lies on the second page, so the array holds 64 slots and 4 elements before the
    // shrink.
    b->EcrirePlace(9, 40);
    // Asking for 3 still keeps one whole page of 32. Slots 0 to 3 survive, slot 40 is dropped and
    // the element count falls to 3.
    b->SetNombreTotalElements(3);
    EXPECT_EQ(b->GetNombreTotalElements(), 32);
    EXPECT_EQ(b->GetNombreElements(), 3);
    EXPECT_EQ(Disposition(*b), "1 2 _ 4");
    b->SetNombreTotalElements(64);
    EXPECT_TRUE(b->EstPlaceLibre(40)) << "a slot cut off comes back empty";
}

// The occupied slots are 1, 4 and 6. IndiceVersPlace(n) gives the slot of the (n+1)th occupied
// one, and the capacity 32 past the last. PlaceVersIndice(p) gives the index of the last occupied
// slot at or before p, -1 when there is none, and stays at 2 for any place beyond slot 6.
TEST(TArrayOfCardinal, IndexesCountOccupiedSlotsOnly) {
    auto a = Depuis("_ 10 _ _ 20 _ 30");
    struct Cas {
        int32_t entree, attendu;
    };
    for (const Cas c : {Cas{-1, -1}, Cas{0, 1}, Cas{1, 4}, Cas{2, 6}, Cas{3, 32}, Cas{kMaxInt, 32}})
        EXPECT_EQ(a->IndiceVersPlace(c.entree), c.attendu) << "index " << c.entree;
    for (const Cas c : {Cas{-1, -1}, Cas{0, -1}, Cas{1, 0}, Cas{2, 0}, Cas{3, 0}, Cas{4, 1}, Cas{5, 1},
                        Cas{6, 2}, Cas{31, 2}, Cas{500, 2}})
        EXPECT_EQ(a->PlaceVersIndice(c.entree), c.attendu) << "place " << c.entree;
    // PlaceLibreSuivante(p) returns the first free slot after p. A negative start is treated as
    // the beginning, and past slot 31 the answer is the capacity, 32.
    EXPECT_EQ(a->PremierePlaceLibre(), 0);
    EXPECT_EQ(a->PlaceLibreSuivante(1), 2);
    EXPECT_EQ(a->PlaceLibreSuivante(-7), 0);
    EXPECT_EQ(a->PlaceLibreSuivante(31), 32);
    // Lire takes an index, not a slot: index 1 is the second occupied slot, slot 4, which holds
    // 20.
    EXPECT_EQ(a->Lire(1), 20u);

    // A dense array: indexes are places.
    auto d = Depuis("7 8 9");
    // With no holes, index and place coincide. Index 3 runs past the last element and maps to the
    // capacity 32, while place 20 maps back to the last index, 2.
    EXPECT_EQ(d->IndiceVersPlace(2), 2);
    EXPECT_EQ(d->IndiceVersPlace(3), 32);
    EXPECT_EQ(d->PlaceVersIndice(1), 1);
    EXPECT_EQ(d->PlaceVersIndice(20), 2);
    EXPECT_EQ(d->PremierePlaceLibre(), 3);
}

// An unsorted Ajouter takes the first free slot, so 4 fills the hole Effacer left at slot 1 rather
// than going after 3.
TEST(TArrayOfCardinal, UnsortedAddReusesHolesFirst) {
    auto a = Nouveau();
    EXPECT_EQ(a->Ajouter(1), 0);
    EXPECT_EQ(a->Ajouter(2), 1);
    EXPECT_EQ(a->Ajouter(3), 2);
    a->Effacer(1, true);
    EXPECT_EQ(a->Ajouter(4), 1);
    EXPECT_EQ(Disposition(*a), "1 4 3");
    // A full page: the next element opens the next page.
    auto b = Nouveau();
    // Thirty-two values fill the first page, so the first free slot equals the capacity and the
    // next Ajouter allocates page two.
    for (uint32_t v = 0; v < 32; ++v)
        b->Ajouter(v);
    EXPECT_EQ(b->PremierePlaceLibre(), 32);
    EXPECT_EQ(b->Ajouter(99), 32);
    EXPECT_EQ(b->GetNombreTotalElements(), 64);
}

// Slots 0 and 40 span two pages. Erasing slot 40 releases the emptied last page only on a dynamic
// array, and erasing slot 0 then drops it to 0. A fixed array keeps its 64 slots.
TEST(TArrayOfCardinal, EffacerShrinksADynamicArrayByPages) {
    for (const bool dynamique : {true, false}) {
        auto a = Nouveau(dynamique);
        a->EcrirePlace(1, 0);
        a->EcrirePlace(2, 40);
        EXPECT_EQ(a->GetNombreTotalElements(), 64);
        a->Effacer(40, true);
        EXPECT_EQ(a->GetNombreTotalElements(), dynamique ? 32 : 64);
        EXPECT_EQ(a->GetNombreElements(), 1);
        a->Effacer(0, true);
        EXPECT_EQ(a->GetNombreTotalElements(), dynamique ? 0 : 64);
    }
    // A non-dynamic array shrinks only through an explicit AjusterTaille. It keeps the page while
    // slot 2 is occupied and drops to 0 once Vider has emptied the array.
    auto a = Depuis("1 _ 3", false);
    a->AjusterTaille();
    EXPECT_EQ(a->GetNombreTotalElements(), 32);
    a->Vider();
    a->AjusterTaille();
    EXPECT_EQ(a->GetNombreTotalElements(), 0);
}

TEST(TArrayOfCardinal, DuplicatesPolicy) {
    auto a = Depuis("4 6");
    // With duplicates off, adding a value already present returns -1 and leaves the layout
    // untouched, while a new value takes the next slot.
    a->SetAvecDoublons(false);
    EXPECT_FALSE(a->GetAvecDoublons());
    EXPECT_EQ(a->Ajouter(6), -1);
    EXPECT_EQ(Disposition(*a), "4 6");
    EXPECT_EQ(a->Ajouter(5), 2);

    auto b = Depuis("4 6 4");
    // Switching duplicates off is declined while equal elements are present. The flag stays true
    // in unsorted and sorted mode alike, and only turns off after Retirer takes a 4 out.
    b->SetAvecDoublons(false);
    EXPECT_TRUE(b->GetAvecDoublons()) << "equal elements present";
    // Sorted: only neighbours are compared, which the sort makes enough.
    b->SetToujoursTrie(true);
    b->SetAvecDoublons(false);
    EXPECT_TRUE(b->GetAvecDoublons());
    b->Retirer(4);
    b->SetAvecDoublons(false);
    EXPECT_FALSE(b->GetAvecDoublons());
}

// Each case adds 5, 1 and 3 in sorted mode, ascending or reversed, then checks Chercher. A found
// value gives its position; a missing one gives where it would be inserted. For example, 4 goes at
// position 2 in "1 3 5" and at position 1 in "5 3 1". The start argument 7 does not limit these
// sorted searches.
TEST(TArrayOfCardinal, SortedInsertionPositions) {
    struct Recherche {
        uint32_t valeur;
        bool trouve;
        int32_t position;
    };
    struct Cas {
        bool inverse;
        std::string disposition;
        std::vector<Recherche> recherches;
    };
    const std::vector<Cas> cas = {
        {false,
         "1 3 5",
         {{4, false, 2}, {0, false, 0}, {9, false, 3}, {3, true, 1}, {1, true, 0}, {5, true, 2}}},
        {true, "5 3 1", {{4, false, 1}, {0, false, 3}, {9, false, 0}, {3, true, 1}}},
    };
    for (const Cas& c : cas) {
        auto a = Nouveau();
        a->SetToujoursTrie(true);
        a->SetTriInverse(c.inverse);
        EXPECT_EQ(a->Ajouter(5), 0);
        EXPECT_EQ(a->Ajouter(1), c.inverse ? 1 : 0);
        EXPECT_EQ(a->Ajouter(3), 1);
        EXPECT_EQ(Disposition(*a), c.disposition);
        for (const Recherche& r : c.recherches) {
            // Seeded with 99 so that a position Chercher failed to write would show.
            int32_t position = 99;
            EXPECT_EQ(a->Chercher(r.valeur, position, 7), r.trouve) << r.valeur;
            EXPECT_EQ(position, r.position) << r.valeur;
        }
    }
    auto vide = Nouveau();
    vide->SetToujoursTrie(true);
    int32_t position = 99;
    // An empty sorted array reports not found, with insertion position 0.
    EXPECT_FALSE(vide->Chercher(3, position, -1));
    EXPECT_EQ(position, 0);
    // Unsigned order: the largest Cardinal sorts after 1.
    auto u = Nouveau();
    u->SetToujoursTrie(true);
    u->Ajouter(4294967295u);
    u->Ajouter(1);
    EXPECT_EQ(Disposition(*u), "1 4294967295");
}

TEST(TArrayOfCardinal, SortedModeSwitches) {
    auto a = Depuis("9 _ 2 7");
    // Switching sorted mode on packs out the hole and sorts, turning "9 _ 2 7" into "2 7 9".
    // Switching the reverse flag re-sorts in place.
    a->SetToujoursTrie(true);
    EXPECT_EQ(Disposition(*a), "2 7 9") << "switching on packs and sorts";
    a->SetTriInverse(true);
    EXPECT_EQ(Disposition(*a), "9 7 2");
    a->SetTriInverse(false);
    // Overwriting slot 1 with 1 gives "2 1 9", out of order but dense, and the mode stays on.
    // Writing slot 4 leaves slot 3 free among the first four slots, and that switches the mode
    // off.
    a->EcrirePlace(1, 1);
    EXPECT_TRUE(a->GetToujoursTrie()) << "an out-of-order value in a dense array leaves the mode on";
    a->EcrirePlace(5, 4);
    EXPECT_FALSE(a->GetToujoursTrie()) << "a hole among the first N slots switches it off";
    EXPECT_EQ(Disposition(*a), "2 1 9 _ 5");
    // Turning the mode back on packs and re-sorts to "1 2 5 9". The criterion and parameter are
    // only checked to read back as set.
    a->SetToujoursTrie(true);
    a->SetCritereComparaison(3);
    EXPECT_EQ(a->GetCritereComparaison(), 3);
    a->SetParametreComparaison(4);
    EXPECT_EQ(a->GetParametreComparaison(), 4);
    EXPECT_EQ(Disposition(*a), "1 2 5 9");

    // A hole left by Effacer by place: the next Ajouter packs the array before inserting.
    a->Effacer(1, true);
    EXPECT_EQ(a->Ajouter(6), 2);
    EXPECT_EQ(Disposition(*a), "1 5 6 9");
    EXPECT_TRUE(a->GetToujoursTrie());
}

// On a dynamic sorted array, Retirer and Effacer(2, false) close the gap by shifting. On the
// non-dynamic array b, Effacer(1, false) leaves slot 1 empty.
TEST(TArrayOfCardinal, SortedDynamicArrayDeletesWithShifting) {
    auto a = Depuis("1 3 5 7");
    a->SetToujoursTrie(true);
    EXPECT_TRUE(a->Retirer(3));
    EXPECT_EQ(Disposition(*a), "1 5 7");
    a->Effacer(2, false);
    EXPECT_EQ(Disposition(*a), "1 5");
    EXPECT_FALSE(a->Retirer(4));

    auto b = Depuis("1 3 5", false);
    b->SetToujoursTrie(true);
    b->Effacer(1, false);
    EXPECT_EQ(Disposition(*b), "1 _ 5") << "not dynamic: the slot stays empty";
}

// ComparerElement returns -2 when the target slot is free or out of range. Otherwise it returns
// the sign of the value against the element, so 5 against 4 gives 1 and 5 against 8 gives -1. The
// reverse flag flips both signs.
TEST(TArrayOfCardinal, ComparerElement) {
    auto a = Depuis("4 _ 8");
    EXPECT_EQ(a->ComparerElement(5, 1, true), -2);
    EXPECT_EQ(a->ComparerElement(5, 50, true), -2);
    EXPECT_EQ(a->ComparerElement(5, 0, true), 1);
    EXPECT_EQ(a->ComparerElement(5, 1, false), -1);
    EXPECT_EQ(a->ComparerElement(8, 1, false), 0);
    a->SetTriInverse(true);
    EXPECT_EQ(a->ComparerElement(5, 1, true), -2);
    EXPECT_EQ(a->ComparerElement(5, 0, true), -1);
    EXPECT_EQ(a->ComparerElement(5, 1, false), 1);
}

// By place, Supprimer shifts every later slot down one, holes included. Slot 0 of "1 _ 3" gives "_
// 3". The empty slot 1 is closed up to "1 3" yet the call returns false, since no element was
// removed. Negative or huge places and absent indexes change nothing.
TEST(TArrayOfCardinal, SupprimerOverHoles) {
    struct Cas {
        int32_t position;
        bool estPlace;
        bool resultat;
        std::string apres;
        int32_t nombre;
    };
    for (const Cas& c :
         {Cas{0, true, true, "_ 3", 1}, Cas{1, true, false, "1 3", 2}, Cas{1, false, true, "1", 1},
          Cas{2, true, true, "1", 1}, Cas{3, true, false, "1 _ 3", 2}, Cas{-1, true, false, "1 _ 3", 2},
          Cas{kMaxInt, true, false, "1 _ 3", 2}, Cas{5, false, false, "1 _ 3", 2},
          Cas{-1, false, false, "1 _ 3", 2}}) {
        auto a = Depuis("1 _ 3");
        EXPECT_EQ(a->Supprimer(c.position, c.estPlace), c.resultat) << c.position << c.estPlace;
        EXPECT_EQ(Disposition(*a), c.apres) << c.position << c.estPlace;
        EXPECT_EQ(a->GetNombreElements(), c.nombre) << c.position << c.estPlace;
    }
    // Every shifting deletion ends with AjusterTaille.
    auto b = Nouveau(false);
    b->EcrirePlace(1, 0);
    b->EcrirePlace(2, 32);
    b->EcrirePlace(3, 33);
    // Shifting slot 0 out moves slots 32 and 33 to 31 and 32, so page two is still needed.
    // Removing the empty slot 1 moves them to 30 and 31, and AjusterTaille then drops the page
    // even though the array is not dynamic.
    b->Supprimer(0, true);
    EXPECT_EQ(b->GetNombreTotalElements(), 64);
    b->Supprimer(1, true);
    EXPECT_EQ(b->GetNombreTotalElements(), 32);
}

TEST(TArrayOfCardinal, InsererOpensASlot) {
    auto a = Depuis("1 _ 3");
    // Inserting at place 1 shifts the hole and the 3 down one slot.
    a->Inserer(7, 1, true);
    EXPECT_EQ(Disposition(*a), "1 7 _ 3");
    a->Inserer(8, 2, false);
    EXPECT_EQ(Disposition(*a), "1 7 _ 8 3") << "index 2 is slot 3";
    // Index 10 is past the end, which maps to the capacity 32, so the write opens a second page.
    a->Inserer(9, 10, false);
    EXPECT_EQ(a->LirePlace(32), 9u) << "an index past the end lands just past the last slot";
    auto vide = Nouveau();
    vide->Inserer(4, 0, false);
    EXPECT_EQ(Disposition(*vide), "4");

    // The final slot occupied: InsererPlace alone is refused, Inserer grows by a page first.
    auto b = Nouveau();
    b->EcrirePlace(1, 0);
    b->EcrirePlace(2, 31);
    EXPECT_FALSE(b->InsererPlace(0));
    EXPECT_FALSE(b->InsererPlace(32));
    EXPECT_FALSE(b->InsererPlace(30));
    b->Inserer(5, 0, true);
    EXPECT_EQ(b->GetNombreTotalElements(), 64);
    EXPECT_EQ(b->LirePlace(0), 5u);
    EXPECT_EQ(b->LirePlace(1), 1u);
    EXPECT_EQ(b->LirePlace(32), 2u);
    EXPECT_EQ(b->GetNombreElements(), 3);
}

// Tasser moves occupied slots to the front in their order. In b, the 3 at slot 5 and the 4 at slot
// 70 become "3 4", and capacity falls back to one page even though b is not dynamic.
TEST(TArrayOfCardinal, TasserClosesHoles) {
    auto a = Depuis("_ 1 _ 2");
    a->Tasser();
    EXPECT_EQ(Disposition(*a), "1 2");
    EXPECT_EQ(a->GetNombreElements(), 2);
    auto b = Nouveau(false);
    b->EcrirePlace(4, 70);
    b->EcrirePlace(3, 5);
    b->Tasser();
    EXPECT_EQ(Disposition(*b), "3 4");
    EXPECT_EQ(b->GetNombreTotalElements(), 32);
}

TEST(TArrayOfCardinal, EchangerMovesHolesToo) {
    struct Cas {
        int32_t p1, p2;
        bool estPlace;
        std::string apres;
    };
    // By place, Echanger swaps slots, holes included. By index, (0, 1) swaps the occupied slots 0
    // and 2. An out-of-range or negative position, or the same slot twice, leaves the layout
    // alone, and the count stays 2 in every case.
    for (const Cas& c : {Cas{0, 2, true, "3 _ 1"}, Cas{0, 1, true, "_ 1 3"}, Cas{0, 1, false, "3 _ 1"},
                         Cas{0, 40, true, "1 _ 3"}, Cas{-1, 0, true, "1 _ 3"}, Cas{2, 2, true, "1 _ 3"}}) {
        auto a = Depuis("1 _ 3");
        a->Echanger(c.p1, c.p2, c.estPlace);
        EXPECT_EQ(Disposition(*a), c.apres) << c.p1 << " " << c.p2;
        EXPECT_EQ(a->GetNombreElements(), 2);
    }
}

TEST(TArrayOfCardinal, DeplacerMovesOneSlot) {
    struct Cas {
        std::string avant;
        int32_t depuis, vers;
        bool estPlace;
        std::string apres;
    };
    // Deplacer lifts the source slot out and sets it in front of what held the destination. Moving
    // forward 0 to 2 in "1 2 3" gives "2 1 3", while 2 to 0 gives "3 1 2". Holes move like values,
    // and by index the 3 at index 1 lands before the 1.
    for (const Cas& c : {Cas{"1 2 3", 0, 2, true, "2 1 3"}, Cas{"1 2 3", 2, 0, true, "3 1 2"},
                         Cas{"1 2 3", 1, 1, true, "1 2 3"}, Cas{"1 2 3", 0, 2, false, "2 1 3"},
                         Cas{"1 _ 3", 1, 0, true, "_ 1 3"}, Cas{"1 _ 3", 0, 2, true, "_ 1 3"},
                         Cas{"1 _ 3", 1, 0, false, "3 1"}}) {
        auto a = Depuis(c.avant);
        a->Deplacer(c.depuis, c.vers, c.estPlace);
        EXPECT_EQ(Disposition(*a), c.apres) << c.avant << ": " << c.depuis << " -> " << c.vers;
    }
}

TEST(TArrayOfCardinal, LinearSearches) {
    // Indexes count occupied slots: 0 is 5, 1 is 6, 2 is 5, 3 is 7, 4 is 5. Chercher searches
    // after the given index, with -1 meaning from the start. ChercherDernier searches before it,
    // with -1 or a value past the end meaning from the last. A miss sets the position to -1.
    auto a = Depuis("5 _ 6 5 _ 7 5");
    int32_t p = 99;
    EXPECT_TRUE(a->Chercher(5, p, -1));
    EXPECT_EQ(p, 0);
    EXPECT_TRUE(a->Chercher(5, p, 0));
    EXPECT_EQ(p, 2);
    EXPECT_FALSE(a->Chercher(5, p, 4));
    EXPECT_EQ(p, -1);
    EXPECT_FALSE(a->Chercher(8, p, -5));
    EXPECT_TRUE(a->ChercherDernier(5, p, -1));
    EXPECT_EQ(p, 4);
    EXPECT_TRUE(a->ChercherDernier(5, p, 4));
    EXPECT_EQ(p, 2);
    EXPECT_TRUE(a->ChercherDernier(5, p, 1000));
    EXPECT_EQ(p, 4);
    EXPECT_FALSE(a->ChercherDernier(7, p, 3));
    EXPECT_EQ(p, -1);
    EXPECT_FALSE(a->ChercherDernier(5, p, 0));
    EXPECT_TRUE(a->Existe(7));
    EXPECT_FALSE(a->Existe(8));
    EXPECT_EQ(a->PositionInsertion(8), 1);
}

TEST(TArrayOfCardinal, ArrayComparison) {
    struct Cas {
        std::string gauche, droite;
        bool inverseGauche;
        int8_t attendu;
    };
    // Comparison runs element by element over occupied slots, so "_ 4" equals "4", and a shorter
    // equal prefix compares lower. With the left array reversed, "1 2" against "1 2 3" gives 1
    // instead of -1, while "1 3" against "1 2 9" still gives 1.
    for (const Cas& c : {Cas{"1 2", "1 2 3", false, -1}, Cas{"1 3", "1 2 9", false, 1},
                         Cas{"1 2", "1 2", false, 0}, Cas{"1 2", "1 2 3", true, 1},
                         Cas{"1 3", "1 2 9", true, 1}, Cas{"", "", true, 0}, Cas{"_ 4", "4", false, 0}}) {
        auto g = Depuis(c.gauche);
        auto d = Depuis(c.droite);
        g->SetTriInverse(c.inverseGauche);
        EXPECT_EQ(g->Comparer(d.get()), c.attendu) << c.gauche << " / " << c.droite << " " << c.inverseGauche;
    }
    // Autre's reverse order does not change the element comparison.
    auto g = Depuis("1 3");
    auto d = Depuis("1 2 9");
    d->SetTriInverse(true);
    EXPECT_EQ(g->Comparer(d.get()), 1);
    EXPECT_THROW(g->Comparer(nullptr), std::invalid_argument);
}

TEST(TArrayOfCardinal, AssignerCopiesSlotForSlot) {
    // A page size of 10 and a non-dynamic source show that the page size, the dynamic flag and the
    // comparison settings travel with the slots.
    auto source = Nouveau(false, 10);
    source->EcrirePlace(3, 0);
    source->EcrirePlace(8, 5);
    source->SetAvecDoublons(false);
    source->SetTriInverse(true);
    source->SetCritereComparaison(2);
    source->SetParametreComparaison(6);
    source->SetMaximum(12);
    // The target starts with other content and 32 per page, so the checks show that its layout,
    // capacity and page size are all replaced.
    auto cible = Depuis("9 9 9");
    cible->Assigner(source.get(), nullptr);
    EXPECT_EQ(Disposition(*cible), "3 _ _ _ _ 8");
    EXPECT_EQ(cible->GetNombreTotalElements(), 10);
    EXPECT_EQ(cible->GetElementsParPage(), 10);
    EXPECT_FALSE(cible->GetDynamique());
    EXPECT_FALSE(cible->GetAvecDoublons());
    EXPECT_TRUE(cible->GetTriInverse());
    EXPECT_EQ(cible->GetCritereComparaison(), 2);
    EXPECT_EQ(cible->GetParametreComparaison(), 6);
    EXPECT_EQ(cible->GetMaximum(), kMaxInt) << "Maximum is not copied";
    cible->Assigner(cible.get(), nullptr);
    EXPECT_EQ(Disposition(*cible), "3 _ _ _ _ 8") << "assigning to itself changes nothing";
}

TEST(TArrayOfCardinal, AjouterToutAndRetirerTout) {
    auto a = Depuis("1 2");
    auto b = Depuis("3 _ 1");
    // AjouterTout appends the source's elements in order and skips its hole.
    a->AjouterTout(b.get());
    EXPECT_EQ(Disposition(*a), "1 2 3 1");
    // Each of b's elements removes one matching occurrence, the first: the 3 and the leading 1 go,
    // and their slots stay empty.
    a->RetirerTout(b.get());
    EXPECT_EQ(Disposition(*a), "_ 2 _ 1");
    // Passing the array itself doubles its two elements to four. RetirerTout with itself then
    // empties it.
    a->AjouterTout(a.get());
    EXPECT_EQ(a->GetNombreElements(), 4);
    a->RetirerTout(a.get());
    EXPECT_EQ(a->GetNombreElements(), 0);
}

TEST(TArrayOfCardinal, OutOfRangePositionsAreRefusedWithoutTouchingStorage) {
    auto a = Depuis("1 2");
    EXPECT_THROW(a->LirePlace(-1), std::out_of_range);
    EXPECT_THROW(a->LirePlace(32), std::out_of_range);
    // Slot 31 lies inside the allocated page, so reading it returns the empty value 0 although it
    // is free.
    EXPECT_EQ(a->LirePlace(31), 0u);
    EXPECT_THROW(a->EcrirePlace(1, -1), std::out_of_range);
    EXPECT_THROW(a->Lire(2), std::out_of_range);
    EXPECT_THROW(a->EcrirePlace(1, kMaxInt), std::length_error);
    EXPECT_TRUE(a->EstPlaceLibre(-5));
    // Out-of-range ViderPlace and Effacer calls are ignored without throwing, as the unchanged
    // layout shows.
    a->ViderPlace(-1);
    a->ViderPlace(40);
    a->Effacer(40, true);
    a->Effacer(9, false);
    EXPECT_EQ(Disposition(*a), "1 2");
    // Index 2 equals the element count; the write goes to the capacity slot, 32, and adds a page.
    a->Ecrire(2, 7);
    EXPECT_EQ(a->LirePlace(32), 7u) << "an index past the count writes just past the capacity";
    EXPECT_EQ(a->GetNombreTotalElements(), 64);
    // With no storage at all, even index 0 is refused by both Ecrire and Lire.
    auto vide = Nouveau();
    EXPECT_THROW(vide->Ecrire(0, 1), std::out_of_range);
    EXPECT_THROW(vide->Lire(0), std::out_of_range);
}

TEST(TArrayOfCardinal, ViderPlaceNeverReleasesAndLeavesTheEmptyValue) {
    auto a = Depuis("1 2");
    // ViderPlace frees the slot and leaves 0 in it, but keeps the page. Vider then drops both the
    // elements and the storage.
    a->ViderPlace(0);
    EXPECT_EQ(a->GetNombreElements(), 1);
    EXPECT_EQ(a->LirePlace(0), 0u);
    EXPECT_EQ(a->PremierePlaceLibre(), 0);
    a->Vider();
    EXPECT_EQ(a->GetNombreTotalElements(), 0);
    EXPECT_EQ(a->GetNombreElements(), 0);
}

// Each test gets a fresh traceur, so its level and counter start from zero.
class TraceArrayTest : public ::testing::Test {
  protected:
    TCustomTraceur traceur;
};

TEST_F(TraceArrayTest, DumpShowsPropertiesThenElements) {
    // The trace lists the class name, then the properties indented two spaces, then one block per
    // occupied slot, with CRLF line endings. The hole at slot 1 produces no block, and the
    // traceur's level returns to 0 afterwards.
    auto a = Depuis("7 _ 4294967295");
    const std::string attendu =
        "TArrayOfCardinal\r\n"
        "  LibererElements = False\r\n"
        "  Dynamique = True\r\n"
        "  AvecDoublons = True\r\n"
        "  ToujoursTrie = False\r\n"
        "  TriInverse = False\r\n"
        "  ElementsParPage = 32\r\n"
        "  NombreTotalElements = 32\r\n"
        "  NombreElements = 2\r\n"
        "  CARDINAL\r\n"
        "    Valeur = 7\r\n"
        "  CARDINAL\r\n"
        "    Valeur = 4294967295\r\n";
    EXPECT_EQ(a->Tracer(false, &traceur), attendu);
    EXPECT_EQ(traceur.Niveau(), 0);
    EXPECT_EQ(TMethodesCardinal::Tracer(7, false, &traceur), "CARDINAL\r\n  Valeur = 7\r\n");
    // TexteTrace and VersChaine(false) return empty text while VersChaine(true) does not. The
    // static VersChaine prints NULL for nullptr.
    EXPECT_EQ(a->TexteTrace(), "");
    EXPECT_EQ(a->VersChaine(false), "");
    EXPECT_FALSE(a->VersChaine(true).empty());
    EXPECT_EQ(TCustomArray::VersChaine(nullptr, true), "NULL");
    EXPECT_EQ(TCustomArray::VersChaine(a.get(), false), "");
}

TEST_F(TraceArrayTest, EveryTraceIsEmptyWhileTheTraceIsOff) {
    auto a = Depuis("7");
    // The trace is switched off through the ITracable interface. Every trace entry point then
    // returns empty text, and the traceur's counter staying at 0 shows that none of them reached
    // it.
    ITracable* tracable = nullptr;
    ASSERT_TRUE(Supports(a.get(), tracable));
    tracable->SetTraceActive(false);
    EXPECT_FALSE(a->GetTraceActive());
    EXPECT_EQ(a->Tracer(true, &traceur), "");
    EXPECT_EQ(a->TracerProprietes(&traceur), "");
    EXPECT_EQ(a->TracerElements(true, &traceur), "");
    EXPECT_EQ(a->VersChaine(true), "");
    EXPECT_EQ(tracable->TracerContenu(false, &traceur), "");
    EXPECT_EQ(traceur.Compteur(), 0);
}

TEST(TArrayOfCardinal, InterfacesAndTraceCompanion) {
    // The array answers for ISerializable, IObjetTemporaire and ITracable. Two ITracable queries
    // give the same pointer, and GetTracable keeps returning the same companion.
    auto a = Nouveau();
    ISerializable* serialisable = nullptr;
    EXPECT_TRUE(Supports(a.get(), serialisable));
    IObjetTemporaire* temporaire = nullptr;
    EXPECT_TRUE(Supports(a.get(), temporaire));
    ITracable* t1 = nullptr;
    ITracable* t2 = nullptr;
    ASSERT_TRUE(Supports(a.get(), t1));
    TCustomTracable* compagnon = a->GetTracable();
    ASSERT_TRUE(Supports(a.get(), t2));
    EXPECT_EQ(t1, t2);
    EXPECT_EQ(compagnon, a->GetTracable());
    // The companion is aggregated: a query through it reaches the array.
    ISerializable* parCompagnon = nullptr;
    EXPECT_TRUE(Supports(static_cast<IInterface*>(compagnon), ISerializable::IID,
                         reinterpret_cast<void**>(&parCompagnon)));
    EXPECT_EQ(parCompagnon, serialisable);

    // The array interface: reached by conversion only, it works on the array itself.
    ITemplateArray<TMethodesCardinal>* interface = a.get();
    EXPECT_EQ(interface->Ajouter(3), 0);
    EXPECT_EQ(interface->GetNombreElements(), 1);
    // _Release through the array interface returns 1, and the array stays usable with its element.
    EXPECT_EQ(interface->_Release(), 1);
    EXPECT_EQ(a->GetNombreElements(), 1);
}

TEST(TArrayOfCardinal, CreerArrayAndTemporaries) {
    auto a = TArrayOfCardinal::CreerArray(10, false, false, false);
    EXPECT_EQ(a->GetElementsParPage(), 10);
    EXPECT_FALSE(a->GetDynamique());
    EXPECT_FALSE(a->EstTemporaire());
    // The last argument marks the array temporary. The flag is read before RendrePermanent so that
    // the check sees that state before it is cleared.
    auto t = TMethodesCardinal::CreerArray(32, true, false, true);
    const bool temporaire = t->EstTemporaire();
    t->RendrePermanent();
    EXPECT_TRUE(temporaire);
    EXPECT_FALSE(t->EstTemporaire());
}

TEST(TArrayOfCardinal, ModuleStartUpRegistersTheClass) {
    // Called twice to show that a repeated registration is harmless. TCustomArray is the
    // registered class's parent yet is never registered, so looking up its name gives nullptr.
    InitialiserModuleArrayOfCardinal();
    InitialiserModuleArrayOfCardinal();
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TArrayOfCardinal"), TArrayOfCardinal::Classe());
    EXPECT_TRUE(TArrayOfCardinal::Classe()->InheritsFrom(TCustomArray::Classe()));
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TCustomArray"), nullptr);
}

}  // namespace
