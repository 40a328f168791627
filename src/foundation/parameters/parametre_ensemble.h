// TParametreEnsemble: the member of the typed-parameter family (parametre.h) that holds a week set
// (TypeDomaineHebdomadaire, domaine_hebdomadaire.h), the empty set at creation.
//
// It serves as the copy context of the week-set arrays (array_of_domaine.h): an Assigner given one keeps in
// each copied set only the weeks of the parameter's set.
//
// After the base's Nom, Indice and Temporaire the parameter writes its set as a week-set array element does
// (methodes_domaine.h: Int32 member count, then each member ascending as an Int32) and reads it back the
// same way (plateforme::EReadError when the stream ends inside it). Trace: type text "Ensemble", value text
// the interval text of weeks 1 to 52 ("[1..3,7]", "[]" for the empty set).
// InitialiserParametreEnsemble registers the class with the class-name registry, so that a parameter
// written as an object reads back; it is not given a property type name.
#pragma once

#include <string>
#include <string_view>

#include "foundation/parameters/parametre.h"
#include "foundation/system/domaine_hebdomadaire.h"

namespace detail {

struct TraitsParametreEnsemble {
    using Type = TypeDomaineHebdomadaire;
    static constexpr std::string_view TexteType = "Ensemble";
    static void Ecrire(IFormatter& f, const Type& v, TClasseFormat c);
    static void Lire(IFormatter& f, Type& v, TClasseFormat c);
    static std::string TracerValeur(const Type& v, TCustomTraceur& t);
};

}  // namespace detail

TV_DECLARER_PARAMETRE(TParametreEnsemble, detail::TraitsParametreEnsemble)

// Registers TParametreEnsemble by name; again: nothing new.
void InitialiserParametreEnsemble();
