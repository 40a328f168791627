// What the subject, typology and curriculum tables take from other parts of the model, as replaceable
// sources: the connected user's rights to create subjects and to modify curricula and modules, the connected
// user's code, the current places per hour of the base parameters, and the kind of a resource row.
//
// Each source is a function the owning part installs (DefinirLiensCurricula replaces the whole set; an
// empty member keeps its default). Defaults: both rights granted (the rights of a user without a profile);
// an empty user code; 2 places per hour (the base parameters' default); the kind read from the resources
// table's row as its stand-in unit keeps it (the network record after the row's number, kind at offset
// 180), 0 when the row does not exist.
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
    std::function<int32_t()> PlacesParHeure;
    // Record number in .RES -> TypeGenreRessource (0 teacher ... 5 room); -1 when the row does not exist.
    std::function<int32_t(uint32_t)> GenreRessource;
};

void DefinirLiensCurricula(TLiensCurricula Liens);

bool DroitCreerMatieres();
bool DroitModifierCursus();
std::string CodeUtilisateurConnecte();
int32_t PlacesParHeureCourantes();
int32_t GenreRessourceDe(uint32_t Enregistrement);

}  // namespace curricula
