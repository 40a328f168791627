// The executor of the parameter requests that the database server pushes (the data client's hook for
// requests to execute). ExecuterRequeteParametres dispatches on Code & 0x0FFF0000:
//   0x00010000 base parameters, 0x00020000 working days, 0x00030000 statuses, 0x00040000 hour labels,
//   0x00320000 site parameters: the executor that the unit owning those values installed for its family
//   (ExecuteurParametres), with the whole request; it answers what the reached setter answers (False when
//   the value was already set, or when the data is too short for the code);
//   any other family, or a family whose unit has not installed its executor: True, nothing changes.
// Every setter so reached applies its value locally.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "timetable/base/code_traitement.h"

inline constexpr uint32_t kMasqueFamilleParametres = 0x0FFF0000;

using TExecuteurParametres = bool (*)(uint32_t Code, uint32_t Parametre, uint32_t Taille,
                                      const uint8_t* Donnees);

// The executor slot of one of the five families above, by family number (kFamilleParametresBase,
// kFamilleJoursOuvres, kFamilleParametresStatuts, kFamilleLibellesHeures, kFamilleParametresSites of
// code_traitement.h); nullptr for any other family.
TExecuteurParametres* ExecuteurParametres(uint32_t Famille);

bool ExecuterRequeteParametres(uint32_t Code, uint32_t Parametre, uint32_t Taille, const uint8_t* Donnees);
