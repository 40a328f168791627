#include "foundation/containers/array_of_single.h"

#include "foundation/gestionnaire_noms_de_classe.h"

TV_DEFINIR_CLASSE_VIERGE(TArrayOfSingle, TCustomArray)

void InitialiserModuleArrayOfSingle() {
    EnregistrerClasse(TArrayOfSingle::Classe());
}
