/*
 * Instantiates the four array templates for TMethodesInt64, defines the three Int64 class records
 * and registers them at start-up.
 */
#include "foundation/containers/arrays/array_of_int64.h"

#include "foundation/object/gestionnaire_noms_de_classe.h"

template class TTemplateCustomArray<TMethodesInt64>;
template class TTemplateArray<TMethodesInt64>;
template class TTemplatePagedArray<TMethodesInt64>;
template class TTemplateFixedArray<TMethodesInt64>;

// Each class record names TCustomArray as its parent, not the template base.
TV_DEFINIR_CLASSE_VIERGE(TArrayOfInt64, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TPagedArrayOfInt64, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TFixedArrayOfInt64, TCustomArray)

void InitialiserModuleArrayOfInt64() {
    EnregistrerClasse(TArrayOfInt64::Classe());
    EnregistrerClasse(TPagedArrayOfInt64::Classe());
    EnregistrerClasse(TFixedArrayOfInt64::Classe());
}
