// The element methods of the array families of plain values: integers, floating-point numbers, dates,
// Booleans and stored durations. One template, TTemplateMethodesNombre<F>, gives every member that
// methodes_cardinal.h lists, from a small description F of the family; each family is a named instance.
//
//   element methods    element            type text           comparison            one element on a stream
//   TMethodesInteger   int32_t            "INTEGER"           signed                EcrireEntier, 4 bytes
//   TMethodesInt64     int64_t            "INT64"             signed                EcrireInt64, 8 bytes
//   TMethodesReal      double             "Real"              relative tolerance    EcrireDouble, 8 bytes
//   TMethodesSingle    float              "Single"            absolute 1e-9         EcrireDouble of the value
//                                                                                   widened, 8 bytes
//   TMethodesDouble    double             "Double"            absolute 1e-9         EcrireDouble, 8 bytes
//   TMethodesTDateTime double (days)      "TDateTime"         exact                 EcrireDouble, 8 bytes
//   TMethodesBooleen   bool (1 byte)      "Booleen"           False before True     EcrireBooleen, 1 byte
//   TMethodesDuree     TypeDureeStockee   "TypeDureeStockee"  duration tolerance    EcrireDouble of Valeur,
//                                                                                   8 bytes
// Little-endian throughout; no element has a tag or size of its own. The Booleen element is
// detail::ElementBooleen, one byte that converts to and from bool.
//
// Empty value: zero (0, 0.0, False, the zero duration without interface), which is also what new storage
// holds. Copier copies the element unchanged (a duration's interface reference included; the object model
// counts no references) and ignores Contexte; Comparer ignores Critere and Parametre.
//
// Comparisons (-1: A before B, 0: equal, +1: A after B):
//   signed              the integers in their own width
//   relative tolerance  equal when |A - B| <= max(min(|A|, |B|) x 1e-12, 1e-12): 1.0 equals 1.0 + 1e-13,
//                       0 equals 1e-12 but not 2e-12
//   absolute 1e-9       A and B widened to long double, equal when |A - B| <= 1e-9L (the long double nearest
//                       to 1e-9): the Double 1e-9, slightly above it, differs from 0 while the Single 1e-9,
//                       slightly below it, equals 0
//   exact               no tolerance
//   duration tolerance  Comparer of duree_stockee.h on the two Valeur numbers (the relative rule above)
// Every floating-point rule is a total order: equal values (an infinity and itself) are equal; NaN equals
// NaN and sorts after every number, +infinity included.
//
// Value texts (the "Valeur" line of the dump; VersTexte where the family has one):
//   integers            decimal, a minus sign for negative values
//   Real, Single, Double (VersTexte)  the general number format with 15 significant digits and the locale's
//                       decimal separator (texte_nombre.h); a Single is widened first, so the Single nearest
//                       0.1 gives 0.100000001490116
//   TDateTime           the date, and the time unless it is midnight (texte_date_heure.h): 0 -> "30/12/1899"
//   Booleen (VersTexte) "True" / "False"
//   Duree (VersTexte)   the debugging duration text (TFormateurDureePourDebogage::EnChaine)
//
// Reading: Lire raises plateforme::EReadError when the stream ends inside the element. A Single is read as a
// double and rounded to the nearest Single; a double beyond the Single range reads as the largest Single
// (within half a unit of it) or as the infinity of its sign. A duration is read without interface.
// Nothing holds state; any thread may call them.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/containers/element_methods/array_element.h"
#include "foundation/containers/arrays/array_stream.h"
#include "foundation/serialization/formatter.h"
#include "foundation/system/duree_stockee.h"
#include "foundation/text/texte_date_heure.h"
#include "foundation/text/texte_nombre.h"

class TArrayOfInteger;
class TArrayOfInt64;
class TArrayOfReal;
class TArrayOfSingle;
class TArrayOfDouble;
class TArrayOfTDateTime;
class TArrayOfBooleen;
class TArrayOfDuree;
class TCustomParametre;
class TCustomTraceur;

