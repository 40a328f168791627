// TArrayOfString: the sparse array of 8-bit texts (element methods TMethodesString, methodes_string.h), a
// named instance of the array family (array_template.h).
//
// An emptied slot reads as the empty text; "abc" and "ABC" compare equal (locale order, case ignored).
// TPagedArrayOfString (paged_array.h) and TFixedArrayOfString (fixed_array.h) are the family's paged and
// fixed arrays; they add nothing. GetEnumerator hands out the family's enumerator (array_iterator.h), whose
// current element is the empty text before its first step; the caller owns it.
// InitialiserModuleArrayOfString is the module's start-up step: it registers the three classes with the
// class-name registry, sparse first (the pages of a paged array travel under the sparse class's name), so
// that a formatter can build them blank when it reads one written as an object.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/arrays/array_iterator.h"
#include "foundation/containers/arrays/array_template.h"
#include "foundation/containers/arrays/fixed_array.h"
#include "foundation/containers/element_methods/methodes_string.h"
#include "foundation/containers/arrays/paged_array.h"

// The family's templates are instantiated once, in the family's unit.
extern template class TTemplateCustomArray<TMethodesString>;
extern template class TTemplateArray<TMethodesString>;
extern template class TTemplatePagedArray<TMethodesString>;
extern template class TTemplateFixedArray<TMethodesString>;
extern template class TTemplateArrayIterator<TMethodesString>;

class TEnumerateurArrayOfString : public TTemplateArrayIterator<TMethodesString> {
    TV_DECLARER_CLASSE(TEnumerateurArrayOfString)
    using TTemplateArrayIterator::TTemplateArrayIterator;
};

class TArrayOfString : public TTemplateArray<TMethodesString> {
    TV_DECLARER_CLASSE(TArrayOfString)

    TArrayOfString(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfString(TConstructionVierge v) : TTemplateArray(v) {}

    std::unique_ptr<TEnumerateurArrayOfString> GetEnumerator() {
        return std::make_unique<TEnumerateurArrayOfString>(this);
    }
};

class TPagedArrayOfString : public TTemplatePagedArray<TMethodesString> {
    TV_DECLARER_CLASSE(TPagedArrayOfString)
    using TTemplatePagedArray::TTemplatePagedArray;
};

class TFixedArrayOfString : public TTemplateFixedArray<TMethodesString> {
    TV_DECLARER_CLASSE(TFixedArrayOfString)
    using TTemplateFixedArray::TTemplateFixedArray;
};

// Registers the family's named classes by name; again: nothing new.
void InitialiserModuleArrayOfString();
