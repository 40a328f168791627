/*
 * Defines TParametreEnsemble's class record, its stream form (delegated to the week-set array
 * element methods), its interval trace and its class-name registration.
 */
#include "foundation/parameters/parametre_ensemble.h"

#include "foundation/containers/element_methods/methodes_domaine.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"

TV_DEFINIR_CLASSE_VIERGE(TParametreEnsemble, TCustomParametre)

void detail::TraitsParametreEnsemble::Ecrire(IFormatter& f, const Type& v, TClasseFormat c) {
    TMethodesArrayOfDomaine::Ecrire(v, &f, c);
}

void detail::TraitsParametreEnsemble::Lire(IFormatter& f, Type& v, TClasseFormat c) {
    v = TMethodesArrayOfDomaine::Lire(&f, c);
}

std::string detail::TraitsParametreEnsemble::TracerValeur(const Type& v, TCustomTraceur& t) {
    // The set is widened before being rendered as intervals over weeks up to 52.
    return TracerLigneValeur(t, TMethodesDomaine::EnChaineIntervalles(v.Elargir(), 52));
}

void InitialiserParametreEnsemble() {
    EnregistrerClasse(TParametreEnsemble::Classe());
}
