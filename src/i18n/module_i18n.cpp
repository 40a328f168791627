/*
 * Starts the object database, then chooses and installs the translation module, both once, guarded
 * by a static flag.
 */
#include "i18n/module_i18n.h"

#include "dataengines/objectdb/module_objectdb.h"
#include "foundation/system/module_foundation.h"
#include "i18n/dictionnaire.h"

void InitialiserI18n() {
    static bool demarre = false;
    DemarrerUneFois(demarre, [] {
        InitialiserObjectDb();
        InitialiserModuleTraduction();
    });
}
