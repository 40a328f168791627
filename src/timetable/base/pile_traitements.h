// The operation stack: the codes of the operations in progress, outermost at the bottom. Every operation
// routine pushes its code once and pops it once on every path; nested operations push above their caller.
//
// EmpilerTraitement(Code): pushes; answers the new depth. When the count has reached the capacity, the
// capacity first grows by 50 entries.
// DepilerTraitement: pops the top code; nothing on an empty stack. After the pop, when the count plus 100 is
// lower than the capacity, the capacity shrinks by 50 entries.
// TraitementInitial: the bottom code (the outermost operation), 0 on an empty stack.
// TGardeTraitement: pushes in its constructor and pops in its destructor, so the stack stays balanced on
// early returns and exceptions alike.
//
// One process-wide stack, main thread only (no lock); count and capacity start at 0 with no storage.
#pragma once

#include <cstdint>

#include "timetable/base/code_traitement.h"

std::int32_t EmpilerTraitement(TypeCodeTraitement Code);
void DepilerTraitement();
TypeCodeTraitement TraitementInitial();

// The count and the capacity (in entries) of the stack.
std::int32_t NombreTraitements();
std::int32_t CapaciteTraitements();

class TGardeTraitement {
  public:
    explicit TGardeTraitement(TypeCodeTraitement Code) { EmpilerTraitement(Code); }
    ~TGardeTraitement() { DepilerTraitement(); }
    TGardeTraitement(const TGardeTraitement&) = delete;
    TGardeTraitement& operator=(const TGardeTraitement&) = delete;
};
