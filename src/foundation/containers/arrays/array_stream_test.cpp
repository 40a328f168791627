/*
 * Tests the stream form of the Cardinal sparse array. The written bytes are compared with a
 * hand-built reference, several settings are round-tripped, and the array is read back as a named
 * object through both binary formatters. Every hostile or truncated input must raise EReadError.
 * Ecrire serializes into a formatter's own memory, and Lire deserializes into a blank array from a
 * memory block stream. The hostile cases take the 72 reference bytes and patch them at fixed
 * offsets with PoserEntier.
 */
#include "foundation/containers/arrays/array_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/arrays/array_of_cardinal.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/serialization/binary_formatter_with_size.h"
#include "platform/streams/flux_bloc.h"
#include "platform/streams/flux_erreurs.h"

namespace {

using Octets = std::vector<uint8_t>;

// A formatter with no stream writes into its own memory, and the written bytes are copied into the
// vector.
Octets Ecrire(TCustomArray& a) {
    TBinaryFormatter f(nullptr, nullptr, false);
    a.Serialiser(&f, nullptr);
    return Octets(f.GetMemoire(), f.GetMemoire() + f.GetTaille());
}

// A blank array, as the formatter creates it, that reads the bytes. The formatter raises nothing itself.
std::unique_ptr<TArrayOfCardinal> Lire(const Octets& octets, int32_t* position = nullptr) {
    // The array starts blank, as the formatter creates it, so the checks made before any change
    // leave its capacity at 0.
    std::unique_ptr<TArrayOfCardinal> a(
        static_cast<TArrayOfCardinal*>(TArrayOfCardinal::Classe()->CreerVierge()));
    plateforme::TMemoryBlockStream flux(octets.data(), static_cast<int64_t>(octets.size()));
    TBinaryFormatter f(&flux, nullptr, false);
    a->Deserialiser(&f, nullptr);
    if (position != nullptr) *position = f.GetPosition();
    return a;
}

// Writes v little-endian over the 4 bytes at offset a, which must lie inside o. Through the
// uint32_t cast, -1 gives FF FF FF FF.
void PoserEntier(Octets& o, size_t a, int32_t v) {
    for (size_t i = 0; i < 4; ++i)
        o[a + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// The bytes of a Cardinal array made with (32, true, false, false) holding 7 in slot 0 and 9 in slot 5.
Octets Reference() {
    // LibererElements 0, C 32, AvecDoublons 1, ToujoursTrie 0, ElementsParPage 32, Dynamique 1,
    // CritereComparaison 0, Maximum 2147483647 and N 2, ending at offset 24.
    Octets o = {0x00, 0x20, 0, 0, 0,    0x01, 0x00, 0x20, 0,    0, 0, 0x01,
                0,    0,    0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0x02, 0, 0, 0};
    // The occupancy Booleans sit at offsets 24 to 55, and only slots 0 and 5 are True.
    for (int i = 0; i < 32; ++i)
        o.push_back(i == 0 || i == 5 ? 1 : 0);
    // The records follow: slot 0 at offset 56 with value 7 at 60, and slot 5 at 64 with value 9 at
    // 68.
    for (uint8_t b : {0, 0, 0, 0, 7, 0, 0, 0, 5, 0, 0, 0, 9, 0, 0, 0})
        o.push_back(b);
    return o;
}

TEST(ArrayStream, CardinalArrayWritesTheReferenceBytesAndReadsThemBack) {
    TArrayOfCardinal a(32, true, false, false);
    a.EcrirePlace(7, 0);
    a.EcrirePlace(9, 5);
    const Octets attendu = Reference();
    // 72 is the 24-byte header and count, plus 32 Booleans, plus 2 records of 8 bytes.
    ASSERT_EQ(attendu.size(), 72u);
    EXPECT_EQ(Ecrire(a), attendu);

    int32_t position = 0;
    auto relu = Lire(attendu, &position);
    // The reader stops exactly at the end of the body and consumes nothing more.
    EXPECT_EQ(position, 72);
    EXPECT_EQ(relu->GetNombreTotalElements(), 32);
    EXPECT_EQ(relu->GetNombreElements(), 2);
    EXPECT_EQ(relu->LirePlace(0), 7u);
    EXPECT_EQ(relu->LirePlace(5), 9u);
    EXPECT_TRUE(relu->EstPlaceLibre(1));
    EXPECT_EQ(relu->GetMaximum(), 2147483647);
    EXPECT_TRUE(relu->GetAvecDoublons());
    EXPECT_TRUE(relu->GetDynamique());
    EXPECT_EQ(relu->GetElementsParPage(), 32);
    EXPECT_EQ(relu->Comparer(&a), 0);
    // Writing the reread array must give the same bytes again.
    EXPECT_EQ(Ecrire(*relu), attendu);
}

TEST(ArrayStream, ReadingBackGivesTheSameArray) {
    struct Cas {
        int32_t parPage;
        bool dynamique, liberer, trie, inverse, doublons;
        std::vector<int32_t> places;
        int32_t effacer = -1;  // a slot emptied last
    };
    // With 10 slots per page and slot 19 occupied the capacity is 20. With a page size of 1 and
    // slot 4 occupied it is 5.
    const std::vector<Cas> cas = {
        {32, true, false, false, false, true, {}},
        {10, false, true, false, false, true, {0, 3, 9, 10, 19}},
        {7, true, false, true, true, false, {0, 1, 2, 3}},
        {1, false, false, false, false, true, {4}},
        {32, false, false, true, false, true, {0, 1, 2}, 0},  // sorted with a hole: the mode is off once read
    };
    for (const Cas& c : cas) {
        TArrayOfCardinal a(c.parPage, c.dynamique, c.liberer, false);
        // The first value is 3999999000, above the Int32 range, so the element bytes exercise the
        // high bit of an unsigned Cardinal.
        uint32_t v = 4000000000u;
        for (int32_t p : c.places)
            a.EcrirePlace(v -= 1000, p);
        a.SetToujoursTrie(c.trie);
        a.SetTriInverse(c.inverse);
        a.SetAvecDoublons(c.doublons);
        a.SetCritereComparaison(-3);
        a.SetParametreComparaison(77);
        a.SetMaximum(15);
        if (c.effacer >= 0) a.Effacer(c.effacer, true);
        const Octets octets = Ecrire(a);
        // Each record takes 8 bytes, a 4-byte slot and a 4-byte Cardinal, after the 24 bytes of
        // header and count and one Boolean per slot.
        EXPECT_EQ(octets.size(), 24u + static_cast<size_t>(a.GetNombreTotalElements()) +
                                     8u * static_cast<size_t>(a.GetNombreElements()));
        auto relu = Lire(octets);
        EXPECT_EQ(relu->GetNombreTotalElements(), a.GetNombreTotalElements());
        EXPECT_EQ(relu->GetNombreElements(), a.GetNombreElements());
        for (int32_t p = 0; p < a.GetNombreTotalElements(); ++p) {
            EXPECT_EQ(relu->EstPlaceLibre(p), a.EstPlaceLibre(p)) << p;
            EXPECT_EQ(relu->LirePlace(p), a.LirePlace(p)) << p;
        }
        EXPECT_EQ(relu->GetElementsParPage(), c.parPage);
        EXPECT_EQ(relu->GetDynamique(), c.dynamique);
        EXPECT_EQ(relu->GetLibererElements(), c.liberer);
        EXPECT_EQ(relu->GetAvecDoublons(), a.GetAvecDoublons());
        // Reading turns ToujoursTrie off when a hole is left among the first N slots. With slot 0
        // emptied, the first free slot is 0, below the count of 2, so the flag reads back false.
        EXPECT_EQ(relu->GetToujoursTrie(),
                  a.GetToujoursTrie() && relu->PremierePlaceLibre() >= a.GetNombreElements());
        EXPECT_EQ(relu->GetCritereComparaison(), -3);
        EXPECT_EQ(relu->GetMaximum(), 15);
        // TriInverse and ParametreComparaison are not written, so the reread array keeps its blank
        // defaults.
        EXPECT_FALSE(relu->GetTriInverse()) << "not in the stream";
        EXPECT_EQ(relu->GetParametreComparaison(), 0) << "not in the stream";
    }
}

TEST(ArrayStream, ArrayWrittenAsAnObjectIsReadBackByItsClassName) {
    InitialiserModuleArrayOfCardinal();
    TArrayOfCardinal a(32, true, false, false);
    a.Ajouter(11);
    a.Ajouter(12);
    for (const bool avecTaille : {false, true}) {
        std::unique_ptr<TBinaryFormatter> f;
        if (avecTaille)
            f = std::make_unique<TBinaryFormatterWithSize>(nullptr, nullptr, false);
        else
            f = std::make_unique<TBinaryFormatter>(nullptr, nullptr, false);
        // EcrireObjet puts the class name and the format marker before the body, and LireObjetDe
        // must consume all of it.
        f->EcrireObjet(&a, nullptr);
        // Rewinds so that the same formatter reads back its own memory.
        f->SetPosition(0);
        std::unique_ptr<TArrayOfCardinal> relu(LireObjetDe<TArrayOfCardinal>(*f, nullptr));
        ASSERT_NE(relu, nullptr);
        EXPECT_EQ(relu->Comparer(&a), 0);
        EXPECT_FALSE(relu->EstTemporaire());
        EXPECT_EQ(f->GetPosition(), f->GetTaille());
    }
}

// The array starts with slots 3 and 40, so its capacity is 64. After the read, slot 3 is free and
// the capacity is the stream's 32, which shows the array was emptied first.
TEST(ArrayStream, ReadingEmptiesAnArrayThatHoldsElements) {
    TArrayOfCardinal a(32, true, false, false);
    a.EcrirePlace(1, 3);
    a.EcrirePlace(2, 40);
    const Octets octets = Reference();
    plateforme::TMemoryBlockStream source(octets.data(), static_cast<int64_t>(octets.size()));
    TBinaryFormatter f(&source, nullptr, false);
    a.Deserialiser(&f, nullptr);
    EXPECT_EQ(a.GetNombreElements(), 2);
    EXPECT_EQ(a.GetNombreTotalElements(), 32);
    EXPECT_TRUE(a.EstPlaceLibre(3));
}

// Hostile inputs: every one is a read error, and the checks made before the array changes leave it blank.
TEST(ArrayStream, HostileInputsAreReadErrors) {
    struct Cas {
        const char* nom;
        std::function<void(Octets&)> changer;
        bool avantChangement;  // refused before anything is stored
    };
    const std::vector<Cas> cas = {
        {"page size 0", [](Octets& o) { PoserEntier(o, 7, 0); }, true},
        {"negative page size", [](Octets& o) { PoserEntier(o, 7, -32); }, true},
        {"page size above the limit and the capacity",
         [](Octets& o) {
             // Capacity 0, page size 65537 and count 0, cut to 24 bytes, so only the check of a
             // page size above both the limit and the capacity can fail.
             PoserEntier(o, 1, 0);
             PoserEntier(o, 7, 65537);
             PoserEntier(o, 20, 0);
             o.resize(24);
         },
         true},
        {"negative capacity", [](Octets& o) { PoserEntier(o, 1, -1); }, true},
        {"capacity beyond the bytes left", [](Octets& o) { PoserEntier(o, 1, 100000); }, true},
        {"capacity rounded to a huge page",
         [](Octets& o) {
             // A page size of 2147483647 is above both the limit and C=1, so the header read
             // already refuses it.
             PoserEntier(o, 1, 1);
             PoserEntier(o, 7, 2147483647);
         },
         true},
        {"largest capacity", [](Octets& o) { PoserEntier(o, 1, 2147483647); }, true},
        {"negative count", [](Octets& o) { PoserEntier(o, 20, -1); }, true},
        {"count above the Booleans", [](Octets& o) { PoserEntier(o, 20, 3); }, true},
        {"count below the Booleans", [](Octets& o) { PoserEntier(o, 20, 1); }, true},
        {"count above the capacity", [](Octets& o) { PoserEntier(o, 20, 33); }, true},
        {"extra occupied Boolean", [](Octets& o) { o[24 + 7] = 1; }, true},
        {"negative slot", [](Octets& o) { PoserEntier(o, 56, -1); }, false},
        {"slot beyond the capacity", [](Octets& o) { PoserEntier(o, 64, 32); }, false},
        {"slot far beyond", [](Octets& o) { PoserEntier(o, 64, 2147483647); }, false},
        {"slot not marked occupied", [](Octets& o) { PoserEntier(o, 64, 6); }, false},
        {"same slot twice", [](Octets& o) { PoserEntier(o, 64, 0); }, false},
        {"slots out of order",
         [](Octets& o) {
             // Slot 5 comes first and slot 0 second, so the second slot is not above the previous
             // one.
             PoserEntier(o, 56, 5);
             PoserEntier(o, 64, 0);
         },
         false},
        {"element cut short", [](Octets& o) { o.resize(70); }, false},
    };
    for (const Cas& c : cas) {
        Octets o = Reference();
        c.changer(o);
        // Both settings of DeclencherExceptions must raise, since the reader raises the error
        // itself.
        for (const bool exceptions : {false, true}) {
            std::unique_ptr<TArrayOfCardinal> a(
                static_cast<TArrayOfCardinal*>(TArrayOfCardinal::Classe()->CreerVierge()));
            plateforme::TMemoryBlockStream flux(o.data(), static_cast<int64_t>(o.size()));
            TBinaryFormatter f(&flux, nullptr, false);
            f.DeclencherExceptions = exceptions;
            EXPECT_THROW(a->Deserialiser(&f, nullptr), plateforme::EReadError) << c.nom;
            // Only the checks made before any change guarantee a blank array. The record cases may
            // leave slots behind.
            if (c.avantChangement) {
                EXPECT_EQ(a->GetNombreTotalElements(), 0) << c.nom;
                EXPECT_EQ(a->GetNombreElements(), 0) << c.nom;
            }
            // Whatever was read holds together.
            int32_t occupees = 0;
            for (int32_t p = 0; p < a->GetNombreTotalElements(); ++p)
                occupees += a->EstPlaceLibre(p) ? 0 : 1;
            EXPECT_EQ(occupees, a->GetNombreElements()) << c.nom;
        }
    }
}

TEST(ArrayStream, LargePageSizesAreReadWhenTheCapacityCoversThem) {
    // A page size of 65536 is not above the limit. A page size of 70000 is above it, but the
    // capacity of 70000 covers it.
    for (const int32_t parPage : {65536, 70000}) {
        TArrayOfCardinal a(parPage, true, false, false);
        a.EcrirePlace(3, 2);
        auto relu = Lire(Ecrire(a));
        EXPECT_EQ(relu->GetElementsParPage(), parPage);
        EXPECT_EQ(relu->GetNombreTotalElements(), parPage);
        EXPECT_EQ(relu->LirePlace(2), 3u);
    }
    TArrayOfCardinal vide(65536, true, false, false);
    // The page size 65536 is accepted even though the empty array writes a capacity of 0, because
    // it is not above the limit.
    EXPECT_EQ(Lire(Ecrire(vide))->GetElementsParPage(), 65536);
}

TEST(ArrayStream, EveryTruncationIsAReadError) {
    const Octets reference = Reference();
    // Every prefix of the reference is tried, from the empty one up to 71 bytes, and each must
    // raise.
    for (size_t n = 0; n < reference.size(); ++n) {
        const Octets o(reference.begin(), reference.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(Lire(o), plateforme::EReadError) << n << " bytes";
    }
}

TEST(ArrayStream, HeaderFieldsInOrder) {
    detail::TEnteteArray e;
    e.LibererElements = true;
    e.NombreTotalElements = 0x01020304;
    e.AvecDoublons = false;
    e.ToujoursTrie = true;
    e.ElementsParPage = 5;
    e.Dynamique = true;
    e.CritereComparaison = -2;
    e.Maximum = 9;
    TBinaryFormatter f(nullptr, nullptr, false);
    detail::EcrireEnteteArray(f, e);
    // C 0x01020304 is written as 4, 3, 2, 1, and CritereComparaison -2 as FE FF FF FF.
    const Octets attendu = {1, 4, 3, 2, 1, 0, 1, 5, 0, 0, 0, 1, 0xFE, 0xFF, 0xFF, 0xFF, 9, 0, 0, 0};
    EXPECT_EQ(Octets(f.GetMemoire(), f.GetMemoire() + f.GetTaille()), attendu);
    // Rewinds so that LireEnteteArray reads the 20 bytes just written from the formatter's own
    // memory.
    f.SetPosition(0);
    const detail::TEnteteArray relu = detail::LireEnteteArray(f);
    EXPECT_TRUE(relu.LibererElements);
    EXPECT_EQ(relu.NombreTotalElements, 0x01020304);
    EXPECT_FALSE(relu.AvecDoublons);
    EXPECT_TRUE(relu.ToujoursTrie);
    EXPECT_EQ(relu.ElementsParPage, 5);
    EXPECT_TRUE(relu.Dynamique);
    EXPECT_EQ(relu.CritereComparaison, -2);
    EXPECT_EQ(relu.Maximum, 9);
}

}  // namespace
