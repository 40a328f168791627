// TArrayOfChamp: the sparse array of columns (element methods TMethodesChamp). Elements are column
// references, never owned here (the table owns its columns).
//
// Comparison by CritereComparaison: 0, the column names as ASCII text with case ignored; 1, address order;
// any other value, equal. Nothing is written to a stream for an element and Lire gives no column. The dump
// of an element is the column's own dump. Copier (the copy of a table) creates a blank column of the source
// column's class and runs its Assigner with the source and the four settings of the
// TParametreAssignationChamp that Contexte must be (EInvalidCast otherwise); without a context the
// reference is copied.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/containers/arrays/array_template.h"

class TCustomChamp;

struct TMethodesChamp {
    using Type = TCustomChamp*;
    using TypeArray = class TArrayOfChamp;

    static constexpr std::string_view TexteType = "TCustomChamp";

    static constexpr Type ValeurVide() noexcept { return nullptr; }
    static std::unique_ptr<TArrayOfChamp> CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                     bool LibererElements, bool Temporaire);
    static void Copier(const Type& Source, Type& Destination, TCustomParametre* Contexte);
    static int8_t Comparer(Type A, Type B, std::intptr_t Critere, std::intptr_t Parametre);
    static std::string Tracer(Type Valeur, bool Detail, TCustomTraceur* Traceur);
    static void Ecrire(Type, IFormatter*, TClasseFormat) {}
    static Type Lire(IFormatter*, TClasseFormat) { return nullptr; }
};

class TArrayOfChamp : public TTemplateArray<TMethodesChamp> {
    TV_DECLARER_CLASSE(TArrayOfChamp)

    TArrayOfChamp(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfChamp(TConstructionVierge v) : TTemplateArray(v) {}
};
