/*
 * Gives the three Ident families their class records and builds their arrays for the element
 * methods. At module start it registers them by class name, TParametreIdent as the parameter class
 * of "TypeIdent", and TChampIdent also with the column registry.
 */
#include "clientserver/network/ident.h"

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/parameters/registre_types_parametre.h"
#include "foundation/trace/trace_module.h"

TV_DEFINIR_CLASSE_VIERGE(TArrayOfIdent, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TParametreIdent, TCustomParametre)
TV_DEFINIR_CLASSE_VIERGE(TChampIdent, TCustomChamp)

std::unique_ptr<TArrayOfIdent> TMethodesIdent::CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                          bool LibererElements, bool Temporaire) {
    // Arguments pass through unchanged, and the caller owns the returned array.
    return std::make_unique<TArrayOfIdent>(ElementsParPage, Dynamique, LibererElements, Temporaire);
}

void InitialiserModuleIdent() {
    TracerModule("Initialisation du module Ident.");
    EnregistrerClasse(TArrayOfIdent::Classe());
    EnregistrerClasse(TParametreIdent::Classe());
    EnregistrerClasseParametre(TParametreIdent::Classe(), "TypeIdent");
    TCustomChamp::EnregistrerClasse(TChampIdent::Classe());
    EnregistrerClasse(TChampIdent::Classe());
}
