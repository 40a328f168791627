// TArrayOfTObject: the sparse array of objects (element methods TMethodesTObject, methodes_tobject.h), a
// named instance of the array family (array_template.h).
//
// Ownership. An array built with LibererElements owns its elements: LibererElement destroys the object and
// leaves nullptr, at the moments the array family releases an element (custom_array_template.h: Effacer when
// no element comparing equal remains, EcrirePlace replacing an element by one comparing different, Vider,
// destruction, a capacity cut). An array without LibererElements never destroys anything.
// Assigner copies the references. When the source is an owning TArrayOfTObject, the objects stay its own:
// the copy takes every other property of the source but not the ownership (its LibererElements is False), so
// that no object is destroyed twice.
//
// TPagedArrayOfTObject (paged_array.h) and TFixedArrayOfTObject (fixed_array.h) are the family's paged and
// fixed arrays. They keep the family's empty LibererElement: whatever LibererElements says, they never
// destroy an object.
// InitialiserModuleArrayOfTObject is the module's start-up step: it registers the three classes with the
// class-name registry, sparse first.
#pragma once

#include <cstdint>

#include "foundation/containers/array_template.h"
#include "foundation/containers/fixed_array.h"
#include "foundation/containers/methodes_tobject.h"
#include "foundation/containers/paged_array.h"

// The family's templates are instantiated once, in the family's unit.
extern template class TTemplateCustomArray<TMethodesTObject>;
extern template class TTemplateArray<TMethodesTObject>;
extern template class TTemplatePagedArray<TMethodesTObject>;
extern template class TTemplateFixedArray<TMethodesTObject>;

class TArrayOfTObject : public TTemplateArray<TMethodesTObject> {
    TV_DECLARER_CLASSE(TArrayOfTObject)

    TArrayOfTObject(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfTObject(TConstructionVierge v) : TTemplateArray(v) {}
    // An owning array destroys its objects here, while LibererElement is still this class's.
    ~TArrayOfTObject() override;

    // Destroys the object; Element becomes nullptr.
    void LibererElement(TObject*& Element) override;

    // See above: the ownership stays with an owning source.
    void Assigner(TCustomArray* Source, TCustomParametre* Contexte) override;
};

class TPagedArrayOfTObject : public TTemplatePagedArray<TMethodesTObject> {
    TV_DECLARER_CLASSE(TPagedArrayOfTObject)
    using TTemplatePagedArray::TTemplatePagedArray;
};

class TFixedArrayOfTObject : public TTemplateFixedArray<TMethodesTObject> {
    TV_DECLARER_CLASSE(TFixedArrayOfTObject)
    using TTemplateFixedArray::TTemplateFixedArray;
};

// Registers the family's named classes by name; again: nothing new.
void InitialiserModuleArrayOfTObject();
