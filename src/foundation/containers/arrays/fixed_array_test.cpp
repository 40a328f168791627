/*
 * Checks the fixed Cardinal array against what its header promises: every slot occupied and zero
 * at creation, Vider by ownership, the inherited operations on an exact capacity, capacity changes
 * that re-mark occupancy, the release of elements that leave an owning array, the stream form, its
 * read errors and class registration. Contenu takes a snapshot of the slots, Fixe builds arrays,
 * and the write and read helpers move bytes through a TBinaryFormatter over memory. Each test
 * builds its own arrays, and TFixeCompteur records what it releases in a vector that the caller
 * owns.
 */
#include "foundation/containers/arrays/fixed_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/containers/arrays/array_of_cardinal.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/serialization/binary_formatter.h"
#include "platform/streams/flux_bloc.h"
#include "platform/streams/flux_erreurs.h"

namespace {

using Octets = std::vector<uint8_t>;
using Slots = std::vector<std::optional<uint32_t>>;

// Walks the capacity rather than the count, so a hole shows as nullopt and an extra or missing
// slot changes the vector's length.
Slots Contenu(TTemplateCustomArray<TMethodesCardinal>& a) {
    Slots s;
    for (int32_t p = 0; p < a.GetNombreTotalElements(); ++p)
        s.push_back(a.EstPlaceLibre(p) ? std::nullopt : std::optional<uint32_t>(a.LirePlace(p)));
    return s;
}

// A fixed array of the given values, every slot occupied.
std::unique_ptr<TFixedArrayOfCardinal> Fixe(const std::vector<uint32_t>& valeurs, bool liberer = false) {
    // The constructor already makes valeurs.size() occupied zero slots, so EcrirePlace only
    // overwrites them and the capacity stays the size.
    auto a = std::make_unique<TFixedArrayOfCardinal>(static_cast<int32_t>(valeurs.size()), liberer, false);
    for (size_t p = 0; p < valeurs.size(); ++p)
        a->EcrirePlace(valeurs[p], static_cast<int32_t>(p));
    return a;
}

// Writes the object form, with the class name and format marker before the body; LireObjet needs
// this form to find the class by name, while Ecrire writes the bare body that Serialiser produces.
Octets EcrireObjet(TObject* a) {
    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(a, nullptr);
    // The bytes are copied into a vector before f goes out of scope.
    return Octets(f.GetMemoire(), f.GetMemoire() + f.GetTaille());
}

Octets Ecrire(TCustomArray& a) {
    TBinaryFormatter f(nullptr, nullptr, false);
    a.Serialiser(&f, nullptr);
    return Octets(f.GetMemoire(), f.GetMemoire() + f.GetTaille());
}

std::unique_ptr<TFixedArrayOfCardinal> LireObjet(const Octets& o) {
    plateforme::TMemoryBlockStream flux(o.data(), static_cast<int64_t>(o.size()));
    TBinaryFormatter f(&flux, nullptr, false);
    // The unique_ptr takes the object that LireObjetDe returns.
    return std::unique_ptr<TFixedArrayOfCardinal>(LireObjetDe<TFixedArrayOfCardinal>(f, nullptr));
}

using FixedArray = ::testing::Test;

// Records what the array releases; calls Vider in its own destructor so that the override is reached.
class TFixeCompteur : public TTemplateFixedArray<TMethodesCardinal> {
  public:
    // Passes LibererElements true, so Vider and capacity cuts go through the override below.
    TFixeCompteur(int32_t Capacite, std::vector<uint32_t>& Liberes)
        : TTemplateFixedArray(Capacite, true, false), Liberes_(Liberes) {}
    ~TFixeCompteur() override { Vider(); }
    void LibererElement(uint32_t& Element) override { Liberes_.push_back(Element); }

