#include "foundation/containers/array_of_string.h"

#include "foundation/gestionnaire_noms_de_classe.h"

TV_DEFINIR_CLASSE_VIERGE(TArrayOfString, TCustomArray)

void InitialiserModuleArrayOfString() {
    EnregistrerClasse(TArrayOfString::Classe());
}
