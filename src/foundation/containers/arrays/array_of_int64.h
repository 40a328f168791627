// TArrayOfInt64: the sparse array of the Int64 family (element methods TMethodesInt64, methodes_nombre.h).
//
// TPagedArrayOfInt64 (paged_array.h) and TFixedArrayOfInt64 (fixed_array.h) are the family's paged and fixed
// arrays; they add nothing. Each class has its own class record, so that a stream names it.
// InitialiserModuleArrayOfInt64 is the module's start-up step: it registers the three classes with the
// class-name registry, sparse first (the pages of a paged array travel under the sparse class's name), so
// that a formatter can build them blank when it reads one written as an object.
#pragma once

#include <cstdint>

#include "foundation/containers/arrays/array_template.h"
#include "foundation/containers/arrays/fixed_array.h"
#include "foundation/containers/element_methods/methodes_nombre.h"
#include "foundation/containers/arrays/paged_array.h"

// The family's templates are instantiated once, in the family's unit.
extern template class TTemplateCustomArray<TMethodesInt64>;
extern template class TTemplateArray<TMethodesInt64>;
extern template class TTemplatePagedArray<TMethodesInt64>;
extern template class TTemplateFixedArray<TMethodesInt64>;

class TArrayOfInt64 : public TTemplateArray<TMethodesInt64> {
    TV_DECLARER_CLASSE(TArrayOfInt64)

    TArrayOfInt64(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfInt64(TConstructionVierge v) : TTemplateArray(v) {}
};

class TPagedArrayOfInt64 : public TTemplatePagedArray<TMethodesInt64> {
    TV_DECLARER_CLASSE(TPagedArrayOfInt64)
    using TTemplatePagedArray::TTemplatePagedArray;
};

class TFixedArrayOfInt64 : public TTemplateFixedArray<TMethodesInt64> {
    TV_DECLARER_CLASSE(TFixedArrayOfInt64)
    using TTemplateFixedArray::TTemplateFixedArray;
};

// Registers TArrayOfInt64, TPagedArrayOfInt64 and TFixedArrayOfInt64 by name; again: nothing new.
void InitialiserModuleArrayOfInt64();
