/*
 * Defines the class record of TArrayOfClasses under TCustomArray and registers it by name at
 * start-up.
 */
#include "foundation/containers/arrays/array_of_classes.h"

#include "foundation/object/gestionnaire_noms_de_classe.h"

TV_DEFINIR_CLASSE_VIERGE(TArrayOfClasses, TCustomArray)

void InitialiserModuleArrayOfClasses() {
    EnregistrerClasse(TArrayOfClasses::Classe());
}
