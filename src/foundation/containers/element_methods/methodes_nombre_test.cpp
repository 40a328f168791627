/*
 * Runs every family of number element methods through one typed suite. Each family struct bundles
 * the element methods, its sparse, paged and fixed array classes, their registered names and
 * tables of cases, and each TYPED_TEST walks those tables. Streams go through a TBinaryFormatter
 * that writes into its own memory and is rewound with SetPosition(0) before reading. The fixture
 * pins the decimal separator to a full stop around each typed test, so the expected texts do not
 * depend on the locale. Plain tests at the end each pin one edge case by value.
 */
#include "foundation/containers/element_methods/methodes_nombre.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/containers/arrays/array_of_booleen.h"
#include "foundation/containers/arrays/array_of_double.h"
#include "foundation/containers/arrays/array_of_duree.h"
#include "foundation/containers/arrays/array_of_int64.h"
#include "foundation/containers/arrays/array_of_integer.h"
#include "foundation/containers/arrays/array_of_real.h"
#include "foundation/containers/arrays/array_of_single.h"
#include "foundation/containers/arrays/array_of_tdatetime.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/object/objet_interfacable.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/text/texte_nombre.h"
#include "foundation/trace/traceur.h"
#include "platform/streams/flux_bloc.h"
#include "platform/streams/flux_erreurs.h"

