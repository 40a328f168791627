// What the system tells of the running program's code and stacks, for call-stack reports: the frames of the
// calling thread as the unwinder walks them, the bounds of the thread's stack, the name of a dynamic symbol,
// and the address at which the main executable's code is loaded.
//
// Every routine answers "unknown" (empty, false, 0) rather than raising when the system does not tell.
// Thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plateforme {

struct TCadrePile {
    std::uintptr_t Adresse = 0;  // the instruction the frame resumes at (its return address)
    std::uintptr_t Pile = 0;  // the frame's stack pointer at the call it made (its canonical frame address)
};

// The calling thread's frames, innermost first; this routine's own frame may come first.
std::vector<TCadrePile> ReleverPile();

// The calling thread's stack, [Bas, Haut); false when the system does not tell.
bool BornesPileThread(std::uintptr_t& Bas, std::uintptr_t& Haut);

// The name of the dynamic symbol covering Adresse, demangled when it is a C++ name; empty when none covers
// it.
std::string NomSymboleDynamique(std::uintptr_t Adresse);

// The load address of the main executable's first executable segment (not a shared library's); 0 when
// unknown.
std::uintptr_t BaseCodeProgramme();

}  // namespace plateforme
