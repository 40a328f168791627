/*
 * Instantiates the four array templates for TMethodesDuree, defines the three Duree class records
 * and registers them at start-up.
 */
#include "foundation/containers/arrays/array_of_duree.h"

#include "foundation/object/gestionnaire_noms_de_classe.h"

template class TTemplateCustomArray<TMethodesDuree>;
template class TTemplateArray<TMethodesDuree>;
template class TTemplatePagedArray<TMethodesDuree>;
template class TTemplateFixedArray<TMethodesDuree>;

// Each class record names TCustomArray as its parent, not the template base.
TV_DEFINIR_CLASSE_VIERGE(TArrayOfDuree, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TPagedArrayOfDuree, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TFixedArrayOfDuree, TCustomArray)

void InitialiserModuleArrayOfDuree() {
    EnregistrerClasse(TArrayOfDuree::Classe());
    EnregistrerClasse(TPagedArrayOfDuree::Classe());
    EnregistrerClasse(TFixedArrayOfDuree::Classe());
}
