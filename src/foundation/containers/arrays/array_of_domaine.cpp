/*
 * Instantiates the four array templates over TMethodesArrayOfDomaine once. It defines the class
 * records of TArrayOfDomaine, TPagedArrayOfTypeDomaine and TFixedArrayOfTypeDomaine under
 * TCustomArray and registers all three by name at module start-up.
 */
#include "foundation/containers/arrays/array_of_domaine.h"

#include "foundation/object/gestionnaire_noms_de_classe.h"

template class TTemplateCustomArray<TMethodesArrayOfDomaine>;
template class TTemplateArray<TMethodesArrayOfDomaine>;
template class TTemplatePagedArray<TMethodesArrayOfDomaine>;
template class TTemplateFixedArray<TMethodesArrayOfDomaine>;

TV_DEFINIR_CLASSE_VIERGE(TArrayOfDomaine, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TPagedArrayOfTypeDomaine, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TFixedArrayOfTypeDomaine, TCustomArray)

void InitialiserModuleArrayOfDomaine() {
    EnregistrerClasse(TArrayOfDomaine::Classe());
    EnregistrerClasse(TPagedArrayOfTypeDomaine::Classe());
    EnregistrerClasse(TFixedArrayOfTypeDomaine::Classe());
}
