#include "foundation/containers/array_of_domaine.h"

#include "foundation/gestionnaire_noms_de_classe.h"

TV_DEFINIR_CLASSE_VIERGE(TArrayOfDomaine, TCustomArray)

void InitialiserModuleArrayOfDomaine() {
    EnregistrerClasse(TArrayOfDomaine::Classe());
}
