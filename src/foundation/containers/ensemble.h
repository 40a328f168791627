// TTemplateEnsemble: a sorted set of distinct 32-bit unsigned values (row numbers, references), held by
// value in its owner (a local or a field) and released with it.
//
// Elements[0 .. NombreElements - 1] hold the members in strictly ascending unsigned order; the positions
// beyond are spare room and hold 0. Room grows only when an insertion needs it, to the old length plus
// the needed count plus 20 (the first Ajouter makes room for 21). A copy of the set is a separate set.
//
//   Initialiser        empties the set and releases its room.
//   Ajouter(E)         inserts E at its sorted place; False (nothing changed) when E is already a member.
//   Lire(I)            the member at position I; a negative I counts from the end (-1 is the last).
//   Chercher(E, P, D)  binary search from position D: True with P the position of E, or False with P the
//                      position where E would be inserted (the first greater member from D on; D itself
//                      when D >= NombreElements).
//   Inserer(I, E)      stores E at position I, moving the members from I on up by one (a negative I counts
//                      from the end); I may be NombreElements (append). The caller keeps the order.
//
// Errors: Lire outside the members, Inserer outside 0 .. NombreElements and Chercher from a negative
// position raise ERangeError (ensemble_erreur.h) and leave the set unchanged. Not shared between threads.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/containers/ensemble_erreur.h"

struct TTemplateEnsemble {
    std::vector<std::uint32_t> Elements;
    std::int32_t NombreElements = 0;

    void Initialiser() noexcept;
    bool Ajouter(std::uint32_t Element);
    std::uint32_t Lire(std::int32_t Indice) const;
    // REQUIRES: Debut >= 0 (ERangeError).
    bool Chercher(std::uint32_t Element, std::int32_t& Position, std::int32_t Debut) const;
    void Inserer(std::int32_t Indice, std::uint32_t Element);

  private:
    // Opens a gap of N zeros at Indice. REQUIRES: N > 0, 0 <= Indice <= NombreElements (ERangeError).
    void Decaler(std::int32_t Indice, std::int32_t N);
};