namespace detail {

template <class I>
constexpr int8_t ComparerOrdre(I A, I B) noexcept {
    return A < B ? -1 : (B < A ? 1 : 0);
}

// NaN after every number and equal to itself; 2 when neither is NaN.
inline int8_t ComparerNaN(long double A, long double B) noexcept {
    const bool nanA = std::isnan(A);
    const bool nanB = std::isnan(B);
    if (!nanA && !nanB) return 2;
    return nanA == nanB ? 0 : (nanA ? 1 : -1);
}

inline int8_t ComparerFlottantExact(double A, double B) noexcept {
    const int8_t nan = ComparerNaN(A, B);
    return nan != 2 ? nan : ComparerOrdre(A, B);
}

inline int8_t ComparerToleranceRelative(double A, double B) noexcept {
    constexpr double kResolution = 1e-12;
    const int8_t nan = ComparerNaN(A, B);
    if (nan != 2) return nan;
    if (A == B) return 0;
    // Next to an infinity the tolerance would be infinite too.
    if (std::isinf(A) || std::isinf(B)) return A < B ? -1 : 1;
    const double e = std::fmax(std::fmin(std::fabs(A), std::fabs(B)) * kResolution, kResolution);
    if (std::fabs(A - B) <= e) return 0;
    return A < B ? -1 : 1;
}

inline int8_t ComparerToleranceAbsolue(long double A, long double B) noexcept {
    constexpr long double kTolerance = 1e-9L;
    const int8_t nan = ComparerNaN(A, B);
    if (nan != 2) return nan;
    if (A == B) return 0;
    if (std::fabs(A - B) <= kTolerance) return 0;
    return A < B ? -1 : 1;
}

// A double read for a Single: the nearest Single (parametre.h: VersSingle).
float SingleLu(double Valeur) noexcept;

// The descriptions of the families: element type, named sparse class, type text, whether the element
// methods have VersTexte, comparison, value text, and one element on a stream (Lire answers false when the
// stream ran short).
struct FamilleInteger {
    using Type = int32_t;
    using TypeArray = TArrayOfInteger;
    static constexpr std::string_view TexteType = "INTEGER";
    static constexpr bool AvecVersTexte = false;
    static int8_t Comparer(Type A, Type B) noexcept { return ComparerOrdre(A, B); }
    static std::string Texte(Type V) { return std::to_string(V); }
    static void Ecrire(IFormatter& F, Type V) { F.EcrireEntier(V); }
    static bool Lire(IFormatter& F, Type& V) { return F.LireEntier(V) == 4; }
};

struct FamilleInt64 {
    using Type = int64_t;
    using TypeArray = TArrayOfInt64;
    static constexpr std::string_view TexteType = "INT64";
    static constexpr bool AvecVersTexte = false;
    static int8_t Comparer(Type A, Type B) noexcept { return ComparerOrdre(A, B); }
    static std::string Texte(Type V) { return std::to_string(V); }
    static void Ecrire(IFormatter& F, Type V) { F.EcrireInt64(V); }
    static bool Lire(IFormatter& F, Type& V) { return F.LireInt64(V) == 8; }
};

struct FamilleReal {
    using Type = double;
    using TypeArray = TArrayOfReal;
    static constexpr std::string_view TexteType = "Real";
    static constexpr bool AvecVersTexte = true;
    static int8_t Comparer(Type A, Type B) noexcept { return ComparerToleranceRelative(A, B); }
    static std::string Texte(Type V) { return TexteNombreGeneralLocal(V); }
    static void Ecrire(IFormatter& F, Type V) { F.EcrireDouble(V); }
    static bool Lire(IFormatter& F, Type& V) { return F.LireDouble(V) == 8; }
};

struct FamilleSingle {
    using Type = float;
    using TypeArray = TArrayOfSingle;
    static constexpr std::string_view TexteType = "Single";
    static constexpr bool AvecVersTexte = true;
    static int8_t Comparer(Type A, Type B) noexcept { return ComparerToleranceAbsolue(A, B); }
    static std::string Texte(Type V) { return TexteNombreGeneralLocal(V); }
    static void Ecrire(IFormatter& F, Type V) { F.EcrireDouble(V); }
    static bool Lire(IFormatter& F, Type& V) {
        double lu = 0;
        const bool complet = F.LireDouble(lu) == 8;
        V = SingleLu(lu);
        return complet;
    }
};

struct FamilleDouble {
    using Type = double;
    using TypeArray = TArrayOfDouble;
    static constexpr std::string_view TexteType = "Double";
    static constexpr bool AvecVersTexte = true;
    static int8_t Comparer(Type A, Type B) noexcept { return ComparerToleranceAbsolue(A, B); }
    static std::string Texte(Type V) { return TexteNombreGeneralLocal(V); }
    static void Ecrire(IFormatter& F, Type V) { F.EcrireDouble(V); }
    static bool Lire(IFormatter& F, Type& V) { return F.LireDouble(V) == 8; }
};

struct FamilleTDateTime {
    using Type = double;
    using TypeArray = TArrayOfTDateTime;
    static constexpr std::string_view TexteType = "TDateTime";
    static constexpr bool AvecVersTexte = false;
    static int8_t Comparer(Type A, Type B) noexcept { return ComparerFlottantExact(A, B); }
    static std::string Texte(Type V) { return TexteDateHeure(V); }
    static void Ecrire(IFormatter& F, Type V) { F.EcrireDouble(V); }
    static bool Lire(IFormatter& F, Type& V) { return F.LireDouble(V) == 8; }
};

// A Boolean element: one byte that converts to and from bool. The sparse storage is a std::vector of
// elements, and std::vector<bool> would pack bits and hand out proxies instead of elements.
struct ElementBooleen {
    bool Valeur = false;

