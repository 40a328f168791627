// TFixedArrayOfValeurHebdomadaire: one signed 32-bit value per week of the timetable year, weeks 1 to 52,
// a fixed array of the Integer family (array_of_integer.h, fixed_array.h) of exactly 52 slots, slot w - 1
// holding week w. It is created with every value 0 and not temporary; its owner frees it.
//
//   LireSemaine(w)              the value of week w.
//   EcrireSemaine(w, V)         week w gets V.
//   AffecterDomaine(V, D)       every week 1 to 52 gets V when it is in the week set D, else 0.
//   DomaineValeursPositives(D, R)
//                               R = the weeks 1 to 52 of D whose value is above 0 (signed); R may be D.
//
// Every other operation, the trace and the stream form are the fixed array's; the class name on a stream is
// "TFixedArrayOfValeurHebdomadaire". A week outside 1 to 52 raises ERangeError (ensemble_erreur.h) and
// changes nothing. InitialiserModuleValeurHebdomadaire is the module's start-up step: it registers the class
// with the class-name registry, so that an array written as an object reads back by name.
#pragma once

#include <cstdint>

#include "foundation/containers/arrays/array_of_integer.h"
#include "foundation/system/domaine_hebdomadaire.h"

class TFixedArrayOfValeurHebdomadaire : public TTemplateFixedArray<TMethodesInteger> {
    TV_DECLARER_CLASSE(TFixedArrayOfValeurHebdomadaire)

    static constexpr std::int32_t NombreSemaines = 52;

    TFixedArrayOfValeurHebdomadaire();
    explicit TFixedArrayOfValeurHebdomadaire(TConstructionVierge v) : TTemplateFixedArray(v) {}

    std::int32_t LireSemaine(std::uint8_t Semaine);
    void EcrireSemaine(std::uint8_t Semaine, std::int32_t Valeur);
    void AffecterDomaine(std::int32_t Valeur, const TypeDomaineHebdomadaire& Domaine);
    void DomaineValeursPositives(const TypeDomaineHebdomadaire& Domaine, TypeDomaineHebdomadaire& Resultat);
};

// Registers TFixedArrayOfValeurHebdomadaire by name; again: nothing new.
void InitialiserModuleValeurHebdomadaire();
