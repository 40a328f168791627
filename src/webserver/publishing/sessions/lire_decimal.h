// The decimal numbers the sessions read from the client's requests (session numbers, space numbers,
// treatment numbers).
//
//   LireDecimal   the value of a text of 1 to 9 decimal digits (no sign, no blank); -1 for any other text.
#pragma once

#include <cstdint>
#include <string_view>

inline std::int64_t LireDecimal(std::string_view Texte) {
    if (Texte.empty() || Texte.size() > 9) return -1;
    std::int64_t v = 0;
    for (const char c : Texte) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}
