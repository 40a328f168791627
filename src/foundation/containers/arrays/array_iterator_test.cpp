#include "foundation/containers/arrays/array_iterator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/containers/element_methods/array_element.h"
#include "foundation/containers/arrays/array_of_cardinal.h"
#include "foundation/containers/arrays/array_template.h"
#include "foundation/parameters/custom_parametre.h"
#include "foundation/trace/tracable.h"

namespace {

// --- A family of access-path steps: a record whose empty value is not all zeros, offering its enumerator
// the way the families that walk their arrays do.

class TArticleEssai : public TObject {
    TV_DECLARER_CLASSE(TArticleEssai)
};
TV_DEFINIR_CLASSE(TArticleEssai, TObject)

class TArticleCoursEssai : public TArticleEssai {
    TV_DECLARER_CLASSE(TArticleCoursEssai)
};
TV_DEFINIR_CLASSE(TArticleCoursEssai, TArticleEssai)

struct TypeItemInfoAccesEssai {
    TClass ClasseArticle = nullptr;
    int32_t NumeroChamp = 0;
    void* Filtre = nullptr;
    friend bool operator==(const TypeItemInfoAccesEssai&, const TypeItemInfoAccesEssai&) = default;
};

void PrintTo(const TypeItemInfoAccesEssai& v, std::ostream* os) {
    *os << "{" << (v.ClasseArticle ? v.ClasseArticle->NomClasse : "nil") << ", " << v.NumeroChamp << ", "
        << v.Filtre << "}";
}

class TArrayOfItemInfoAccesEssai;

struct TMethodesItemInfoAccesEssai {
    using Type = TypeItemInfoAccesEssai;
    using TypeArray = TArrayOfItemInfoAccesEssai;
    static constexpr std::string_view TexteType = "TypeItemInfoAcces";
    static Type ValeurVide() noexcept {
        return {TArticleEssai::Classe(), std::numeric_limits<int32_t>::max(), nullptr};
    }
    static void Copier(const Type& Source, Type& Destination, TCustomParametre*) { Destination = Source; }
    static int8_t Comparer(const Type& a, const Type& b, std::intptr_t, std::intptr_t) {
        if (a.NumeroChamp != b.NumeroChamp) return a.NumeroChamp < b.NumeroChamp ? -1 : 1;
        const std::string_view na = a.ClasseArticle ? a.ClasseArticle->NomClasse : "";
        const std::string_view nb = b.ClasseArticle ? b.ClasseArticle->NomClasse : "";
        return na < nb ? -1 : (nb < na ? 1 : 0);
    }
    static std::string Tracer(const Type& v, bool, TCustomTraceur* t) {
        return detail::TracerElement(TexteType, std::to_string(v.NumeroChamp), t);
    }
    static void Ecrire(const Type&, IFormatter*, TClasseFormat) {}
    static Type Lire(IFormatter*, TClasseFormat) { return ValeurVide(); }
};

class TEnumerateurArrayOfItemInfoAccesEssai : public TTemplateArrayIterator<TMethodesItemInfoAccesEssai> {
    TV_DECLARER_CLASSE(TEnumerateurArrayOfItemInfoAccesEssai)
    using TTemplateArrayIterator::TTemplateArrayIterator;
    ~TEnumerateurArrayOfItemInfoAccesEssai() override { ++Detruits; }
    static inline int Detruits = 0;
};
TV_DEFINIR_CLASSE(TEnumerateurArrayOfItemInfoAccesEssai, TObject)

class TArrayOfItemInfoAccesEssai : public TTemplateArray<TMethodesItemInfoAccesEssai> {
  public:
    TArrayOfItemInfoAccesEssai() : TTemplateArray(32, true, false, false) {}
    std::unique_ptr<TEnumerateurArrayOfItemInfoAccesEssai> GetEnumerator() {
        return std::make_unique<TEnumerateurArrayOfItemInfoAccesEssai>(this);
    }
    bool CompagnonCree() const { return Tracable != nullptr; }
};

using TEnumerateurCardinal = TTemplateArrayIterator<TMethodesCardinal>;

std::unique_ptr<TArrayOfCardinal> NouveauCardinal() {
    return std::make_unique<TArrayOfCardinal>(32, true, false, false);
}

using TTableauCardinal = TTemplateCustomArray<TMethodesCardinal>;

std::vector<uint32_t> Contenu(TTableauCardinal& a) {
    std::vector<uint32_t> v;
    for (int32_t i = 0; i < a.GetNombreElements(); ++i)
        v.push_back(a.Lire(i));
    return v;
}

// --- The walk.

TEST(TTemplateArrayIterator, EmptyAndNilArraysGiveAnEmptyWalkAndTheEmptyValue) {
    auto a = NouveauCardinal();
    TEnumerateurCardinal vide(a.get());
    EXPECT_EQ(vide.GetCurrent(), 0u);
    EXPECT_FALSE(vide.MoveNext());
    EXPECT_FALSE(vide.MoveNext());

    TArrayOfItemInfoAccesEssai chemins;
    auto e = chemins.GetEnumerator();
    EXPECT_EQ(e->GetCurrent(), TMethodesItemInfoAccesEssai::ValeurVide());
    EXPECT_FALSE(e->MoveNext());

    TEnumerateurCardinal sansTableau(nullptr);
    EXPECT_EQ(sansTableau.GetCurrent(), 0u);
    EXPECT_FALSE(sansTableau.MoveNext());
    EXPECT_EQ(sansTableau.GetCurrent(), 0u);
}

TEST(TTemplateArrayIterator, ThreeRecordsComeInSlotOrderAfterTheNullRecord) {
    TArrayOfItemInfoAccesEssai chemins;
    int filtre = 0;
    const std::vector<TypeItemInfoAccesEssai> etapes = {
        {TArticleCoursEssai::Classe(), 4, &filtre},
        {TArticleEssai::Classe(), 1, nullptr},
        {TArticleCoursEssai::Classe(), 2, nullptr},
    };
    for (const auto& etape : etapes)
        chemins.Ajouter(etape);

    auto e = chemins.GetEnumerator();
    EXPECT_EQ(e->ClassName(), "TEnumerateurArrayOfItemInfoAccesEssai");
    const TypeItemInfoAccesEssai nul = e->GetCurrent();
    EXPECT_EQ(nul.ClasseArticle, TArticleEssai::Classe());
    EXPECT_EQ(nul.NumeroChamp, 2147483647);
    EXPECT_EQ(nul.Filtre, nullptr);
    for (const auto& etape : etapes) {
        ASSERT_TRUE(e->MoveNext());
        EXPECT_EQ(e->GetCurrent(), etape);
    }
    EXPECT_FALSE(e->MoveNext());
    EXPECT_FALSE(e->MoveNext());
}

TEST(TTemplateArrayIterator, ReadingPastTheEndIsAClearError) {
    auto a = NouveauCardinal();
    a->Ajouter(7);
    TEnumerateurCardinal e(a.get());
    ASSERT_TRUE(e.MoveNext());
    a->Vider();
    EXPECT_THROW(e.GetCurrent(), std::out_of_range);

    a->Ajouter(7);
    a->Ajouter(8);
    TEnumerateurCardinal fin(a.get());
    while (fin.MoveNext()) {
    }
    EXPECT_THROW(fin.GetCurrent(), std::out_of_range);
}

// Once finished, the enumerator answers False until the array grows past its position (each call moves it).
TEST(TTemplateArrayIterator, AFinishedWalkResumesOnlyPastItsPosition) {
    auto a = NouveauCardinal();
    for (uint32_t v : {10u, 20u, 30u})
        a->Ajouter(v);
    TEnumerateurCardinal e(a.get());
    while (e.MoveNext()) {
    }
    a->Ajouter(40);
    EXPECT_FALSE(e.MoveNext());
    a->Ajouter(50);
    a->Ajouter(60);
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.GetCurrent(), 60u);
    EXPECT_FALSE(e.MoveNext());
}

