// What the subject, typology and curriculum tables take from other parts of the model: the connected user's
// rights to create subjects and to modify curricula and modules (AutorisationCreerMatieres,
// AutorisationModifierCursus of the user rights), the connected user's code, the current places per hour (the
// grid's) and the kind of a resource row.
//
// The code is a replaceable source that DefinirLiensCurricula installs (an empty member keeps its default:
// the code of the user the data client of the requests identified with, empty without one).
//
// GenreRessourceDe (record number in .RES): the row's kind (TypeGenreRessource), -1 when it does not exist.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace curricula {

struct TLiensCurricula {
    std::function<std::string()> CodeUtilisateurConnecte;
};

void DefinirLiensCurricula(TLiensCurricula Liens);

bool DroitCreerMatieres();
bool DroitModifierCursus();
std::string CodeUtilisateurConnecte();
int32_t PlacesParHeureCourantes();
int32_t GenreRessourceDe(uint32_t Enregistrement);

}  // namespace curricula
