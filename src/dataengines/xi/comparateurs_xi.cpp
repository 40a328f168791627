/*
 * Three-valued comparators over the raw bytes of a key field, each taking the stored field, the
 * searched field and a parameter, and returning -1, 0 or 1 with the stored side first. Values are
 * decoded as little-endian at any alignment. Doubles compare with a small tolerance, and short
 * strings compare through the platform's locale text comparison. LargeurLueParComparateur tells,
 * for a known comparator and parameter, how many bytes of the field it reads.
 */
#include "dataengines/xi/comparateurs_xi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "foundation/serialization/codage_fixe.h"
#include "platform/text/texte_locale.h"

namespace {

// A field's value from its little-endian bytes, at any alignment.
template <class T>
T Lire(const void* p) {
    const auto* octets = static_cast<const std::uint8_t*>(p);
    if constexpr (std::is_same_v<T, double>)
        return DecoderFixeDouble(octets);
    else
        return DecoderFixe<T>(octets);
}

template <class T>
std::int32_t Signe(T stocke, T cherche) {
    // The sign is that of stored minus searched, found with `<` alone, so 0 means neither is below
    // the other.
    return stocke < cherche ? -1 : (cherche < stocke ? 1 : 0);
}

std::int32_t ComparerDeuxDoubles(double a, double b) {
    // The tolerance is 1e-12 of the smaller magnitude, but never below 1e-12. For example, 1e6 and
    // 1e6 + 1e-7 compare equal, since the gap of 1e-7 is within the tolerance of 1e-6.
    const double ecart = std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
    if (std::fabs(a - b) <= ecart) return 0;
    return a < b ? -1 : 1;
}

}  // namespace

std::int32_t ComparerOctets(const void* Stocke, const void* Cherche, std::int32_t Parametre) {
    // A length of zero or less reads no bytes and compares equal.
    if (Parametre <= 0) return 0;
    const int r = std::memcmp(Stocke, Cherche, static_cast<std::size_t>(Parametre));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

std::int32_t ComparerChaineCourte(const void* Stocke, const void* Cherche, std::int32_t Parametre) {
    const auto* s = static_cast<const unsigned char*>(Stocke);
    const auto* c = static_cast<const unsigned char*>(Cherche);
    // The first byte holds the string's length, and the characters follow it.
    std::size_t ls = s[0];
    std::size_t lc = c[0];
    // A positive parameter is the field's size including the length byte, so at most Parametre - 1
    // characters take part. With 11 and a stored length of 20, only 10 characters are compared.
    if (Parametre > 0) {
        const auto place = static_cast<std::size_t>(Parametre - 1);
        ls = std::min(ls, place);
        lc = std::min(lc, place);
    }
    return plateforme::ComparerTexteLocale(reinterpret_cast<const char*>(s + 1), ls,
                                           reinterpret_cast<const char*>(c + 1), lc);
}

std::int32_t ComparerOctet(const void* Stocke, const void* Cherche, std::int32_t /*Parametre*/) {
    return Signe(Lire<std::uint8_t>(Stocke), Lire<std::uint8_t>(Cherche));
}

std::int32_t ComparerOctetInverse(const void* Stocke, const void* Cherche, std::int32_t /*Parametre*/) {
    // The arguments are swapped so that larger bytes sort first.
    return Signe(Lire<std::uint8_t>(Cherche), Lire<std::uint8_t>(Stocke));
}

std::int32_t ComparerCardinal(const void* Stocke, const void* Cherche, std::int32_t /*Parametre*/) {
    return Signe(Lire<std::uint32_t>(Stocke), Lire<std::uint32_t>(Cherche));
}

std::int32_t ComparerEntier(const void* Stocke, const void* Cherche, std::int32_t /*Parametre*/) {
    return Signe(Lire<std::int32_t>(Stocke), Lire<std::int32_t>(Cherche));
}

std::int32_t ComparerLongInt(const void* Stocke, const void* Cherche, std::int32_t Parametre) {
    return ComparerEntier(Stocke, Cherche, Parametre);
}

std::int32_t ComparerTableauCardinaux(const void* Stocke, const void* Cherche, std::int32_t Parametre) {
    const auto* s = static_cast<const unsigned char*>(Stocke);
    const auto* c = static_cast<const unsigned char*>(Cherche);
    // Only whole 4-byte elements count, so a parameter of 10 compares 2 elements and ignores the
    // last 2 bytes.
    for (std::int32_t i = 0; i < Parametre / 4; ++i) {
        const std::int32_t r = Signe(Lire<std::uint32_t>(s + 4 * i), Lire<std::uint32_t>(c + 4 * i));
        if (r != 0) return r;
    }
    return 0;
}

std::int32_t ComparerTableauDoubles(const void* Stocke, const void* Cherche, std::int32_t Parametre) {
    const auto* s = static_cast<const unsigned char*>(Stocke);
    const auto* c = static_cast<const unsigned char*>(Cherche);
    for (std::int32_t i = 0; i < Parametre / 8; ++i) {
        const std::int32_t r = ComparerDeuxDoubles(Lire<double>(s + 8 * i), Lire<double>(c + 8 * i));
        if (r != 0) return r;
    }
    return 0;
}

std::int32_t ComparerDouble(const void* Stocke, const void* Cherche, std::int32_t Parametre) {
    return ComparerTableauDoubles(Stocke, Cherche, Parametre);
}

bool CompterParcours(void* N) {
    if (N != nullptr) {
        auto* compteur = static_cast<std::int32_t*>(N);
        // Wraps like the 32-bit counter it models instead of overflowing.
        *compteur = static_cast<std::int32_t>(static_cast<std::uint32_t>(*compteur) + 1u);
    }
    return false;
}

namespace detail {

std::int64_t LargeurLueParComparateur(TypeComparateurXi Comparateur, std::int32_t Parametre) {
    // A negative parameter is taken as a length of 0.
    const std::int64_t longueur = std::max<std::int32_t>(Parametre, 0);
    if (Comparateur == ComparerOctets) return longueur;
    if (Comparateur == ComparerTableauCardinaux) return longueur / 4 * 4;
    if (Comparateur == ComparerTableauDoubles || Comparateur == ComparerDouble) return longueur / 8 * 8;
    if (Comparateur == ComparerOctet || Comparateur == ComparerOctetInverse) return 1;
    if (Comparateur == ComparerCardinal || Comparateur == ComparerEntier || Comparateur == ComparerLongInt)
        return 4;
    // Without a positive parameter the whole 256 bytes (length byte plus 255 characters) may be
    // read. Otherwise the width is capped there, so a parameter of 300 gives 256.
    if (Comparateur == ComparerChaineCourte)
        return Parametre > 0 ? std::min<std::int64_t>(longueur, 256) : 256;
    // A comparator not listed here has no known width.
    return -1;
}

}  // namespace detail
