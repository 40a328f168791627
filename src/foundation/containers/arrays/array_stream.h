// The stream form of the arrays, written and read through a formatter (formatter.h: Boolean 1 byte, 0 or 1;
// Int32 4 bytes little-endian; no tags, no padding). When an array is written as an object, this body
// follows the class name and the format marker. Offsets are from the start of the body; C is the capacity,
// N the element count:
//
//   offset  size  content
//   0       1     LibererElements
//   1       4     C, NombreTotalElements
//   5       1     AvecDoublons
//   6       1     ToujoursTrie
//   7       4     ElementsParPage
//   11      1     Dynamique
//   12      4     CritereComparaison, its low 32 bits (read back sign-extended)
//   16      4     Maximum
//   20      4     N, NombreElements
//   24      C     one Boolean per slot 0..C-1, True for an occupied slot
//   24 + C  ...   N records in ascending slot order: Int32 slot, then the element as the family's element
//                 method Ecrire writes it (a Cardinal: 4 bytes little-endian)
// TriInverse and ParametreComparaison are not written. Bytes 0 to 19 are the header common to every array
// of the family.
//
// Reading trusts nothing: a value cut short by the end of the stream, ElementsParPage below 1 or above both
// kElementsParPageMaximumLu and C (a page size that would make the next growth allocate what the stream never
// held), a negative C or N, a capacity (C rounded up to whole pages) that the bytes left cannot hold one
// Boolean per slot, an N other than the number of True Booleans, and a record whose slot is negative, beyond
// the capacity, not marked occupied or not above the previous record's slot, are each a read error
// (plateforme::EReadError), whatever the formatter's DeclencherExceptions says. The reader checks the header,
// the count and the Booleans before it changes the array, so an error there leaves the array as it was; an
// error in the records leaves the slots not yet read occupied and holding zeros, except in a family whose
// elements read belong to the reading (ElementsLusPossedes below, the object family): there the elements
// read are destroyed and the array is left empty.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/serialization/formatter.h"

namespace detail {

// The largest page size read for an array whose capacity is smaller.
inline constexpr int32_t kElementsParPageMaximumLu = 1 << 16;

// The 20-byte header.
struct TEnteteArray {
    bool LibererElements = false;
    int32_t NombreTotalElements = 0;
    bool AvecDoublons = false;
    bool ToujoursTrie = false;
    int32_t ElementsParPage = 0;
    bool Dynamique = false;
    int32_t CritereComparaison = 0;
    int32_t Maximum = 0;
};

void EcrireEnteteArray(IFormatter& Formatter, const TEnteteArray& Entete);
// Reads the header; raises EReadError when it is cut short, when C < 0, when ElementsParPage < 1, or when it
// is above both kElementsParPageMaximumLu and C.
TEnteteArray LireEnteteArray(IFormatter& Formatter);

// Raises EReadError "Erreur de lecture du flux : " followed by Detail.
[[noreturn]] void ErreurLectureArray(std::string_view Detail);

// The bytes the formatter's stream holds after its position (0 at or past the end).
int64_t OctetsRestantsArray(IFormatter& Formatter);

// One value read whole, or EReadError.
int32_t LireEntierArray(IFormatter& Formatter);
bool LireBooleenArray(IFormatter& Formatter);

// Element methods whose Lire answers an element that the reading owns (an object created from the stream),
// and whose LibererLu destroys it: a reading that fails destroys the elements it read (array_template.h,
// paged_array.h).
template <class M>
concept ElementsLusPossedes = requires(typename M::Type& Valeur) {
    M::LibererLu(Valeur);
};

}  // namespace detail
