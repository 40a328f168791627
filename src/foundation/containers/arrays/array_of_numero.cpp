/*
 * Defines TArrayOfNumero's class record with TArrayOfCardinal as its parent, then at start-up
 * traces the module's initialisation and registers the class.
 */
#include "foundation/containers/arrays/array_of_numero.h"

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/trace/trace_module.h"

TV_DEFINIR_CLASSE_VIERGE(TArrayOfNumero, TArrayOfCardinal)

void InitialiserModuleArrayOfNumero() {
    TracerModule(TexteInitialisationModule("ArrayOfNumero"));
    EnregistrerClasse(TArrayOfNumero::Classe());
}
