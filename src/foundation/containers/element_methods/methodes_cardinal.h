// TMethodesCardinal: the element methods of the Cardinal array family (elements: 32-bit unsigned integers).
//
// Element methods are the one place where an array family knows its element type; the array templates
// (custom_array_template.h, array_template.h) call them directly, never through a virtual call. A family's
// element methods provide, as class-level members:
//   Type                      the element type; its value-initialised form (zeros, nil) fills storage that
//                             an array grows or opens
//   TypeArray                 the family's named sparse class (TArrayOfCardinal here)
//   TexteType                 the type text of the element dump ("CARDINAL")
//   ValeurVide()              the value an emptied slot holds
//   CreerArray(ElementsParPage, Dynamique, LibererElements, Temporaire)
//                             a new TypeArray built with those arguments; when Temporaire the collector of
//                             the calling thread also holds it (release() the pointer, or RendrePermanent)
//   Copier(Source, Destination, Contexte)
//                             the copy that Assigner stores (Contexte: the copy parameter, or nullptr)
//   Comparer(A, B, Critere, Parametre)
//                             -1 when A sorts before B, 0 when equal, 1 after; Critere and Parametre are the
//                             array's CritereComparaison and ParametreComparaison
//   Tracer(Valeur, Detail, Traceur)
//                             the dump of one element (nil tracer: the default tracer)
//   Ecrire(Valeur, Formatter, ClasseFormat) / Lire(Formatter, ClasseFormat)
//                             one element on a stream, with no tag or size of its own; Lire raises
//                             plateforme::EReadError when the stream ends inside the element
//
// Cardinal: empty value 0; unsigned order (4294967295 after 1); Critere, Parametre and Contexte are not used;
// the value text is the decimal number without sign; one element on a stream is EcrireCardinal, 4 bytes
// little-endian. Nothing holds state; any thread may call them. TMethodesFamilleCardinal holds these methods
// for every family of 32-bit unsigned elements (the network identifiers' family is another).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/serialization/formatter.h"

class TArrayOfCardinal;
class TCustomParametre;
class TCustomTraceur;

namespace detail {
// The dump of one 32-bit unsigned element under the type text TexteType (its decimal value).
std::string TracerCardinal(std::string_view TexteType, uint32_t Valeur, TCustomTraceur* Traceur);
// One 32-bit unsigned element read from Formatter; raises plateforme::EReadError ("élément <NomElement>
// tronqué") when the stream ends inside it.
uint32_t LireCardinal(IFormatter* Formatter, std::string_view NomElement);
}  // namespace detail

// The element methods of every family whose elements are 32-bit unsigned integers, written once. Famille (the
// family's own element methods, derived from this) gives TypeArray, CreerArray, TexteType (the dump's type
// text) and NomElement (the element's name in the error of a truncated element).
template <class Famille>
struct TMethodesFamilleCardinal {
    using Type = uint32_t;

    static constexpr Type ValeurVide() noexcept { return 0; }

    static void Copier(const Type& Source, Type& Destination, TCustomParametre*) noexcept {
        Destination = Source;
    }

    static int8_t Comparer(Type A, Type B, std::intptr_t, std::intptr_t) noexcept {
        return A < B ? -1 : (B < A ? 1 : 0);
    }

    static std::string Tracer(Type Valeur, bool, TCustomTraceur* Traceur) {
        return detail::TracerCardinal(Famille::TexteType, Valeur, Traceur);
    }

    static void Ecrire(Type Valeur, IFormatter* Formatter, TClasseFormat) {
        Formatter->EcrireCardinal(Valeur);
    }
    static Type Lire(IFormatter* Formatter, TClasseFormat) {
        return detail::LireCardinal(Formatter, Famille::NomElement);
    }
};

struct TMethodesCardinal : TMethodesFamilleCardinal<TMethodesCardinal> {
    using TypeArray = TArrayOfCardinal;

    static constexpr std::string_view TexteType = "CARDINAL";
    static constexpr std::string_view NomElement = "Cardinal";

    static std::unique_ptr<TArrayOfCardinal> CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                        bool LibererElements, bool Temporaire);
};
