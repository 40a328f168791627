// TArrayOfBooleen: the sparse array of the Booleen family (element methods TMethodesBooleen,
// methodes_nombre.h).
//
// Its class record is its own ("TArrayOfBooleen"), so that a stream names it. InitialiserModuleArrayOfBooleen
// is the module's start-up step: it registers the family's named classes with the class-name registry, so
// that a formatter can build them blank when it reads one written as an object.
#pragma once

#include <cstdint>

#include "foundation/containers/arrays/array_template.h"
#include "foundation/containers/arrays/fixed_array.h"
#include "foundation/containers/element_methods/methodes_nombre.h"
#include "foundation/containers/arrays/paged_array.h"

// The family's templates are instantiated once, in the family's unit.
extern template class TTemplateCustomArray<TMethodesBooleen>;
extern template class TTemplateArray<TMethodesBooleen>;
extern template class TTemplatePagedArray<TMethodesBooleen>;
extern template class TTemplateFixedArray<TMethodesBooleen>;

class TArrayOfBooleen : public TTemplateArray<TMethodesBooleen> {
    TV_DECLARER_CLASSE(TArrayOfBooleen)

    TArrayOfBooleen(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfBooleen(TConstructionVierge v) : TTemplateArray(v) {}
};

class TPagedArrayOfBooleen : public TTemplatePagedArray<TMethodesBooleen> {
    TV_DECLARER_CLASSE(TPagedArrayOfBooleen)
    using TTemplatePagedArray::TTemplatePagedArray;
};

class TFixedArrayOfBooleen : public TTemplateFixedArray<TMethodesBooleen> {
    TV_DECLARER_CLASSE(TFixedArrayOfBooleen)
    using TTemplateFixedArray::TTemplateFixedArray;
};

// Registers TArrayOfBooleen, TPagedArrayOfBooleen and TFixedArrayOfBooleen by name; again: nothing new.
void InitialiserModuleArrayOfBooleen();