namespace {

using Octets = std::vector<uint8_t>;

// Quiet NaN and infinities for the floating-point comparison tables; kNaNf is the Single NaN, so
// the Single rows need no conversion.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();

// An interface that a duration may carry; nothing ever calls it.
IInterface* Interface() {
    // A function-local static gives every call the same address, so tests can compare a duration's
    // Reference against it.
    static TObjetInterfacable objet;
    return &objet;
}

// Builds a duration with value v and an optional interface reference; nullptr is the reference
// that Lire and ViderPlace leave behind.
TypeDureeStockee D(double v, IInterface* i = nullptr) {
    return TypeDureeStockee{v, i};
}

// Same bits: floats bit for bit (NaN included), durations with their interface reference.
template <class T>
bool MemesBits(const T& a, const T& b) {
    // Compares object bytes instead of using ==, so NaN matches NaN, -0.0 differs from 0.0, and a
    // duration's Reference must match as well as its Valeur.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The cases of one family. Flux: an element and its bytes on a stream. Traces: an element and its dump with
// a tracer at level 0. Comparaisons: Comparer(a, b). Valeurs: elements for the round trips, an empty slot
// between each two.
template <class M, class A, class P, class X>
struct Famille {
    using Methodes = M;
    using Array = A;
    using Paged = P;
    using Fixed = X;
    using T = typename M::Type;
    // An element and the exact bytes one Ecrire must produce; the stream test also rereads those
    // bytes, then the same bytes minus the last one.
    struct Flux {
        T valeur;
        Octets octets;
    };
    // An element and its whole Tracer output at level 0: the type line, then the indented Valeur
    // line; VersTexte is checked against the part after "Valeur = ".
    struct Trace {
        T valeur;
        std::string texte;
    };
    // One ordered pair and the expected sign of Comparer(a, b); the reversed pair must give the
    // negated sign, so every row has to hold both ways.
    struct Comparaison {
        T a, b;
        int8_t attendu;
    };
};

struct Integer : Famille<TMethodesInteger, TArrayOfInteger, TPagedArrayOfInteger, TFixedArrayOfInteger> {
    static constexpr std::string_view NomClasse = "TArrayOfInteger";
    static constexpr std::string_view NomPaged = "TPagedArrayOfInteger";
    static constexpr std::string_view NomFixed = "TFixedArrayOfInteger";
    static constexpr bool AvecVersTexte = false;
    // Registers the family's three array classes by name; calling it more than once is allowed, as
    // StartUpRegistersTheThreeClasses checks.
    static void Initialiser() { InitialiserModuleArrayOfInteger(); }
    static std::vector<Flux> Flux() {
        return {{-5, {0xFB, 0xFF, 0xFF, 0xFF}}, {0x01020304, {4, 3, 2, 1}}, {0, {0, 0, 0, 0}}};
    }
    static std::vector<Trace> Traces() {
        return {{-5, "INTEGER\r\n  Valeur = -5\r\n"},
                {std::numeric_limits<int32_t>::min(), "INTEGER\r\n  Valeur = -2147483648\r\n"}};
    }
    static std::vector<Comparaison> Comparaisons() {
        return {{-1, 0, -1},
                {0, -1, 1},
                {7, 7, 0},
                {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), -1}};
    }
    // Round-trip values; the array tests put them at slots 0, 2, 4 or 0, 5, 10, so the number of
    // values sets how many pages those arrays span.
    static std::vector<T> Valeurs() { return {3, -7, std::numeric_limits<int32_t>::max()}; }
};

struct Int64 : Famille<TMethodesInt64, TArrayOfInt64, TPagedArrayOfInt64, TFixedArrayOfInt64> {
    static constexpr std::string_view NomClasse = "TArrayOfInt64";
    static constexpr std::string_view NomPaged = "TPagedArrayOfInt64";
    static constexpr std::string_view NomFixed = "TFixedArrayOfInt64";
    static constexpr bool AvecVersTexte = false;
    static void Initialiser() { InitialiserModuleArrayOfInt64(); }
    static std::vector<Flux> Flux() {
        return {{-2, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
                {0x0102030405060708, {8, 7, 6, 5, 4, 3, 2, 1}}};
    }
    static std::vector<Trace> Traces() {
        return {{-5, "INT64\r\n  Valeur = -5\r\n"},
                {std::numeric_limits<int64_t>::max(), "INT64\r\n  Valeur = 9223372036854775807\r\n"}};
    }
    static std::vector<Comparaison> Comparaisons() {
        // 1 << 40 against 1 gives +1 only in 64 bits: narrowed to 32 bits it would be 0 and sort
        // before 1.
        return {{-1, 0, -1},
                {int64_t{1} << 40, 1, 1},
                {5, 5, 0},
                {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), -1}};
    }
    // 1 << 40 needs more than 32 bits, so a round trip that dropped the high half would not return
    // it.
    static std::vector<T> Valeurs() { return {int64_t{1} << 40, -1, 0}; }
};

struct Real : Famille<TMethodesReal, TArrayOfReal, TPagedArrayOfReal, TFixedArrayOfReal> {
    static constexpr std::string_view NomClasse = "TArrayOfReal";
    static constexpr std::string_view NomPaged = "TPagedArrayOfReal";
    static constexpr std::string_view NomFixed = "TFixedArrayOfReal";
    static constexpr bool AvecVersTexte = true;
    static void Initialiser() { InitialiserModuleArrayOfReal(); }
    static std::vector<Flux> Flux() {
        return {{1.0, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}}, {-2.5, {0, 0, 0, 0, 0, 0, 0x04, 0xC0}}};
    }
    static std::vector<Trace> Traces() {
        return {{0.1, "Real\r\n  Valeur = 0.1\r\n"},
                {-1.5e20, "Real\r\n  Valeur = -1.5E20\r\n"},
                {0.0, "Real\r\n  Valeur = 0\r\n"}};
    }
    // Relative tolerance: max(min(|A|, |B|) x 1e-12, 1e-12).
    static std::vector<Comparaison> Comparaisons() {
        // Worked rows: for {1e6, 1e6 + 5e-7} the tolerance is 1e6 x 1e-12 = 1e-6, which covers
        // 5e-7; for {0, 2e-12} the minimum is 0, so the 1e-12 floor applies and 2e-12 exceeds it;
        // infinities skip the tolerance, so kInf still sorts after 1e308.
        return {{1.0, 1.0 + 1e-13, 0}, {1e6, 1e6 + 5e-7, 0},   {0, 1e-12, 0},
                {0, 2e-12, -1},        {1.0, 1.0 + 1e-11, -1}, {2, 1, 1},
                {-1e-13, 1e-13, 0},    {kInf, kInf, 0},        {-kInf, kInf, -1},
                {kInf, 1e308, 1},      {kNaN, kNaN, 0},        {kNaN, kInf, 1},
                {1, kNaN, -1}};
    }
    // nextafter(1.0, 2.0) is one step above 1.0; Comparer calls it equal to 1.0, yet the round
    // trip must keep its exact bits.
    static std::vector<T> Valeurs() { return {0.1, -1e300, std::nextafter(1.0, 2.0)}; }
};

