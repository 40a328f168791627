// TParametreDuree: the member of the typed-parameter family (parametre.h) that holds a stored duration.
//
// Valeur is a TypeDureeStockee (duree_stockee.h), the zero duration at creation. After the base's Nom, Indice
// and Temporaire the parameter writes the duration's number of days with EcrireDouble (8 bytes) and reads it
// back with Initialiser (the duration's interface reference is left as it was). Trace: type text "Duree",
// value text the debugging text of the duration (TFormateurDureePourDebogage::EnChaine, "1.5 soit 1 jour
// 12 heures"). InitialiserParametres registers it under "TYPEDUREESTOCKEE".
#pragma once

#include "foundation/parameters/parametre.h"
#include "foundation/system/duree_stockee.h"

namespace detail {

struct TraitsParametreDuree {
    using Type = TypeDureeStockee;
    static constexpr std::string_view TexteType = "Duree";
    static void Ecrire(IFormatter& f, const Type& v, TClasseFormat) { f.EcrireDouble(::Valeur(v)); }
    static void Lire(IFormatter& f, Type& v, TClasseFormat) {
        double lu = ::Valeur(v);
        f.LireDouble(lu);
        Initialiser(v, lu);
    }
    static std::string TracerValeur(const Type& v, TCustomTraceur& t);
};

}  // namespace detail

TV_DECLARER_PARAMETRE(TParametreDuree, detail::TraitsParametreDuree)
