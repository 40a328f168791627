// TArrayOfWideString: the sparse array of wide texts (element methods TMethodesWideString,
// methodes_widestring.h), a named instance of the array family (array_template.h).
//
// Each slot holds a copy of its own; an emptied slot reads as the empty text; "abc" and "ABC" compare equal.
// TPagedArrayOfWideString (paged_array.h) and TFixedArrayOfWideString (fixed_array.h) are the family's paged
// and fixed arrays; they add nothing. InitialiserModuleArrayOfWideString is the module's start-up step: it
// registers the three classes with the class-name registry, sparse first.
#pragma once

#include <cstdint>

#include "foundation/containers/arrays/array_template.h"
#include "foundation/containers/arrays/fixed_array.h"
#include "foundation/containers/element_methods/methodes_widestring.h"
#include "foundation/containers/arrays/paged_array.h"

// The family's templates are instantiated once, in the family's unit.
extern template class TTemplateCustomArray<TMethodesWideString>;
extern template class TTemplateArray<TMethodesWideString>;
extern template class TTemplatePagedArray<TMethodesWideString>;
extern template class TTemplateFixedArray<TMethodesWideString>;

class TArrayOfWideString : public TTemplateArray<TMethodesWideString> {
    TV_DECLARER_CLASSE(TArrayOfWideString)

    TArrayOfWideString(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfWideString(TConstructionVierge v) : TTemplateArray(v) {}
};

class TPagedArrayOfWideString : public TTemplatePagedArray<TMethodesWideString> {
    TV_DECLARER_CLASSE(TPagedArrayOfWideString)
    using TTemplatePagedArray::TTemplatePagedArray;
};

class TFixedArrayOfWideString : public TTemplateFixedArray<TMethodesWideString> {
    TV_DECLARER_CLASSE(TFixedArrayOfWideString)
    using TTemplateFixedArray::TTemplateFixedArray;
};

// Registers the family's named classes by name; again: nothing new.
void InitialiserModuleArrayOfWideString();