struct Single : Famille<TMethodesSingle, TArrayOfSingle, TPagedArrayOfSingle, TFixedArrayOfSingle> {
    static constexpr std::string_view NomClasse = "TArrayOfSingle";
    static constexpr std::string_view NomPaged = "TPagedArrayOfSingle";
    static constexpr std::string_view NomFixed = "TFixedArrayOfSingle";
    static constexpr bool AvecVersTexte = true;
    static void Initialiser() { InitialiserModuleArrayOfSingle(); }
    // Widened to a double on the stream.
    static std::vector<Flux> Flux() {
        // -2.5f widens exactly, so its bytes are the same as those of the double -2.5 in the Real
        // table.
        return {{0.1f, {0, 0, 0, 0xA0, 0x99, 0x99, 0xB9, 0x3F}}, {-2.5f, {0, 0, 0, 0, 0, 0, 0x04, 0xC0}}};
    }
    static std::vector<Trace> Traces() {
        // 0.1f widened to a double shows its error at 15 significant digits, while 2.5f is exact
        // and prints short.
        return {{0.1f, "Single\r\n  Valeur = 0.100000001490116\r\n"}, {2.5f, "Single\r\n  Valeur = 2.5\r\n"}};
    }
    // Absolute tolerance 1e-9, in long double: the Single nearest 1e-9 lies just below it.
    static std::vector<Comparaison> Comparaisons() {
        // nextafter(0.5f, 1.0f) is about 6e-8 above 0.5, far beyond 1e-9, so even the smallest
        // Single step near 0.5 compares as different.
        return {{0, 1e-10f, 0},       {0.5f, std::nextafter(0.5f, 1.0f), -1},
                {1e-9f, 0, 0},        {2e-9f, 0, 1},
                {-1e-10f, 1e-10f, 0}, {1, 1, 0},
                {kNaNf, kNaNf, 0},    {kNaNf, 1, 1}};
    }
    // denorm_min and -3.0e38f check that the widened double rounds back to the same Single at both
    // ends of the range.
    static std::vector<T> Valeurs() { return {0.1f, std::numeric_limits<float>::denorm_min(), -3.0e38f}; }
};

struct Double : Famille<TMethodesDouble, TArrayOfDouble, TPagedArrayOfDouble, TFixedArrayOfDouble> {
    static constexpr std::string_view NomClasse = "TArrayOfDouble";
    static constexpr std::string_view NomPaged = "TPagedArrayOfDouble";
    static constexpr std::string_view NomFixed = "TFixedArrayOfDouble";
    static constexpr bool AvecVersTexte = true;
    static void Initialiser() { InitialiserModuleArrayOfDouble(); }
    static std::vector<Flux> Flux() { return {{1.5, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}}}; }
    static std::vector<Trace> Traces() {
        return {{0.1, "Double\r\n  Valeur = 0.1\r\n"}, {1e-5, "Double\r\n  Valeur = 1E-5\r\n"}};
    }
    // Absolute tolerance 1e-9, in long double: the Double 1e-9 lies just above it, so it differs from 0.
    static std::vector<Comparaison> Comparaisons() {
        // The tolerance is absolute: near 1e6 doubles are about 1.2e-10 apart, so 5e-10 still
        // equals 1e6 while 2e-9 differs, just as it would near 1.0.
        return {{0, 1e-9, -1},
                {0, 9.9e-10, 0},
                {1.0, 1.0 + 1e-10, 0},
                {1.0, 1.0 + 1e-9, -1},
                {1e6, 1e6 + 5e-10, 0},
                {1e6, 1e6 + 2e-9, -1},
                {3, 2, 1},
                {kInf, kInf, 0},
                {kInf, -kInf, 1},
                {kNaN, kNaN, 0},
                {-kInf, kNaN, -1}};
    }
    // -0.0 and the subnormal 1e-310 come back only if the sign bit and the subnormal bits survive,
    // which MemesBits checks.
    static std::vector<T> Valeurs() { return {0.1, -0.0, 1e-310}; }
};

struct TDateTime
    : Famille<TMethodesTDateTime, TArrayOfTDateTime, TPagedArrayOfTDateTime, TFixedArrayOfTDateTime> {
    static constexpr std::string_view NomClasse = "TArrayOfTDateTime";
    static constexpr std::string_view NomPaged = "TPagedArrayOfTDateTime";
    static constexpr std::string_view NomFixed = "TFixedArrayOfTDateTime";
    static constexpr bool AvecVersTexte = false;
    static void Initialiser() { InitialiserModuleArrayOfTDateTime(); }
    static std::vector<Flux> Flux() { return {{45000.75, {0, 0, 0, 0, 0x18, 0xF9, 0xE5, 0x40}}}; }
    static std::vector<Trace> Traces() {
        return {{0.0, "TDateTime\r\n  Valeur = 30/12/1899\r\n"},
                {45000.75, "TDateTime\r\n  Valeur = 15/03/2023 18:00:00\r\n"}};
    }
    // Exact: one millisecond apart is different.
    static std::vector<Comparaison> Comparaisons() {
        // 1.0 / 86400000 is one millisecond counted in days; 1.0 + 1e-15 is still a distinct
        // double, so the exact comparison separates it from 1.0.
        return {{45000.5, 45000.5 + 1.0 / 86400000, -1},
                {45000.5, 45000.5, 0},
                {1, 0, 1},
                {1.0, 1.0 + 1e-15, -1},
                {kNaN, kNaN, 0},
                {kNaN, 0, 1}};
    }
    // A negative day count is written and read like any other double.
    static std::vector<T> Valeurs() { return {45000.75, 0.0, -1.25}; }
};

