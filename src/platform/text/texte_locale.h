// Locale orders of text.
//
// The program's two locale orders, case-insensitive, for every key and sort that is ordered "in the user's
// locale, case-insensitively". Texts are bytes in the program's ANSI code page (CP1252), or UTF-16.
//
// String sort (ComparerTexteLocale; the short-string keys of the record store): the French collation order,
// case-insensitive (case differences are ignored, accents are not), with punctuation and symbols significant:
// the order an ICU collator for "fr" at secondary strength gives to the same texts converted to Unicode.
//
// Word sort (ComparerTexteLocaleMots; the text elements of arrays and what is ordered like them): the same
// order with the hyphen-minus and the apostrophe (0x2D, 0x27) ignored, so that "mi-temps" sorts next to
// "mitemps", after "mise", and "aujourd'hui" next to "aujourdhui"; between texts that are then equal, those
// two characters decide: their (position, character) pairs in text order are compared pair by pair, an
// earlier position first and the apostrophe before the hyphen, and a text with fewer of them (the others
// being the same) first. So "coop" < "co-op" < "coo-p", and "CO-OP" equals "co-op".
// A UTF-16 text is read as CP1252, each character the code page lacks (a surrogate pair counting as one)
// taken as "?"; between texts that are still equal, the units the code page lacks, in text order, are
// compared unit by unit, a sequence that is the beginning of the other first. For texts that CP1252 holds
// whole this is exactly the order of the same texts in CP1252.
//
// Control characters, the soft hyphen and the five bytes CP1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D, taken as the C1 controls of the same value) are ignored, as the collator ignores them.
//
// The routines are thread-safe and never allocate after the first call of each order, which builds the
// order's tables from the collator; if ICU cannot give them, the program stops with a message on stderr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plateforme {

// Answers -1 when a sorts before b, 0 when they are equal in this order, 1 when a sorts after b.
int ComparerTexteLocale(const char* a, std::size_t la, const char* b, std::size_t lb) noexcept;

inline int ComparerTexteLocale(std::string_view a, std::string_view b) noexcept {
    return ComparerTexteLocale(a.data(), a.size(), b.data(), b.size());
}

namespace detail {
// The same order read from the weight tables alone, without the shortcut ComparerTexteLocale takes on the
// first byte that differs: the reference its tests check the shortcut against.
int ComparerTexteLocaleTables(const char* a, std::size_t la, const char* b, std::size_t lb) noexcept;
}  // namespace detail

// Word sort; same answers.
int ComparerTexteLocaleMots(const char* a, std::size_t la, const char* b, std::size_t lb) noexcept;
int ComparerTexteLocaleMots(const char16_t* a, std::size_t la, const char16_t* b, std::size_t lb) noexcept;

// A hash of an 8-bit text under word sort: texts that ComparerTexteLocaleMots finds equal hash alike (it
// reads only the primary weights, which equal texts share).
std::uint64_t HacherTexteLocaleMots(const char* texte, std::size_t longueur) noexcept;
inline std::uint64_t HacherTexteLocaleMots(std::string_view texte) noexcept {
    return HacherTexteLocaleMots(texte.data(), texte.size());
}

// The word-sort key of an 8-bit text, appended to Cle: bytes whose lexicographic order (unsigned bytes, a key
// that is the beginning of another first; no key is the beginning of another key) is exactly the order of
// ComparerTexteLocaleMots, equal keys for texts it finds equal. For sorting many texts: each key is built
// once and keys compare with memcmp. Layout: the primary weights (two bytes each, big-endian, never 0) and
// 0 0; the secondary weights in the order the comparison reads them, and 0 0; then per hyphen or
// apostrophe 1, its position (eight bytes, big-endian) and the character; then 0. At most 16 bytes per
// byte of text and 5 more; std::length_error when Cle cannot grow that much, std::bad_alloc as a string.
void AjouterCleTexteLocaleMots(const char* texte, std::size_t longueur, std::string& Cle);
inline void AjouterCleTexteLocaleMots(std::string_view texte, std::string& Cle) {
    AjouterCleTexteLocaleMots(texte.data(), texte.size(), Cle);
}

inline int ComparerTexteLocaleMots(std::string_view a, std::string_view b) noexcept {
    return ComparerTexteLocaleMots(a.data(), a.size(), b.data(), b.size());
}
inline int ComparerTexteLocaleMots(std::u16string_view a, std::u16string_view b) noexcept {
    return ComparerTexteLocaleMots(a.data(), a.size(), b.data(), b.size());
}

}  // namespace plateforme
