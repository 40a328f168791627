// What the subject, typology and curriculum tables take from other parts of the model: the connected user's
// rights to create subjects and to modify curricula and modules (AutorisationCreerMatieres,
// AutorisationModifierCursus of the user rights), the connected user's code, the current places per hour (the
// grid's) and the kind of a resource row.
//
// CodeUtilisateurConnecte: the code of the user the data client of the requests (ClientRequetes) identified
// with, empty without one.
//
// GenreRessourceDe (record number in .RES): the row's kind (TypeGenreRessource), -1 when it does not exist.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace curricula {

bool DroitCreerMatieres();
bool DroitModifierCursus();
std::string CodeUtilisateurConnecte();
int32_t PlacesParHeureCourantes();
int32_t GenreRessourceDe(uint32_t Enregistrement);

}  // namespace curricula
