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
//
// Arrays read from a stream. Every element is an object created by the reading. A sparse TArrayOfTObject
// whose stream says LibererElements owns them; the elements of any other array of the family read from a
// stream (a sparse one without LibererElements, every paged and every fixed one) belong to the code that
// reads the array, and that code destroys them: LibererObjetLu destroys an array read together with the
// elements it does not own, and ElementsNonPossedes lists them for a reader that hands them on (to the
// garbage collector, for one). A reading that fails destroys the elements it read itself, before it raises:
// a failed sparse or fixed array is left empty, a failed paged array as it was. A class deriving from
// TArrayOfTObject that reads its own elements (the property lists) owns them and frees them itself, so the
// two functions treat only the three classes themselves.
// InitialiserModuleArrayOfTObject is the module's start-up step: it registers the three classes with the
// class-name registry, sparse first.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/containers/arrays/array_template.h"
#include "foundation/containers/arrays/fixed_array.h"
#include "foundation/containers/element_methods/methodes_tobject.h"
#include "foundation/containers/arrays/paged_array.h"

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

// The elements of Objet that nothing else destroys when Objet is an array of the family read from a stream
// (see above): the occupied slots, each object once, of a TArrayOfTObject without LibererElements, a
// TPagedArrayOfTObject or a TFixedArrayOfTObject (the classes themselves); empty for any other object.
std::vector<TObject*> ElementsNonPossedes(TObject* Objet);

// Destroys an object read from a stream that its reader gives up, with the elements ElementsNonPossedes
// lists, each the same way (nested arrays included). nullptr does nothing.
void LibererObjetLu(TObject* Objet);
