#include "foundation/containers/array_of_integer.h"

#include "foundation/gestionnaire_noms_de_classe.h"

TV_DEFINIR_CLASSE_VIERGE(TArrayOfInteger, TCustomArray)

void InitialiserModuleArrayOfInteger() {
    EnregistrerClasse(TArrayOfInteger::Classe());
}
