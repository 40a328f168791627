// The course fields the relations and traversals read, and the course table's current row, in one place.
//
// TVueCours: a copy of the fields of one course row. LireCours(Enregistrement, Vue) reads them without
// moving the course table's current row (the current course from its row buffer, edits included, except
// on a read-only thread, which reads the stored row); False when the course does not exist (or no table).
// CoursCourant: the current course's record number (0: none). RendreCoursCourant: reads a course by record
// number (False and no current course when it does not exist).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "dataengines/xi/xi.h"
#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/courses/vel_cours.h"

struct TVueCours {
    std::int32_t Numero = 0;
    TypeGenreCours Genre = GC_Simple;
    TypeEtatCours Etat = EC_Nouveau;
    TypeDomaineHebdomadaire Domaine;
    TypeDomaineHebdomadaire DomainePotentiel;
    bool SemainesAuChoix = false;
};

bool LireCours(std::uint32_t Enregistrement, TVueCours& Vue);
std::uint32_t CoursCourant();
bool RendreCoursCourant(std::uint32_t Enregistrement);
