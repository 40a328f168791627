/*
 * Instantiates the four wide-text array templates once here, for the header's extern declarations.
 * It also defines the three class records and registers the sparse, paged and fixed classes by
 * name, in that order.
 */
#include "foundation/containers/arrays/array_of_widestring.h"

#include "foundation/object/gestionnaire_noms_de_classe.h"

template class TTemplateCustomArray<TMethodesWideString>;
template class TTemplateArray<TMethodesWideString>;
template class TTemplatePagedArray<TMethodesWideString>;
template class TTemplateFixedArray<TMethodesWideString>;

TV_DEFINIR_CLASSE_VIERGE(TArrayOfWideString, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TPagedArrayOfWideString, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TFixedArrayOfWideString, TCustomArray)

void InitialiserModuleArrayOfWideString() {
    EnregistrerClasse(TArrayOfWideString::Classe());
    EnregistrerClasse(TPagedArrayOfWideString::Classe());
    EnregistrerClasse(TFixedArrayOfWideString::Classe());
}
