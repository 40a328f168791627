// Saturating integer arithmetic and bit counts, as class-level functions.
//
// The saturating operations stand plus and minus infinity for sentinel values, so that sums of costs never
// wrap around:
//
//   width    +infinity      -infinity       lowest value an addition reaches
//   32-bit   2147483647     -2147483647     -2147483646
//   16-bit   32767          -32767          -32766
//
// The most negative two's-complement values (-2147483648, -32768) are not part of the domain; given as
// arguments they are still computed without overflow (every step runs in a wider integer type), with the
// results the rules below give for them.
//
// A sum that would go below the lowest value stops at that value (not at -infinity) and is reported by the
// Boolean result; -infinity itself only comes from an infinite operand.
#pragma once

#include <cstdint>

#include "foundation/object/classe_finalisable.h"

inline constexpr std::int32_t EntierPlusInfini = 2147483647;
inline constexpr std::int32_t EntierMoinsInfini = -2147483647;
inline constexpr std::int32_t EntierMinimumAtteint = -2147483646;
inline constexpr std::int16_t EntierCourtPlusInfini = 32767;
inline constexpr std::int16_t EntierCourtMoinsInfini = -32767;
inline constexpr std::int16_t EntierCourtMinimumAtteint = -32766;

class TMethodesMathematique : public TClasseNonInstanciable {
    TV_DECLARER_CLASSE(TMethodesMathematique)

    // Adds Increment to Valeur, 32-bit:
    //  - an infinite Valeur stays as it is (so +infinity plus -infinity stays +infinity);
    //  - else an infinite Increment becomes the value;
    //  - else a sum above 2147483646 becomes +infinity, a sum of -2147483647 or less becomes -2147483646.
    // Answers true when Valeur ends at -infinity or when the sum was stopped at -2147483646.
    static bool AjouterEntierSature(std::int32_t& Valeur, std::int32_t Increment) noexcept;

    // The same in 16 bits, except that an infinite Increment is looked at first: it replaces the value even
    // when the value is infinite (so +infinity plus -infinity gives -infinity). Answers true when Valeur ends
    // at -infinity or when the sum was stopped at -32766.
    static bool AjouterEntierCourtSature(std::int16_t& Valeur, std::int16_t Increment) noexcept;

    // A × B, or 0 when A is 0. When |B| is not below 2147483647 div |A| the product saturates: +infinity when
    // A and B have the same sign, else -infinity. The test is cautious: some products that would fit (2 ×
    // 1073741823) saturate too. Sentinels are ordinary factors here.
    static std::int32_t MultiplierEntierSature(std::int32_t A, std::int32_t B) noexcept;

    // The number of bits set in Octet (0 to 8).
    static std::int32_t NombreBits(std::uint8_t Octet) noexcept;

    // The number of bits set in the Taille bytes at Donnees. Taille is normally at least 1; 0 or less gives
    // 0. REQUIRES: Donnees points to Taille readable bytes when Taille > 0.
    static std::int32_t NombreBitsTotal(const void* Donnees, std::int32_t Taille) noexcept;
};
