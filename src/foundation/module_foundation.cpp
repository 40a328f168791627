#include "foundation/module_foundation.h"

#include "foundation/arbre.h"
#include "foundation/classe_finalisable.h"
#include "foundation/collectable.h"
#include "foundation/containers/array_of_booleen.h"
#include "foundation/containers/array_of_cardinal.h"
#include "foundation/containers/array_of_classes.h"
#include "foundation/containers/array_of_domaine.h"
#include "foundation/containers/array_of_double.h"
#include "foundation/containers/array_of_duree.h"
#include "foundation/containers/array_of_int64.h"
#include "foundation/containers/array_of_integer.h"
#include "foundation/containers/array_of_numero.h"
#include "foundation/containers/array_of_real.h"
#include "foundation/containers/array_of_single.h"
#include "foundation/containers/array_of_string.h"
#include "foundation/containers/array_of_tdatetime.h"
#include "foundation/containers/array_of_tobject.h"
#include "foundation/containers/array_of_widestring.h"
#include "foundation/containers/tableau_indices.h"
#include "foundation/containers/valeur_hebdomadaire.h"
#include "foundation/parametre.h"
#include "foundation/parametre_ensemble.h"
#include "foundation/pile_appels.h"
#include "foundation/resultat.h"
#include "foundation/serializable.h"
#include "foundation/service.h"
#include "foundation/service_verification.h"

namespace {
bool Demarre = false;
}  // namespace

// Holds the start-up's mark among the class-level singletons, so that their finalisation clears it.
class TDemarrageFoundation : public TClasseFinalisable {
    TV_DECLARER_CLASSE(TDemarrageFoundation)
    static void Finaliser() { Demarre = false; }
};
TV_DEFINIR_CLASSE(TDemarrageFoundation, TClasseFinalisable)

void InitialiserFoundation() {
    if (Demarre) return;
    Demarre = true;
    TClasseFinalisable::Enregistrer<TDemarrageFoundation>();
    // The events and services first, then the parameter and property families that the result, tree and
    // array classes are made of, then those classes.
    InitialiserEventIdsServices();
    InitialiserModuleVerification();
    InitialiserParametres();
    InitialiserParametreEnsemble();
    InitialiserProprietesPubliees();
    InitialiserModuleResultat();
    InitialiserModuleCollectables();
    InitialiserModuleArbre();
    InitialiserTableauIndices();
    InitialiserModuleArrayOfBooleen();
    InitialiserModuleArrayOfCardinal();
    InitialiserModuleArrayOfNumero();
    InitialiserModuleArrayOfClasses();
    InitialiserModuleArrayOfDomaine();
    InitialiserModuleArrayOfDouble();
    InitialiserModuleArrayOfDuree();
    InitialiserModuleArrayOfInt64();
    InitialiserModuleArrayOfInteger();
    InitialiserModuleArrayOfReal();
    InitialiserModuleArrayOfSingle();
    InitialiserModuleArrayOfString();
    InitialiserModuleArrayOfTDateTime();
    InitialiserModuleArrayOfTObject();
    InitialiserModuleArrayOfWideString();
    InitialiserModuleValeurHebdomadaire();
    InitialiserDebug();
}
