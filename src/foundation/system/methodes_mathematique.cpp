/*
 * Implements the saturating additions and the product on the sentinel scale, plus bit counts. Each
 * arithmetic step widens its operands first, to 64 bits for 32-bit values and to 32 bits for
 * 16-bit ones, so that no comparison or sum can overflow before the result is clamped.
 */
#include "foundation/system/methodes_mathematique.h"

#include <bit>

TV_DEFINIR_CLASSE(TMethodesMathematique, TClasseNonInstanciable)

bool TMethodesMathematique::AjouterEntierSature(std::int32_t& Valeur, std::int32_t Increment) noexcept {
    // A true result here means the value is -infinity.
    if (Valeur == EntierPlusInfini || Valeur == EntierMoinsInfini) return Valeur == EntierMoinsInfini;
    if (Increment == EntierPlusInfini || Increment == EntierMoinsInfini) {
        Valeur = Increment;
        return Increment == EntierMoinsInfini;
    }
    const std::int64_t v = Valeur;
    const std::int64_t i = Increment;
    if (v >= 0) {
        // For example, 2147483000 + 1000: the limit is 2147483647 - 1000 = 2147482647, which is
        // below v, so the result becomes +infinity. An exact sum of 2147483647 is also written as
        // +infinity.
        Valeur = (i >= 0 && v > EntierPlusInfini - i) ? EntierPlusInfini : static_cast<std::int32_t>(v + i);
        return false;
    }
    // For example, v = -2147483000 and i = -1000: v + 2147483647 = 647 <= 1000, so the sum would
    // reach -infinity or go lower and stops at -2147483646. Equality covers a sum that lands
    // exactly on -infinity.
    if (i < 0 && v + EntierPlusInfini <= -i) {
        Valeur = EntierMinimumAtteint;
        return true;
    }
    Valeur = static_cast<std::int32_t>(v + i);
    return false;
}

bool TMethodesMathematique::AjouterEntierCourtSature(std::int16_t& Valeur, std::int16_t Increment) noexcept {
    // The increment is checked before the value, so an infinite increment overwrites even an
    // infinite value.
    if (Increment == EntierCourtPlusInfini || Increment == EntierCourtMoinsInfini) Valeur = Increment;
    if (Valeur == EntierCourtPlusInfini || Valeur == EntierCourtMoinsInfini)
        return Valeur == EntierCourtMoinsInfini;
    const std::int32_t v = Valeur;
    const std::int32_t i = Increment;
    if (v >= 0 && i >= 0 && EntierCourtPlusInfini - i < v) {
        Valeur = EntierCourtPlusInfini;
        return false;
    }
    // For example, -32000 + -800: 767 <= 800, so the sum stops at -32766 and the result is true.
    if (v < 0 && i < 0 && v + EntierCourtPlusInfini <= -i) {
        Valeur = EntierCourtMinimumAtteint;
        return true;
    }
    Valeur = static_cast<std::int16_t>(v + i);
    return false;
}

std::int32_t TMethodesMathematique::MultiplierEntierSature(std::int32_t A, std::int32_t B) noexcept {
    if (A == 0) return 0;
    const std::int64_t a = A;
    const std::int64_t b = B;
    const std::int64_t absA = a < 0 ? -a : a;
    const std::int64_t absB = b < 0 ? -b : b;
    // For example, A = 65536: 2147483647 / 65536 = 32767, and B = 65536 is not below it, so the
    // product saturates. For A = 46340 the bound is 46341, so 46340 × 46340 is computed.
    if (absB < EntierPlusInfini / absA) return static_cast<std::int32_t>(a * b);
    return ((a >= 0) == (b >= 0)) ? EntierPlusInfini : EntierMoinsInfini;
}

std::int32_t TMethodesMathematique::NombreBits(std::uint8_t Octet) noexcept {
    return std::popcount(Octet);
}

std::int32_t TMethodesMathematique::NombreBitsTotal(const void* Donnees, std::int32_t Taille) noexcept {
    const auto* octets = static_cast<const std::uint8_t*>(Donnees);
    std::int32_t total = 0;
    for (std::int32_t i = 0; i < Taille; ++i)
        total += std::popcount(octets[i]);
    return total;
}
