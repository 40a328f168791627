// TArrayOfInteger: the sparse array of the Integer family (element methods TMethodesInteger,
// methodes_nombre.h).
//
// Its class record is its own ("TArrayOfInteger"), so that a stream names it. InitialiserModuleArrayOfInteger
// is the module's start-up step: it registers the family's named classes with the class-name registry, so
// that a formatter can build them blank when it reads one written as an object.
#pragma once

#include <cstdint>

#include "foundation/containers/arrays/array_template.h"
#include "foundation/containers/arrays/fixed_array.h"
#include "foundation/containers/element_methods/methodes_nombre.h"
#include "foundation/containers/arrays/paged_array.h"

// The family's templates are instantiated once, in the family's unit.
extern template class TTemplateCustomArray<TMethodesInteger>;
extern template class TTemplateArray<TMethodesInteger>;
extern template class TTemplatePagedArray<TMethodesInteger>;
extern template class TTemplateFixedArray<TMethodesInteger>;

class TArrayOfInteger : public TTemplateArray<TMethodesInteger> {
    TV_DECLARER_CLASSE(TArrayOfInteger)

    TArrayOfInteger(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfInteger(TConstructionVierge v) : TTemplateArray(v) {}
};

class TPagedArrayOfInteger : public TTemplatePagedArray<TMethodesInteger> {
    TV_DECLARER_CLASSE(TPagedArrayOfInteger)
    using TTemplatePagedArray::TTemplatePagedArray;
};

class TFixedArrayOfInteger : public TTemplateFixedArray<TMethodesInteger> {
    TV_DECLARER_CLASSE(TFixedArrayOfInteger)
    using TTemplateFixedArray::TTemplateFixedArray;
};

// Registers TArrayOfInteger, TPagedArrayOfInteger and TFixedArrayOfInteger by name; again: nothing new.
void InitialiserModuleArrayOfInteger();
