/*
 * Starts the foundation layer once. DemarrerUneFois runs a list of start-up steps only while its
 * flag is clear, and records the flag's address. It also registers TMarquesDemarrage among the
 * finalisable classes, whose finalisation clears every recorded flag. After that, a later call to
 * InitialiserFoundation runs all the steps again.
 */
#include "foundation/system/module_foundation.h"

#include <vector>

#include "foundation/containers/arrays/array_of_booleen.h"
#include "foundation/containers/arrays/array_of_cardinal.h"
#include "foundation/containers/arrays/array_of_classes.h"
#include "foundation/containers/arrays/array_of_domaine.h"
#include "foundation/containers/arrays/array_of_double.h"
#include "foundation/containers/arrays/array_of_duree.h"
#include "foundation/containers/arrays/array_of_int64.h"
#include "foundation/containers/arrays/array_of_integer.h"
#include "foundation/containers/arrays/array_of_numero.h"
#include "foundation/containers/arrays/array_of_real.h"
#include "foundation/containers/arrays/array_of_single.h"
#include "foundation/containers/arrays/array_of_string.h"
#include "foundation/containers/arrays/array_of_tdatetime.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/containers/arrays/array_of_widestring.h"
#include "foundation/containers/arrays/tableau_indices.h"
#include "foundation/containers/arrays/valeur_hebdomadaire.h"
#include "foundation/object/classe_finalisable.h"
#include "foundation/parameters/parametre.h"
#include "foundation/parameters/parametre_ensemble.h"
#include "foundation/results/resultat.h"
#include "foundation/serialization/serializable.h"
#include "foundation/services/collectable.h"
#include "foundation/services/service.h"
#include "foundation/services/service_verification.h"
#include "foundation/trace/pile_appels.h"
#include "foundation/trees/arbre.h"

namespace {
// The marks of the start-ups that ran since the last finalisation.
std::vector<bool*>& Marques() {
    // A function-local static, so the list exists before its first use in any start-up.
    static std::vector<bool*> marques;
    return marques;
}
}  // namespace

// Holds the start-ups' marks among the class-level singletons, so that their finalisation clears them.
class TMarquesDemarrage : public TClasseFinalisable {
    TV_DECLARER_CLASSE(TMarquesDemarrage)
    static void Finaliser() {
        for (bool* marque : Marques())
            *marque = false;
        Marques().clear();
    }
};
TV_DEFINIR_CLASSE(TMarquesDemarrage, TClasseFinalisable)

void DemarrerUneFois(bool& Marque, void (*Etapes)()) {
    // A flag that is already set makes the call return without doing anything.
    if (Marque) return;
    // The flag is set before the steps run, so a step that starts the same module again returns at
    // once instead of recursing.
    Marque = true;
    // Records the address, so the caller's flag must outlive the next finalisation; the static
    // flags used here do.
    Marques().push_back(&Marque);
    // Registration comes before the steps, so the flags are cleared at finalisation even if a step
    // does not return normally.
    TClasseFinalisable::Enregistrer<TMarquesDemarrage>();
    Etapes();
}

void InitialiserFoundation() {
    // A function-local static, whose address stays valid for the recorded list.
    static bool demarre = false;
    // The lambda captures nothing, so it converts to the plain function pointer that
    // DemarrerUneFois takes.
    DemarrerUneFois(demarre, [] {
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
    });
}
