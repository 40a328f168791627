// Key-field comparators of the Xi record store and the counting action of its traversals.
//
// A comparator receives the address of a field inside a stored record (Stocke), the address of the same
// field inside the searched image (Cherche) and the parameter kept in the key's field descriptor. It
// answers -1 when the stored value sorts before the searched one, 0 when they are equal, 1 when it sorts
// after. Fields may lie at any alignment: values are read byte-wise, little-endian
// (foundation/serialization/codage_fixe.h).
//
// Parameters: ComparerOctets, ComparerTableauCardinaux, ComparerTableauDoubles and ComparerDouble take a
// length in bytes (0 or less compares nothing and gives 0). ComparerChaineCourte takes the size of the
// short-string field including its length byte: a length byte larger than the field holds is clamped to
// Parametre - 1, so a corrupt length never reads past the field. With Parametre 0 or less the length byte
// is taken as it is (REQUIRES: then 1 + length bytes are readable). The other comparators ignore it.
#pragma once

#include <cstdint>

using TypeComparateurXi = std::int32_t (*)(const void* Stocke, const void* Cherche, std::int32_t Parametre);

// Parametre bytes compared as unsigned bytes from the first on.
std::int32_t ComparerOctets(const void* Stocke, const void* Cherche, std::int32_t Parametre);
// Length byte then characters (CP1252), in the locale order of plateforme::ComparerTexteLocale.
std::int32_t ComparerChaineCourte(const void* Stocke, const void* Cherche, std::int32_t Parametre);
// One unsigned byte, ascending.
std::int32_t ComparerOctet(const void* Stocke, const void* Cherche, std::int32_t Parametre);
// One unsigned byte, descending.
std::int32_t ComparerOctetInverse(const void* Stocke, const void* Cherche, std::int32_t Parametre);
// One unsigned 32-bit value.
std::int32_t ComparerCardinal(const void* Stocke, const void* Cherche, std::int32_t Parametre);
// One signed 32-bit value.
std::int32_t ComparerEntier(const void* Stocke, const void* Cherche, std::int32_t Parametre);
std::int32_t ComparerLongInt(const void* Stocke, const void* Cherche, std::int32_t Parametre);
// Parametre div 4 unsigned 32-bit values, lexicographically.
std::int32_t ComparerTableauCardinaux(const void* Stocke, const void* Cherche, std::int32_t Parametre);
// Parametre div 8 doubles, lexicographically. Two doubles a and b are equal when
// |a - b| <= max(min(|a|, |b|) * 1e-12, 1e-12); otherwise the smaller sorts first.
std::int32_t ComparerTableauDoubles(const void* Stocke, const void* Cherche, std::int32_t Parametre);
// The same comparison, as used in key fields (callers pass 8).
std::int32_t ComparerDouble(const void* Stocke, const void* Cherche, std::int32_t Parametre);

// Traversal action: adds 1 to the Int32 that N points at and answers false, so that a traversal given
// this action visits every accepted record and leaves their number in the counter.
// REQUIRES: N points at an std::int32_t (nullptr is ignored).
bool CompterParcours(void* N);

namespace detail {

// Bytes that a comparator of this unit reads from each of its two addresses with this parameter;
// -1 for a comparator of another unit (width unknown).
std::int64_t LargeurLueParComparateur(TypeComparateurXi Comparateur, std::int32_t Parametre);

}  // namespace detail