struct Booleen : Famille<TMethodesBooleen, TArrayOfBooleen, TPagedArrayOfBooleen, TFixedArrayOfBooleen> {
    static constexpr std::string_view NomClasse = "TArrayOfBooleen";
    static constexpr std::string_view NomPaged = "TPagedArrayOfBooleen";
    static constexpr std::string_view NomFixed = "TFixedArrayOfBooleen";
    static constexpr bool AvecVersTexte = true;
    static void Initialiser() { InitialiserModuleArrayOfBooleen(); }
    // One byte per element, and no tag around it.
    static std::vector<Flux> Flux() { return {{true, {1}}, {false, {0}}}; }
    static std::vector<Trace> Traces() {
        return {{true, "Booleen\r\n  Valeur = True\r\n"}, {false, "Booleen\r\n  Valeur = False\r\n"}};
    }
    static std::vector<Comparaison> Comparaisons() {
        return {{false, true, -1}, {true, false, 1}, {true, true, 0}, {false, false, 0}};
    }
    static std::vector<T> Valeurs() { return {true, false, true}; }
};

struct Duree : Famille<TMethodesDuree, TArrayOfDuree, TPagedArrayOfDuree, TFixedArrayOfDuree> {
    static constexpr std::string_view NomClasse = "TArrayOfDuree";
    static constexpr std::string_view NomPaged = "TPagedArrayOfDuree";
    static constexpr std::string_view NomFixed = "TFixedArrayOfDuree";
    static constexpr bool AvecVersTexte = true;
    static void Initialiser() { InitialiserModuleArrayOfDuree(); }
    // Only Valeur goes on the stream.
    static std::vector<Flux> Flux() {
        return {{D(1.5), {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}}, {D(-0.25), {0, 0, 0, 0, 0, 0, 0xD0, 0xBF}}};
    }
    static std::vector<Trace> Traces() {
        // The interface on the first row does not change the text; 1e-13 shows as 0 and NaN as NAN
        // in the debugging duration text.
        return {{D(1.5, Interface()), "TypeDureeStockee\r\n  Valeur = 1.5 soit 1 jour 12 heures\r\n"},
                {D(1e-13), "TypeDureeStockee\r\n  Valeur = 0\r\n"},
                {D(kNaN), "TypeDureeStockee\r\n  Valeur = NAN\r\n"}};
    }
    // The duration tolerance on Valeur; the interface plays no part.
    static std::vector<Comparaison> Comparaisons() {
        return {
            {D(1.0), D(1.0 + 1e-13), 0},      {D(1.0), D(1.0 + 1e-11), -1}, {D(1.0, Interface()), D(1.0), 0},
            {D(2.0), D(1.0, Interface()), 1}, {D(kNaN), D(kNaN), 0},        {D(kNaN), D(kInf), 1}};
    }
    // -kInf comes back because only Valeur travels, as a plain double; with no interface,
    // Reference reads back as nullptr and matches.
    static std::vector<T> Valeurs() { return {D(1.5), D(-kInf), D(0.25)}; }
};

// Value texts follow the locale's decimal separator: the tests fix it and put it back.
template <class F>
class FamillesNombre : public ::testing::Test {
  protected:
    // Saves the current separator before forcing '.', so TearDown puts it back after the test,
    // pass or fail.
    void SetUp() override {
        separateur_ = detail::SeparateurDecimal();
        detail::SetSeparateurDecimal('.');
    }
    void TearDown() override { detail::SetSeparateurDecimal(separateur_); }

  private:
    char separateur_ = '.';
};

using Familles = ::testing::Types<Integer, Int64, Real, Single, Double, TDateTime, Booleen, Duree>;
// Each TYPED_TEST below runs once per family listed in Familles, with TypeParam the family struct.
TYPED_TEST_SUITE(FamillesNombre, Familles);

