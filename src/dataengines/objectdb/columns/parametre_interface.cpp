#include "dataengines/objectdb/columns/parametre_interface.h"

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/parameters/registre_types_parametre.h"

TV_DEFINIR_CLASSE_VIERGE(TParametreInterface, TCustomParametre)

void InitialiserModuleParametreInterface() {
    EnregistrerClasseParametre(TParametreInterface::Classe(), "INTERFACE");
    EnregistrerClasse(TParametreInterface::Classe());
}
