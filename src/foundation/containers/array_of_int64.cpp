#include "foundation/containers/array_of_int64.h"

#include "foundation/gestionnaire_noms_de_classe.h"

TV_DEFINIR_CLASSE_VIERGE(TArrayOfInt64, TCustomArray)

void InitialiserModuleArrayOfInt64() {
    EnregistrerClasse(TArrayOfInt64::Classe());
}
