#include "foundation/containers/array_of_tobject.h"

#include "foundation/gestionnaire_noms_de_classe.h"

template class TTemplateCustomArray<TMethodesTObject>;
template class TTemplateArray<TMethodesTObject>;
template class TTemplatePagedArray<TMethodesTObject>;
template class TTemplateFixedArray<TMethodesTObject>;

TV_DEFINIR_CLASSE_VIERGE(TArrayOfTObject, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TPagedArrayOfTObject, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TFixedArrayOfTObject, TCustomArray)

TArrayOfTObject::~TArrayOfTObject() {
    if (LibererElements) Vider();
}

void TArrayOfTObject::LibererElement(TObject*& Element) {
    TObject::Free(Element);
    Element = nullptr;
}

void TArrayOfTObject::Assigner(TCustomArray* Source, TCustomParametre* Contexte) {
    TTemplateArray::Assigner(Source, Contexte);
    if (Source == this) return;
    if (auto* source = dynamic_cast<TArrayOfTObject*>(Source); source != nullptr && source->LibererElements)
        LibererElements = false;
}

void InitialiserModuleArrayOfTObject() {
    EnregistrerClasse(TArrayOfTObject::Classe());
    EnregistrerClasse(TPagedArrayOfTObject::Classe());
    EnregistrerClasse(TFixedArrayOfTObject::Classe());
}