TEST(TTemplateArrayIterator, PositionStopsAtTheLargestIndexInsteadOfWrapping) {
    struct TEnumerateurAuBout : TEnumerateurCardinal {
        using TEnumerateurCardinal::TEnumerateurCardinal;
        void Placer(int32_t p) { Position = p; }
        int32_t Lue() const { return Position; }
    };
    auto a = NouveauCardinal();
    a->Ajouter(1);
    TEnumerateurAuBout e(a.get());
    e.Placer(std::numeric_limits<int32_t>::max() - 1);
    EXPECT_FALSE(e.MoveNext());
    EXPECT_FALSE(e.MoveNext());
    EXPECT_FALSE(e.MoveNext());
    EXPECT_EQ(e.Lue(), std::numeric_limits<int32_t>::max());
}

// --- Walks that change the array: each case walks an array built from Places (slot, value), calls Mutation
// with the current index after the element of step Pas was taken (every step when Pas is -1), and compares
// what the walk yielded and what the array holds at the end.

struct CasMutation {
    const char* Nom;
    std::vector<std::pair<int32_t, uint32_t>> Places;
    bool Trie;
    bool Inverse;
    int32_t Pas;
    std::function<void(TTableauCardinal&, int32_t)> Mutation;
    std::vector<uint32_t> Attendus;
    std::vector<uint32_t> Final;
};

