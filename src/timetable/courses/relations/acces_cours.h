// The course fields the relations and traversals read, and the course table's current row, in one place so
// that the rest of these units does not depend on the course row's layout.
//
// TVueCours: a copy of the fields of one course row. LireCours(Enregistrement, Vue) reads them without
// moving the course table's current row; False when the course does not exist (or no table).
// CoursCourant: the current course's record number (0: none). RendreCoursCourant: reads a course by record
// number (False and no current course when it does not exist). EnregistrementCours / NumeroCours translate
// between network numbers and record numbers.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "dataengines/xi/xi.h"
#include "foundation/system/domaine_hebdomadaire.h"

inline constexpr std::int32_t kIndiceTableCours = 27;

using TypeGenreCours = std::uint8_t;
inline constexpr TypeGenreCours GC_Parent = 0;
inline constexpr TypeGenreCours GC_Enfant = 1;
inline constexpr TypeGenreCours GC_Simple = 2;

struct TVueCours {
    std::int32_t Numero = 0;
    TypeGenreCours Genre = GC_Simple;
    std::uint8_t Etat = 3;
    TypeDomaineHebdomadaire Domaine;
    TypeDomaineHebdomadaire DomainePotentiel;
    bool SemainesAuChoix = false;
};

// The course table's Xi table (nullptr when none is declared).
TypeTableXi TableCours();
bool LireCours(std::uint32_t Enregistrement, TVueCours& Vue);
bool CoursExiste(std::uint32_t Enregistrement);
std::uint32_t CoursCourant();
bool RendreCoursCourant(std::uint32_t Enregistrement);
std::uint32_t EnregistrementCours(std::uint32_t Numero);
std::int32_t NumeroCours(std::uint32_t Enregistrement);
// States 1, 2 and 5.
bool EtatPlace(std::uint8_t Etat);