    constexpr ElementBooleen() noexcept = default;
    constexpr ElementBooleen(bool V) noexcept : Valeur(V) {}  // implicit: a bool is an element
    constexpr operator bool() const noexcept { return Valeur; }
};

struct FamilleBooleen {
    using Type = ElementBooleen;
    using TypeArray = TArrayOfBooleen;
    static constexpr std::string_view TexteType = "Booleen";
    static constexpr bool AvecVersTexte = true;
    static int8_t Comparer(Type A, Type B) noexcept { return ComparerOrdre<int>(A.Valeur, B.Valeur); }
    static std::string Texte(Type V) { return V.Valeur ? "True" : "False"; }
    static void Ecrire(IFormatter& F, Type V) { F.EcrireBooleen(V.Valeur); }
    static bool Lire(IFormatter& F, Type& V) { return F.LireBooleen(V.Valeur) == 1; }
};

struct FamilleDuree {
    using Type = TypeDureeStockee;
    using TypeArray = TArrayOfDuree;
    static constexpr std::string_view TexteType = "TypeDureeStockee";
    static constexpr bool AvecVersTexte = true;
    static int8_t Comparer(const Type& A, const Type& B) noexcept { return ::Comparer(A, B); }
    static std::string Texte(const Type& V) { return TFormateurDureePourDebogage().EnChaine(V); }
    static void Ecrire(IFormatter& F, const Type& V) { F.EcrireDouble(V.Valeur); }
    static bool Lire(IFormatter& F, Type& V) {
        V = Type{};
        return F.LireDouble(V.Valeur) == 8;
    }
};

}  // namespace detail

// The element methods of the family that F describes (see the table above).
template <class F>
struct TTemplateMethodesNombre {
    using Type = typename F::Type;
    using TypeArray = typename F::TypeArray;

    static constexpr std::string_view TexteType = F::TexteType;

    static constexpr Type ValeurVide() noexcept { return Type{}; }

    // Needs the named sparse class complete (its header included).
    static std::unique_ptr<TypeArray> CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                 bool LibererElements, bool Temporaire) {
        return std::make_unique<TypeArray>(ElementsParPage, Dynamique, LibererElements, Temporaire);
    }

    static void Copier(const Type& Source, Type& Destination, TCustomParametre*) noexcept {
        Destination = Source;
    }

    static int8_t Comparer(const Type& A, const Type& B, std::intptr_t, std::intptr_t) noexcept {
        return F::Comparer(A, B);
    }

    static std::string Tracer(const Type& Valeur, bool, TCustomTraceur* Traceur) {
        return detail::TracerElement(TexteType, F::Texte(Valeur), Traceur);
    }

    static std::string VersTexte(const Type& Valeur) requires F::AvecVersTexte { return F::Texte(Valeur); }

    static void Ecrire(const Type& Valeur, IFormatter* Formatter, TClasseFormat) {
        F::Ecrire(*Formatter, Valeur);
    }

    static Type Lire(IFormatter* Formatter, TClasseFormat) {
        Type valeur{};
        if (!F::Lire(*Formatter, valeur))
            detail::ErreurLectureArray("élément " + std::string(TexteType) + " tronqué");
        return valeur;
    }
};

using TMethodesInteger = TTemplateMethodesNombre<detail::FamilleInteger>;
using TMethodesInt64 = TTemplateMethodesNombre<detail::FamilleInt64>;
using TMethodesReal = TTemplateMethodesNombre<detail::FamilleReal>;
using TMethodesSingle = TTemplateMethodesNombre<detail::FamilleSingle>;
using TMethodesDouble = TTemplateMethodesNombre<detail::FamilleDouble>;
using TMethodesTDateTime = TTemplateMethodesNombre<detail::FamilleTDateTime>;
using TMethodesBooleen = TTemplateMethodesNombre<detail::FamilleBooleen>;
using TMethodesDuree = TTemplateMethodesNombre<detail::FamilleDuree>;
