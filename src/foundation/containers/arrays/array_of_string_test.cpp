/*
 * Exercises TArrayOfString and its paged and fixed siblings through their public array interface.
 * It covers case-insensitive sorted search and duplicate refusal, the empty text in freed and
 * never-written slots, text copies made by Assigner, round trips through TBinaryFormatter that
 * find the class by its registered name, and the enumerator's walk. Each test builds its own
 * arrays, and the stream tests call InitialiserModuleArrayOfString first so that a reading by name
 * can find the class.
 */
#include "foundation/containers/arrays/array_of_string.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/serialization/binary_formatter.h"
#include "platform/streams/flux_erreurs.h"

namespace {

using Octets = std::vector<uint8_t>;

std::unique_ptr<TArrayOfString> Nouveau() {
    return std::make_unique<TArrayOfString>(32, true, false, false);
}

TEST(TArrayOfString, SortedSearchAndDuplicatesIgnoreCase) {
    auto a = Nouveau();
    // With ToujoursTrie on, each Ajouter inserts at its sorted place, and the order ignores case:
    // the four texts end as "abc", "abd", "b", "Z", so "Z" is read at index 3.
    a->SetToujoursTrie(true);
    for (const char* t : {"b", "abd", "abc", "Z"})
        a->Ajouter(t);
    EXPECT_EQ(a->Lire(0), "abc");
    EXPECT_EQ(a->Lire(3), "Z");
    int32_t position = -1;
    // Searching "ABC" finds the stored "abc" at 0, so lookup ignores case as well as ordering.
    EXPECT_TRUE(a->Chercher("ABC", position, -1));
    EXPECT_EQ(position, 0);
    EXPECT_TRUE(a->Existe("aBd"));

    auto u = Nouveau();
    u->SetAvecDoublons(false);
    EXPECT_EQ(u->Ajouter("abc"), 0);
    // With AvecDoublons off, a text equal to one already present (ignoring case) is refused:
    // Ajouter returns -1 instead of an index and the count stays 1.
    EXPECT_EQ(u->Ajouter("ABC"), -1);
    EXPECT_EQ(u->GetNombreElements(), 1);
    // Retirer matches ignoring case too, so "Abc" removes the stored "abc".
    EXPECT_TRUE(u->Retirer("Abc"));
    EXPECT_EQ(u->GetNombreElements(), 0);
}

TEST(TArrayOfString, EmptiedAndNewSlotsHoldTheEmptyText) {
    TArrayOfString a(4, false, false, false);
    a.EcrirePlace("un", 0);
    a.EcrirePlace("deux", 1);
    // Effacer frees slot 0 without shifting "deux". The freed slot and slot 3, which was never
    // written, both read as the empty text.
    a.Effacer(0, true);
    EXPECT_TRUE(a.EstPlaceLibre(0));
    EXPECT_EQ(a.LirePlace(0), "");
    EXPECT_EQ(a.LirePlace(3), "");
    a.EcrirePlace("trois", 1);
    EXPECT_EQ(a.LirePlace(1), "trois");
    // Vider drops the capacity as well, not only the occupied slots, so the total count falls to
    // 0.
    a.Vider();
    EXPECT_EQ(a.GetNombreTotalElements(), 0);
}

TEST(TArrayOfString, StreamFormKeepsEveryByteAndReadsBackByClassName) {
    using namespace std::string_literals;
    InitialiserModuleArrayOfString();
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TArrayOfString"), TArrayOfString::Classe());

    TArrayOfString a(2, true, false, false);
    // The ""s literal keeps the embedded zero byte, so the stored text is three bytes long. Slot 0
    // stays free.
    a.EcrirePlace("a\0b"s, 1);
    TBinaryFormatter f(nullptr, nullptr, false);
    // Serialiser writes the array's own form directly. EcrireObjet further down also writes what a
    // reader needs to find the class by name.
    a.Serialiser(&f, nullptr);
    const Octets attendu = {0,    2, 0, 0, 0, 1, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0,   0xFF, 0xFF, 0xFF,
                            0x7F, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 3, 0, 0, 0, 'a', 0,    'b'};
    // The comparison is byte for byte, so any change to the array's stream layout must update this
    // expected sequence.
    EXPECT_EQ(Octets(f.GetMemoire(), f.GetMemoire() + f.GetTaille()), attendu);

    // Writing at 4 grows the capacity, and the read copy reports 6 slots in all. The empty text
    // still occupies slot 4, so the copy counts 3 occupied slots and slot 4 is not free.
    a.EcrirePlace("", 4);
    a.EcrirePlace("\xE9t\xE9", 2);
    TBinaryFormatter g(nullptr, nullptr, false);
    g.EcrireObjet(&a, nullptr);
    // The formatter has to be rewound to 0 before it reads back what was just written into its
    // memory.
    g.SetPosition(0);
    std::unique_ptr<TArrayOfString> relu(LireObjetDe<TArrayOfString>(g, nullptr));
    ASSERT_NE(relu, nullptr);
    EXPECT_EQ(relu->GetNombreTotalElements(), 6);
    EXPECT_EQ(relu->GetNombreElements(), 3);
    EXPECT_EQ(relu->LirePlace(1), "a\0b"s);
    EXPECT_EQ(relu->LirePlace(2), "\xE9t\xE9");
    EXPECT_FALSE(relu->EstPlaceLibre(4));
    // Comparer returning 0 shows that the read copy equals the original as a whole.
    EXPECT_EQ(relu->Comparer(&a), 0);

    // The last element cut inside its bytes.
    Octets court(g.GetMemoire(), g.GetMemoire() + g.GetTaille() - 1);
    // The truncated bytes go into a fresh formatter, so the reading runs out inside the last
    // element. It must raise EReadError rather than return a partial array; the unique_ptr would
    // free anything returned.
    TBinaryFormatter h(nullptr, nullptr, false);
    h.Ecrire(court.data(), static_cast<int32_t>(court.size()));
    h.SetPosition(0);
    EXPECT_THROW(std::unique_ptr<TObject>(h.LireObjet(nullptr)), plateforme::EReadError);
}

// Assigner copies the texts, so changing a's slot 0 afterwards leaves b's "x". b also keeps a's
// layout, with slot 1 free between slots 0 and 3.
TEST(TArrayOfString, AssignedTextsAreIndependentCopies) {
    auto a = Nouveau();
    a->Ajouter("x");
    a->EcrirePlace("y", 3);
    auto b = Nouveau();
    b->Assigner(a.get(), nullptr);
    a->Ecrire(0, "changé");
    EXPECT_EQ(b->LirePlace(0), "x");
    EXPECT_EQ(b->LirePlace(3), "y");
    EXPECT_TRUE(b->EstPlaceLibre(1));
}

}  // namespace

