// Occupancy grids: how many courses a room standing for several rooms (and the rooms attached to it) holds
// at each place of the week, week by week, over a queried week set, with a summary row; the occupancy cell
// format shared with the occupancy rows of the course sheets; rows and place sets; and the copy of a
// resource kind's default unavailabilities onto a new resource.
//
// Cell (TypeCaseOccupation, fiche_cours.h): bits 0-25 a count (or a course's record number in the course
// sheets' rows), bit 26 always 0, bit 27 B total (only with 28), bit 28 B (an unavailability of kind 0
// covers the place), bit 29 A total (only with 30), bit 30 A (kind 1), bit 31 always 0. "Total": in every
// queried week.
//
// Sizes are read from the grid parameters (PlacesParSemaine(), P) at every call: a row is P cells, a place
// set P div 32 + 1 words, both zero-filled when allocated and owned by the caller (unique_ptr).
// CopierLigneOccupation copies P cells (nothing when either row is nil).
//
// The grid (TypeGrilleOccupation): the queried weeks and 53 rows; row 0 the summary, rows 1 to 52 the
// counts of the weeks. One process-wide instance, GrilleOccupation() (nil until first built); later builds
// clear its rows instead of reallocating them (they are reallocated only when P has changed).
// LibererOccupation frees it (nothing when nil). A caller that needs a grid of its own while another may be
// in use moves GrilleOccupation() aside, builds, copies the summary row, frees and moves it back
// (ResumeSalleMultiple does this for the occupancy row of a multiple room).
//
// ConstruireOccupation(weeks), for the current resource (a room standing for several rooms):
//   - each unavailability of kind 1 of the room whose weeks meet the queried ones sets A on its places in the
//     summary row (from its first place to its last, no further than P - 1), and A total when its weeks
//     cover every queried week (or when A total was already set there); kind 0 likewise sets B / B total;
//   - each course-resource relation of the room and of the rooms attached to it adds 1 to cell [w][p] for
//     every week w of the course's Domaine within the relation's Domaine and the queried weeks, and every
//     place p from the course's Place over its Duree, stopping at P - 1; parent, unplaced (Place = P),
//     duration-0 and transient courses count nothing; a course met through two relations counts twice;
//   - each summary cell's count is the largest count of the queried weeks at its place.
// An empty queried week set counts nothing. The resources, courses, relations and unavailabilities tables
// are left on the rows they were on.
//
// CopierIndisponibilitesDuGenre: the current resource R gets the unavailabilities of its kind's blank
// default row (the first row of R's kind in key 9) through CopierIndisponibilites(30, default, R); the
// resources table is left on R. False when there is no current resource, no default row, or R is it.

//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/courses/memos/fiche_cours.h"

void CoderCaseOccupation(bool A, bool ATotal, bool B, bool BTotal, std::uint32_t Nombre,
                         TypeCaseOccupation& Case);
void DecoderCaseOccupation(TypeCaseOccupation Case, std::uint32_t& Nombre, bool& A, bool& ATotal, bool& B,
                           bool& BTotal);

using TypeLigneOccupation = std::unique_ptr<TypeCaseOccupation[]>;
TypeLigneOccupation AllouerLigneOccupation();
void LibererLigneOccupation(TypeLigneOccupation& Ligne);
void EffacerLigneOccupation(TypeCaseOccupation* Ligne);
void CopierLigneOccupation(const TypeCaseOccupation* Source, TypeCaseOccupation* Destination);

using TypeEnsemblePlaces = std::unique_ptr<std::uint32_t[]>;
TypeEnsemblePlaces AllouerEnsemblePlaces();
void LibererEnsemblePlaces(TypeEnsemblePlaces& Ensemble);

inline constexpr std::int32_t kLignesGrilleOccupation = 53;

struct TypeGrilleOccupation {
    TypeDomaineHebdomadaire Semaines;
    // The places per week the rows were allocated for.
    std::int32_t Places = 0;
    std::unique_ptr<TypeLigneOccupation[]> Lignes;
};

std::unique_ptr<TypeGrilleOccupation>& GrilleOccupation();
void ConstruireOccupation(const TypeDomaineHebdomadaire& Semaines);
void LibererOccupation();

// The summary row of the current room's grid over the weeks, built in a grid of its own, copied into Ligne
// (as far as both go); GrilleOccupation() is left as it was.
void ResumeSalleMultiple(const TypeDomaineHebdomadaire& Semaines, std::span<TypeCaseOccupation> Ligne);

bool CopierIndisponibilitesDuGenre();
