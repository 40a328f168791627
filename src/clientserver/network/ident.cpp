#include "clientserver/network/ident.h"

#include "foundation/containers/element_methods/array_element.h"
#include "foundation/containers/arrays/array_stream.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/parameters/registre_types_parametre.h"
#include "foundation/trace/trace_module.h"

TV_DEFINIR_CLASSE_VIERGE(TArrayOfIdent, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TParametreIdent, TCustomParametre)
TV_DEFINIR_CLASSE_VIERGE(TChampIdent, TCustomChamp)

std::unique_ptr<TArrayOfIdent> TMethodesIdent::CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                          bool LibererElements, bool Temporaire) {
    return std::make_unique<TArrayOfIdent>(ElementsParPage, Dynamique, LibererElements, Temporaire);
}

std::string TMethodesIdent::Tracer(Type Valeur, bool, TCustomTraceur* Traceur) {
    return detail::TracerElement(TexteType, std::to_string(Valeur), Traceur);
}

void TMethodesIdent::Ecrire(Type Valeur, IFormatter* Formatter, TClasseFormat) {
    Formatter->EcrireCardinal(Valeur);
}

TMethodesIdent::Type TMethodesIdent::Lire(IFormatter* Formatter, TClasseFormat) {
    Type valeur = 0;
    if (Formatter->LireCardinal(valeur) != 4) detail::ErreurLectureArray("élément Ident tronqué");
    return valeur;
}

void InitialiserModuleIdent() {
    TracerModule("Initialisation du module Ident.");
    EnregistrerClasse(TArrayOfIdent::Classe());
    EnregistrerClasse(TParametreIdent::Classe());
    EnregistrerClasseParametre(TParametreIdent::Classe(), "TypeIdent");
    TCustomChamp::EnregistrerClasse(TChampIdent::Classe());
    EnregistrerClasse(TChampIdent::Classe());
}