TYPED_TEST(FamillesNombre, OneElementOnAStream) {
    using M = typename TypeParam::Methodes;
    for (const auto& c : TypeParam::Flux()) {
        // With no stream the formatter writes into its own memory, which GetMemoire and GetTaille
        // expose.
        TBinaryFormatter f(nullptr, nullptr, false);
        M::Ecrire(c.valeur, &f, nullptr);
        // The bytes must match exactly: no tag or size precedes the element.
        EXPECT_EQ(Octets(f.GetMemoire(), f.GetMemoire() + f.GetTaille()), c.octets) << M::TexteType;
        f.SetPosition(0);
        EXPECT_TRUE(MemesBits(M::Lire(&f, nullptr), c.valeur)) << M::TexteType;
        // After one element the formatter is at its end, so a second Lire finds nothing and must
        // throw.
        EXPECT_THROW(M::Lire(&f, nullptr), plateforme::EReadError) << "at the end";

        // One byte short.
        plateforme::TMemoryBlockStream court(c.octets.data(), static_cast<int64_t>(c.octets.size() - 1));
        // A block stream over all but the last byte: Lire must throw EReadError instead of
        // returning a partial value; for Booleen this stream is empty.
        TBinaryFormatter g(&court, nullptr, false);
        EXPECT_THROW(M::Lire(&g, nullptr), plateforme::EReadError) << M::TexteType;
    }
}

TYPED_TEST(FamillesNombre, ElementsComeBackBitForBit) {
    using M = typename TypeParam::Methodes;
    TBinaryFormatter f(nullptr, nullptr, false);
    const auto valeurs = TypeParam::Valeurs();
    // Values go back to back and are read in the same order; because elements carry no tag, a
    // wrong width would shift every later read.
    for (const auto& v : valeurs)
        M::Ecrire(v, &f, nullptr);
    f.SetPosition(0);
    for (const auto& v : valeurs)
        EXPECT_TRUE(MemesBits(M::Lire(&f, nullptr), v)) << M::TexteType;
}

TYPED_TEST(FamillesNombre, DumpOfOneElement) {
    using M = typename TypeParam::Methodes;
    // A fresh tracer sits at level 0, so the dump has no leading indentation.
    TCustomTraceur traceur;
    for (const auto& c : TypeParam::Traces())
        EXPECT_EQ(M::Tracer(c.valeur, false, &traceur), c.texte);
    // Tracer must leave the tracer's level as it found it.
    EXPECT_EQ(traceur.Niveau(), 0);
    traceur.SetNiveau(1);
    const auto c = TypeParam::Traces().front();
    // At level 1 both lines gain two leading spaces; the expected text is split after its first
    // newline, at the end of the type line.
    EXPECT_EQ(M::Tracer(c.valeur, true, &traceur), "  " + c.texte.substr(0, c.texte.find('\n') + 1) + "  " +
                                                       c.texte.substr(c.texte.find('\n') + 1));
    // A null tracer still yields a non-empty dump.
    EXPECT_FALSE(M::Tracer(c.valeur, false, nullptr).empty()) << "the default tracer";
}

TYPED_TEST(FamillesNombre, VersTexteWhereTheFamilyHasOne) {
    using M = typename TypeParam::Methodes;
    // Detects at compile time whether VersTexte exists; its requires clause removes it where
    // AvecVersTexte is false: Integer, Int64 and TDateTime.
    constexpr bool aVersTexte = requires(typename M::Type v) {
        M::VersTexte(v);
    };
    EXPECT_EQ(aVersTexte, TypeParam::AvecVersTexte);
    // if constexpr keeps the VersTexte calls out of families without it, where they would not
    // compile.
    if constexpr (aVersTexte) {
        for (const auto& c : TypeParam::Traces()) {
            // Skips the nine characters of "Valeur = " and keeps the trailing CRLF, which
            // VersTexte lacks, hence the "\r\n" added below.
            const std::string ligne = c.texte.substr(c.texte.find("Valeur = ") + 9);
            EXPECT_EQ(M::VersTexte(c.valeur) + "\r\n", ligne);
        }
    }
}

TYPED_TEST(FamillesNombre, Comparisons) {
    using M = typename TypeParam::Methodes;
    int ligne = 0;
    for (const auto& c : TypeParam::Comparaisons()) {
        // Comparer ignores its last two arguments; different pairs in each direction show they
        // play no part.
        EXPECT_EQ(M::Comparer(c.a, c.b, 3, 4), c.attendu) << M::TexteType << " case " << ligne;
        // The reversed pair must negate the result, NaN rows included.
        EXPECT_EQ(M::Comparer(c.b, c.a, 0, 0), -c.attendu)
            << M::TexteType << " case " << ligne << " reversed";
        ++ligne;
    }
}

