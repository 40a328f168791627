/*
 * Runs the object database's start-up once: the foundation's first, then the module initialisers
 * of its own units in a fixed order.
 */
#include "dataengines/objectdb/module_objectdb.h"

#include "dataengines/objectdb/articles/parametre_reference_article.h"
#include "dataengines/objectdb/columns/champ_interface.h"
#include "dataengines/objectdb/columns/champ_object.h"
#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/columns/custom_champ.h"
#include "dataengines/objectdb/columns/parametre_interface.h"
#include "dataengines/objectdb/tables/base.h"
#include "dataengines/objectdb/tables/table.h"
#include "foundation/system/module_foundation.h"

void InitialiserObjectDb() {
    // The flag DemarrerUneFois checks and sets, so the steps run only once.
    static bool demarre = false;
    DemarrerUneFois(demarre, [] {
        // The foundation comes before every step of this module.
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
