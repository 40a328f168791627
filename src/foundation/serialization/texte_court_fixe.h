// Short text fields as stored and transmitted bytes: a length byte, then at most Maximum characters, the
// field being Maximum + 1 bytes (a record's name of 30 characters takes 31 bytes).
//
//   LireTexteCourtFixe(Champ, Maximum)           the text; a length byte past Maximum is read as Maximum, so
//   a
//                                                corrupt length never reads past the field
//   EcrireTexteCourtFixe(Champ, Maximum, Texte)  the text cut to Maximum characters; the places past it are
//                                                zeroed (the whole field is written)
//
// REQUIRES: Champ holds Maximum + 1 bytes; Maximum is at most 255. Texts are bytes (CP1252), kept as they
// are.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

inline std::string LireTexteCourtFixe(const std::uint8_t* Champ, std::size_t Maximum) {
    const std::size_t n = std::min<std::size_t>(Champ[0], Maximum);
    return std::string(reinterpret_cast<const char*>(Champ + 1), n);
}

inline void EcrireTexteCourtFixe(std::uint8_t* Champ, std::size_t Maximum, std::string_view Texte) {
    const std::size_t n = std::min(Texte.size(), Maximum);
    std::memset(Champ, 0, Maximum + 1);
    Champ[0] = static_cast<std::uint8_t>(n);
    if (n != 0) std::memcpy(Champ + 1, Texte.data(), n);
}
