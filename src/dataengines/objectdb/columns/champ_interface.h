// TChampInterface: the column of an interface-typed property, the member of the column family
// (champ_template.h) over interface references (TArrayOfIInterface: compared by address, written to a
// stream as nothing and read back as no interface). Type name "IInterface"; ValeurEnTexte is the constant
// "IInterface" whatever the value, nil included. The values go through TParametreInterface.
// InitialiserModuleChampInterface passes "Initialisation du module ChampInterface." to the trace hook, then
// registers the class in the column-class registry and the class-name registry.
#pragma once

#include <string>
#include <vector>

#include "dataengines/objectdb/columns/champ_template.h"
#include "dataengines/objectdb/columns/parametre_interface.h"
#include "foundation/containers/arrays/array_of_iinterface.h"

namespace detail {
struct DescChampInterface {
    using Parametre = TParametreInterface;
    static std::vector<std::string> NomsTypes() { return {"IInterface"}; }
    static std::string Texte(IInterface*) { return "IInterface"; }
};
}  // namespace detail

class TChampInterface : public TTemplateChamp<TMethodesIInterface, detail::DescChampInterface> {
    TV_DECLARER_CLASSE(TChampInterface)
    explicit TChampInterface(TConstructionVierge v) : TTemplateChamp(v) {}
};

void InitialiserModuleChampInterface();
