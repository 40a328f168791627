// TArrayOfNumero: a Cardinal array (array_of_cardinal.h) under a class name of its own, so that a stream
// names it apart; it adds nothing else.
//
// InitialiserModuleArrayOfNumero is its module's start-up step: it passes "Initialisation du module
// ArrayOfNumero." to the module-trace hook and registers the class with the class-name registry.
#pragma once

#include <cstdint>

#include "foundation/containers/arrays/array_of_cardinal.h"

class TArrayOfNumero : public TArrayOfCardinal {
    TV_DECLARER_CLASSE(TArrayOfNumero)

    TArrayOfNumero(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TArrayOfCardinal(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfNumero(TConstructionVierge v) : TArrayOfCardinal(v) {}
};

void InitialiserModuleArrayOfNumero();
