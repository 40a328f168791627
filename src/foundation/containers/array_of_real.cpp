#include "foundation/containers/array_of_real.h"

#include "foundation/gestionnaire_noms_de_classe.h"

TV_DEFINIR_CLASSE_VIERGE(TArrayOfReal, TCustomArray)

void InitialiserModuleArrayOfReal() {
    EnregistrerClasse(TArrayOfReal::Classe());
}
