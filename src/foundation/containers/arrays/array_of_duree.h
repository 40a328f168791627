// TArrayOfDuree: the sparse array of the Duree family (element methods TMethodesDuree, methodes_nombre.h).
//
// TPagedArrayOfDuree (paged_array.h) and TFixedArrayOfDuree (fixed_array.h) are the family's paged and fixed
// arrays; they add nothing. Each class has its own class record, so that a stream names it.
// InitialiserModuleArrayOfDuree is the module's start-up step: it registers the three classes with the
// class-name registry, sparse first (the pages of a paged array travel under the sparse class's name), so
// that a formatter can build them blank when it reads one written as an object.
#pragma once

#include <cstdint>

#include "foundation/containers/arrays/array_template.h"
#include "foundation/containers/arrays/fixed_array.h"
#include "foundation/containers/element_methods/methodes_nombre.h"
#include "foundation/containers/arrays/paged_array.h"

// The family's templates are instantiated once, in the family's unit.
extern template class TTemplateCustomArray<TMethodesDuree>;
extern template class TTemplateArray<TMethodesDuree>;
extern template class TTemplatePagedArray<TMethodesDuree>;
extern template class TTemplateFixedArray<TMethodesDuree>;

class TArrayOfDuree : public TTemplateArray<TMethodesDuree> {
    TV_DECLARER_CLASSE(TArrayOfDuree)

    TArrayOfDuree(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfDuree(TConstructionVierge v) : TTemplateArray(v) {}
};

class TPagedArrayOfDuree : public TTemplatePagedArray<TMethodesDuree> {
    TV_DECLARER_CLASSE(TPagedArrayOfDuree)
    using TTemplatePagedArray::TTemplatePagedArray;
};

class TFixedArrayOfDuree : public TTemplateFixedArray<TMethodesDuree> {
    TV_DECLARER_CLASSE(TFixedArrayOfDuree)
    using TTemplateFixedArray::TTemplateFixedArray;
};

// Registers TArrayOfDuree, TPagedArrayOfDuree and TFixedArrayOfDuree by name; again: nothing new.
void InitialiserModuleArrayOfDuree();
