// Processing a resource and the resources whose timetable it shares (unit VelTraiterRessource).
//
// TraiterRessourceEtMembres(AvecMembres, Mode, Routine, Donnee) calls Routine(Donnee) for the current
// resource R and, by R's kind, for the resources that it brings in, each current during its call:
//   teacher, room: R;
//   group: R; without AvecMembres nothing more; with it, for each related resource M (walk with mode
//     False): a diploma: M, then the resources related to M (with the remembered Mode) through the visited
//     filter; a part or option: each diploma containing M, then when none answered non-zero M itself and
//     the resources related to M through the visited filter; any other kind: nothing;
//   diploma: R, then the resources related to R (Mode) through the visited filter;
//   part, option: each diploma containing R, then when none answered non-zero: with AvecMembres, R itself
//     and the resources related to R (Mode) through the visited filter; without, R;
//   any other kind (or no current resource): nothing, 0.
// A non-zero answer stops everything and is the result; else 0. The visited filter: a resource reached
// through a relation walk (R itself included when it comes first in one) is called at most once per call;
// R, the diploma members of a group and the diplomas containing a part are called each time they are
// reached. The current resource is restored after each walk and at the end.
//
// Nesting: the routine may call TraiterRessourceEtMembres again, at most 12 calls in progress at once; a
// 13th throws std::length_error and changes nothing. The remembered mode is process-wide and a nested call
// on a group overwrites it.
//
// The relation walks are the resource relations' (ParcourirRessourcesLiees, ParcourirRessourcesContenant).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "timetable/resources/recherche_ressources.h"

inline constexpr int kProfondeurTraiterRessource = 12;

std::uint8_t TraiterRessourceEtMembres(bool AvecMembres, bool Mode, TypeRoutineRessource Routine,
                                       void* Donnee);
// The form that takes a bound routine.
std::uint8_t TraiterRessourceEtMembres(bool AvecMembres, bool Mode,
                                       const std::function<std::uint8_t()>& Methode);

// The number of calls in progress (both forms).
int ProfondeurTraiterRessource();
