#include "dataengines/objectdb/module_objectdb.h"

#include "dataengines/objectdb/base.h"
#include "dataengines/objectdb/champ_interface.h"
#include "dataengines/objectdb/champ_object.h"
#include "dataengines/objectdb/champs.h"
#include "dataengines/objectdb/custom_champ.h"
#include "dataengines/objectdb/parametre_interface.h"
#include "dataengines/objectdb/parametre_reference_article.h"
#include "dataengines/objectdb/table.h"
#include "foundation/system/module_foundation.h"

void InitialiserObjectDb() {
    static bool demarre = false;
    DemarrerUneFois(demarre, [] {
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
    });
}