TYPED_TEST(FamillesNombre, EmptyValueCopyAndCreation) {
    using M = typename TypeParam::Methodes;
    using T = typename M::Type;
    const T zero{};
    // ValeurVide must have the bytes of a value-initialised element.
    EXPECT_TRUE(MemesBits(M::ValeurVide(), zero));

    const T source = TypeParam::Valeurs().front();
    T destination{};
    // Copier takes a null context and must give a bit-for-bit copy.
    M::Copier(source, destination, nullptr);
    EXPECT_TRUE(MemesBits(destination, source));

    // Elements per page, Dynamique, LibererElements and Temporaire; the first three are read back
    // through the getters below.
    auto a = M::CreerArray(8, false, true, false);
    static_assert(std::is_same_v<decltype(a), std::unique_ptr<typename TypeParam::Array>>);
    EXPECT_EQ(a->ClassName(), TypeParam::NomClasse);
    EXPECT_EQ(a->GetElementsParPage(), 8);
    EXPECT_FALSE(a->GetDynamique());
    EXPECT_TRUE(a->GetLibererElements());

    // An emptied slot holds the empty value; slots that were never written hold zeros.
    a->EcrirePlace(source, 2);
    EXPECT_TRUE(MemesBits(a->LirePlace(2), source));
    // ViderPlace frees the slot and leaves the empty value in it, so a duration also loses its
    // interface.
    a->ViderPlace(2);
    EXPECT_TRUE(a->EstPlaceLibre(2));
    EXPECT_TRUE(MemesBits(a->LirePlace(2), M::ValeurVide()));
    // Slot 7 lies in the first page of 8 but was never written, so it must read as zero.
    EXPECT_TRUE(MemesBits(a->LirePlace(7), zero));
}

TYPED_TEST(FamillesNombre, SortedArrayFollowsTheComparison) {
    using A = typename TypeParam::Array;
    for (const auto& c : TypeParam::Comparaisons()) {
        // Only unequal pairs are used, so where the second element lands is fixed by the
        // comparison.
        if (c.attendu == 0) continue;
        A a(32, true, false, false);
        a.SetToujoursTrie(true);
        a.Ajouter(c.b);
        // With b already in, Ajouter(a) answers where a landed: index 0 when a sorts before b, 1
        // after it.
        EXPECT_EQ(a.Ajouter(c.a), c.attendu < 0 ? 0 : 1);
        // With the order reversed, the greater element comes first: b when a sorts before it,
        // otherwise a.
        a.SetTriInverse(true);
        EXPECT_TRUE(MemesBits(a.Lire(0), c.attendu < 0 ? c.b : c.a));
    }
    // An array that refuses duplicates refuses an element comparing equal.
    for (const auto& c : TypeParam::Comparaisons()) {
        A a(32, true, false, false);
        // With duplicates refused, equality follows the family's Comparer, so tolerance-equal
        // Reals or Durees are refused too.
        a.SetAvecDoublons(false);
        ASSERT_EQ(a.Ajouter(c.a), 0);
        // -1 means refused; an unequal element goes to index 1 because this array is not kept
        // sorted.
        EXPECT_EQ(a.Ajouter(c.b), c.attendu == 0 ? -1 : 1);
    }
}

// Writes a as an object and reads it back; the class name leads the stream.
template <class A>
std::unique_ptr<TObject> RelireParNom(A& a, std::string_view nomClasse) {
    // The class name follows the first four bytes of the stream, which is where the check below
    // reads it.
    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(&a, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.GetMemoire()) + 4, nomClasse.size()), nomClasse);
    f.SetPosition(0);
    // The unique_ptr takes ownership of the object that LireObjet returns.
    std::unique_ptr<TObject> relu(f.LireObjet(nullptr));
    // Reading must consume the whole stream, leaving no byte over.
    EXPECT_EQ(f.GetPosition(), f.GetTaille());
    return relu;
}

template <class A, class B>
void ExpectMemesPlaces(A& attendu, B& lu) {
    // Counts are checked first, with ASSERT, so the loop never reads past the end of a shorter
    // array.
    ASSERT_EQ(lu.GetNombreTotalElements(), attendu.GetNombreTotalElements());
    EXPECT_EQ(lu.GetNombreElements(), attendu.GetNombreElements());
    for (int32_t p = 0; p < attendu.GetNombreTotalElements(); ++p) {
        EXPECT_EQ(lu.EstPlaceLibre(p), attendu.EstPlaceLibre(p)) << p;
        EXPECT_TRUE(MemesBits(lu.LirePlace(p), attendu.LirePlace(p))) << p;
    }
}

