// TArrayOfSingle: the sparse array of the Single family (element methods TMethodesSingle, methodes_nombre.h).
//
// Its class record is its own ("TArrayOfSingle"), so that a stream names it. InitialiserModuleArrayOfSingle
// is the module's start-up step: it registers the family's named classes with the class-name registry, so
// that a formatter can build them blank when it reads one written as an object.
#pragma once

#include <cstdint>

#include "foundation/containers/arrays/array_template.h"
#include "foundation/containers/arrays/fixed_array.h"
#include "foundation/containers/element_methods/methodes_nombre.h"
#include "foundation/containers/arrays/paged_array.h"

// The family's templates are instantiated once, in the family's unit.
extern template class TTemplateCustomArray<TMethodesSingle>;
extern template class TTemplateArray<TMethodesSingle>;
extern template class TTemplatePagedArray<TMethodesSingle>;
extern template class TTemplateFixedArray<TMethodesSingle>;

class TArrayOfSingle : public TTemplateArray<TMethodesSingle> {
    TV_DECLARER_CLASSE(TArrayOfSingle)

    TArrayOfSingle(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfSingle(TConstructionVierge v) : TTemplateArray(v) {}
};

class TPagedArrayOfSingle : public TTemplatePagedArray<TMethodesSingle> {
    TV_DECLARER_CLASSE(TPagedArrayOfSingle)
    using TTemplatePagedArray::TTemplatePagedArray;
};

class TFixedArrayOfSingle : public TTemplateFixedArray<TMethodesSingle> {
    TV_DECLARER_CLASSE(TFixedArrayOfSingle)
    using TTemplateFixedArray::TTemplateFixedArray;
};

// Registers TArrayOfSingle, TPagedArrayOfSingle and TFixedArrayOfSingle by name; again: nothing new.
void InitialiserModuleArrayOfSingle();
