// TArrayOfIndex: the sparse array of the indexes of a table (element methods TMethodesIndex). Elements are
// references to TIndex, never owned here (the table owns its indexes).
//
// Empty value: no index. Comparison: the index names as ASCII text with case ignored (no index compares as
// the empty name). The dump of an element is empty. Nothing is written to a stream for an element and Lire
// gives no index. Copier (the copy of a table) creates a blank index of the source index's class and runs
// its Assigner with the source and the target table of the TParametreAssignationIndex that Contexte must be
// (EInvalidCast otherwise); the array's owner takes the copy. Without a context, or for no index, the
// reference is copied. The family registers nothing at start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/containers/arrays/array_template.h"

class TIndex;
class TArrayOfIndex;

struct TMethodesIndex {
    using Type = TIndex*;
    using TypeArray = TArrayOfIndex;

    static constexpr std::string_view TexteType = "TIndex";

    static constexpr Type ValeurVide() noexcept { return nullptr; }
    static std::unique_ptr<TArrayOfIndex> CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                     bool LibererElements, bool Temporaire);
    static void Copier(const Type& Source, Type& Destination, TCustomParametre* Contexte);
    static int8_t Comparer(Type A, Type B, std::intptr_t Critere, std::intptr_t Parametre);
    static std::string Tracer(Type, bool, TCustomTraceur*) { return {}; }
    static void Ecrire(Type, IFormatter*, TClasseFormat) {}
    static Type Lire(IFormatter*, TClasseFormat) { return nullptr; }
};

class TArrayOfIndex : public TTemplateArray<TMethodesIndex> {
    TV_DECLARER_CLASSE(TArrayOfIndex)

    TArrayOfIndex(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfIndex(TConstructionVierge v) : TTemplateArray(v) {}
};
