// Memory blocks of the record store and of a few callers that share its conventions.
//
// Every block handed out here is zero-filled. A size of 0 gives no block (nullptr). Exhausted memory
// raises std::bad_alloc out of the call. Blocks are freed only through LibererMemoire or
// RedimensionnerMemoire (never with free or delete).
#pragma once

#include <cstddef>

// A zero-filled block of Taille bytes; nullptr when Taille is 0.
void* AllouerMemoire(std::size_t Taille);

// Resizes the block P from Ancienne to Nouvelle bytes and answers the new block (also stored in P).
// Equal sizes leave P as it is. Otherwise a new zero-filled block receives the first
// min(Ancienne, Nouvelle) bytes of P and the old block is freed (P becomes nullptr for Nouvelle 0).
// REQUIRES: P is nullptr or a block of at least Ancienne bytes from this unit.
void* RedimensionnerMemoire(void*& P, std::size_t Ancienne, std::size_t Nouvelle);

// Frees P (nullptr allowed) and sets it to nullptr. The size is not needed.
void LibererMemoire(void*& P, std::size_t Taille = 0);

// Typed forms for blocks kept in typed pointers.
template <class T>
T* RedimensionnerMemoire(T*& P, std::size_t Ancienne, std::size_t Nouvelle) {
    void* bloc = P;
    P = static_cast<T*>(RedimensionnerMemoire(bloc, Ancienne, Nouvelle));
    return P;
}

template <class T>
void LibererMemoire(T*& P, std::size_t Taille = 0) {
    void* bloc = P;
    LibererMemoire(bloc, Taille);
    P = nullptr;
}
