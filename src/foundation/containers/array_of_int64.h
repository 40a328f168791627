// TArrayOfInt64: the sparse array of the Int64 family (element methods TMethodesInt64, methodes_nombre.h).
//
// Its class record is its own ("TArrayOfInt64"), so that a stream names it. InitialiserModuleArrayOfInt64 is
// the module's start-up step: it registers the family's named classes with the class-name registry, so that
// a formatter can build them blank when it reads one written as an object.
#pragma once

#include <cstdint>

#include "foundation/containers/array_template.h"
#include "foundation/containers/methodes_nombre.h"

class TArrayOfInt64 : public TTemplateArray<TMethodesInt64> {
    TV_DECLARER_CLASSE(TArrayOfInt64)

    TArrayOfInt64(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfInt64(TConstructionVierge v) : TTemplateArray(v) {}
};

// Registers the named classes by name; again: nothing new.
void InitialiserModuleArrayOfInt64();
