#include "dataengines/objectdb/module_objectdb.h"

#include "dataengines/objectdb/base.h"
#include "dataengines/objectdb/champ_interface.h"
#include "dataengines/objectdb/champ_object.h"
#include "dataengines/objectdb/champs.h"
#include "dataengines/objectdb/custom_champ.h"
#include "dataengines/objectdb/parametre_interface.h"
#include "dataengines/objectdb/parametre_reference_article.h"
#include "dataengines/objectdb/table.h"
#include "foundation/classe_finalisable.h"
#include "foundation/module_foundation.h"

namespace {
bool Demarre = false;
}  // namespace

// Holds the start-up's mark among the class-level singletons, so that their finalisation clears it.
class TDemarrageObjectDb : public TClasseFinalisable {
    TV_DECLARER_CLASSE(TDemarrageObjectDb)
    static void Finaliser() { Demarre = false; }
};
TV_DEFINIR_CLASSE(TDemarrageObjectDb, TClasseFinalisable)

void InitialiserObjectDb() {
    if (Demarre) return;
    Demarre = true;
    TClasseFinalisable::Enregistrer<TDemarrageObjectDb>();
    InitialiserFoundation();
    // The column registry and its kinds, the parameters, then tables and bases.
    InitialiserModuleCustomChamp();
    InitialiserModuleChamps();
    InitialiserModuleChampInterface();
    InitialiserModuleChampObject();
    InitialiserModuleParametreInterface();
    InitialiserModuleParametreReferenceArticle();
    InitialiserModuleTable();
    InitialiserModuleBase();
}
