/*
 * Instantiates the four array templates for TMethodesSingle, defines the three Single class
 * records and registers them at start-up.
 */
#include "foundation/containers/arrays/array_of_single.h"

#include "foundation/object/gestionnaire_noms_de_classe.h"

template class TTemplateCustomArray<TMethodesSingle>;
template class TTemplateArray<TMethodesSingle>;
template class TTemplatePagedArray<TMethodesSingle>;
template class TTemplateFixedArray<TMethodesSingle>;

// Each class record names TCustomArray as its parent, not the template base.
TV_DEFINIR_CLASSE_VIERGE(TArrayOfSingle, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TPagedArrayOfSingle, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TFixedArrayOfSingle, TCustomArray)

void InitialiserModuleArrayOfSingle() {
    EnregistrerClasse(TArrayOfSingle::Classe());
    EnregistrerClasse(TPagedArrayOfSingle::Classe());
    EnregistrerClasse(TFixedArrayOfSingle::Classe());
}
