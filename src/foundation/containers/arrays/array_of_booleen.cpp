/*
 * Instantiates the four array templates for TMethodesBooleen once, matching the header's extern
 * declarations. It then defines the class records of the three named Booleen arrays under
 * TCustomArray and registers each one by name at module start-up.
 */
#include "foundation/containers/arrays/array_of_booleen.h"

#include "foundation/object/gestionnaire_noms_de_classe.h"

template class TTemplateCustomArray<TMethodesBooleen>;
template class TTemplateArray<TMethodesBooleen>;
template class TTemplatePagedArray<TMethodesBooleen>;
template class TTemplateFixedArray<TMethodesBooleen>;

TV_DEFINIR_CLASSE_VIERGE(TArrayOfBooleen, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TPagedArrayOfBooleen, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TFixedArrayOfBooleen, TCustomArray)

void InitialiserModuleArrayOfBooleen() {
    EnregistrerClasse(TArrayOfBooleen::Classe());
    EnregistrerClasse(TPagedArrayOfBooleen::Classe());
    EnregistrerClasse(TFixedArrayOfBooleen::Classe());
}
