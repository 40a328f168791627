// The occupancy row of one resource (unit VelFicheCours): for each place of the week, whether the resource's
// unavailabilities cover it and which course holds it, over a week set.
//
// Occupancy cell (TypeCaseOccupation, 32 bits): bits 0-25 a course's record number (0 = none, 0x03FFFFFF =
// several courses); bit 27 B total (only with bit 28); bit 28 B, a soft unavailability (kind 0) covers the
// place; bit 29 A total (only with bit 30); bit 30 A, a strict unavailability (kind 1) covers the place;
// bits 26 and 31 always 0. "Total": in every week asked for.
//
// ConstruireLigneOccupationRessource (weeks, row), on the current resource: the row (one cell per place of
// the week, PlacesParSemaine(); a shorter row is filled as far as it goes) is cleared, then
//   - a room standing for several rooms (EstSalleMultiple): the summary row of its occupancy grid built over
//     the weeks in counting mode is copied in (ResumeSalleMultiple of the grids); nothing more;
//   - any other resource: for each place p, S = the union over its strict unavailabilities (kind 1) that
//     meet the weeks and cover p of (weeks within the unavailability's weeks), M the same over the soft ones
//     (kind 0) minus S; A when S is not empty, A total when S equals the weeks, B when M is not empty, B
//     total when M equals the weeks; then every course of the resource (the course walk)
//     that is not a parent, is placed (state 1, 2 or 5) and whose Domaine meets the weeks within the
//     relation's week set marks its places (Place over Duree, not past the last place of the week): a cell
//     holding 0 takes the course's record number, one holding that number keeps it, any other becomes
//     0x03FFFFFF. The flags are kept as they are.
//
// The unavailabilities are ParcourirIndisponibilitesOccupation's, the multiple-room summary the grids'
// ResumeSalleMultiple, the course walk ParcourirCoursRessource (by relation off, the weeks) giving each
// course with its relation's week set. The form with TSourcesOccupation takes those three from its caller
// instead (an empty one finds nothing; a course walk must leave the resource current).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "foundation/system/domaine_hebdomadaire.h"

using TypeCaseOccupation = std::uint32_t;

inline constexpr TypeCaseOccupation kMasqueNombreCase = 0x03FFFFFFu;
inline constexpr TypeCaseOccupation kPlusieursCours = 0x03FFFFFFu;
inline constexpr TypeCaseOccupation kBitBTotal = 1u << 27;
inline constexpr TypeCaseOccupation kBitB = 1u << 28;
inline constexpr TypeCaseOccupation kBitATotal = 1u << 29;
inline constexpr TypeCaseOccupation kBitA = 1u << 30;

// One unavailability of the current resource: its kind (0 soft, 1 strict), its weeks and its first and last
// places of the week.
struct TIndisponibiliteOccupation {
    std::uint8_t Genre = 0;
    TypeDomaineHebdomadaire Semaines;
    std::int32_t PremierePlace = 0;
    std::int32_t DernierePlace = 0;
};

// One course met by the walk: its record number, kind, state, weeks, place and duration, and the week set of
// the relation through which the resource attends it.
struct TCoursOccupation {
    std::uint32_t Enregistrement = 0;
    std::uint8_t Genre = 2;
    std::uint8_t Etat = 3;
    TypeDomaineHebdomadaire Domaine;
    TypeDomaineHebdomadaire DomaineRelation;
    std::int32_t Place = 0;
    std::int32_t Duree = 0;
};

struct TSourcesOccupation {
    // The summary row of the current multiple room's occupancy grid over the weeks, built in counting mode
    // into a grid of its own, copied into the row.
    std::function<void(const TypeDomaineHebdomadaire& Semaines, std::span<TypeCaseOccupation> Ligne)>
        ResumeSalleMultiple;
    // Every unavailability of the current resource.
    std::function<void(const std::function<void(const TIndisponibiliteOccupation&)>& Visiter)>
        ParcourirIndisponibilites;
    // Every course of the current resource met over the weeks (by relation off).
    std::function<void(const TypeDomaineHebdomadaire& Semaines,
                       const std::function<void(const TCoursOccupation&)>& Visiter)>
        ParcourirCours;
};

void ConstruireLigneOccupationRessource(const TypeDomaineHebdomadaire& Semaines,
                                        std::span<TypeCaseOccupation> Ligne);
void ConstruireLigneOccupationRessource(const TypeDomaineHebdomadaire& Semaines,
                                        std::span<TypeCaseOccupation> Ligne,
                                        const TSourcesOccupation& Sources);
