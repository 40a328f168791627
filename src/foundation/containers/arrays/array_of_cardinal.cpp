/*
 * Holds the single instantiation of the four array templates over TMethodesCardinal that the
 * header declares extern. It defines the three class records with TCustomArray as their parent and
 * registers them with the class-name registry.
 */
#include "foundation/containers/arrays/array_of_cardinal.h"

#include "foundation/object/gestionnaire_noms_de_classe.h"

template class TTemplateCustomArray<TMethodesCardinal>;
template class TTemplateArray<TMethodesCardinal>;
template class TTemplatePagedArray<TMethodesCardinal>;
template class TTemplateFixedArray<TMethodesCardinal>;

TV_DEFINIR_CLASSE_VIERGE(TArrayOfCardinal, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TPagedArrayOfCardinal, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TFixedArrayOfCardinal, TCustomArray)

void InitialiserModuleArrayOfCardinal() {
    EnregistrerClasse(TArrayOfCardinal::Classe());
    EnregistrerClasse(TPagedArrayOfCardinal::Classe());
    EnregistrerClasse(TFixedArrayOfCardinal::Classe());
}