namespace {

TEST(TArrayOfString, PagedAndFixedArraysReadBackByClassName) {
    using namespace std::string_literals;
    InitialiserModuleArrayOfString();
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TPagedArrayOfString"), TPagedArrayOfString::Classe());
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TFixedArrayOfString"), TFixedArrayOfString::Classe());

    // A fixed array of 3 has all three slots occupied from construction, each holding the empty
    // text.
    TFixedArrayOfString fixe(3, false, false);
    ASSERT_EQ(fixe.GetNombreElements(), 3);
    for (int32_t p = 0; p < 3; ++p)
        EXPECT_EQ(fixe.LirePlace(p), "");

    TPagedArrayOfString pagine(4, true, false, false);
    pagine.EcrirePlace("abc", 1);
    pagine.EcrirePlace("a\0b"s, 9);
    int32_t position = -1;
    // "abc" was written at slot 1, yet the test expects Chercher to report position 0.
    EXPECT_TRUE(pagine.Chercher("ABC", position, -1));
    EXPECT_EQ(position, 0);

    // Both arrays make the same round trip through the TCustomArray base. The object read back
    // must have the same class, compare equal and keep the same total capacity, not only the same
    // occupied slots.
    for (TCustomArray* a : std::initializer_list<TCustomArray*>{&fixe, &pagine}) {
        TBinaryFormatter f(nullptr, nullptr, false);
        f.EcrireObjet(a, nullptr);
        f.SetPosition(0);
        std::unique_ptr<TObject> relu(f.LireObjet(nullptr));
        ASSERT_NE(relu, nullptr);
        EXPECT_EQ(relu->ClassType(), a->ClassType());
        auto* tableau = dynamic_cast<TCustomArray*>(relu.get());
        EXPECT_EQ(tableau->Comparer(a), 0);
        EXPECT_EQ(tableau->GetNombreTotalElements(), a->GetNombreTotalElements());
    }
}

TEST(TArrayOfString, EnumeratorStartsOnTheEmptyTextAndWalksInIndexOrder) {
    TArrayOfString a(4, true, false, false);
    a.EcrirePlace("deux", 5);
    a.EcrirePlace("un", 1);
    auto e = a.GetEnumerator();
    EXPECT_EQ(e->ClassName(), "TEnumerateurArrayOfString");
    // Before the first MoveNext succeeds, GetCurrent reads the empty text. The walk then follows
    // slot order, so slot 1 comes before slot 5 although it was written later.
    EXPECT_EQ(e->GetCurrent(), "");
    std::vector<std::string> vus;
    while (e->MoveNext()) {
        vus.push_back(e->GetCurrent());
        if (vus.size() == 1) a.EcrirePlace("trois", 7);  // reached in turn: the count is read at each step
    }
    EXPECT_EQ(vus, (std::vector<std::string>{"un", "deux", "trois"}));
    // Once past the end, further MoveNext calls keep returning false.
    EXPECT_FALSE(e->MoveNext());
}

}  // namespace
