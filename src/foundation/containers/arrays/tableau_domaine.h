// TTableauDomaine: a plain array of week sets (TypeDomaineHebdomadaire, domaine_hebdomadaire.h), one per
// index 0 .. Nombre - 1, stored packed (7 bytes each, no allocation per set). Its owner frees it.
//
//   TTableauDomaine(Nombre)   Nombre empty sets.
//   Lire(I, D)                D = the set at I.
//   Ecrire(I, D)              the set at I becomes D.
//   Remplir(D)                every set becomes D.
//
// A negative Nombre or an index outside 0 .. Nombre - 1 raises ERangeError (ensemble_erreur.h) and changes
// nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/tobject.h"
#include "foundation/system/domaine_hebdomadaire.h"

class TTableauDomaine : public TObject {
    TV_DECLARER_CLASSE(TTableauDomaine)

    explicit TTableauDomaine(std::int32_t Nombre);

    void Lire(std::int32_t Indice, TypeDomaineHebdomadaire& Domaine) const;
    void Ecrire(std::int32_t Indice, const TypeDomaineHebdomadaire& Domaine);
    void Remplir(const TypeDomaineHebdomadaire& Domaine);

  private:
    std::size_t Place(std::int32_t Indice) const;

    std::vector<TypeDomaineHebdomadaire> Domaines;
};
