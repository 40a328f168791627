// TMethodesArrayOfDomaine: the element methods of the week-set array family (elements:
// TypeDomaineHebdomadaire, 7 bytes, domaine_hebdomadaire.h), the family of TArrayOfDomaine. What an
// element-methods class provides is listed in methodes_cardinal.h. No typed column holds week sets;
// CreerArray serves the paged array, which builds its pages with it. Elements are stored packed, 7 bytes
// apart, and passed by reference.
//
// Empty value: the empty set (also what storage that an array grows holds).
// Copier: Destination = Source; when a copy parameter is given it must be a TParametreEnsemble
// (parametre_ensemble.h) and Destination = Source intersected with the parameter's set; a parameter of
// another class raises EInvalidCast (custom_parametre.h) and leaves Destination as it was. Order:
// TMethodesDomaine::Comparer, the highest differing week from 52 down (then week 0) decides, -1 when A holds
// it: sets holding later weeks sort first ({1, 2}, {2}, {1} ascending). Critere and Parametre are not used.
// Dump: one line (TracerLigne) with the interval text of weeks 1 to 52
// (TMethodesDomaine::EnChaineIntervalles:
// "[]", "[1..3,7]"); no "Element" block, no type text, no "Valeur" line.
//
// One element on a stream, Int32 little-endian values through EcrireEntier:
//   count     the number of members (bits 0 to 55 set)
//   members   each member, ascending, one Int32 each
// The set of weeks 3 and 10 is 02 00 00 00, 03 00 00 00, 0A 00 00 00 (12 bytes); the empty set is the single
// Int32 0. Lire starts from the empty set, reads the count then that many numbers and keeps those between 0
// and 55 (others are read and ignored). A negative count, a count that the bytes left cannot hold, or a
// stream that ends inside a number raise plateforme::EReadError.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/serialization/formatter.h"
#include "foundation/system/domaine_hebdomadaire.h"

class TArrayOfDomaine;
class TCustomParametre;
class TCustomTraceur;

struct TMethodesArrayOfDomaine {
    using Type = TypeDomaineHebdomadaire;
    using TypeArray = TArrayOfDomaine;

    static constexpr Type ValeurVide() noexcept { return {}; }

    static std::unique_ptr<TArrayOfDomaine> CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                       bool LibererElements, bool Temporaire);

    static void Copier(const Type& Source, Type& Destination, TCustomParametre* Contexte);

    static int8_t Comparer(const Type& A, const Type& B, std::intptr_t, std::intptr_t) noexcept {
        return static_cast<int8_t>(TMethodesDomaine::Comparer(A, B));
    }

    static std::string Tracer(const Type& Valeur, bool Detail, TCustomTraceur* Traceur);

    static void Ecrire(const Type& Valeur, IFormatter* Formatter, TClasseFormat ClasseFormat);
    static Type Lire(IFormatter* Formatter, TClasseFormat ClasseFormat);
};
