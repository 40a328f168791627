/*
 * Calls each module's initialiser in a fixed order: the foundation and object-database modules
 * first, then the network modules.
 */
#include "clientserver/network/module_reseau.h"

#include "clientserver/network/arrays_reseau.h"
#include "clientserver/network/base_reseau.h"
#include "clientserver/network/declaration_objets_reseau.h"
#include "clientserver/network/format_objet_reseau.h"
#include "clientserver/network/format_ordre_reseau.h"
#include "clientserver/network/ident.h"
#include "clientserver/network/ordre_reseau.h"
#include "clientserver/network/parametre_publie_reseau.h"
#include "clientserver/network/table_reseau.h"
#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/tables/base.h"
#include "dataengines/objectdb/tables/table.h"
#include "foundation/containers/arrays/array_of_string.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/resultat.h"
#include "foundation/serialization/serializable.h"

void InitialiserModuleReseau() {
    InitialiserParametres();
    InitialiserModuleArrayOfTObject();
    InitialiserModuleArrayOfString();
    InitialiserProprietesPubliees();
    InitialiserModuleResultat();
    InitialiserModuleChamps();
    InitialiserModuleTable();
    InitialiserModuleBase();

    // Keep this group after the first one. A type name registered in both groups resolves to
    // whichever registration ran last, so moving these calls earlier would change the class that
    // name gives.
    InitialiserModuleArraysReseau();
    InitialiserModuleDeclarationObjetsReseau();
    InitialiserModuleFormatsObjetReseau();
    InitialiserModuleFormatsOrdreReseau();
    InitialiserModuleParametresPubliesReseau();
    InitialiserModuleOrdreReseau();
    InitialiserModuleIdent();
    InitialiserModuleTableReseau();
    InitialiserModuleBaseReseau();
}