TYPED_TEST(FamillesNombre, ArrayReadBackByClassName) {
    using A = typename TypeParam::Array;
    TypeParam::Initialiser();
    A a(4, true, false, false);
    // Values at slots 0, 2 and 4 leave slots 1 and 3 free; with 4 per page the array spans two
    // pages.
    const auto valeurs = TypeParam::Valeurs();
    for (size_t i = 0; i < valeurs.size(); ++i)
        a.EcrirePlace(valeurs[i], static_cast<int32_t>(2 * i));
    // A comparison criterion other than the default must come back with the array.
    a.SetCritereComparaison(-3);
    auto relu = RelireParNom(a, TypeParam::NomClasse);
    auto* b = dynamic_cast<A*>(relu.get());
    ASSERT_NE(b, nullptr);
    ExpectMemesPlaces(a, *b);
    EXPECT_EQ(b->GetCritereComparaison(), -3);
    // The read-back array and the original must compare equal.
    EXPECT_EQ(b->Comparer(&a), 0);
}

TYPED_TEST(FamillesNombre, StartUpRegistersTheThreeClasses) {
    TypeParam::Initialiser();
    // A second Initialiser must change nothing: each name still resolves to its class.
    TypeParam::Initialiser();
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver(TypeParam::NomClasse), TypeParam::Array::Classe());
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver(TypeParam::NomPaged), TypeParam::Paged::Classe());
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver(TypeParam::NomFixed), TypeParam::Fixed::Classe());
    // All three classes descend from TCustomArray.
    for (TClass c : {TypeParam::Array::Classe(), TypeParam::Paged::Classe(), TypeParam::Fixed::Classe()})
        EXPECT_TRUE(c->InheritsFrom(TCustomArray::Classe()));
}

// The pages travel under the sparse class's name, so a paged array holding pages reads back.
TYPED_TEST(FamillesNombre, PagedArrayWithPagesReadBackByClassName) {
    using P = typename TypeParam::Paged;
    TypeParam::Initialiser();
    P a(4, true, false, false);
    const auto valeurs = TypeParam::Valeurs();
    for (size_t i = 0; i < valeurs.size(); ++i)
        a.EcrirePlace(valeurs[i], static_cast<int32_t>(5 * i));
    // Values at slots 0, 5 and 10 with 4 per page reach the third page, so the total is 12 slots,
    // and the free slots between the values stay free.
    EXPECT_EQ(a.GetNombreTotalElements(), 12);
    auto relu = RelireParNom(a, TypeParam::NomPaged);
    auto* b = dynamic_cast<P*>(relu.get());
    ASSERT_NE(b, nullptr);
    ExpectMemesPlaces(a, *b);
    EXPECT_EQ(b->Comparer(&a), 0);
}

TYPED_TEST(FamillesNombre, FixedArrayHoldsZerosThenReadsBackByClassName) {
    using X = typename TypeParam::Fixed;
    using T = typename TypeParam::Methodes::Type;
    TypeParam::Initialiser();
    // A fixed array of 3 counts all 3 elements from the start, has 3 as its maximum, and holds
    // zero elements.
    X a(3, false, false);
    EXPECT_EQ(a.GetNombreElements(), 3);
    EXPECT_EQ(a.GetMaximum(), 3);
    for (int32_t p = 0; p < 3; ++p)
        EXPECT_TRUE(MemesBits(a.LirePlace(p), T{})) << p;
    const auto valeurs = TypeParam::Valeurs();
    a.EcrirePlace(valeurs[0], 0);
    a.EcrirePlace(valeurs[2], 2);
    // Slot 1 is emptied, so the read-back must reproduce a free slot between two written ones.
    a.ViderPlace(1);
    auto relu = RelireParNom(a, TypeParam::NomFixed);
    auto* b = dynamic_cast<X*>(relu.get());
    ASSERT_NE(b, nullptr);
    ExpectMemesPlaces(a, *b);
    // The fixed array read back reports 32 elements per page and is not dynamic.
    EXPECT_EQ(b->GetElementsParPage(), 32);
    EXPECT_FALSE(b->GetDynamique());
}

// Edge cases named by value.

