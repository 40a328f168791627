// Lists of 32-bit record numbers, with their buffer form.
//
// A list is a plain value (capacity, count, items) whose item block is owned by the list and freed by
// ListeNumerosLiberer; copying the struct does not copy the block (use ListeNumerosCopier). Positions are
// 1-based; numbers compare unsigned. The list stays sorted ascending without duplicates under every
// operation except ListeNumerosAjouter and ListeNumerosLire, which append in the order given. The
// capacity moves in steps of 5 entries. Exhausted memory raises std::bad_alloc.
//
// Buffer form (little-endian): Int32 count n, then the n numbers as UInt32 each, in list order; 4 + 4n
// bytes in all.
//
// Refusals: ListeNumerosSupprimerRang answers false and changes nothing for a position outside
// 1..count. ListeNumerosLire answers nullptr (and leaves L initialised and empty) for a buffer whose count
// is negative, and its sized form also for a buffer too short for its count.
#pragma once

#include <cstddef>
#include <cstdint>

struct TypeListeNumeros {
    std::uint32_t Capacite = 0;
    std::uint32_t Nombre = 0;
    std::uint32_t* Elements = nullptr;  // Capacite entries; nullptr when Capacite is 0
};

// Capacity 5, count 0, a zero-filled block. Whatever L held before is not freed.
void ListeNumerosInitialiser(TypeListeNumeros& L);
// Frees the block; capacity, count and items become 0 / nullptr.
void ListeNumerosLiberer(TypeListeNumeros& L);
// ListeNumerosLiberer then ListeNumerosInitialiser.
void ListeNumerosVider(TypeListeNumeros& L);

// Position at which V stands, or the position of the first greater item (count + 1 when none).
std::uint32_t ListeNumerosPosition(std::uint32_t V, const TypeListeNumeros& L);
// On an empty list Position = 1 and false; otherwise Position = ListeNumerosPosition and true when that
// position holds V.
bool ListeNumerosChercher(std::uint32_t V, const TypeListeNumeros& L, std::uint32_t& Position);
bool ListeNumerosContient(const TypeListeNumeros& L, std::uint32_t V);

// Inserts V at its sorted place; false (and no change) when V is present.
bool ListeNumerosInserer(std::uint32_t V, TypeListeNumeros& L);
bool ListeNumerosInsererValeur(TypeListeNumeros& L, std::uint32_t V);
// Appends V after the last item, without ordering or duplicate test; answers true.
bool ListeNumerosAjouter(std::uint32_t V, TypeListeNumeros& L);
// Removes the item at Position (1..count); the capacity shrinks by 5 when count reaches capacity - 5.
bool ListeNumerosSupprimerRang(std::uint32_t Position, TypeListeNumeros& L);
// Removes V; true when it was present.
bool ListeNumerosRetirer(std::uint32_t V, TypeListeNumeros& L);

// Destination receives Source's capacity, count and a copy of its whole block.
// REQUIRES: Destination holds no block (freed or never initialised): its block is not freed.
void ListeNumerosCopier(const TypeListeNumeros& Source, TypeListeNumeros& Destination);
// Inserts every item of Source not already in Destination at its sorted place.
void ListeNumerosFusionner(const TypeListeNumeros& Source, TypeListeNumeros& Destination);
// -1 when A has fewer items than B, 1 when more; with equal counts the items compared in order as
// unsigned values (0: the same numbers).
std::int32_t ListeNumerosComparer(const TypeListeNumeros& A, const TypeListeNumeros& B);
// Sorts the items ascending (after appends).
void ListeNumerosTrier(TypeListeNumeros& L);

// Allocates Tampon (AllouerMemoire) of Taille = 4 + 4 * count bytes and writes the buffer form into it.
// The caller frees Tampon with LibererMemoire.
void ListeNumerosEcrire(const TypeListeNumeros& L, std::int32_t& Taille, void*& Tampon);
// Initialises L and appends every number of the buffer in stored order; answers the address just after
// the buffer's data. REQUIRES: the buffer holds 4 + 4 * count readable bytes; L holds no block.
const void* ListeNumerosLire(const void* Tampon, TypeListeNumeros& L);
// The same, for a buffer of Taille bytes from an outside source: nullptr when the count is negative or
// the numbers it announces run past Taille.
const void* ListeNumerosLire(const void* Tampon, std::size_t Taille, TypeListeNumeros& L);
