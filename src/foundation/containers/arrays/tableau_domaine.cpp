/*
 * Holds one TypeDomaineHebdomadaire per index in a vector sized once at construction. Lire and
 * Ecrire reach it only through Place, which checks the index first, so an out-of-range call throws
 * ERangeError before anything is read or written.
 */
#include "foundation/containers/arrays/tableau_domaine.h"

#include <algorithm>

#include "foundation/containers/ensemble_erreur.h"

TV_DEFINIR_CLASSE(TTableauDomaine, TObject)

namespace {

// A negative count throws before the vector is built, so no object results from
// TTableauDomaine(-1).
std::size_t Nombre(std::int32_t n) {
    if (n < 0) throw ERangeError();
    return static_cast<std::size_t>(n);
}

}  // namespace

TTableauDomaine::TTableauDomaine(std::int32_t Nombre_) : Domaines(Nombre(Nombre_)) {}

std::size_t TTableauDomaine::Place(std::int32_t Indice) const {
    if (Indice < 0 || static_cast<std::size_t>(Indice) >= Domaines.size()) throw ERangeError();
    return static_cast<std::size_t>(Indice);
}

void TTableauDomaine::Lire(std::int32_t Indice, TypeDomaineHebdomadaire& Domaine) const {
    Domaine = Domaines[Place(Indice)];
}

void TTableauDomaine::Ecrire(std::int32_t Indice, const TypeDomaineHebdomadaire& Domaine) {
    Domaines[Place(Indice)] = Domaine;
}

void TTableauDomaine::Remplir(const TypeDomaineHebdomadaire& Domaine) {
    std::fill(Domaines.begin(), Domaines.end(), Domaine);
}
