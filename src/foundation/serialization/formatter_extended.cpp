#include "foundation/serialization/formatter_extended.h"

#include <cmath>
#include <limits>

#include "foundation/serialization/codage_fixe.h"

namespace detail {

namespace {

constexpr int kBiais = 16383;
constexpr int kExposantMax = 0x7FFF;
constexpr uint64_t kBitEntier = uint64_t{1} << 63;

TOctetsExtended Assembler(uint64_t significande, int exposant, bool negatif) {
    TOctetsExtended o{};
    EncoderFixe64(o.data(), significande);
    EncoderFixe16(o.data() + 8, static_cast<uint16_t>((negatif ? 0x8000 : 0) | (exposant & kExposantMax)));
    return o;
}

// x in [0, 2^64], an integer after rounding; 2^64 itself is answered as 0 with *deborde set.
uint64_t EntierSur64Bits(long double x, bool* deborde) {
    constexpr long double k2p64 = 18446744073709551616.0L;
    *deborde = x >= k2p64;
    if (*deborde) return 0;
    // Halves: high 32 bits then low 32 bits, each exact in any long double of 32 bits of significand or more.
    const long double haut = std::floor(x / 4294967296.0L);
    const long double bas = x - haut * 4294967296.0L;
    return (static_cast<uint64_t>(haut) << 32) | static_cast<uint64_t>(bas);
}

}  // namespace

TOctetsExtended VersExtended(long double Valeur) {
    const bool negatif = std::signbit(Valeur);
    if (std::isnan(Valeur)) return Assembler(kBitEntier | (kBitEntier >> 1), kExposantMax, negatif);
    if (std::isinf(Valeur)) return Assembler(kBitEntier, kExposantMax, negatif);
    if (Valeur == 0) return Assembler(0, 0, negatif);

    int e = 0;
    const long double fraction = std::frexp(std::fabs(Valeur), &e);  // |Valeur| = fraction * 2^e, [0.5, 1)
    int exposant = e + kBiais - 1;
    bool deborde = false;
    if (exposant >= 1) {
        // Normal: significand = fraction * 2^64, in [2^63, 2^64) once rounded.
        uint64_t s = EntierSur64Bits(std::nearbyint(std::ldexp(fraction, 64)), &deborde);
        if (deborde) {
            s = kBitEntier;
            ++exposant;
        }
        if (exposant >= kExposantMax) return Assembler(kBitEntier, kExposantMax, negatif);
        return Assembler(s, exposant, negatif);
    }
    // Denormal: significand = |Valeur| * 2^16445, below 2^63; rounding up to 2^63 gives the smallest normal.
    const long double mise = std::nearbyint(std::ldexp(fraction, e + 16445));
    const uint64_t s = EntierSur64Bits(mise, &deborde);
    return Assembler(s, (s & kBitEntier) ? 1 : 0, negatif);
}

long double DepuisExtended(const TOctetsExtended& Octets) {
    const uint64_t significande = DecoderFixe64(Octets.data());
    const int haut = DecoderFixe16(Octets.data() + 8);
    const bool negatif = (haut & 0x8000) != 0;
    const int exposant = haut & kExposantMax;

    long double v;
    if (exposant == kExposantMax) {
        v = significande == kBitEntier ? std::numeric_limits<long double>::infinity()
                                       : std::numeric_limits<long double>::quiet_NaN();
    } else {
        // The significand in two exact halves, then scaled once: ldexp rounds only at the end.
        const long double s = std::ldexp(static_cast<long double>(significande >> 32), 32) +
                              static_cast<long double>(significande & 0xFFFFFFFFu);
        v = std::ldexp(s, (exposant == 0 ? 1 : exposant) - kBiais - 63);
    }
    return negatif ? -v : v;
}

}  // namespace detail
