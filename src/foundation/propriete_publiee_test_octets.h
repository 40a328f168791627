// Test helpers of the published-property units: the bytes of formatter values, built by hand, and the
// formatter round trips.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "foundation/binary_formatter.h"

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
