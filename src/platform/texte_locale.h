// Locale order of 8-bit text.
//
// One comparison routine for the whole program: every key and sort that is ordered "in the user's locale,
// case-insensitively" goes through ComparerTexteLocale. Texts are bytes in the program's ANSI code page
// (CP1252). The order is the French collation order, case-insensitive (case differences are ignored,
// accents are not), with punctuation and symbols significant ("string sort"): the order an ICU collator
// for "fr" at secondary strength gives to the same texts converted to Unicode.
//
// Control characters, the soft hyphen and the five bytes CP1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D, taken as the C1 controls of the same value) are ignored, as the collator ignores them.
//
// The routine is thread-safe and does not allocate after its first call. The first call builds the order's
// tables from the collator; if ICU cannot give them, the program stops with a message on stderr.
#pragma once

#include <cstddef>
#include <string_view>

namespace plateforme {

// Answers -1 when a sorts before b, 0 when they are equal in this order, 1 when a sorts after b.
int ComparerTexteLocale(const char* a, std::size_t la, const char* b, std::size_t lb) noexcept;

inline int ComparerTexteLocale(std::string_view a, std::string_view b) noexcept {
    return ComparerTexteLocale(a.data(), a.size(), b.data(), b.size());
}

}  // namespace plateforme
