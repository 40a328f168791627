// TArrayOfString: the sparse array of 8-bit texts (element methods TMethodesString, methodes_string.h), a
// named instance of the array family (array_template.h).
//
// An emptied slot reads as the empty text; "abc" and "ABC" compare equal (locale order, case ignored).
// InitialiserModuleArrayOfString is the module's start-up step: it registers the family's named classes
// with the class-name registry, so that a formatter can build them blank when it reads one written as an
// object.
#pragma once

#include <cstdint>

#include "foundation/containers/array_template.h"
#include "foundation/containers/methodes_string.h"

class TArrayOfString : public TTemplateArray<TMethodesString> {
    TV_DECLARER_CLASSE(TArrayOfString)

    TArrayOfString(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfString(TConstructionVierge v) : TTemplateArray(v) {}
};

// Registers the family's named classes by name; again: nothing new.
void InitialiserModuleArrayOfString();
