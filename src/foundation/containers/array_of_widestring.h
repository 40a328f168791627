// TArrayOfWideString: the sparse array of wide texts (element methods TMethodesWideString,
// methodes_widestring.h), a named instance of the array family (array_template.h).
//
// Each slot holds a copy of its own; an emptied slot reads as the empty text; "abc" and "ABC" compare equal.
// InitialiserModuleArrayOfWideString is the module's start-up step: it registers the family's named classes
// with the class-name registry.
#pragma once

#include <cstdint>

#include "foundation/containers/array_template.h"
#include "foundation/containers/methodes_widestring.h"

class TArrayOfWideString : public TTemplateArray<TMethodesWideString> {
    TV_DECLARER_CLASSE(TArrayOfWideString)

    TArrayOfWideString(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfWideString(TConstructionVierge v) : TTemplateArray(v) {}
};

// Registers the family's named classes by name; again: nothing new.
void InitialiserModuleArrayOfWideString();
