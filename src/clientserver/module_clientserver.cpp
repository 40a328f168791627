/*
 * Starts the client/server layer once: the object database first, then this layer's codec, network
 * model, network data and session steps, each in that order.
 */
#include "clientserver/module_clientserver.h"

#include "clientserver/codec/codage.h"
#include "clientserver/data/net_base.h"
#include "clientserver/network/module_reseau.h"
#include "clientserver/session/ks_client_serveur.h"
#include "dataengines/objectdb/module_objectdb.h"
#include "foundation/system/module_foundation.h"

void InitialiserClientServer() {
    static bool demarre = false;
    DemarrerUneFois(demarre, [] {
        InitialiserObjectDb();
        InitialiserCodage();
        InitialiserModuleReseau();
        InitialiserModuleDonneesReseau();
        InitialiserModuleSession();
    });
}
