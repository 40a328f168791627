#include "i18n/module_i18n.h"

#include "dataengines/objectdb/module_objectdb.h"
#include "foundation/classe_finalisable.h"
#include "i18n/dictionnaire.h"

namespace {
bool Demarre = false;
}  // namespace

// Holds the start-up's mark among the class-level singletons, so that their finalisation clears it.
class TDemarrageI18n : public TClasseFinalisable {
    TV_DECLARER_CLASSE(TDemarrageI18n)
    static void Finaliser() { Demarre = false; }
};
TV_DEFINIR_CLASSE(TDemarrageI18n, TClasseFinalisable)

void InitialiserI18n() {
    if (Demarre) return;
    Demarre = true;
    TClasseFinalisable::Enregistrer<TDemarrageI18n>();
    InitialiserObjectDb();
    InitialiserModuleTraduction();
}
