/*
 * Instantiates the four array templates and the iterator template for TMethodesString, defines the
 * three String array class records and the enumerator's record, and registers the three arrays at
 * start-up.
 */
#include "foundation/containers/arrays/array_of_string.h"

#include "foundation/object/gestionnaire_noms_de_classe.h"

template class TTemplateCustomArray<TMethodesString>;
template class TTemplateArray<TMethodesString>;
template class TTemplatePagedArray<TMethodesString>;
template class TTemplateFixedArray<TMethodesString>;
template class TTemplateArrayIterator<TMethodesString>;

TV_DEFINIR_CLASSE_VIERGE(TArrayOfString, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TPagedArrayOfString, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TFixedArrayOfString, TCustomArray)
TV_DEFINIR_CLASSE(TEnumerateurArrayOfString, TObject)

void InitialiserModuleArrayOfString() {
    EnregistrerClasse(TArrayOfString::Classe());
    EnregistrerClasse(TPagedArrayOfString::Classe());
    EnregistrerClasse(TFixedArrayOfString::Classe());
}
