// Test helpers of the published-property units: the bytes of formatter values, built by hand, and the
// formatter round trips.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "foundation/serialization/binary_formatter.h"

namespace test_proprietes {

using Octets = std::vector<uint8_t>;

inline Octets operator+(Octets a, const Octets& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Octets Entier(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return Octets{static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                  static_cast<uint8_t>(u >> 24)};
}

inline Octets Chaine(std::string_view s) {
    Octets o = Entier(static_cast<int32_t>(s.size()));
    o.insert(o.end(), s.begin(), s.end());
    return o;
}

inline Octets Booleen(bool b) {
    return Octets{static_cast<uint8_t>(b ? 1 : 0)};
}

inline Octets Double(double d) {
    Octets o(8);
    std::memcpy(o.data(), &d, 8);
    return o;
}

// The array form of a property list (32 slots a page, dynamic, not owning) up to its first record: the
// header, the count and one Boolean per slot of the capacity, true for the first N slots.
inline Octets TeteListe(int32_t N) {
    const int32_t capacite = (N + 31) / 32 * 32;
    Octets o = Octets{0} + Entier(capacite) + Octets{1, 0} + Entier(32) + Octets{1} + Entier(0) +
               Entier(0x7FFFFFFF) + Entier(N);
    for (int32_t p = 0; p < capacite; ++p)
        o.push_back(p < N ? 1 : 0);
    return o;
}

inline Octets Contenu(TCustomFormatter& f) {
    const uint8_t* m = f.GetMemoire();
    return m == nullptr ? Octets{} : Octets(m, m + f.GetTaille());
}

// The bytes of EcrireObjet(o) without format class.
inline Octets EcrireObjet(TObject* o) {
    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(o, nullptr);
    return Contenu(f);
}

// A formatter holding o, at position 0.
inline void Remplir(TBinaryFormatter& f, const Octets& o) {
    f.Ecrire(o.data(), static_cast<int32_t>(o.size()));
    f.SetPosition(0);
}

}  // namespace test_proprietes
