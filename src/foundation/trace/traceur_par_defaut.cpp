/*
 * Keeps the default tracer in a file-local pointer. The first call, and the first call after
 * Finaliser resets it, builds a bounded memory tracer and registers the finaliser again.
 */
#include "foundation/trace/traceur_par_defaut.h"

#include <memory>

TV_DEFINIR_CLASSE(TTraceurParDefaut, TClasseFinalisable)

namespace {
std::unique_ptr<TCustomTraceur> gTraceur;
}  // namespace

TCustomTraceur* TraceurParDefaut() {
    if (!gTraceur) {
        gTraceur = std::make_unique<TCustomTraceur>();
        gTraceur->SetLimiteMemoire(kLimiteMemoireTraceurParDefaut);
        TClasseFinalisable::Enregistrer<TTraceurParDefaut>();
    }
    return gTraceur.get();
}

void TTraceurParDefaut::Finaliser() {
    gTraceur.reset();
}
