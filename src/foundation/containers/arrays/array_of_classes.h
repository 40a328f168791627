// TArrayOfClasses: the sparse array of class references (element methods TMethodesClasses,
// methodes_classes.h), a named instance of the array family (array_template.h).
//
// An emptied slot holds the class TObject. A class read back from a stream is looked up by name in the
// class-name registry; an unregistered name gives nullptr in its slot. InitialiserModuleArrayOfClasses is
// the module's start-up step: it registers TArrayOfClasses with the class-name registry.
#pragma once

#include <cstdint>

#include "foundation/containers/arrays/array_template.h"
#include "foundation/containers/element_methods/methodes_classes.h"

class TArrayOfClasses : public TTemplateArray<TMethodesClasses> {
    TV_DECLARER_CLASSE(TArrayOfClasses)

    TArrayOfClasses(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfClasses(TConstructionVierge v) : TTemplateArray(v) {}
};

// Registers TArrayOfClasses by name; again: nothing new.
void InitialiserModuleArrayOfClasses();
