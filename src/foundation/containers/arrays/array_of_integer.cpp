/*
 * Instantiates the four array templates for TMethodesInteger, defines the three Integer class
 * records and registers them at start-up.
 */
#include "foundation/containers/arrays/array_of_integer.h"

#include "foundation/object/gestionnaire_noms_de_classe.h"

template class TTemplateCustomArray<TMethodesInteger>;
template class TTemplateArray<TMethodesInteger>;
template class TTemplatePagedArray<TMethodesInteger>;
template class TTemplateFixedArray<TMethodesInteger>;

// Each class record names TCustomArray as its parent, not the template base.
TV_DEFINIR_CLASSE_VIERGE(TArrayOfInteger, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TPagedArrayOfInteger, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TFixedArrayOfInteger, TCustomArray)

void InitialiserModuleArrayOfInteger() {
    EnregistrerClasse(TArrayOfInteger::Classe());
    EnregistrerClasse(TPagedArrayOfInteger::Classe());
    EnregistrerClasse(TFixedArrayOfInteger::Classe());
}
