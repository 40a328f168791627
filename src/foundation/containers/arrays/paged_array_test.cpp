/*
 * Tests a paged array of 32-bit cardinals whose slots live in fixed-size pages, each page being a
 * sparse cardinal array. The tests cover growth by whole pages, shifting operations,
 * index-to-place mapping, sorted mode, release of owned elements and the binary stream form.
 * Helpers turn the array into a vector of optional slots and back (Contenu, Remplir). Other
 * helpers write and read it through a binary formatter, either as a bare body or as a class-tagged
 * object. Expected streams are built by hand from bytes, and malformed streams must fail with a
 * read error without touching the target array. A final randomized test runs the array and a
 * std::map model side by side and compares them after every step.
 */
#include "foundation/containers/arrays/paged_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "foundation/containers/arrays/array_of_cardinal.h"
#include "foundation/containers/arrays/array_of_numero.h"
#include "foundation/serialization/binary_formatter.h"
#include "platform/streams/flux_bloc.h"
#include "platform/streams/flux_erreurs.h"

namespace {

using Octets = std::vector<uint8_t>;
using Slots = std::vector<std::optional<uint32_t>>;

// Every slot of the array in order, nullopt for an empty one.
Slots Contenu(TTemplateCustomArray<TMethodesCardinal>& a) {
    Slots s;
    // Walks the whole capacity rather than the elements, so trailing empty slots of the last page
    // appear as nullopt and the result's size always equals GetNombreTotalElements.
    for (int32_t p = 0; p < a.GetNombreTotalElements(); ++p)
        s.push_back(a.EstPlaceLibre(p) ? std::nullopt : std::optional<uint32_t>(a.LirePlace(p)));
    return s;
}

// Writes only the engaged slots, each at its own place; a nullopt leaves that slot as it was. A
// place beyond the capacity makes the array grow, as the tests rely on.
void Remplir(TTemplateCustomArray<TMethodesCardinal>& a, const Slots& s) {
    for (size_t p = 0; p < s.size(); ++p)
        if (s[p]) a.EcrirePlace(*s[p], static_cast<int32_t>(p));
}

Octets Memoire(TBinaryFormatter& f) {
    // Copies what the formatter has written so far, GetTaille bytes from GetMemoire, into an owned
    // vector that can be compared.
    return Octets(f.GetMemoire(), f.GetMemoire() + f.GetTaille());
}

// Writes only the body through Serialiser, with no class name in front; LireCorps is its reader.
Octets Ecrire(TCustomArray& a) {
    TBinaryFormatter f(nullptr, nullptr, false);
    a.Serialiser(&f, nullptr);
    return Memoire(f);
}

// Writes the object through the formatter, which puts two strings before the body (a class name
// and a second string, see the expected bytes built further down); LireObjet is its reader.
Octets EcrireObjet(TObject* a) {
    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(a, nullptr);
    return Memoire(f);
}

std::unique_ptr<TPagedArrayOfCardinal> LireCorps(const Octets& o) {
    std::unique_ptr<TPagedArrayOfCardinal> a(
        static_cast<TPagedArrayOfCardinal*>(TPagedArrayOfCardinal::Classe()->CreerVierge()));
    plateforme::TMemoryBlockStream flux(o.data(), static_cast<int64_t>(o.size()));
    TBinaryFormatter f(&flux, nullptr, false);
    a->Deserialiser(&f, nullptr);
    return a;
}

std::unique_ptr<TPagedArrayOfCardinal> LireObjet(const Octets& o) {
    plateforme::TMemoryBlockStream flux(o.data(), static_cast<int64_t>(o.size()));
    TBinaryFormatter f(&flux, nullptr, false);
    // The class name in the stream decides what is created; the result may be null, which callers
    // check before use.
    return std::unique_ptr<TPagedArrayOfCardinal>(LireObjetDe<TPagedArrayOfCardinal>(f, nullptr));
}

// A paged stream made by hand: a header, a page count and the page objects given.
Octets FluxPagine(int32_t capacite, int32_t parPage, int32_t nombrePages,
                  const std::vector<TObject*>& pages) {
    // Header and page count are written separately, so a test can make them disagree or pass a
    // null page, which EcrireObjet writes as a NIL object.
    TBinaryFormatter f(nullptr, nullptr, false);
    detail::TEnteteArray e;
    e.NombreTotalElements = capacite;
    e.AvecDoublons = true;
    e.ElementsParPage = parPage;
    e.Dynamique = true;
    e.Maximum = 2147483647;
    detail::EcrireEnteteArray(f, e);
    f.EcrireEntier(nombrePages);
    for (TObject* p : pages)
        f.EcrireObjet(p, nullptr);
    return Memoire(f);
}

using PagedArray = ::testing::Test;

// Records what the array releases; calls Vider in its own destructor so that the override is reached.
class TPagedCompteur : public TTemplatePagedArray<TMethodesCardinal> {
  public:
    // The third constructor flag is set, which makes this array own its elements; the "page owning
    // its elements" case below builds its owning page the same way.
    TPagedCompteur(bool Dynamique_, std::vector<uint32_t>& Liberes)
        : TTemplatePagedArray(4, Dynamique_, true, false), Liberes_(Liberes) {}
    // Without this call the releases at scope exit would go to the base LibererElement, and the
    // check after the first block of the ownership test would see nothing.
    ~TPagedCompteur() override { Vider(); }
    void LibererElement(uint32_t& Element) override { Liberes_.push_back(Element); }

