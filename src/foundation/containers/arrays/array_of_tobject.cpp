/*
 * Gives the object arrays their ownership rules and cleans up arrays read from a stream. An owning
 * TArrayOfTObject frees each element it releases through LibererElement, and its destructor
 * empties it while that override still applies. Assigner keeps a copy of an owning source from
 * owning. ElementsNonPossedes collects, each once, the non-null objects that an array read from a
 * stream leaves to its reader. LibererObjetLu frees the array and then, recursively, those
 * objects.
 */
#include "foundation/containers/arrays/array_of_tobject.h"

#include <unordered_set>

#include "foundation/object/gestionnaire_noms_de_classe.h"

template class TTemplateCustomArray<TMethodesTObject>;
template class TTemplateArray<TMethodesTObject>;
template class TTemplatePagedArray<TMethodesTObject>;
template class TTemplateFixedArray<TMethodesTObject>;

TV_DEFINIR_CLASSE_VIERGE(TArrayOfTObject, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TPagedArrayOfTObject, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TFixedArrayOfTObject, TCustomArray)

TArrayOfTObject::~TArrayOfTObject() {
    // Vider has to run here: by the base destructor, virtual calls no longer reach this class's
    // LibererElement, and the objects would not be destroyed.
    if (LibererElements) Vider();
}

void TArrayOfTObject::LibererElement(TObject*& Element) {
    TObject::Free(Element);
    Element = nullptr;
}

void TArrayOfTObject::Assigner(TCustomArray* Source, TCustomParametre* Contexte) {
    TTemplateArray::Assigner(Source, Contexte);
    // Self-assignment keeps its ownership. Otherwise the base call has already copied
    // LibererElements from the source, so an owning source's flag is cleared afterwards.
    if (Source == this) return;
    if (auto* source = dynamic_cast<TArrayOfTObject*>(Source); source != nullptr && source->LibererElements)
        LibererElements = false;
}

void InitialiserModuleArrayOfTObject() {
    EnregistrerClasse(TArrayOfTObject::Classe());
    EnregistrerClasse(TPagedArrayOfTObject::Classe());
    EnregistrerClasse(TFixedArrayOfTObject::Classe());
}

namespace {

template <class A>
void AjouterElements(A& Array, std::vector<TObject*>& Elements, std::unordered_set<TObject*>& Vus) {
    for (int32_t p = 0; p < Array.GetNombreTotalElements(); ++p)
        if (!Array.EstPlaceLibre(p))
            if (TObject* objet = Array.LirePlace(p); objet != nullptr && Vus.insert(objet).second)
                Elements.push_back(objet);
}

}  // namespace

std::vector<TObject*> ElementsNonPossedes(TObject* Objet) {
    std::vector<TObject*> elements;
    if (Objet == nullptr) return elements;
    std::unordered_set<TObject*> vus;
    const TClass classe = Objet->ClassType();
    // The class is compared exactly rather than with dynamic_cast, so derived classes that own
    // what they read are left out. A sparse array that owns its elements yields nothing.
    if (classe == TArrayOfTObject::Classe()) {
        auto& array = dynamic_cast<TArrayOfTObject&>(*Objet);
        if (!array.GetLibererElements()) AjouterElements(array, elements, vus);
    } else if (classe == TPagedArrayOfTObject::Classe()) {
        AjouterElements(dynamic_cast<TPagedArrayOfTObject&>(*Objet), elements, vus);
    } else if (classe == TFixedArrayOfTObject::Classe()) {
        AjouterElements(dynamic_cast<TFixedArrayOfTObject&>(*Objet), elements, vus);
    }
    return elements;
}

void LibererObjetLu(TObject* Objet) {
    if (Objet == nullptr) return;
    const std::vector<TObject*> elements = ElementsNonPossedes(Objet);
    // The array first: it does not touch its elements when it goes.
    TObject::Free(Objet);
    // The list was taken before the array went. Each element is freed the same way, so an element
    // that is itself such an array takes its own elements with it.
    for (TObject* element : elements)
        LibererObjetLu(element);
}
