#include "foundation/containers/array_of_widestring.h"

#include "foundation/gestionnaire_noms_de_classe.h"

TV_DEFINIR_CLASSE_VIERGE(TArrayOfWideString, TCustomArray)

void InitialiserModuleArrayOfWideString() {
    EnregistrerClasse(TArrayOfWideString::Classe());
}
