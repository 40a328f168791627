// The availability answer of a teacher: for each day and half-day (morning, lunch break, afternoon), the
// weeks in which the teacher is unavailable for the whole half-day, partially unavailable, or has a course.
//
// Request: NumeroIdentRessource (T=1), the external number of the teacher's resource row (the session layer
// puts the logged-in teacher's there). An unknown number appends nothing.
//
// Answer: ListeJour holding, for d = 1 (Monday) to 7, Jour with G = d and L = the day's full name; a working
// day holds DemiJour L "Matin" G 0, then with the lunch break L "Midi" G 1, then L "ApresMidi" G 2, each
// holding the week sets (T=8) Indisponibilite, PartiellementIndisponible and Travail.
//
// Places: place = rank of the day among the working days x places per day + place in the day, as the grid
// numbers them. Half-days of a working day [s, e]: with the lunch break, morning [s, s + b1 - 1], break
// [s + b1, s + b2 - 1], afternoon [s + b2, e]; without it, morning [s, s + m - 1], afternoon [s + m, e],
// m being the first place labelled "12..." (else half the day) for the unavailabilities and the base's
// half-day place for the courses.
//
// Unavailabilities (rows of kind 1 of the resource, all weeks): in each week the rows' ranges are merged into
// stretches, overlapping ranges always, touching ranges (the next one starting right after the last place of
// the previous) when they lie on the same day. A stretch that covers a half-day marks it unavailable; one
// that meets it without covering it marks it partially unavailable. A course (not a parent, placed: states
// 1, 2, 5) marks as worked, for the weeks of the course and of its relation to the teacher, each half-day of
// its day that it meets.
//
// Only reads the replica, through the row readers (the teacher by his external number, his unavailabilities
// on the owners' key, his courses): it positions no table, so several threads may compose at once while
// nothing changes the replica.
#pragma once

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/system/domaine_hebdomadaire.h"
#include "webserver/spacesettings/vue_replique.h"

struct TDonneesParametresGeneraux;

// The grid as the availability reads it.
struct TCadreDisponibilite {
    std::int32_t PlacesParJour = 0;
    std::uint8_t JoursOuvres = 0;  // bit d for day d (1 Monday .. 7 Sunday)
    bool PauseDejeuner = false;
    std::int32_t DebutPause = 0;  // b1: first place of the break in the day
    std::int32_t FinPause = 0;    // b2: first place of the afternoon in the day
    std::int32_t MidiIndisponibilites = 0;
    std::int32_t MidiTravail = 0;
};

// The half-day place of the courses is the base parameter 0x80010300 (the place in the day where the
// afternoon starts when there is no lunch break). (The lunch break is read from the general data of the
// spaces, Generaux, by default the replica's (spacesettings/sources_replique.h): on when defined with its
// first option; the replica's parameters carry none.)

struct TIndisponibiliteSemaines {
    std::int32_t Premiere = 0;
    std::int32_t Derniere = 0;
    TypeDomaineHebdomadaire Semaines;
};
struct TCoursSemaines {
    std::int32_t Place = 0;
    std::int32_t Duree = 0;
    TypeDomaineHebdomadaire Semaines;
};

struct TDemiJourDisponibilite {
    TypeDomaineHebdomadaire Indisponible;
    TypeDomaineHebdomadaire Partiel;
    TypeDomaineHebdomadaire Travail;
};
inline constexpr std::int32_t kMatin = 0;
inline constexpr std::int32_t kMidi = 1;
inline constexpr std::int32_t kApresMidi = 2;
// [day - 1][half-day].
using TDisponibiliteSemaine = std::array<std::array<TDemiJourDisponibilite, 3>, 7>;

// The stretches [first, last] of one week, sorted, from the ranges of that week (a range whose last place is
// below its first covers nothing).
std::vector<std::pair<std::int32_t, std::int32_t>> EtirementsSemaine(
    std::vector<std::pair<std::int32_t, std::int32_t>> Plages, std::int32_t PlacesParJour);

TDisponibiliteSemaine CalculerDisponibilite(const TCadreDisponibilite& Cadre,
                                            const std::vector<TIndisponibiliteSemaines>& Indisponibilites,
                                            const std::vector<TCoursSemaines>& Cours);

// The grid of the replica's parameters and the lunch break of Generaux.
TCadreDisponibilite CadreDisponibiliteBase(const TDonneesParametresGeneraux& Generaux);

void ComposerDisponibilite(const TVueReplique& Vue, pugi::xml_node Requete, pugi::xml_node Parent);
void ComposerDisponibilite(pugi::xml_node Requete, pugi::xml_node Parent,
                           const TDonneesParametresGeneraux& Generaux);
