// TArrayOfDouble: the sparse array of the Double family (element methods TMethodesDouble, methodes_nombre.h).
//
// Its class record is its own ("TArrayOfDouble"), so that a stream names it. InitialiserModuleArrayOfDouble
// is the module's start-up step: it registers the family's named classes with the class-name registry, so
// that a formatter can build them blank when it reads one written as an object.
#pragma once

#include <cstdint>

#include "foundation/containers/arrays/array_template.h"
#include "foundation/containers/arrays/fixed_array.h"
#include "foundation/containers/element_methods/methodes_nombre.h"
#include "foundation/containers/arrays/paged_array.h"

// The family's templates are instantiated once, in the family's unit.
extern template class TTemplateCustomArray<TMethodesDouble>;
extern template class TTemplateArray<TMethodesDouble>;
extern template class TTemplatePagedArray<TMethodesDouble>;
extern template class TTemplateFixedArray<TMethodesDouble>;

class TArrayOfDouble : public TTemplateArray<TMethodesDouble> {
    TV_DECLARER_CLASSE(TArrayOfDouble)

    TArrayOfDouble(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfDouble(TConstructionVierge v) : TTemplateArray(v) {}
};

class TPagedArrayOfDouble : public TTemplatePagedArray<TMethodesDouble> {
    TV_DECLARER_CLASSE(TPagedArrayOfDouble)
    using TTemplatePagedArray::TTemplatePagedArray;
};

class TFixedArrayOfDouble : public TTemplateFixedArray<TMethodesDouble> {
    TV_DECLARER_CLASSE(TFixedArrayOfDouble)
    using TTemplateFixedArray::TTemplateFixedArray;
};

// Registers TArrayOfDouble, TPagedArrayOfDouble and TFixedArrayOfDouble by name; again: nothing new.
void InitialiserModuleArrayOfDouble();
