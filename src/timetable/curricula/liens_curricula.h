// What the subject, typology and curriculum tables take from other parts of the model, as replaceable
// sources: the connected user's rights to create subjects and to modify curricula and modules and the
// connected user's code; the current places per hour (the grid's); and the kind of a resource row.
//
// Each source is a function that DefinirLiensCurricula installs (it replaces the whole set; an empty member
// keeps its default). Defaults: the connected user's rights (AutorisationCreerMatieres,
// AutorisationModifierCursus); the code of the user the data client of the requests identified with (empty
// without one).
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
    std::function<bool()> DroitCreerMatieres;
    std::function<bool()> DroitModifierCursus;
    std::function<std::string()> CodeUtilisateurConnecte;
};

void DefinirLiensCurricula(TLiensCurricula Liens);

bool DroitCreerMatieres();
bool DroitModifierCursus();
std::string CodeUtilisateurConnecte();
int32_t PlacesParHeureCourantes();
int32_t GenreRessourceDe(uint32_t Enregistrement);

}  // namespace curricula
