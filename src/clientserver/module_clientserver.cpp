#include "clientserver/module_clientserver.h"

#include "clientserver/codec/codage.h"
#include "clientserver/data/net_base.h"
#include "clientserver/network/module_reseau.h"
#include "dataengines/objectdb/module_objectdb.h"
#include "foundation/classe_finalisable.h"

namespace {
bool Demarre = false;
}  // namespace

// Holds the start-up's mark among the class-level singletons, so that their finalisation clears it.
class TDemarrageClientServer : public TClasseFinalisable {
    TV_DECLARER_CLASSE(TDemarrageClientServer)
    static void Finaliser() { Demarre = false; }
};
TV_DEFINIR_CLASSE(TDemarrageClientServer, TClasseFinalisable)

void InitialiserClientServer() {
    if (Demarre) return;
    Demarre = true;
    TClasseFinalisable::Enregistrer<TDemarrageClientServer>();
    InitialiserObjectDb();
    InitialiserCodage();
    InitialiserModuleReseau();
    InitialiserModuleDonneesReseau();
}
