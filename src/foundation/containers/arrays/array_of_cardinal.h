// TArrayOfCardinal: the sparse array of Cardinals (32-bit unsigned integers, element methods
// TMethodesCardinal), the first named instance of the array family (array_template.h).
//
// Its class record is its own ("TArrayOfCardinal"), so that a stream names it; the family classes above it
// have none and are never registered. InitialiserModuleArrayOfCardinal is the module's start-up step: it
// registers the class with the class-name registry, so that a formatter can build the array blank when it
// reads one written as an object. Nearly every array is built with (32, true, false, false).
//
// TPagedArrayOfCardinal (paged_array.h) and TFixedArrayOfCardinal (fixed_array.h) are the family's paged and
// fixed arrays; they add nothing. The start-up step registers the three classes, sparse first: the pages of
// a paged array travel under the sparse class's name.
#pragma once

#include <cstdint>

#include "foundation/containers/arrays/array_template.h"
#include "foundation/containers/arrays/fixed_array.h"
#include "foundation/containers/element_methods/methodes_cardinal.h"
#include "foundation/containers/arrays/paged_array.h"

// The family's templates are instantiated once, in the family's unit.
extern template class TTemplateCustomArray<TMethodesCardinal>;
extern template class TTemplateArray<TMethodesCardinal>;
extern template class TTemplatePagedArray<TMethodesCardinal>;
extern template class TTemplateFixedArray<TMethodesCardinal>;

class TArrayOfCardinal : public TTemplateArray<TMethodesCardinal> {
    TV_DECLARER_CLASSE(TArrayOfCardinal)

    TArrayOfCardinal(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfCardinal(TConstructionVierge v) : TTemplateArray(v) {}
};

class TPagedArrayOfCardinal : public TTemplatePagedArray<TMethodesCardinal> {
    TV_DECLARER_CLASSE(TPagedArrayOfCardinal)
    using TTemplatePagedArray::TTemplatePagedArray;
};

class TFixedArrayOfCardinal : public TTemplateFixedArray<TMethodesCardinal> {
    TV_DECLARER_CLASSE(TFixedArrayOfCardinal)
    using TTemplateFixedArray::TTemplateFixedArray;
};

// Registers TArrayOfCardinal, TPagedArrayOfCardinal and TFixedArrayOfCardinal by name; again: nothing new.
void InitialiserModuleArrayOfCardinal();
