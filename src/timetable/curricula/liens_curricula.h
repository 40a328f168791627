// What the subject, typology and curriculum tables take from other parts of the model: the connected user's
// rights to create subjects and to modify curricula and modules (AutorisationCreerMatieres,
// AutorisationModifierCursus of the user rights), the connected user's code, the current places per hour (the
// grid's) and the kind of a resource row.
//
// CodeUtilisateurConnecte: the current user's code of the data client of the requests (ClientRequetes): the
// user it identified with, or the one a local login made current; empty without a data client.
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
