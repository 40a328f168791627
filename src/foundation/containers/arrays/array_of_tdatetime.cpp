/*
 * Instantiates the four TDateTime array templates once here, for the header's extern declarations.
 * It also defines the three class records and registers the sparse, paged and fixed classes by
 * name, in that order.
 */
#include "foundation/containers/arrays/array_of_tdatetime.h"

#include "foundation/object/gestionnaire_noms_de_classe.h"

template class TTemplateCustomArray<TMethodesTDateTime>;
template class TTemplateArray<TMethodesTDateTime>;
template class TTemplatePagedArray<TMethodesTDateTime>;
template class TTemplateFixedArray<TMethodesTDateTime>;

TV_DEFINIR_CLASSE_VIERGE(TArrayOfTDateTime, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TPagedArrayOfTDateTime, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TFixedArrayOfTDateTime, TCustomArray)

void InitialiserModuleArrayOfTDateTime() {
    EnregistrerClasse(TArrayOfTDateTime::Classe());
    EnregistrerClasse(TPagedArrayOfTDateTime::Classe());
    EnregistrerClasse(TFixedArrayOfTDateTime::Classe());
}
