/*
 * Instantiates the four array templates for TMethodesReal, defines the three Real class records
 * and registers them at start-up.
 */
#include "foundation/containers/arrays/array_of_real.h"

#include "foundation/object/gestionnaire_noms_de_classe.h"

template class TTemplateCustomArray<TMethodesReal>;
template class TTemplateArray<TMethodesReal>;
template class TTemplatePagedArray<TMethodesReal>;
template class TTemplateFixedArray<TMethodesReal>;

// Each class record names TCustomArray as its parent, not the template base.
TV_DEFINIR_CLASSE_VIERGE(TArrayOfReal, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TPagedArrayOfReal, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TFixedArrayOfReal, TCustomArray)

void InitialiserModuleArrayOfReal() {
    EnregistrerClasse(TArrayOfReal::Classe());
    EnregistrerClasse(TPagedArrayOfReal::Classe());
    EnregistrerClasse(TFixedArrayOfReal::Classe());
}