const std::vector<std::pair<int32_t, uint32_t>> kQuatre = {{0, 10}, {1, 20}, {2, 30}, {3, 40}};
const std::vector<std::pair<int32_t, uint32_t>> kTrous = {{0, 10}, {3, 30}, {7, 70}};

std::vector<CasMutation> CasDeMutation() {
    using A = TTableauCardinal;
    return {
        {"no change", kQuatre, false, false, -1, nullptr, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {"holes at slots 1-2 and 4-6", kTrous, false, false, -1, nullptr, {10, 30, 70}, {10, 30, 70}},
        {"a wholly empty page between", {{1, 10}, {9, 90}}, false, false, -1, nullptr, {10, 90}, {10, 90}},
        {"Effacer of index 0 on index 1 skips the next",
         kQuatre,
         false,
         false,
         1,
         [](A& a, int32_t) { a.Effacer(0, false); },
         {10, 20, 40},
         {20, 30, 40}},
        {"Supprimer of index 0 on index 1 skips the next",
         kQuatre,
         false,
         false,
         1,
         [](A& a, int32_t) { a.Supprimer(0, false); },
         {10, 20, 40},
         {20, 30, 40}},
        {"Retirer of an earlier element skips the next",
         kQuatre,
         false,
         false,
         1,
         [](A& a, int32_t) { a.Retirer(10); },
         {10, 20, 40},
         {20, 30, 40}},
        {"Effacer of the current element skips its successor",
         kQuatre,
         false,
         false,
         1,
         [](A& a, int32_t i) { a.Effacer(i, false); },
         {10, 20, 40},
         {10, 30, 40}},
        {"Effacer of a later element: it never comes",
         kQuatre,
         false,
         false,
         0,
         [](A& a, int32_t) { a.Effacer(2, false); },
         {10, 20, 40},
         {10, 20, 40}},
        {"Ajouter into a hole before the current slot repeats the current element",
         {{0, 10}, {2, 30}, {3, 40}},
         false,
         false,
         1,
         [](A& a, int32_t) { EXPECT_EQ(a.Ajouter(25), 1); },
         {10, 30, 30, 40},
         {10, 25, 30, 40}},
        {"Ajouter after the current element is reached in turn",
         {{0, 10}, {1, 20}, {2, 30}},
         false,
         false,
         0,
         [](A& a, int32_t) { EXPECT_EQ(a.Ajouter(99), 3); },
         {10, 20, 30, 99},
         {10, 20, 30, 99}},
        {"Inserer at index 0 repeats the current element",
         {{0, 10}, {1, 20}, {2, 30}},
         false,
         false,
         1,
         [](A& a, int32_t) { a.Inserer(5, 0, false); },
         {10, 20, 20, 30},
         {5, 10, 20, 30}},
        {"Ecrire in place: the current and a later element",
         {{0, 10}, {1, 20}, {2, 30}},
         false,
         false,
         1,
         [](A& a, int32_t i) {
             a.Ecrire(i, 21);
             a.Ecrire(i + 1, 31);
         },
         {10, 20, 31},
         {10, 21, 31}},
        {"Tasser below the current slot keeps the indexes",
         kTrous,
         false,
         false,
         1,
         [](A& a, int32_t) { a.Tasser(); },
         {10, 30, 70},
         {10, 30, 70}},
        {"Vider ends the walk", kQuatre, false, false, 1, [](A& a, int32_t) { a.Vider(); }, {10, 20}, {}},
        {"removing the first element at every step ends early",
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}},
         false,
         false,
         -1,
         [](A& a, int32_t) { a.Effacer(0, false); },
         {1, 3, 5},
         {4, 5, 6}},
        {"removing the current element at every step skips every other",
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}},
         false,
         false,
         -1,
         [](A& a, int32_t i) { a.Effacer(i, false); },
         {1, 3, 5},
         {2, 4, 6}},
        {"sorted: a smaller element added repeats the current one",
         {{0, 30}, {1, 10}, {2, 20}},
         true,
         false,
         1,
         [](A& a, int32_t) { EXPECT_EQ(a.Ajouter(15), 1); },
         {10, 20, 20, 30},
         {10, 15, 20, 30}},
        {"sorted: a larger element added is reached in turn",
         {{0, 30}, {1, 10}, {2, 20}},
         true,
         false,
         0,
         [](A& a, int32_t) { a.Ajouter(25); },
         {10, 20, 25, 30},
         {10, 20, 25, 30}},
        {"sorted with holes: packed then walked in order",
         kTrous,
         true,
         false,
         -1,
         nullptr,
         {10, 30, 70},
         {10, 30, 70}},
        {"TriInverse: descending order",
         {{0, 20}, {4, 4294967295u}, {5, 10}, {9, 30}},
         true,
         true,
         -1,
         nullptr,
         {4294967295u, 30, 20, 10},
         {4294967295u, 30, 20, 10}},
        {"TriInverse: a smaller element added is reached in turn",
         {{0, 20}, {1, 10}, {2, 30}},
         true,
         true,
         0,
         [](A& a, int32_t) { a.Ajouter(15); },
         {30, 20, 15, 10},
         {30, 20, 15, 10}},
        {"TriInverse switched on mid-walk: the walk goes on by index",
         {{0, 10}, {1, 20}, {2, 30}, {3, 40}},
         true,
         false,
         1,
         [](A& a, int32_t) { a.SetTriInverse(true); },
         {10, 20, 20, 10},
         {40, 30, 20, 10}},
    };
}

