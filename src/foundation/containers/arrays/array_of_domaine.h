// TArrayOfDomaine: the sparse array of week sets (element methods TMethodesArrayOfDomaine,
// methodes_domaine.h), a named instance of the array family (array_template.h).
//
// An emptied slot reads as the empty set; the sets are stored packed, 7 bytes per slot. Assigner with a
// TParametreEnsemble as its copy context keeps in each copied set only the weeks of the parameter's set.
// TPagedArrayOfTypeDomaine (paged_array.h) and TFixedArrayOfTypeDomaine (fixed_array.h) are the family's
// paged and fixed arrays; they add nothing. InitialiserModuleArrayOfDomaine is the module's start-up step: it
// registers the three classes with the class-name registry in the order sparse, paged, fixed.
#pragma once

#include <cstdint>

#include "foundation/containers/arrays/array_template.h"
#include "foundation/containers/arrays/fixed_array.h"
#include "foundation/containers/element_methods/methodes_domaine.h"
#include "foundation/containers/arrays/paged_array.h"

// The family's templates are instantiated once, in the family's unit.
extern template class TTemplateCustomArray<TMethodesArrayOfDomaine>;
extern template class TTemplateArray<TMethodesArrayOfDomaine>;
extern template class TTemplatePagedArray<TMethodesArrayOfDomaine>;
extern template class TTemplateFixedArray<TMethodesArrayOfDomaine>;

class TArrayOfDomaine : public TTemplateArray<TMethodesArrayOfDomaine> {
    TV_DECLARER_CLASSE(TArrayOfDomaine)

    TArrayOfDomaine(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfDomaine(TConstructionVierge v) : TTemplateArray(v) {}
};

class TPagedArrayOfTypeDomaine : public TTemplatePagedArray<TMethodesArrayOfDomaine> {
    TV_DECLARER_CLASSE(TPagedArrayOfTypeDomaine)
    using TTemplatePagedArray::TTemplatePagedArray;
};

class TFixedArrayOfTypeDomaine : public TTemplateFixedArray<TMethodesArrayOfDomaine> {
    TV_DECLARER_CLASSE(TFixedArrayOfTypeDomaine)
    using TTemplateFixedArray::TTemplateFixedArray;
};

// Registers the family's named classes by name; again: nothing new.
void InitialiserModuleArrayOfDomaine();
