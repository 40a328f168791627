// The packers of a selection of rows (a count and the record numbers of rows of one table) as network
// numbers, for the requests that act on several rows.
//
// RemplirSelectionNumeros(Selection, Table, Liste): Liste (initialised here) receives, in the selection's
//   order, the number field (the row's first 32-bit word) of every selected row that still exists; the
//   table's current row is kept; a nil table gives an empty list.
// SerialiserSelection(Selection, Table): that list as a number-list buffer (a signed 32-bit count, then
//   the 32-bit numbers, little-endian).
// DeserialiserSelection(Tampon, Taille, NumeroTable): the record numbers of the rows of network base 0's
//   table NumeroTable whose numbers the buffer lists (numbers without a row left out); empty for a buffer
//   whose count is negative or runs past Taille, or without that table.
// ConstruireTamponAvecSelection(Table, Prefixe, TaillePrefixe, Selection): the prefix bytes followed by the
//   serialised selection.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "dataengines/xi/liste_numeros.h"
#include "dataengines/xi/xi.h"

struct TSelection {
    std::int32_t Nombre = 0;
    std::vector<std::uint32_t> Enregistrements;
};

void RemplirSelectionNumeros(const TSelection& Selection, TypeTableXi Table, TypeListeNumeros& Liste);
std::vector<std::uint8_t> SerialiserSelection(const TSelection& Selection, TypeTableXi Table);
std::vector<std::uint32_t> DeserialiserSelection(const void* Tampon, std::size_t Taille,
                                                 std::int32_t NumeroTable);
std::vector<std::uint8_t> ConstruireTamponAvecSelection(TypeTableXi Table, const void* Prefixe,
                                                        std::size_t TaillePrefixe,
                                                        const TSelection& Selection);
