// Taking the current course (a child of a family) out of its place: ChangerEtatCours(state, weeks,
// reference weeks) gives it state 0 (not placed) or 3 (new) and the not-placed Place (the places of the
// week), in local mode, noting each row change of the courses table; no operation code is pushed.
//
// A course not in a placed state (1, 2, 5) only changes state: False, nothing changed, when it already has
// it. A placed course: S = weeks within its Domaine (False, nothing changed, when empty); with the
// compaction hold raised (TGardeCompactage: lowered again on every path) it is split over S with |S| weeks
// (FractionnerCoursCourant, or the split given; on success the part holding S is current, else the course is
// read again and taken out whole), and its Domaine becomes S (empty with SemainesAuChoix). Then the state and
// place are set and noted, the parent's state is recomputed from its children (EtatParentDepuisEnfants),
// and, for a removal of a course with SemainesAuChoix and ModeCours other than 2, the family's potential
// weeks are recomputed (MettreAJourDomainesPotentielsEnfants). True when the row changed; the courses table
// may be left on the split-off course.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/courses/vel_cours.h"

// Splits the current course over Semaines (Nombre weeks, Reference weeks); True when it split and the part
// holding Semaines is current.
using TFractionnementCours = std::function<bool(const TypeDomaineHebdomadaire& Semaines, std::int32_t Nombre,
                                                const TypeDomaineHebdomadaire& Reference)>;

bool ChangerEtatCours(TypeEtatCours NouvelEtat, const TypeDomaineHebdomadaire& Semaines,
                      const TypeDomaineHebdomadaire& SemainesReference);
bool ChangerEtatCours(TypeEtatCours NouvelEtat, const TypeDomaineHebdomadaire& Semaines,
                      const TypeDomaineHebdomadaire& SemainesReference,
                      const TFractionnementCours& Fractionner);