  private:
    // Held by reference, so the vector must outlive the array; the tests declare it outside the
    // block that destroys the array.
    std::vector<uint32_t>& Liberes_;
};

TEST_F(PagedArray, WritingSlot70CreatesThreePagesAndStoresInPageTwo) {
    // Nothing is allocated up front: pages appear only when a place beyond the capacity is
    // written.
    TPagedArrayOfCardinal a(32, true, false, false);
    EXPECT_EQ(a.GetNombrePages(), 0);
    EXPECT_EQ(a.GetNombreTotalElements(), 0);
    // With 32 slots per page, place 70 is page 70/32 = 2 at offset 70 − 64 = 6, so pages 0 to 2
    // are created and the capacity becomes 3 × 32 = 96.
    a.EcrirePlace(42, 70);
    EXPECT_EQ(a.GetNombrePages(), 3);
    EXPECT_EQ(a.GetNombreTotalElements(), 96);
    ASSERT_NE(a.GetPage(2), nullptr);
    EXPECT_FALSE(a.GetPage(2)->EstPlaceLibre(6));
    EXPECT_EQ(a.GetPage(2)->LirePlace(6), 42u);
    // Page 0 exists but has no storage of its own, because nothing was written to it.
    EXPECT_EQ(a.GetPage(0)->GetNombreTotalElements(), 0);
    EXPECT_EQ(a.GetNombreElements(), 1);
    EXPECT_EQ(a.IndiceVersPlace(0), 70);
    EXPECT_EQ(a.PlaceVersIndice(70), 0);
    EXPECT_EQ(a.PremierePlaceLibre(), 0);
    EXPECT_EQ(a.Lire(0), 42u);
}

TEST_F(PagedArray, EffacerDropsTheEmptyPagesOnlyWhenDynamique) {
    struct Cas {
        bool dynamique;
        int32_t pages;
        int32_t capacite;
    };
    // A dynamic array drops every trailing empty page after the erase, down to none; a static one
    // keeps its three pages and its 96 slots.
    for (const Cas& c : {Cas{true, 0, 0}, Cas{false, 3, 96}}) {
        SCOPED_TRACE(c.dynamique);
        TPagedArrayOfCardinal a(32, c.dynamique, false, false);
        a.EcrirePlace(42, 70);
        // The second argument true means the first is a place; Supprimer(1, false) below shows
        // false meaning an index.
        a.Effacer(70, true);
        EXPECT_EQ(a.GetNombrePages(), c.pages);
        EXPECT_EQ(a.GetNombreTotalElements(), c.capacite);
        EXPECT_EQ(a.GetNombreElements(), 0);
    }
}

TEST_F(PagedArray, ShiftingOperationsMoveElementsOneByOne) {
    static constexpr uint32_t a = 1, b = 2, d = 4, x = 9;
    // a at 0, b at 1, a hole at 2 and d at 3, all inside one page of 32 slots.
    const Slots base = {a, b, std::nullopt, d};
    struct Cas {
        const char* nom;
        // The operation must return a bool, so calls with no result are wrapped as a comma
        // expression that yields true.
        std::function<bool(TPagedArrayOfCardinal&)> operation;
        bool resultat;
        Slots attendu;  // the first slots; the rest of the capacity is empty
        int32_t capacite;
    };
    const std::vector<Cas> cas = {
        {"Inserer(x, 1) shifts up to the first hole only",
         [](auto& t) { return t.Inserer(x, 1, true), true; },
         true,
         {a, x, b, d},
         32},
        {"Inserer(x, 2) into the hole moves nothing",
         [](auto& t) { return t.Inserer(x, 2, true), true; },
         true,
         {a, b, x, d},
         32},
        {"Inserer(x, 40) past the capacity grows by a page",
         [](auto& t) { return t.Inserer(x, 40, true), true; }, true,
         [&] {
             // The expected slots are the base padded with holes up to place 39, then x at place
             // 40; one more page of 32 brings the capacity to 64.
             Slots s = base;
             s.resize(40);
             s.push_back(x);
             return s;
         }(),
         64},
        {"Supprimer(0) moves the holes with the elements",
         [](auto& t) { return t.Supprimer(0, true); },
         true,
         {b, std::nullopt, d, std::nullopt},
         32},
        {"Supprimer(2) of a hole", [](auto& t) { return t.Supprimer(2, true); }, false, {a, b, d}, 32},
        {"Supprimer(3) of the last element", [](auto& t) { return t.Supprimer(3, true); }, true, {a, b}, 32},
        {"Supprimer(4) after the last element",
         [](auto& t) { return t.Supprimer(4, true); },
         false,
         {a, b, std::nullopt, d},
         32},
        {"Supprimer(-1)", [](auto& t) { return t.Supprimer(-1, true); }, false, {a, b, std::nullopt, d}, 32},
        {"Supprimer(1) by index removes b",
         [](auto& t) { return t.Supprimer(1, false); },
         true,
         {a, std::nullopt, d},
         32},
        {"Tasser", [](auto& t) { return t.Tasser(), true; }, true, {a, b, d}, 32},
        {"Echanger(0, 2) moves the hole",
         [](auto& t) { return t.Echanger(0, 2, true), true; },
         true,
         {std::nullopt, b, a, d},
         32},
        {"Deplacer(0, 3)",
         [](auto& t) { return t.Deplacer(0, 3, true), true; },
         true,
         {b, std::nullopt, a, d},
         32},
        {"Ajouter fills the hole", [](auto& t) { return t.Ajouter(x) == 2; }, true, {a, b, x, d}, 32},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A new array for each case, so every operation starts from the same base.
        TPagedArrayOfCardinal t(32, true, false, false);
        Remplir(t, base);
        EXPECT_EQ(c.operation(t), c.resultat);
        EXPECT_EQ(t.GetNombreTotalElements(), c.capacite);
        Slots attendu = c.attendu;
        // Pads the short expected list with holes up to the capacity, which is what Contenu
        // returns.
        attendu.resize(static_cast<size_t>(c.capacite));
        EXPECT_EQ(Contenu(t), attendu);
    }
}

TEST_F(PagedArray, InsertingIntoAFullArrayAddsAPage) {
    TPagedArrayOfCardinal a(4, true, false, false);
    // Two full pages of 4 slots each, with no hole anywhere.
    Remplir(a, {1, 2, 3, 4, 5, 6, 7, 8});
    // With no free slot to shift into, the array adds a third page; b to h each move up by one,
    // and the capacity becomes 12.
    a.Inserer(9, 1, true);
    EXPECT_EQ(a.GetNombrePages(), 3);
    EXPECT_EQ(Contenu(a), (Slots{1, 9, 2, 3, 4, 5, 6, 7, 8, std::nullopt, std::nullopt, std::nullopt}));
    // Shifting back leaves the third page empty, and being dynamic the array drops it.
    a.Supprimer(1, true);
    EXPECT_EQ(a.GetNombrePages(), 2);
    EXPECT_EQ(Contenu(a), (Slots{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(PagedArray, PositionsAcrossPages) {
    // Not dynamic, so empty pages keep their place in the capacity.
    TPagedArrayOfCardinal a(4, false, false, false);
    // Pages: [10, 11, 12, 13], [_, 15, _, _], (page 2 emptied and shrunk), [_, _, _, 23]
    Remplir(a, {10, 11, 12, 13, std::nullopt, 15, std::nullopt, std::nullopt, 20, std::nullopt, std::nullopt,
                std::nullopt, std::nullopt, std::nullopt, std::nullopt, 23});
    // Page 2 keeps its place in the array, but its own storage shrinks to nothing once its only
    // element is gone.
    a.Effacer(8, true);
    ASSERT_EQ(a.GetPage(2)->GetNombreTotalElements(), 0);
    EXPECT_EQ(a.GetNombreElements(), 6);
    EXPECT_EQ(a.GetNombreTotalElements(), 16);

    // Index 4 is the fifth element (15 at place 5) and index 5 is 23 at place 15; indexes outside
    // 0 to 5 give −1.
    const std::vector<std::pair<int32_t, int32_t>> indices = {{-1, -1}, {0, 0},  {3, 3},   {4, 5},
                                                              {5, 15},  {6, -1}, {100, -1}};
    for (auto [indice, place] : indices)
        EXPECT_EQ(a.IndiceVersPlace(indice), place) << indice;
    // For an empty place the answer is the index of the last element before it, e.g. place 9 → 4
    // (the element 15 at place 5); past the end it stays at the last index, 5.
    const std::vector<std::pair<int32_t, int32_t>> places = {{-1, -1}, {0, 0},  {4, 3},  {5, 4}, {7, 4},
                                                             {9, 4},   {14, 4}, {15, 5}, {40, 5}};
    for (auto [place, indice] : places)
        EXPECT_EQ(a.PlaceVersIndice(place), indice) << place;
    // Returns the first free place strictly after the one given, or the capacity (16) when there
    // is none, e.g. from 14 the only later place, 15, is taken, giving 16.
    const std::vector<std::pair<int32_t, int32_t>> suivantes = {{-5, 4}, {-1, 4},  {3, 4},   {4, 6},
                                                                {7, 8},  {11, 12}, {14, 16}, {15, 16}};
    for (auto [place, libre] : suivantes)
        EXPECT_EQ(a.PlaceLibreSuivante(place), libre) << place;
    EXPECT_EQ(a.PremierePlaceLibre(), 4);
    EXPECT_TRUE(a.EstPlaceLibre(9));
    // Places outside 0 to 15 count as free, yet reading or writing them throws.
    EXPECT_TRUE(a.EstPlaceLibre(-1));
    EXPECT_TRUE(a.EstPlaceLibre(16));
    // A free place inside the capacity reads as 0.
    EXPECT_EQ(a.LirePlace(9), 0u);
    EXPECT_THROW(a.LirePlace(16), std::out_of_range);
    EXPECT_THROW(a.LirePlace(-1), std::out_of_range);
    EXPECT_THROW(a.EcrirePlace(1, -1), std::out_of_range);
    a.ViderPlace(9);  // beyond the storage of its page: nothing
    a.ViderPlace(99);
    EXPECT_EQ(a.GetNombreElements(), 6);

    // Place 15 still holds 23, so no trailing page is empty and all four pages stay.
    a.AjusterTaille();
    EXPECT_EQ(a.GetNombrePages(), 4);
    a.Effacer(15, true);
    // With 15 erased, pages 2 and 3 are both empty at the end and are trimmed, leaving 8 slots.
    a.AjusterTaille();
    EXPECT_EQ(a.GetNombrePages(), 2);
    EXPECT_EQ(a.PremierePlaceLibre(), 4);
    // Filling places 0 to 7 leaves no free slot, so both free-place queries return the capacity,
    // 8.
    Remplir(a, {0, 0, 0, 0, 1, 1, 1, 1});
    EXPECT_EQ(a.PremierePlaceLibre(), 8);
    EXPECT_EQ(a.PlaceLibreSuivante(3), 8);
}

TEST_F(PagedArray, CapacityByWholePages) {
    TPagedArrayOfCardinal a(10, true, false, false);
    // Capacity is rounded up to whole pages: 11 slots with 10 per page need 2 pages, so 20.
    a.SetNombreTotalElements(11);
    EXPECT_EQ(a.GetNombrePages(), 2);
    EXPECT_EQ(a.GetNombreTotalElements(), 20);
    a.EcrirePlace(5, 15);
    a.SetNombreTotalElements(10);  // the page holding 15 goes, with its element
    EXPECT_EQ(a.GetNombreTotalElements(), 10);
    EXPECT_EQ(a.GetNombreElements(), 0);
    EXPECT_THROW(a.SetNombreTotalElements(-1), std::out_of_range);
    TPagedArrayOfCardinal grand(1 << 30, true, false, false);
    // Two pages of 2^30 slots would be 2^31 slots, one more than an int32_t can count.
    EXPECT_THROW(grand.SetNombreTotalElements((1 << 30) + 1), std::length_error);
    EXPECT_THROW({ TPagedArrayOfCardinal vide(0, true, false, false); }, std::invalid_argument);
}

TEST_F(PagedArray, SortedModeAndWholeArrayOperations) {
    TPagedArrayOfCardinal a(2, true, false, false);
    Remplir(a, {5, std::nullopt, 1, std::nullopt, std::nullopt, 3});
    // Turning sorting on packs the elements in order and drops the page that became empty: six
    // slots become four.
    a.SetToujoursTrie(true);
    EXPECT_EQ(Contenu(a), (Slots{1, 3, 5, std::nullopt}));
    // In sorted mode Ajouter puts the value where the order needs it, here place 2 between 3 and
    // 5, and returns that place.
    EXPECT_EQ(a.Ajouter(4), 2);
    EXPECT_EQ(Contenu(a), (Slots{1, 3, 4, 5}));
    int32_t position = -1;
    EXPECT_TRUE(a.Chercher(3, position, -1));
    EXPECT_EQ(position, 1);
    // Erasing by index in sorted mode keeps the elements packed, so 3, 4 and 5 each move down by
    // one place.
    a.Effacer(0, false);
    EXPECT_EQ(Contenu(a), (Slots{3, 4, 5, std::nullopt}));

    TArrayOfCardinal sparse(2, true, false, false);
    sparse.Assigner(&a, nullptr);
    EXPECT_EQ(sparse.Comparer(&a), 0);
    TPagedArrayOfCardinal copie(7, false, false, false);
    // The copy takes on the page size of its source, 2, instead of the 7 it was built with.
    copie.Assigner(&sparse, nullptr);
    EXPECT_EQ(copie.GetElementsParPage(), 2);
    EXPECT_EQ(Contenu(copie), Contenu(a));
    EXPECT_EQ(copie.Comparer(&a), 0);
    copie.Vider();
    EXPECT_EQ(copie.GetNombrePages(), 0);
}

TEST_F(PagedArray, AnOwningArrayReleasesThroughItselfAndItsPagesNever) {
    std::vector<uint32_t> liberes;
    {
        TPagedCompteur a(false, liberes);
        Remplir(a, {1, 2, 1, std::nullopt, std::nullopt, 3});
        // 1 still sits in slot 2, so nothing is released yet; the release comes only when the last
        // copy of a value goes.
        a.Effacer(0, true);  // 1 remains in slot 2
        EXPECT_TRUE(liberes.empty());
        a.Effacer(1, true);
        EXPECT_EQ(liberes, (std::vector<uint32_t>{2}));
        // Overwriting 3 at place 5 does not release 3.
        a.EcrirePlace(7, 5);  // a replaced element is not released
        EXPECT_EQ(liberes, (std::vector<uint32_t>{2}));
        liberes.clear();
    }
    // Clearing in the destructor releases each value still held once: 1 from slot 2 and 7 from
    // slot 5.
    EXPECT_EQ(liberes, (std::vector<uint32_t>{1, 7}));
    liberes.clear();
    {
        TPagedCompteur a(true, liberes);
        Remplir(a, {4, 4, 5});
        a.Vider();
        // The value 4 was stored twice but is released once; the pages themselves release nothing.
        EXPECT_EQ(liberes, (std::vector<uint32_t>{4, 5}));
        EXPECT_EQ(a.GetNombrePages(), 0);
    }
}

// The header bytes of a paged array (32, true, false, false) of capacity C.
Octets Entete(int32_t capacite) {
    // Header bytes for an array built as (32, true, false, false); only bytes 1 to 4, the
    // capacity, change between calls.
    Octets o = {0x00, 0, 0, 0, 0, 0x01, 0x00, 0x20, 0, 0, 0, 0x01, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    for (size_t i = 0; i < 4; ++i)
        o[1 + i] = static_cast<uint8_t>(static_cast<uint32_t>(capacite) >> (8 * i));
    return o;
}

void AjouterEntier(Octets& o, int32_t v) {
    // Four bytes, low byte first, matching the formatter's integers.
    for (size_t i = 0; i < 4; ++i)
        o.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

void AjouterChaine(Octets& o, const std::string& s) {
    // A string is its byte length as a 4-byte integer followed by its raw characters, with no
    // terminator.
    AjouterEntier(o, static_cast<int32_t>(s.size()));
    o.insert(o.end(), s.begin(), s.end());
}

TEST_F(PagedArray, AnArrayWithoutPagesWrites24BytesAndReadsBack) {
    TPagedArrayOfCardinal a(32, true, false, false);
    Octets attendu = Entete(0);
    AjouterEntier(attendu, 0);
    // A 20-byte header plus a 4-byte page count of 0.
    ASSERT_EQ(attendu.size(), 24u);
    EXPECT_EQ(Ecrire(a), attendu);
    auto relu = LireCorps(attendu);
    EXPECT_EQ(relu->GetNombrePages(), 0);
    EXPECT_EQ(relu->GetNombreElements(), 0);
    EXPECT_EQ(relu->GetElementsParPage(), 32);
    EXPECT_TRUE(relu->GetDynamique());
    EXPECT_TRUE(relu->GetAvecDoublons());
    EXPECT_EQ(relu->GetMaximum(), 2147483647);
    EXPECT_EQ(relu->Comparer(&a), 0);
    // Writing what was read gives the same bytes, so nothing is lost in the round trip.
    EXPECT_EQ(Ecrire(*relu), attendu);
}

TEST_F(PagedArray, PagesAreWrittenAsObjectsOfTheSparseClass) {
    TPagedArrayOfCardinal a(32, true, false, false);
    // Place 33 with 32 slots per page falls on page 1 at offset 1, which creates two pages and a
    // capacity of 64.
    a.EcrirePlace(7, 33);
    Octets attendu = Entete(64);
    AjouterEntier(attendu, 2);
    for (int page = 0; page < 2; ++page) {
        AjouterChaine(attendu, "TArrayOfCardinal");
        AjouterChaine(attendu, "NIL");
        // Page 0 was never written, so its body reports no storage at all; page 1 has its full 32
        // slots.
        const int32_t capacite = page == 0 ? 0 : 32;
        Octets corps = Entete(capacite);
        AjouterEntier(corps, page);  // the count: 0 then 1
        for (int32_t s = 0; s < capacite; ++s)
            corps.push_back(s == 1 ? 1 : 0);
        // Only the non-empty page adds two more integers after the slot bytes, here 1 and 7.
        if (page == 1) AjouterEntier(corps, 1), AjouterEntier(corps, 7);
        attendu.insert(attendu.end(), corps.begin(), corps.end());
    }
    EXPECT_EQ(Ecrire(a), attendu);
}

TEST_F(PagedArray, AnArrayWithPagesReadsBackByClassName) {
    struct Cas {
        int32_t parPage;
        bool dynamique;
        Slots slots;
    };
    const std::vector<Cas> cas = {
        {32, true, {}},
        {32, true, {7}},
        {4, false, {1, std::nullopt, 3, 4, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 9}},
        {1, true, {4294967295u, 0, std::nullopt, 5}},
        {3, false, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 6}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.parPage);
        TPagedArrayOfCardinal a(c.parPage, c.dynamique, false, false);
        Remplir(a, c.slots);
        a.SetMaximum(77);
        // Erasing place 0 also covers the case where the stream holds an empty page 0 with no
        // storage.
        a.Effacer(0, true);  // page 0 shrinks to nothing when it empties
        const Octets octets = EcrireObjet(&a);
        auto relu = LireObjet(octets);
        ASSERT_NE(relu, nullptr);
        EXPECT_EQ(relu->ClassType(), TPagedArrayOfCardinal::Classe());
        EXPECT_EQ(relu->GetNombrePages(), a.GetNombrePages());
        EXPECT_EQ(relu->GetNombreTotalElements(), a.GetNombreTotalElements());
        EXPECT_EQ(relu->GetNombreElements(), a.GetNombreElements());
        EXPECT_EQ(relu->GetDynamique(), c.dynamique);
        EXPECT_EQ(relu->GetMaximum(), 77);
        EXPECT_EQ(Contenu(*relu), Contenu(a));
        // Writing the read array again must give identical bytes.
        EXPECT_EQ(EcrireObjet(relu.get()), octets);
        // A page count taken from the stream must still let the array grow like one built in
        // memory.
        relu->EcrirePlace(8, relu->GetNombreTotalElements() + 2);  // the pages read keep growing
        EXPECT_EQ(relu->GetNombreElements(), a.GetNombreElements() + 1);
    }
}

TEST_F(PagedArray, HostileStreamsAreReadErrorsAndLeaveTheArrayAsItWas) {
    TArrayOfCardinal page(4, true, false, false);
    page.EcrirePlace(3, 1);
    TArrayOfCardinal pageVide(4, true, false, false);
    TArrayOfCardinal autreTaille(8, true, false, false);
    autreTaille.EcrirePlace(1, 0);
    TArrayOfCardinal tropGrande(4, true, false, false);
    tropGrande.EcrirePlace(1, 5);
    TArrayOfCardinal proprietaire(4, true, true, false);
    TArrayOfNumero numero(4, true, false, false);
    TFixedArrayOfCardinal fixe(4, false, false);
    TPagedArrayOfCardinal pagine(4, true, false, false);

    // The reference stream: capacity 8, 4 slots per page, an empty page then a page with 3 at slot
    // 1. It must read without error, so each failure below comes from the single thing changed.
    const Octets valide = FluxPagine(8, 4, 2, {&pageVide, &page});
    ASSERT_NO_THROW(LireCorps(valide));

    struct Cas {
        const char* nom;
        Octets octets;
    };
    std::vector<Cas> cas = {
        {"page count below the header's", FluxPagine(8, 4, 1, {&pageVide})},
        {"page count above the header's", FluxPagine(8, 4, 3, {&pageVide, &page, &page})},
        {"negative page count", FluxPagine(0, 4, -1, {})},
        {"page count the bytes cannot hold", FluxPagine(2147483647, 1, 2147483647, {&page})},
        {"capacity beyond an Int32", FluxPagine(2147483647, 65536, 32768, {&page})},
        {"NIL page", FluxPagine(4, 4, 1, {nullptr})},
        {"page of a derived class", FluxPagine(4, 4, 1, {&numero})},
        {"fixed array as a page", FluxPagine(4, 4, 1, {&fixe})},
        {"paged array as a page", FluxPagine(4, 4, 1, {&pagine})},
        {"page with another page size", FluxPagine(4, 4, 1, {&autreTaille})},
        {"page larger than a page", FluxPagine(4, 4, 1, {&tropGrande})},
        {"page owning its elements", FluxPagine(4, 4, 1, {&proprietaire})},
        {"page of an unknown class",
         [] {
             Octets o = FluxPagine(4, 4, 1, {});
             AjouterChaine(o, "TInconnue");
             AjouterChaine(o, "NIL");
             return o;
         }()},
    };
    // Every proper prefix of the reference stream, from empty up to one byte short, must also
    // fail.
    for (size_t n = 0; n < valide.size(); ++n)
        cas.push_back({"cut short", Octets(valide.begin(), valide.begin() + static_cast<std::ptrdiff_t>(n))});

    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.nom) + " at " + std::to_string(c.octets.size()));
        // Page size 2, not 4, so a read that changed the array halfway would show in the page size
        // or the slots.
        TPagedArrayOfCardinal a(2, false, false, false);
        a.EcrirePlace(5, 3);
        plateforme::TMemoryBlockStream flux(c.octets.data(), static_cast<int64_t>(c.octets.size()));
        TBinaryFormatter f(&flux, nullptr, false);
        EXPECT_THROW(a.Deserialiser(&f, nullptr), plateforme::EReadError);
        EXPECT_EQ(a.GetElementsParPage(), 2);
        EXPECT_EQ(Contenu(a), (Slots{std::nullopt, std::nullopt, std::nullopt, 5}));
    }
}

// The paged array against a model of its slots, under random operations by place; the stream form is
// checked on the way.
TEST_F(PagedArray, RandomOperationsAgreeWithAModel) {
    // A fixed seed makes every run draw the same operations, so a failure can be replayed.
    std::mt19937 aleatoire(17);
    for (int tour = 0; tour < 40; ++tour) {
        const int32_t epp = 1 + static_cast<int32_t>(aleatoire() % 6);
        const bool dynamique = aleatoire() % 2 == 0;
        TPagedArrayOfCardinal a(epp, dynamique, false, false);
        std::map<int32_t, uint32_t> modele;
        int32_t capacite = 0;
        // Rounds a slot count up to whole pages, e.g. 5 with 4 per page gives 8; zero or less
        // gives 0.
        auto pages = [&](int32_t n) { return n <= 0 ? 0 : (n + epp - 1) / epp * epp; };
        // Place of the last element, or −1 when the model is empty.
        auto dernier = [&] { return modele.empty() ? -1 : modele.rbegin()->first; };
        // First place at or after the one given that the model leaves free; it can lie at or past
        // the capacity.
        auto premierLibre = [&](int32_t depuis) {
            int32_t p = depuis;
            while (modele.count(p) != 0)
                ++p;
            return p;
        };
        for (int etape = 0; etape < 300; ++etape) {
            const auto place = static_cast<int32_t>(aleatoire() % 40);
            const uint32_t valeur = aleatoire() % 50;
            switch (aleatoire() % 7) {
                case 0:
                case 1:
                    a.EcrirePlace(valeur, place);
                    modele[place] = valeur;
                    // Writing only ever grows the capacity, by whole pages.
                    capacite = std::max(capacite, pages(place + 1));
                    break;
                case 2:
                    a.Effacer(place, true);
                    modele.erase(place);
                    // The model expects a dynamic array to trim its capacity after every erase to
                    // the pages still needed up to the last element, down to 0 when empty.
                    if (dynamique) capacite = pages(dernier() + 1);
                    break;
                case 3: {
                    const int32_t d = dernier();
                    // Supprimer reports true only for an occupied place within the capacity and
                    // not past the last element.
                    const bool attendu = place < capacite && place <= d && modele.count(place) != 0;
                    EXPECT_EQ(a.Supprimer(place, true), attendu);
                    // The slots still shift whenever the place lies in range, even when it was a
                    // hole: each place from there to the last element takes the next one's
                    // content, holes included.
                    if (place < capacite && place <= d) {
                        for (int32_t j = place; j < d; ++j) {
                            if (modele.count(j + 1) != 0)
                                modele[j] = modele[j + 1];
                            else
                                modele.erase(j);
                        }
                        modele.erase(d);
                        if (dynamique) capacite = pages(dernier() + 1);
                    }
                    break;
                }
                case 4: {
                    // When the last slot of the capacity is occupied, the model expects one more
                    // page before inserting, as in the full-array test above.
                    if (!modele.empty() && dernier() == capacite - 1) capacite = pages(capacite + 1);
                    if (place < capacite) {
                        const int32_t libre = premierLibre(place);
                        // Elements from the insertion place up to the first free slot each move up
                        // by one place, and the capacity grows if that free slot lies beyond it.
                        for (int32_t j = libre - 1; j >= place; --j)
                            modele[j + 1] = modele[j];
                        capacite = std::max(capacite, pages(libre + 1));
                    }
                    a.Inserer(valeur, place, true);
                    modele[place] = valeur;
                    capacite = std::max(capacite, pages(place + 1));
                    break;
                }
                case 5: {
                    const int32_t p = premierLibre(0);
                    // Ajouter must return the first free place counting from 0, which may be the
                    // capacity itself and then adds a page.
                    EXPECT_EQ(a.Ajouter(valeur), p);
                    modele[p] = valeur;
                    capacite = std::max(capacite, pages(p + 1));
                    break;
                }
                default: {
                    // The seventh choice only checks the stream round trip and changes nothing.
                    const Octets o = Ecrire(a);
                    auto relu = LireCorps(o);
                    EXPECT_EQ(Contenu(*relu), Contenu(a));
                    EXPECT_EQ(Ecrire(*relu), o);
                    break;
                }
            }
            // The capacity is checked first so that the full-slot comparison below has a matching
            // length.
            ASSERT_EQ(a.GetNombreTotalElements(), capacite) << "tour " << tour << " étape " << etape;
            Slots attendu(static_cast<size_t>(capacite));
            for (auto [p, v] : modele)
                attendu[static_cast<size_t>(p)] = v;
            ASSERT_EQ(Contenu(a), attendu) << "tour " << tour << " étape " << etape;
            ASSERT_EQ(a.GetNombreElements(), static_cast<int32_t>(modele.size()));
            int32_t i = 0;
            // Index i and the i-th place of the model in order must map to each other both ways.
            for (auto [p, v] : modele) {
                ASSERT_EQ(a.IndiceVersPlace(i), p);
                ASSERT_EQ(a.PlaceVersIndice(p), i);
                ASSERT_EQ(a.Lire(i), v);
                ++i;
            }
            // A free place found at or past the capacity is reported as the capacity.
            ASSERT_EQ(a.PremierePlaceLibre(), std::min(premierLibre(0), capacite));
            // Starting one before the drawn place also covers −1 when the place is 0.
            const int32_t depuis = place - 1;
            ASSERT_EQ(a.PlaceLibreSuivante(depuis), std::min(premierLibre(depuis + 1), capacite)) << depuis;
        }
    }
}

}  // namespace
