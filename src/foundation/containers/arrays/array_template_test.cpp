/*
 * Exercises TTemplateArray and its generic slot core through two test element families: owned
 * objects, whose releases are logged and whose live count is tracked, and strings, whose Copier
 * records the copy context's index. Ownership tests check which operations release an element, and
 * how often. A randomized driver applies the same random operation to an array and to a Modele (a
 * slot-to-value map plus a capacity). Verifier then compares every slot, both index/slot mappings
 * and the first free slot, and periodically checks a serialized read-back. Sorted mode is checked
 * against a std::multiset.
 */
#include "foundation/containers/arrays/array_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/containers/element_methods/array_element.h"
#include "foundation/containers/arrays/array_of_cardinal.h"
#include "foundation/parameters/custom_parametre.h"
#include "foundation/serialization/binary_formatter.h"
#include "platform/streams/flux_erreurs.h"

namespace {

// --- A family of owned objects, compared by key, that counts what it releases.

struct TObjetTest {
    // Incremented by every construction and decremented by every destruction; the fixture's
    // TearDown expects zero, so any object left unreleased fails the test.
    static inline int Vivants = 0;
    explicit TObjetTest(int cle) : Cle(cle) { ++Vivants; }
    ~TObjetTest() { --Vivants; }
    int Cle;
};

class TArrayOfObjetTest;

// Elements are raw pointers copied as the pointer itself, so two slots can hold the same object;
// Ecrire and Lire do nothing, so this family is never serialized here.
struct TMethodesObjetTest {
    using Type = TObjetTest*;
    using TypeArray = TArrayOfObjetTest;
    static constexpr std::string_view TexteType = "TObjetTest";
    static constexpr Type ValeurVide() noexcept { return nullptr; }
    static std::unique_ptr<TArrayOfObjetTest> CreerArray(int32_t, bool, bool, bool);
    static void Copier(Type Source, Type& Destination, TCustomParametre*) { Destination = Source; }
    // A null pointer counts as key -1, so it sorts before any object with a non-negative key; keys
    // 3 and null give 1, keys 2 and 2 give 0 even for distinct objects.
    static int8_t Comparer(Type a, Type b, std::intptr_t, std::intptr_t) {
        const int ca = a == nullptr ? -1 : a->Cle;
        const int cb = b == nullptr ? -1 : b->Cle;
        return ca < cb ? -1 : (cb < ca ? 1 : 0);
    }
    static std::string Tracer(Type v, bool, TCustomTraceur* t) {
        return detail::TracerElement(TexteType, std::to_string(v->Cle), t);
    }
    static void Ecrire(Type, IFormatter*, TClasseFormat) {}
    static Type Lire(IFormatter*, TClasseFormat) { return nullptr; }
};

// Pages of 32. The destructor calls Vider only when LibererElements is set, so any element still
// held is released through LibererElement. That override logs each released key in Liberes,
// letting tests check order and count.
class TArrayOfObjetTest : public TTemplateArray<TMethodesObjetTest> {
  public:
    explicit TArrayOfObjetTest(bool dynamique = true) : TTemplateArray(32, dynamique, true, false) {}
    ~TArrayOfObjetTest() override {
        if (LibererElements) Vider();
    }
    // A null slot is skipped, and the reference is cleared after the delete so the slot no longer
    // points at the freed object.
    void LibererElement(TObjetTest*& e) override {
        if (e == nullptr) return;
        Liberes.push_back(e->Cle);
        delete e;
        e = nullptr;
    }
    std::vector<int> Liberes;
};

// Only the dynamic flag reaches the constructor; the page size and the last two flags are ignored,
// so the result always has pages of 32.
std::unique_ptr<TArrayOfObjetTest> TMethodesObjetTest::CreerArray(int32_t, bool d, bool, bool) {
    return std::make_unique<TArrayOfObjetTest>(d);
}

// --- A family of texts: elements that are not trivially copyable. Copier notes the copy context's index.

class TArrayOfChaineTest;

// IndicesCopies is static and shared by every array of this family; tests clear it before reading
// it, and Copier appends only when a context is passed.
struct TMethodesChaineTest {
    using Type = std::string;
    using TypeArray = TArrayOfChaineTest;
    static constexpr std::string_view TexteType = "STRING";
    static Type ValeurVide() { return {}; }
    static std::unique_ptr<TArrayOfChaineTest> CreerArray(int32_t, bool, bool, bool);
    static inline std::vector<int32_t> IndicesCopies;
    static void Copier(const Type& Source, Type& Destination, TCustomParametre* Contexte) {
        if (Contexte != nullptr) IndicesCopies.push_back(Contexte->Indice);
        Destination = Source;
    }
    static int8_t Comparer(const Type& a, const Type& b, std::intptr_t, std::intptr_t) {
        const int c = a.compare(b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    static std::string Tracer(const Type& v, bool, TCustomTraceur* t) {
        return detail::TracerElement(TexteType, v, t);
    }
    static void Ecrire(const Type& v, IFormatter* f, TClasseFormat) { f->EcrireChaine(v); }
    // Throws EReadError when LireChaine reports a count different from the resulting length, or
    // when the formatter flags an incomplete read.
    static Type Lire(IFormatter* f, TClasseFormat) {
        Type v;
        if (f->LireChaine(v) != static_cast<int32_t>(v.size()) || f->GetLectureIncomplete())
            throw plateforme::EReadError();
        return v;
    }
};

class TArrayOfChaineTest : public TTemplateArray<TMethodesChaineTest> {
  public:
    TArrayOfChaineTest(int32_t parPage, bool dynamique) : TTemplateArray(parPage, dynamique, false, false) {}
    // Builds an array without page size or mode, meant to be filled by Deserialiser, which must
    // then restore those settings from the stream.
    explicit TArrayOfChaineTest(TConstructionVierge v) : TTemplateArray(v) {}
};

std::unique_ptr<TArrayOfChaineTest> TMethodesChaineTest::CreerArray(int32_t p, bool d, bool, bool) {
    return std::make_unique<TArrayOfChaineTest>(p, d);
}

// --- Ownership.

class OwningArrayTest : public ::testing::Test {
  protected:
    // Runs after the test body, so arrays declared in the body have already been destroyed and
    // released what they own.
    void TearDown() override { EXPECT_EQ(TObjetTest::Vivants, 0) << "objects leaked"; }
};

// x sits in slots 0 and 1. Effacer by slot finds an equal element still present and releases
// nothing. Effacer by index 0 then reaches slot 1, the last copy, and releases key 1. ViderPlace
// empties without releasing, so the test deletes y itself.
TEST_F(OwningArrayTest, EffacerReleasesWhenTheLastCopyLeaves) {
    TArrayOfObjetTest a;
    auto* x = new TObjetTest(1);
    a.EcrirePlace(x, 0);
    a.EcrirePlace(x, 1);
    a.EcrirePlace(new TObjetTest(2), 2);
    a.Effacer(0, true);
    EXPECT_TRUE(a.Liberes.empty()) << "an equal element remains";
    a.Effacer(0, false);
    EXPECT_EQ(a.Liberes, std::vector<int>{1});
    TObjetTest* y = a.LirePlace(2);
    a.ViderPlace(2);
    EXPECT_EQ(a.Liberes, std::vector<int>{1}) << "ViderPlace never releases";
    delete y;
}

// Writing a pointer into the slot that already holds it releases nothing; writing a different
// object releases the previous one once.
TEST_F(OwningArrayTest, ReplacingReleasesOnlyADifferentElement) {
    auto cree = TArrayOfObjetTest::CreerArray(32, true, true, false);
    TArrayOfObjetTest& a = *cree;
    auto* x = new TObjetTest(1);
    a.EcrirePlace(x, 0);
    a.EcrirePlace(x, 0);
    EXPECT_TRUE(a.Liberes.empty());
    a.EcrirePlace(new TObjetTest(2), 0);
    EXPECT_EQ(a.Liberes, std::vector<int>{1});
}

// x is stored twice, yet Vider releases each distinct object once, 2 before 1, and leaves capacity
// 0. The array stays usable; object 3 is released by the destructor, which the Vivants check
// confirms.
TEST_F(OwningArrayTest, ViderAndDestructionReleaseEachElementOnce) {
    {
        TArrayOfObjetTest a;
        auto* x = new TObjetTest(1);
        a.Ajouter(x);
        a.Ajouter(new TObjetTest(2));
        a.Ajouter(x);
        a.Vider();
        EXPECT_EQ(a.Liberes, (std::vector<int>{2, 1}));
        EXPECT_EQ(a.GetNombreTotalElements(), 0);
        a.Ajouter(new TObjetTest(3));
    }
    EXPECT_EQ(TObjetTest::Vivants, 0);
}

// A shifting Supprimer hands the removed element back to the caller without releasing it. When the
// removed slot is the last occupied one, the array goes through Effacer instead, which does
// release, here key 2.
TEST_F(OwningArrayTest, ShiftingDeletionReleasesOnlyTheLastOccupiedSlot) {
    TArrayOfObjetTest a;
    auto* x = new TObjetTest(1);
    a.Ajouter(x);
    a.Ajouter(new TObjetTest(2));
    EXPECT_TRUE(a.Supprimer(0, true));
    EXPECT_TRUE(a.Liberes.empty()) << "the caller keeps the deleted element";
    delete x;
    EXPECT_TRUE(a.Supprimer(0, true));
    EXPECT_EQ(a.Liberes, std::vector<int>{2}) << "the last occupied slot leaves through Effacer";
}

// After Effacer(1) releases 2 and the log is cleared, slots hold 1,_,3. Exchanges, moves in both
// modes, Tasser and Inserer then rearrange them; none may release, and three objects remain for
// the destructor.
TEST_F(OwningArrayTest, MovesNeverRelease) {
    TArrayOfObjetTest a;
    for (int k = 1; k <= 3; ++k)
        a.Ajouter(new TObjetTest(k));
    a.Effacer(1, true);
    a.Liberes.clear();
    a.Echanger(0, 1, true);
    a.Echanger(0, 2, true);
    a.Deplacer(0, 2, true);
    ASSERT_FALSE(a.EstPlaceLibre(1));
    ASSERT_TRUE(a.EstPlaceLibre(2));
    a.Deplacer(1, 0, true);  // from the last occupied slot
    a.Deplacer(1, 0, false);
    a.Tasser();
    a.Inserer(new TObjetTest(4), 0, true);
    EXPECT_TRUE(a.Liberes.empty());
    EXPECT_EQ(a.GetNombreElements(), 3);
}

// Sorted mode keeps keys 10,20,30 in slots 0..2 whatever the insertion order, so Effacer by index
// i releases 10*(i+1): index 1 releases 20. Retirer with a separate key-6 object releases the
// stored equal element, not the search key, which the test deletes.
TEST_F(OwningArrayTest, SortedDynamicEffacerByIndexReleasesOnce) {
    for (int32_t indice : {0, 1, 2}) {
        TArrayOfObjetTest a;
        a.SetToujoursTrie(true);
        a.Ajouter(new TObjetTest(30));
        a.Ajouter(new TObjetTest(10));
        a.Ajouter(new TObjetTest(20));
        a.Effacer(indice, false);
        EXPECT_EQ(a.Liberes, std::vector<int>{10 * (indice + 1)}) << indice;
        EXPECT_EQ(a.GetNombreElements(), 2);
        EXPECT_TRUE(a.EstPlaceLibre(2)) << "dense after the deletion";
    }
    TArrayOfObjetTest b;
    b.SetToujoursTrie(true);
    b.Ajouter(new TObjetTest(5));
    b.Ajouter(new TObjetTest(6));
    auto* cle = new TObjetTest(6);
    EXPECT_TRUE(b.Retirer(cle));
    delete cle;
    EXPECT_EQ(b.Liberes, std::vector<int>{6});
}

// A non-dynamic array with pages of 32 grows to 64 slots when slot 43 is written. Cutting back to
// 32 releases what lay beyond slot 31. x survives in slot 0, so it is kept although it was also in
// slot 40; 3 occupied slots 42 and 43 but is released once.
TEST_F(OwningArrayTest, ASmallerCapacityReleasesWhatItCutsOff) {
    TArrayOfObjetTest a(false);
    auto* x = new TObjetTest(1);
    a.EcrirePlace(x, 0);
    a.EcrirePlace(x, 40);
    a.EcrirePlace(new TObjetTest(2), 41);
    a.EcrirePlace(new TObjetTest(3), 42);
    a.EcrirePlace(a.LirePlace(42), 43);
    a.SetNombreTotalElements(32);
    EXPECT_EQ(a.Liberes, (std::vector<int>{2, 3})) << "1 stays in slot 0; 3 is released once";
    EXPECT_EQ(a.GetNombreElements(), 1);
}

// --- Elements that are not trivially copyable, the copy context and other families.

TEST(TTemplateArray, TextElementsMoveWithTheirOwnMoves) {
    // Pages of 4 and a 100-character string make the array's moves go through std::string's own
    // moves. Trace: un,_,trois,quatre,cinq; Supprimer(0) shifts to _,trois,quatre,cinq; Inserer
    // fills slot 0; Tasser closes the gap.
    auto cree = TArrayOfChaineTest::CreerArray(4, true, false, false);
    TArrayOfChaineTest& a = *cree;
    for (const char* s : {"un", "deux", "trois", "quatre", "cinq"})
        a.Ajouter(s);
    a.Effacer(1, true);
    EXPECT_EQ(a.LirePlace(1), "");
    a.Supprimer(0, true);
    a.Inserer(std::string(100, 'x'), 0, true);
    a.Tasser();
    std::vector<std::string> contenu;
    for (int32_t i = 0; i < a.GetNombreElements(); ++i)
        contenu.push_back(a.Lire(i));
    EXPECT_EQ(contenu, (std::vector<std::string>{std::string(100, 'x'), "trois", "quatre", "cinq"}));
    // Switching to sorted mode reorders the existing texts lexicographically: cinq, quatre, trois,
    // then the x string.
    a.SetToujoursTrie(true);
    EXPECT_EQ(a.Lire(0), "cinq");
    EXPECT_TRUE(a.Existe("quatre"));
    a.Inserer(a.Lire(0), 0, true);  // the value lives in the storage that moves
    EXPECT_EQ(a.Lire(1), "cinq");
}

// Assigner passes the context to Copier with Indice set to the source slot, one occupied slot at a
// time in slot order, giving 2 then 9.
TEST(TTemplateArray, AssignerHandsTheSlotToTheCopyContext) {
    TArrayOfChaineTest source(32, true);
    source.EcrirePlace("a", 2);
    source.EcrirePlace("b", 9);
    TArrayOfChaineTest cible(32, true);
    TCustomParametre contexte;
    TMethodesChaineTest::IndicesCopies.clear();
    cible.Assigner(&source, &contexte);
    EXPECT_EQ(TMethodesChaineTest::IndicesCopies, (std::vector<int32_t>{2, 9}));
    EXPECT_EQ(cible.LirePlace(9), "b");
}

// Every operation taking another array rejects one of a different element family with
// EInvalidCast; a null source given to Assigner raises std::invalid_argument instead.
TEST(TTemplateArray, ArraysOfAnotherFamilyAreAnInvalidCast) {
    TArrayOfChaineTest a(32, true);
    a.Ajouter("a");
    TArrayOfCardinal c(32, true, false, false);
    c.Ajouter(1);
    EXPECT_THROW(a.Comparer(&c), EInvalidCast);
    EXPECT_THROW(a.AjouterTout(&c), EInvalidCast);
    EXPECT_THROW(a.RetirerTout(&c), EInvalidCast);
    EXPECT_THROW(a.Assigner(&c, nullptr), EInvalidCast);
    EXPECT_EQ(a.GetNombreElements(), 0) << "Assigner has emptied the target first";
    EXPECT_THROW(a.Assigner(nullptr, nullptr), std::invalid_argument);
}

// An embedded NUL and an empty text must survive a round trip. The read-back's total of 6 is slot
// 4 rounded up to pages of 3, so page size and capacity come from the stream.
TEST(TTemplateArray, TextArrayReadBack) {
    TArrayOfChaineTest a(3, false);
    a.EcrirePlace(std::string("a\0b", 3), 1);
    a.EcrirePlace("", 4);
    TBinaryFormatter f(nullptr, nullptr, false);
    a.Serialiser(&f, nullptr);
    f.SetPosition(0);
    TArrayOfChaineTest relu{TConstructionVierge{}};
    relu.Deserialiser(&f, nullptr);
    EXPECT_EQ(relu.Comparer(&a), 0);
    EXPECT_EQ(relu.LirePlace(1), std::string("a\0b", 3));
    EXPECT_EQ(relu.GetNombreTotalElements(), 6);
}

// --- The generic slot operations of the array core, which the paged array uses, on the sparse storage.

class TArrayGeneriqueTest : public TArrayOfCardinal {
  public:
    using Core = TTemplateCustomArray<TMethodesCardinal>;
    // Routes the slot deletion, insertion and exchange to the generic TTemplateCustomArray
    // versions, so the table below tests those rather than the cardinal array's own.
    TArrayGeneriqueTest() : TArrayOfCardinal(32, true, false, false) {}
    bool SupprimerPlace(int32_t Numero) override { return Core::SupprimerPlace(Numero); }
    bool InsererPlace(int32_t Place) override { return Core::InsererPlace(Place); }

  protected:
    void EchangerPlaces(int32_t Place1, int32_t Place2) override { Core::EchangerPlaces(Place1, Place2); }
};

// Renders slots 0..3 with '_' for a free slot; slots 1,2,_,4 give "12_4".
std::string Disposition(TArrayOfCardinal& a) {
    std::string texte;
    for (int32_t p = 0; p < 4; ++p)
        texte += a.EstPlaceLibre(p) ? std::string("_") : std::to_string(a.LirePlace(p));
    return texte;
}

// Every case starts from 12_4. Inserer at 1 stops its shift at the free slot 2, giving 1924.
// Supprimer returns whether the removed slot was occupied: slot 2 gives false, yet later slots
// still shift. Slot 3, the last occupied, is simply emptied. Slot 4 and InsererPlace(32), beyond
// the capacity, change nothing.
TEST(TTemplateCustomArray, GenericSlotOperationsMoveElementsOneByOne) {
    struct Cas {
        std::function<bool(TArrayGeneriqueTest&)> operation;
        bool resultat;
        std::string apres;
    };
    const std::vector<Cas> cas = {
        {[](TArrayGeneriqueTest& a) {
             a.Inserer(9, 1, true);
             return true;
         },
         true, "1924"},
        {[](TArrayGeneriqueTest& a) { return a.Supprimer(0, true); }, true, "2_4_"},
        {[](TArrayGeneriqueTest& a) { return a.Supprimer(2, true); }, false, "124_"},
        {[](TArrayGeneriqueTest& a) { return a.Supprimer(3, true); }, true, "12__"},
        {[](TArrayGeneriqueTest& a) { return a.Supprimer(4, true); }, false, "12_4"},
        {[](TArrayGeneriqueTest& a) { return a.InsererPlace(32); }, false, "12_4"},
        {[](TArrayGeneriqueTest& a) {
             a.Echanger(0, 2, true);
             return true;
         },
         true, "_214"},
        {[](TArrayGeneriqueTest& a) {
             a.Echanger(0, 3, true);
             return true;
         },
         true, "42_1"},
    };
    for (size_t i = 0; i < cas.size(); ++i) {
        TArrayGeneriqueTest a;
        a.EcrirePlace(1, 0);
        a.EcrirePlace(2, 1);
        a.EcrirePlace(4, 3);
        a.SetToujoursTrie(false);
        EXPECT_EQ(cas[i].operation(a), cas[i].resultat) << i;
        EXPECT_EQ(Disposition(a), cas[i].apres) << i;
    }
    TArrayGeneriqueTest trie;
    trie.SetToujoursTrie(true);
    trie.Ajouter(1);
    trie.Ajouter(2);
    trie.Echanger(0, 1, true);
    EXPECT_TRUE(trie.GetToujoursTrie()) << "an exchange leaves the mode as it was";
}

// --- Randomized test against a model: a map from slot to value and the capacity.

template <class V>
struct Modele {
    // Maps occupied slot to value; an absent key is a free slot.
    std::map<int32_t, V> places;
    int32_t capacite = 0;
    int32_t parPage = 32;
    bool dynamique = true;

    // Rounds n up to a whole number of pages, or to 0 when n is not positive; with parPage 7, n=8
    // gives 14. The 64-bit argument keeps p+1 from overflowing.
    int32_t Arrondi(int64_t n) const {
        return n <= 0 ? 0 : static_cast<int32_t>((n + parPage - 1) / parPage * parPage);
    }
    int32_t Dernier() const { return places.empty() ? -1 : places.rbegin()->first; }
    int32_t Nombre() const { return static_cast<int32_t>(places.size()); }
    // Shrinks or grows the capacity to the pages covering the last occupied slot, and to 0 when
    // the map is empty.
    void Ajuster() { capacite = Arrondi(Dernier() + 1); }
    // Index i names the i-th occupied slot in slot order. An index past the count maps to the
    // capacity; a negative index or an empty model gives -1.
    int32_t PlaceDe(int32_t indice) const {
        if (places.empty() || indice < 0) return -1;
        if (indice >= Nombre()) return capacite;
        return std::next(places.begin(), indice)->first;
    }
    void Ecrire(const V& v, int32_t p) {
        if (p >= capacite) capacite = Arrondi(int64_t{p} + 1);
        places[p] = v;
    }
    // Only a dynamic array gives back pages when a slot is emptied.
    void EffacerPlace(int32_t p) {
        places.erase(p);
        if (dynamique) Ajuster();
    }
    // Shifts every later slot down one and returns whether p was occupied. With slots
    // {0:a,2:b,5:c}, Supprimer(2) gives {0:a,4:c} and true. The last occupied slot is just
    // emptied, and a slot past it is refused.
    bool Supprimer(int32_t p) {
        if (p < 0 || p >= capacite || p > Dernier()) return false;
        if (p == Dernier()) {
            EffacerPlace(p);
            return true;
        }
        const bool occupe = places.count(p) != 0;
        std::map<int32_t, V> apres;
        for (const auto& [k, v] : places)
            if (k != p) apres[k < p ? k : k - 1] = v;
        places = std::move(apres);
        Ajuster();
        return occupe;
    }
    // When the last slot is occupied, one page is added first; e.g. 32 slots with slot 31 used
    // become 64. Later slots shift up only when p lies within the occupied range.
    void Inserer(const V& v, int32_t p) {
        if (!places.empty() && Dernier() == capacite - 1) capacite = Arrondi(int64_t{capacite} + 1);
        if (p < capacite && p <= Dernier()) {
            std::map<int32_t, V> apres;
            for (const auto& [k, w] : places)
                apres[k < p ? k : k + 1] = w;
            places = std::move(apres);
        }
        Ecrire(v, p);
    }
    // Returns the capacity when every slot is occupied.
    int32_t PremiereLibre() const {
        int32_t p = 0;
        while (p < capacite && places.count(p))
            ++p;
        return p;
    }
};

// PlaceVersIndice must equal the number of occupied slots at or before p, minus one. With slots
// {1,4} occupied, p=3 gives 0 and p=0 gives -1.
template <class A, class V>
void Verifier(A& a, const Modele<V>& m, const std::string& etape) {
    ASSERT_EQ(a.GetNombreTotalElements(), m.capacite) << etape;
    ASSERT_EQ(a.GetNombreElements(), m.Nombre()) << etape;
    for (int32_t p = 0; p < m.capacite; ++p) {
        const auto it = m.places.find(p);
        ASSERT_EQ(a.EstPlaceLibre(p), it == m.places.end()) << etape << " slot " << p;
        ASSERT_EQ(a.LirePlace(p), it == m.places.end() ? V{} : it->second) << etape << " slot " << p;
        ASSERT_EQ(a.PlaceVersIndice(p),
                  static_cast<int32_t>(std::distance(m.places.begin(), m.places.upper_bound(p))) - 1)
            << etape << " slot " << p;
    }
    for (int32_t i = -1; i <= m.Nombre(); ++i)
        ASSERT_EQ(a.IndiceVersPlace(i), m.PlaceDe(i)) << etape << " index " << i;
    ASSERT_EQ(a.PremierePlaceLibre(), m.PremiereLibre()) << etape;
}

// The seed picks a page size of 1, 7 or 32 and the dynamic mode. au draws a uniform integer in
// [de, a_] inclusive. Each step applies one of 16 operations to both the array and the model, then
// verifies.
template <class A, class V>
void ContreLeModele(std::function<std::unique_ptr<A>(int32_t, bool)> creer, std::function<V(uint32_t)> valeur,
                    uint32_t graine) {
    std::mt19937 alea(graine);
    Modele<V> m;
    m.parPage = std::vector<int32_t>{1, 7, 32}[alea() % 3];
    m.dynamique = alea() % 2 == 0;
    std::unique_ptr<A> a = creer(m.parPage, m.dynamique);
    auto au = [&](int32_t de, int32_t a_) {
        return de + static_cast<int32_t>(alea() % static_cast<uint32_t>(a_ - de + 1));
    };
    for (int etape = 0; etape < 1500; ++etape) {
        const int32_t c = m.capacite;
        const int32_t n = m.Nombre();
        // Lets slot numbers reach two pages past the capacity while the array is small; once it
        // exceeds 200 slots the margin drops to 0, bounding growth.
        const int32_t marge = c > 200 ? 0 : 2 * m.parPage;
        const V v = valeur(alea() % 40);
        const int op = static_cast<int>(alea() % 16);
        std::string nom = std::to_string(etape) + " op " + std::to_string(op);
        switch (op) {
            case 0:
            case 1: {
                const int32_t p = au(0, c + marge);
                a->EcrirePlace(v, p);
                m.Ecrire(v, p);
                break;
            }
            // ViderPlace empties without touching the capacity, even in dynamic mode, and an
            // out-of-range slot changes nothing in either.
            case 2: {
                const int32_t p = au(-2, c + 2);
                a->ViderPlace(p);
                m.places.erase(p);
                break;
            }
            case 3: {
                const int32_t p = au(0, c + 2);
                a->Effacer(p, true);
                m.EffacerPlace(p);
                break;
            }
            case 4: {
                const int32_t i = au(-1, n + 1);
                a->Effacer(i, false);
                const int32_t p = m.PlaceDe(i);
                if (p != -1) m.EffacerPlace(p);
                break;
            }
            case 5:
            case 6: {
                const int32_t attendu = m.PremiereLibre();
                ASSERT_EQ(a->Ajouter(v), attendu) << nom;
                m.Ecrire(v, attendu);
                break;
            }
            // Ajouter must return the first free slot, the capacity itself when the array is full.
            case 7: {
                const int32_t p = au(-1, c + 1);
                ASSERT_EQ(a->Supprimer(p, true), m.Supprimer(p)) << nom;
                break;
            }
            case 8: {
                const int32_t i = au(-1, n + 1);
                const int32_t p = m.PlaceDe(i);
                ASSERT_EQ(a->Supprimer(i, false), p != -1 && m.Supprimer(p)) << nom;
                break;
            }
            case 9: {
                const int32_t p = au(0, c + marge / 2);
                a->Inserer(v, p, true);
                m.Inserer(v, p);
                break;
            }
            case 10: {
                const int32_t i = au(-1, n + 1);
                a->Inserer(v, i, false);
                const int32_t p = m.PlaceDe(i);
                if (p == -1)
                    m.Ecrire(v, m.PremiereLibre());
                else
                    m.Inserer(v, p);
                break;
            }
            case 11: {
                const int32_t p1 = au(-1, c);
                const int32_t p2 = au(-1, c);
                a->Echanger(p1, p2, true);
                // Exchanges outside the capacity, or of a slot with itself, change nothing; a free
                // slot swaps as an absence.
                if (p1 != p2 && p1 >= 0 && p2 >= 0 && p1 < c && p2 < c) {
                    auto n1 = m.places.extract(p1);
                    auto n2 = m.places.extract(p2);
                    if (n1) {
                        n1.key() = p2;
                        m.places.insert(std::move(n1));
                    }
                    if (n2) {
                        n2.key() = p1;
                        m.places.insert(std::move(n2));
                    }
                }
                break;
            }
            case 12: {
                const int32_t depuis = au(0, std::max(c - 1, 0));
                int32_t vers = au(0, c + 2);
                a->Deplacer(depuis, vers, true);
                // Deplacer is modelled as a removal followed by an insertion. The target drops by
                // one when it lay after the source, because the removal shifted it; a free source
                // leaves a free slot at the target.
                if (vers != depuis && depuis < c) {
                    const auto it = m.places.find(depuis);
                    const bool vide = it == m.places.end();
                    const V w = vide ? V{} : it->second;
                    m.Supprimer(depuis);
                    if (vers > depuis) --vers;
                    m.Inserer(w, vers);
                    if (vide) m.places.erase(vers);
                }
                break;
            }
            case 13: {
                a->Tasser();
                // Tasser renumbers occupied slots 0..n-1 only when a gap precedes the last one; an
                // already dense array is left untouched, capacity included.
                if (m.PremiereLibre() < m.Nombre()) {
                    std::map<int32_t, V> apres;
                    int32_t k = 0;
                    for (const auto& [p, w] : m.places)
                        apres[k++] = w;
                    m.places = std::move(apres);
                    m.Ajuster();
                }
                break;
            }
            case 14: {
                const int32_t nouvelle = au(0, c + marge);
                a->SetNombreTotalElements(nouvelle);
                // The requested size is rounded up to whole pages, and every slot at or beyond it
                // is dropped.
                m.capacite = m.Arrondi(nouvelle);
                m.places.erase(m.places.lower_bound(m.capacite), m.places.end());
                break;
            }
            default: {
                // Trier sorts the values but keeps the set of occupied slots: the sorted values
                // are written back into the same slots in slot order.
                a->Trier();
                std::vector<V> valeurs;
                for (const auto& [p, w] : m.places)
                    valeurs.push_back(w);
                std::sort(valeurs.begin(), valeurs.end());
                size_t k = 0;
                for (auto& [p, w] : m.places)
                    w = valeurs[k++];
                break;
            }
        }
        Verifier(*a, m, nom);
        // An ASSERT inside Verifier returns only from Verifier, so the driver must stop itself at
        // the first fatal failure.
        if (::testing::Test::HasFatalFailure()) return;
        if (etape % 100 == 0) {
            TBinaryFormatter f(nullptr, nullptr, false);
            a->Serialiser(&f, nullptr);
            f.SetPosition(0);
            // The read-back target is created with pages of 5 and dynamic mode, so matching the
            // model proves those settings come from the stream.
            std::unique_ptr<A> relu = creer(5, true);
            relu->Deserialiser(&f, nullptr);
            Verifier(*relu, m, nom + " read back");
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

TEST(TTemplateArray, CardinalArrayAgainstAModel) {
    for (uint32_t graine = 1; graine <= 12; ++graine) {
        SCOPED_TRACE(graine);
        ContreLeModele<TArrayOfCardinal, uint32_t>(
            [](int32_t p, bool d) { return std::make_unique<TArrayOfCardinal>(p, d, false, false); },
            [](uint32_t v) { return v; }, graine);
        if (HasFatalFailure()) return;
    }
}

TEST(TTemplateArray, TextArrayAgainstAModel) {
    for (uint32_t graine = 100; graine <= 104; ++graine) {
        SCOPED_TRACE(graine);
        ContreLeModele<TArrayOfChaineTest, std::string>(
            [](int32_t p, bool d) { return std::make_unique<TArrayOfChaineTest>(p, d); },
            [](uint32_t v) { return "texte " + std::to_string(v); }, graine);
        if (HasFatalFailure()) return;
    }
}

// Sorted mode against a multiset: Ajouter, Retirer, Effacer by index and the searches.
TEST(TTemplateArray, SortedCardinalArrayAgainstAMultiset) {
    for (uint32_t graine = 1; graine <= 8; ++graine) {
        SCOPED_TRACE(graine);
        std::mt19937 alea(graine);
        const bool inverse = graine % 2 == 0;
        const bool doublons = graine % 4 < 2;
        TArrayOfCardinal a(32, true, false, false);
        a.SetToujoursTrie(true);
        a.SetTriInverse(inverse);
        a.SetAvecDoublons(doublons);
        std::multiset<uint32_t> m;
        for (int etape = 0; etape < 2000; ++etape) {
            const uint32_t v = alea() % 60;
            switch (alea() % 4) {
                case 0:
                case 1: {
                    const int32_t r = a.Ajouter(v);
                    if (!doublons && m.count(v)) {
                        ASSERT_EQ(r, -1);
                    } else {
                        m.insert(v);
                        ASSERT_GE(r, 0);
                        ASSERT_EQ(a.Lire(r), v);
                    }
                    break;
                }
                case 2: {
                    const auto it = m.find(v);
                    ASSERT_EQ(a.Retirer(v), it != m.end());
                    if (it != m.end()) m.erase(it);
                    break;
                }
                default: {
                    if (m.empty()) break;
                    const auto i = static_cast<int32_t>(alea() % m.size());
                    const uint32_t w = a.Lire(i);
                    a.Effacer(i, false);
                    m.erase(m.find(w));
                    break;
                }
            }
            std::vector<uint32_t> attendu(m.begin(), m.end());
            if (inverse) std::reverse(attendu.begin(), attendu.end());
            ASSERT_EQ(a.GetNombreElements(), static_cast<int32_t>(attendu.size()));
            for (size_t i = 0; i < attendu.size(); ++i)
                ASSERT_EQ(a.LirePlace(static_cast<int32_t>(i)), attendu[i]) << etape;
            int32_t position = -5;
            const bool trouve = a.Chercher(v, position, -1);
            ASSERT_EQ(trouve, m.count(v) != 0);
            const auto borne = inverse ? std::lower_bound(attendu.begin(), attendu.end(), v, std::greater<>())
                                       : std::lower_bound(attendu.begin(), attendu.end(), v);
            if (trouve)
                ASSERT_EQ(a.Lire(position), v);
            else
                ASSERT_EQ(position, borne - attendu.begin());
            ASSERT_TRUE(a.GetToujoursTrie());
        }
    }
}

}  // namespace
