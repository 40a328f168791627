#include "dataengines/objectdb/columns/champ_interface.h"

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/trace/trace_module.h"

TV_DEFINIR_CLASSE_VIERGE(TChampInterface, TCustomChamp)

void InitialiserModuleChampInterface() {
    InitialiserModuleParametreInterface();
    TracerModule(TexteInitialisationModule("ChampInterface"));
    TCustomChamp::EnregistrerClasse(TChampInterface::Classe());
    TGestionnaireNomsDeClasse::Enregistrer(TChampInterface::Classe());
}
