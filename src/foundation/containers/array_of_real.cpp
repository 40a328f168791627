#include "foundation/containers/array_of_real.h"

#include "foundation/gestionnaire_noms_de_classe.h"

TV_DEFINIR_CLASSE_VIERGE(TArrayOfReal, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TPagedArrayOfReal, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TFixedArrayOfReal, TCustomArray)

void InitialiserModuleArrayOfReal() {
    EnregistrerClasse(TArrayOfReal::Classe());
    EnregistrerClasse(TPagedArrayOfReal::Classe());
    EnregistrerClasse(TFixedArrayOfReal::Classe());
}
