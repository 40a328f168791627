/*
 * Builds the sample base from the description rows, then hands it to EcrireTout, which composes
 * and writes every output.
 */
#include "generateur.h"

#include "sorties.h"

namespace basegen {

void Generer(const std::vector<TLigneDescription>& lignes, const TOptionsConstruction& options,
             const std::string& dossier) {
    const TBaseExemple base = ConstruireBase(lignes, options);
    EcrireTout(base, dossier);
}

}  // namespace basegen