// Every storage walks alike: the sparse array in one page or in pages of 4 slots, and the paged array, whose
// logical indexes run across its pages.
struct Stockage {
    const char* Nom;
    std::function<std::unique_ptr<TTableauCardinal>()> Creer;
};

const Stockage kStockages[] = {
    {"sparse", [] { return std::make_unique<TArrayOfCardinal>(32, true, false, false); }},
    {"sparse, pages of 4", [] { return std::make_unique<TArrayOfCardinal>(4, true, false, false); }},
    {"paged, pages of 4", [] { return std::make_unique<TPagedArrayOfCardinal>(4, true, false, false); }},
};

TEST(TTemplateArrayIterator, WalksThatChangeTheArray) {
    for (const Stockage& stockage : kStockages) {
        for (const CasMutation& c : CasDeMutation()) {
            SCOPED_TRACE(std::string(stockage.Nom) + ": " + c.Nom);
            auto a = stockage.Creer();
            for (const auto& [place, valeur] : c.Places)
                a->EcrirePlace(valeur, place);
            if (c.Trie) a->SetToujoursTrie(true);
            if (c.Inverse) a->SetTriInverse(true);

            std::vector<uint32_t> vus;
            TEnumerateurCardinal e(a.get());
            EXPECT_EQ(e.GetCurrent(), 0u);
            for (int32_t pas = 0; e.MoveNext(); ++pas) {
                vus.push_back(e.GetCurrent());
                if (c.Mutation && (c.Pas == -1 || c.Pas == pas)) c.Mutation(*a, pas);
                ASSERT_LT(pas, 100) << "the walk does not end";
            }
            EXPECT_EQ(vus, c.Attendus);
            EXPECT_EQ(Contenu(*a), c.Final);
            EXPECT_FALSE(e.MoveNext());
        }
    }
}

