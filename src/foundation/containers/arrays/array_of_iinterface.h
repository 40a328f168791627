// TArrayOfIInterface: the sparse array of interface references (element methods TMethodesIInterface,
// methodes_iinterface.h), a named instance of the array family (array_template.h).
//
// It has a class name of its own but is not registered with the class-name registry at start-up: a stream
// naming it cannot be read back by name (its elements are not written anyway). Classes that keep interfaces
// derive from it.
#pragma once

#include <cstdint>

#include "foundation/containers/arrays/array_template.h"
#include "foundation/containers/element_methods/methodes_iinterface.h"

// The family's templates are instantiated once, in the family's unit.
extern template class TTemplateCustomArray<TMethodesIInterface>;
extern template class TTemplateArray<TMethodesIInterface>;

class TArrayOfIInterface : public TTemplateArray<TMethodesIInterface> {
    TV_DECLARER_CLASSE(TArrayOfIInterface)

    TArrayOfIInterface(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfIInterface(TConstructionVierge v) : TTemplateArray(v) {}
};
