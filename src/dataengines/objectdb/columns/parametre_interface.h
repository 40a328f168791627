// TParametreInterface: the typed parameter whose value is an interface reference. It is a member of the
// parameter family (foundation/parameters/parametre.h) and differs from the other members only here:
//   value   an interface reference, copied by reference (the object model keeps no count on it);
//   trace   the block "Parametre" "Interface" with no value line;
//   stream  the inherited part (Nom, Indice, Temporaire) only: the value is not written, and reading
//           leaves the parameter without interface.
// InitialiserModuleParametreInterface registers the class in the parameter-type registry under "INTERFACE"
// and in the class-name registry; calling it again registers nothing new.
#pragma once

#include <string_view>

#include "foundation/object/interface.h"
#include "foundation/parameters/parametre.h"

namespace detail {
struct TraitsParametreInterface {
    using Type = IInterface*;
    static constexpr std::string_view TexteType = "Interface";
    static void Ecrire(IFormatter&, const Type&, TClasseFormat) {}
    static void Lire(IFormatter&, Type& v, TClasseFormat) { v = nullptr; }
    static std::string TracerValeur(const Type&, TCustomTraceur&) { return {}; }
};
}  // namespace detail

TV_DECLARER_PARAMETRE(TParametreInterface, detail::TraitsParametreInterface)

void InitialiserModuleParametreInterface();
