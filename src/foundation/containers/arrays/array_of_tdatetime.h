// TArrayOfTDateTime: the sparse array of the TDateTime family (element methods TMethodesTDateTime,
// methodes_nombre.h).
//
// Its class record is its own ("TArrayOfTDateTime"), so that a stream names it.
// InitialiserModuleArrayOfTDateTime is the module's start-up step: it registers the family's named classes
// with the class-name registry, so that a formatter can build them blank when it reads one written as an
// object.
#pragma once

#include <cstdint>

#include "foundation/containers/arrays/array_template.h"
#include "foundation/containers/arrays/fixed_array.h"
#include "foundation/containers/element_methods/methodes_nombre.h"
#include "foundation/containers/arrays/paged_array.h"

// The family's templates are instantiated once, in the family's unit.
extern template class TTemplateCustomArray<TMethodesTDateTime>;
extern template class TTemplateArray<TMethodesTDateTime>;
extern template class TTemplatePagedArray<TMethodesTDateTime>;
extern template class TTemplateFixedArray<TMethodesTDateTime>;

class TArrayOfTDateTime : public TTemplateArray<TMethodesTDateTime> {
    TV_DECLARER_CLASSE(TArrayOfTDateTime)

    TArrayOfTDateTime(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfTDateTime(TConstructionVierge v) : TTemplateArray(v) {}
};

class TPagedArrayOfTDateTime : public TTemplatePagedArray<TMethodesTDateTime> {
    TV_DECLARER_CLASSE(TPagedArrayOfTDateTime)
    using TTemplatePagedArray::TTemplatePagedArray;
};

class TFixedArrayOfTDateTime : public TTemplateFixedArray<TMethodesTDateTime> {
    TV_DECLARER_CLASSE(TFixedArrayOfTDateTime)
    using TTemplateFixedArray::TTemplateFixedArray;
};

// Registers TArrayOfTDateTime, TPagedArrayOfTDateTime and TFixedArrayOfTDateTime by name; again: nothing new.
void InitialiserModuleArrayOfTDateTime();
