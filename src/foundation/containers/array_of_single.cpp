#include "foundation/containers/array_of_single.h"

#include "foundation/gestionnaire_noms_de_classe.h"

TV_DEFINIR_CLASSE_VIERGE(TArrayOfSingle, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TPagedArrayOfSingle, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TFixedArrayOfSingle, TCustomArray)

void InitialiserModuleArrayOfSingle() {
    EnregistrerClasse(TArrayOfSingle::Classe());
    EnregistrerClasse(TPagedArrayOfSingle::Classe());
    EnregistrerClasse(TFixedArrayOfSingle::Classe());
}