  private:
    // A reference into the caller's vector, which must outlive the array; the test declares it
    // outside the array's block.
    std::vector<uint32_t>& Liberes_;
};

TEST_F(FixedArray, CreateFixeGivesEveryGivenSlotOccupiedAndHoldingZero) {
    TFixedArrayOfCardinal a(5, false, false);
    EXPECT_EQ(a.GetNombreTotalElements(), 5);
    EXPECT_EQ(a.GetNombreElements(), 5);
    EXPECT_EQ(Contenu(a), (Slots{0, 0, 0, 0, 0}));
    EXPECT_EQ(a.GetMaximum(), 5);
    EXPECT_FALSE(a.GetDynamique());
    EXPECT_FALSE(a.GetLibererElements());
    EXPECT_EQ(a.GetElementsParPage(), 32);
    // All five slots are occupied, so Ajouter finds no hole and appends slot 5.
    EXPECT_EQ(a.Ajouter(7), 5);
    EXPECT_EQ(a.GetNombreTotalElements(), 6);
    EXPECT_EQ(Contenu(a), (Slots{0, 0, 0, 0, 0, 7}));
    // Growing leaves Maximum alone; only the CreateFixe constructor sets it.
    EXPECT_EQ(a.GetMaximum(), 5);

    TFixedArrayOfCardinal vide(0, false, false);
    EXPECT_EQ(vide.GetNombreTotalElements(), 0);
    EXPECT_EQ(vide.GetNombreElements(), 0);
    // The check runs before any slot is made.
    EXPECT_THROW({ TFixedArrayOfCardinal negatif(-1, false, false); }, std::out_of_range);
}

TEST_F(FixedArray, ViderKeepsTheLengthUnlessTheArrayOwnsItsElements) {
    struct Cas {
        bool liberer;
        Slots attendu;
    };
    // A non-owning array keeps five zero slots with a count of 5; an owning one ends with capacity
    // 0.
    for (const Cas& c : {Cas{false, {0, 0, 0, 0, 0}}, Cas{true, {}}}) {
        SCOPED_TRACE(c.liberer);
        auto a = Fixe({1, 2, 3, 4, 5}, c.liberer);
        a->Vider();
        EXPECT_EQ(Contenu(*a), c.attendu);
        EXPECT_EQ(a->GetNombreTotalElements(), static_cast<int32_t>(c.attendu.size()));
        EXPECT_EQ(a->GetNombreElements(), static_cast<int32_t>(c.attendu.size()));
    }
}

TEST_F(FixedArray, OperationsActOnTheExactCapacity) {
    struct Cas {
        const char* nom;
        std::function<void(TFixedArrayOfCardinal&)> operation;
        Slots attendu;
    };
    const std::vector<Cas> cas = {
        {"Supprimer(1) shifts and ends at the last slot",
         [](auto& a) { EXPECT_TRUE(a.Supprimer(1, true)); },
         {10, 12, 13, 14}},
        {"Supprimer(4) of the final slot leaves it a hole, as Effacer does",
         [](auto& a) { EXPECT_TRUE(a.Supprimer(4, true)); },
         {10, 11, 12, 13, std::nullopt}},
        {"Inserer(9, 1) grows by one slot", [](auto& a) { a.Inserer(9, 1, true); }, {10, 9, 11, 12, 13, 14}},
        {"Inserer(9, 0) by index", [](auto& a) { a.Inserer(9, 0, false); }, {9, 10, 11, 12, 13, 14}},
        {"Inserer(9, 5) at the end", [](auto& a) { a.Inserer(9, 5, true); }, {10, 11, 12, 13, 14, 9}},
        {"Inserer into a final hole does not grow",
         [](auto& a) {
             // Slot 4 becomes a hole, so the next Inserer shifts 11, 12 and 13 up into it and the
             // capacity stays 5.
             a.Effacer(4, true);
             a.Inserer(9, 1, true);
         },
         {10, 9, 11, 12, 13}},
        {"Effacer leaves a hole", [](auto& a) { a.Effacer(2, true); }, {10, 11, std::nullopt, 13, 14}},
        {"Ajouter fills the hole first",
         [](auto& a) {
             a.Effacer(2, true);
             // The hole at slot 2 is reused before any slot is appended.
             EXPECT_EQ(a.Ajouter(9), 2);
         },
         {10, 11, 9, 13, 14}},
        {"Supprimer of a hole fills the holes after it",
         [](auto& a) {
             a.Effacer(1, true);
             a.Effacer(3, true);
             // Supprimer returns false because slot 1 holds nothing; the result has four slots,
             // and slot 2 reads as an occupied zero.
             EXPECT_FALSE(a.Supprimer(1, true));
         },
         {10, 12, 0, 14}},
        {"EcrirePlace past the end", [](auto& a) { a.EcrirePlace(9, 6); }, {10, 11, 12, 13, 14, 0, 9}},
        {"sorted mode",
         [](auto& a) { a.SetTriInverse(true), a.SetToujoursTrie(true); },
         {14, 13, 12, 11, 10}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto a = Fixe({10, 11, 12, 13, 14});
        c.operation(*a);
        EXPECT_EQ(Contenu(*a), c.attendu);
        EXPECT_EQ(a->GetNombreTotalElements(), static_cast<int32_t>(c.attendu.size()));
        // No operation here changes Maximum, whatever it does to the capacity.
        EXPECT_EQ(a->GetMaximum(), 5);
    }
}

TEST_F(FixedArray, EveryCapacityChangeMarksEverySlotOccupied) {
    auto a = Fixe({10, 11, 12, 13, 14});
    a->Effacer(1, true);
    // N equals the capacity, so the early return leaves the occupancy untouched.
    a->SetNombreTotalElements(5);  // unchanged: the hole stays
    EXPECT_EQ(Contenu(*a), (Slots{10, std::nullopt, 12, 13, 14}));
    // Any real change marks every slot 0..6 occupied, so the old hole at slot 1 now reads as an
    // occupied 0.
    a->SetNombreTotalElements(7);
    EXPECT_EQ(Contenu(*a), (Slots{10, 0, 12, 13, 14, 0, 0}));
    EXPECT_EQ(a->GetNombreElements(), 7);
    a->SetNombreTotalElements(2);
    EXPECT_EQ(Contenu(*a), (Slots{10, 0}));
    // Capacity 0 leaves an empty array, not a count without slots.
    a->SetNombreTotalElements(0);
    EXPECT_EQ(a->GetNombreTotalElements(), 0);
    EXPECT_EQ(a->GetNombreElements(), 0);
    // With no slot, slot 0 counts as empty, LirePlace refuses it and no index maps to a slot.
    EXPECT_TRUE(a->EstPlaceLibre(0));
    EXPECT_THROW(a->LirePlace(0), std::out_of_range);
    EXPECT_EQ(a->IndiceVersPlace(0), -1);
    EXPECT_THROW(a->SetNombreTotalElements(-1), std::out_of_range);
    // Ajouter on an empty array appends slot 0.
    EXPECT_EQ(a->Ajouter(3), 0);
    EXPECT_EQ(Contenu(*a), (Slots{3}));
}

TEST_F(FixedArray, AnOwningArrayReleasesWhatLeavesIt) {
    std::vector<uint32_t> liberes;
    {
        TFixeCompteur a(4, liberes);
        for (uint32_t v : {1u, 2u, 3u, 4u})
            a.EcrirePlace(v, static_cast<int32_t>(v - 1));
        liberes.clear();  // the zeros that the values replaced
        // Cutting 4 slots to 2 releases the elements of slots 2 and 3, in slot order.
        a.SetNombreTotalElements(2);
        EXPECT_EQ(liberes, (std::vector<uint32_t>{3, 4}));
        liberes.clear();
        a.SetNombreTotalElements(0);
        EXPECT_EQ(liberes, (std::vector<uint32_t>{1, 2}));
        liberes.clear();
        // Growing again adds zero slots; writing 5 then releases the zero it replaces, which is
        // why the list is cleared.
        a.SetNombreTotalElements(2);
        a.EcrirePlace(5, 0);
        liberes.clear();
    }
    // Leaving the block runs the destructor's Vider, which releases slot 0's 5 and slot 1's zero
    // in order.
    EXPECT_EQ(liberes, (std::vector<uint32_t>{5, 0}));
}

// The fixed Cardinal array of capacity 3 holding 1, 2, 3.
Octets Reference() {
    // The exact bytes that Ecrire gives for Fixe({1, 2, 3}); the tests below compare with it byte
    // for byte or patch copies of it at fixed offsets.
    return {0x00, 3, 0, 0, 0, 0x01, 0x00, 0x20, 0, 0, 0, 0x00, 0, 0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0, 1, 1,
            1,    0, 0, 0, 0, 1,    0,    0,    0, 1, 0, 0,    0, 2, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
}

TEST_F(FixedArray, WritesTheSparseFormAndReadsBackByClassName) {
    auto a = Fixe({1, 2, 3});
    EXPECT_EQ(Ecrire(*a), Reference());
    // The round trip goes through the class name, so the object read is a TFixedArrayOfCardinal
    // and not the sparse class.
    auto relu = LireObjet(EcrireObjet(a.get()));
    ASSERT_NE(relu, nullptr);
    EXPECT_EQ(relu->ClassType(), TFixedArrayOfCardinal::Classe());
    EXPECT_EQ(Contenu(*relu), (Slots{1, 2, 3}));
    EXPECT_EQ(relu->GetMaximum(), 3);
    EXPECT_FALSE(relu->GetDynamique());
    // Writing what was read gives the same bytes, so the capacity, flags and records survive
    // reading.
    EXPECT_EQ(Ecrire(*relu), Reference());
    EXPECT_EQ(relu->Ajouter(4), 3);  // the capacity read stays exact
    EXPECT_EQ(relu->GetNombreTotalElements(), 4);

    // A hole travels as a False slot.
    a->Effacer(1, true);
    Octets avecTrou = Reference();
    avecTrou[20] = 2;
    avecTrou[25] = 0;
    avecTrou.erase(avecTrou.begin() + 35, avecTrou.begin() + 43);
    // Only the bytes that the hole at slot 1 changes differ from Reference.
    EXPECT_EQ(Ecrire(*a), avecTrou);
    relu = LireObjet(EcrireObjet(a.get()));
    EXPECT_EQ(Contenu(*relu), (Slots{1, std::nullopt, 3}));

    // Reading into an array that holds elements replaces them.
    auto cible = Fixe({7, 8, 9, 10, 11, 12});
    const Octets reference = Reference();
    plateforme::TMemoryBlockStream source(reference.data(), static_cast<int64_t>(reference.size()));
    TBinaryFormatter f(&source, nullptr, false);
    // The six elements already held give way entirely to the three slots read.
    cible->Deserialiser(&f, nullptr);
    EXPECT_EQ(Contenu(*cible), (Slots{1, 2, 3}));
}

TEST_F(FixedArray, HostileStreamsAreReadErrors) {
    const Octets reference = Reference();
    std::vector<Octets> cas;
    // Every strict prefix of Reference, the empty one included, must fail; a stream cut short is
    // never taken as a smaller array.
    for (size_t n = 0; n < reference.size(); ++n)
        cas.emplace_back(reference.begin(), reference.begin() + static_cast<std::ptrdiff_t>(n));
    Octets compte = reference;
    compte[20] = 4;  // four elements for three slots
    cas.push_back(compte);
    Octets capacite = reference;
    // A capacity far beyond what the bytes can hold.
    capacite[1] = 0xFF, capacite[2] = 0xFF, capacite[3] = 0xFF, capacite[4] = 0x7F;
    cas.push_back(capacite);
    Octets place = reference;
    place[43] = 9;  // the last record names slot 9
    cas.push_back(place);
    for (const Octets& o : cas) {
        SCOPED_TRACE(o.size());
        plateforme::TMemoryBlockStream flux(o.data(), static_cast<int64_t>(o.size()));
        TBinaryFormatter f(&flux, nullptr, false);
        // The target starts with capacity 2; each case must throw plateforme::EReadError, not any
        // other exception.
        TFixedArrayOfCardinal a(2, false, false);
        EXPECT_THROW(a.Deserialiser(&f, nullptr), plateforme::EReadError);
    }
}

TEST_F(FixedArray, TheFamilyStartUpRegistersThePagedAndFixedClasses) {
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TArrayOfCardinal"), TArrayOfCardinal::Classe());
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TPagedArrayOfCardinal"), TPagedArrayOfCardinal::Classe());
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TFixedArrayOfCardinal"), TFixedArrayOfCardinal::Classe());
    // Both named classes take TCustomArray as their parent, as the second argument of
    // TV_DEFINIR_CLASSE_VIERGE gives in the headers' examples.
    EXPECT_EQ(TFixedArrayOfCardinal::Classe()->Parent, TCustomArray::Classe());
    EXPECT_EQ(TPagedArrayOfCardinal::Classe()->Parent, TCustomArray::Classe());
}

}  // namespace
