// TArrayOfReal: the sparse array of the Real family (element methods TMethodesReal, methodes_nombre.h).
//
// TPagedArrayOfReal (paged_array.h) and TFixedArrayOfReal (fixed_array.h) are the family's paged and fixed
// arrays; they add nothing. Each class has its own class record, so that a stream names it.
// InitialiserModuleArrayOfReal is the module's start-up step: it registers the three classes with the
// class-name registry, sparse first (the pages of a paged array travel under the sparse class's name), so
// that a formatter can build them blank when it reads one written as an object.
#pragma once

#include <cstdint>

#include "foundation/containers/arrays/array_template.h"
#include "foundation/containers/arrays/fixed_array.h"
#include "foundation/containers/element_methods/methodes_nombre.h"
#include "foundation/containers/arrays/paged_array.h"

// The family's templates are instantiated once, in the family's unit.
extern template class TTemplateCustomArray<TMethodesReal>;
extern template class TTemplateArray<TMethodesReal>;
extern template class TTemplatePagedArray<TMethodesReal>;
extern template class TTemplateFixedArray<TMethodesReal>;

class TArrayOfReal : public TTemplateArray<TMethodesReal> {
    TV_DECLARER_CLASSE(TArrayOfReal)

    TArrayOfReal(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfReal(TConstructionVierge v) : TTemplateArray(v) {}
};

class TPagedArrayOfReal : public TTemplatePagedArray<TMethodesReal> {
    TV_DECLARER_CLASSE(TPagedArrayOfReal)
    using TTemplatePagedArray::TTemplatePagedArray;
};

class TFixedArrayOfReal : public TTemplateFixedArray<TMethodesReal> {
    TV_DECLARER_CLASSE(TFixedArrayOfReal)
    using TTemplateFixedArray::TTemplateFixedArray;
};

// Registers TArrayOfReal, TPagedArrayOfReal and TFixedArrayOfReal by name; again: nothing new.
void InitialiserModuleArrayOfReal();