TEST(FamillesNombreCas, SortedInt64PutsMinusOneBeforeZero) {
    TArrayOfInt64 a(32, true, false, false);
    // Always sorted: elements take their signed order, whatever order they were added in.
    a.SetToujoursTrie(true);
    a.Ajouter(0);
    a.Ajouter(-1);
    a.Ajouter(int64_t{1} << 40);
    EXPECT_EQ(a.Lire(0), -1);
    EXPECT_EQ(a.Lire(1), 0);
    EXPECT_EQ(a.Lire(2), int64_t{1} << 40);
}

TEST(FamillesNombreCas, RealArrayRefusingDuplicates) {
    TArrayOfReal a(32, true, false, false);
    a.SetAvecDoublons(false);
    EXPECT_EQ(a.Ajouter(1.0), 0);
    // 1.0 + 1e-13 lies within 1e-12 of 1.0 and is refused; 0.0 and 2e-12 differ by more than the
    // 1e-12 floor, so they go in at 1 and 2, three elements in all.
    EXPECT_EQ(a.Ajouter(1.0 + 1e-13), -1);
    EXPECT_EQ(a.Ajouter(0.0), 1);
    EXPECT_EQ(a.Ajouter(2e-12), 2);
    EXPECT_EQ(a.GetNombreElements(), 3);
}

TEST(FamillesNombreCas, SingleReadFromADoubleOutsideItsRange) {
    struct Cas {
        double lu;
        float attendu;
    };
    const float maxi = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    // 1e300 and -1e300 become the infinity of their sign, 1e-300 becomes 0, and the largest Single
    // times 1 + 1e-9 is within half a unit of it, so it reads as that largest Single.
    for (const Cas c : {Cas{1e300, inf}, Cas{-1e300, -inf}, Cas{1e-300, 0.0f}, Cas{0.1, 0.1f},
                        Cas{static_cast<double>(maxi) * (1 + 1e-9), maxi}}) {
        TBinaryFormatter f(nullptr, nullptr, false);
        f.EcrireDouble(c.lu);
        f.SetPosition(0);
        EXPECT_EQ(TMethodesSingle::Lire(&f, nullptr), c.attendu) << c.lu;
    }
}

TEST(FamillesNombreCas, ValueTextsFollowTheLocaleSeparator) {
    // This plain TEST has no fixture, so it saves the separator itself and restores it at the end.
    const char avant = detail::SeparateurDecimal();
    // With a comma, both VersTexte and the Valeur line of Tracer switch separator, a widened
    // Single included.
    detail::SetSeparateurDecimal(',');
    EXPECT_EQ(TMethodesReal::VersTexte(0.1), "0,1");
    EXPECT_EQ(TMethodesSingle::VersTexte(0.1f), "0,100000001490116");
    EXPECT_NE(TMethodesDouble::Tracer(-2.5, false, nullptr).find("Valeur = -2,5"), std::string::npos);
    // The debugging text of a duration always has a full stop.
    EXPECT_EQ(TMethodesDuree::VersTexte(D(0.5)), "0.5 soit 12 heures");
    // EXPECT failures do not stop the test, so the restore still runs after one of them.
    detail::SetSeparateurDecimal(avant);
}

TEST(FamillesNombreCas, DurationSlotsCarryTheirInterfaceUntilEmptied) {
    TArrayOfDuree a(32, true, false, false);
    a.EcrirePlace(D(2.0, Interface()), 0);
    EXPECT_EQ(a.LirePlace(0).Reference, Interface());
    TArrayOfDuree b(32, true, false, false);
    // Assigner copies the slot together with its interface reference.
    b.Assigner(&a, nullptr);
    EXPECT_EQ(b.LirePlace(0).Reference, Interface()) << "the element copy keeps the record";
    // Emptying leaves the empty duration: zero with no interface.
    a.ViderPlace(0);
    EXPECT_EQ(a.LirePlace(0).Valeur, 0.0);
    EXPECT_EQ(a.LirePlace(0).Reference, nullptr);

    // On a stream only the number travels.
    TBinaryFormatter f(nullptr, nullptr, false);
    // Serialiser writes only Valeur, so the array read back by Deserialiser holds the number with
    // no interface.
    b.Serialiser(&f, nullptr);
    f.SetPosition(0);
    TArrayOfDuree c(32, true, false, false);
    c.Deserialiser(&f, nullptr);
    EXPECT_EQ(c.LirePlace(0).Valeur, 2.0);
    EXPECT_EQ(c.LirePlace(0).Reference, nullptr);
}

}  // namespace
