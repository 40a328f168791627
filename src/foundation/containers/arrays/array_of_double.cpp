/*
 * Instantiates the four array templates for TMethodesDouble, defines the three Double class
 * records and registers them at start-up.
 */
#include "foundation/containers/arrays/array_of_double.h"

#include "foundation/object/gestionnaire_noms_de_classe.h"

template class TTemplateCustomArray<TMethodesDouble>;
template class TTemplateArray<TMethodesDouble>;
template class TTemplatePagedArray<TMethodesDouble>;
template class TTemplateFixedArray<TMethodesDouble>;

// Each class record names TCustomArray as its parent, not the template base.
TV_DEFINIR_CLASSE_VIERGE(TArrayOfDouble, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TPagedArrayOfDouble, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TFixedArrayOfDouble, TCustomArray)

void InitialiserModuleArrayOfDouble() {
    EnregistrerClasse(TArrayOfDouble::Classe());
    EnregistrerClasse(TPagedArrayOfDouble::Classe());
    EnregistrerClasse(TFixedArrayOfDouble::Classe());
}