TEST(TTemplateArrayIterator, AddingAnElementAtEveryStepNeverEnds) {
    auto a = NouveauCardinal();
    a->Ajouter(1);
    TEnumerateurCardinal e(a.get());
    for (uint32_t pas = 0; pas < 1000; ++pas) {
        ASSERT_TRUE(e.MoveNext()) << pas;
        EXPECT_EQ(e.GetCurrent(), pas + 1);
        a->Ajouter(pas + 2);
    }
    EXPECT_EQ(a->GetNombreElements(), 1001);
}

TEST(TTemplateArrayIterator, LeavingALoopByAnExceptionDestroysTheEnumerator) {
    TArrayOfItemInfoAccesEssai chemins;
    for (int32_t n : {1, 2, 3})
        chemins.Ajouter({TArticleEssai::Classe(), n, nullptr});
    const int avant = TEnumerateurArrayOfItemInfoAccesEssai::Detruits;
    int32_t dernier = 0;
    auto parcourir = [&] {
        auto e = chemins.GetEnumerator();
        while (e->MoveNext()) {
            dernier = e->GetCurrent().NumeroChamp;
            if (dernier == 2) throw std::runtime_error("arrêt");
        }
    };
    EXPECT_THROW(parcourir(), std::runtime_error);
    EXPECT_EQ(dernier, 2);
    EXPECT_EQ(TEnumerateurArrayOfItemInfoAccesEssai::Detruits, avant + 1);
    ASSERT_EQ(chemins.GetNombreElements(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(chemins.Lire(i).NumeroChamp, i + 1);
}

// --- The array's interfaces.

TEST(ITemplateArray, HasNoIdentityAndAnswersTheArraysQueries) {
    using IArray = ITemplateArray<TMethodesItemInfoAccesEssai>;
    static_assert(IArray::IID == TGUID{});
    TArrayOfItemInfoAccesEssai chemins;
    IArray* interface = &chemins;
    void* trouve = &chemins;
    EXPECT_FALSE(Supports(&chemins, IArray::IID, &trouve));
    EXPECT_EQ(trouve, nullptr);
    EXPECT_FALSE(Supports(static_cast<IInterface*>(interface), IArray::IID, &trouve));

    // The base entries are the array's own: no counting, queries answered by the array.
    EXPECT_EQ(interface->_AddRef(), 1);
    EXPECT_EQ(interface->_Release(), 1);
    void* serialisable = nullptr;
    EXPECT_EQ(interface->QueryInterface(ISerializable::IID, &serialisable), S_OK);
    EXPECT_EQ(serialisable, static_cast<ISerializable*>(&chemins));

    // The trace companion comes with the first ITracable query and stays the same.
    EXPECT_FALSE(chemins.CompagnonCree());
    void* t1 = nullptr;
    EXPECT_EQ(interface->QueryInterface(ITracable::IID, &t1), S_OK);
    EXPECT_TRUE(chemins.CompagnonCree());
    TCustomTracable* compagnon = chemins.GetTracable();
    ITracable* t2 = nullptr;
    ASSERT_TRUE(Supports(&chemins, t2));
    EXPECT_EQ(t1, static_cast<void*>(t2));
    EXPECT_EQ(compagnon, chemins.GetTracable());
}

}  // namespace
