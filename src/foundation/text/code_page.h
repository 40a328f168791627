// Windows code pages on iconv.
//
// Texts in this program name their encoding by Windows code-page number. One table maps each number the
// program can convert to the name glibc's iconv gives that encoding; 0 (the system's default code page) is
// CP1252, the program's ANSI code page. Code pages 65001 (UTF-8) and 20127 (US-ASCII) have their own routes
// (code_page_utf8.h, code_page_us_ascii.h) and are not converted here.
//
// The conversions mirror the platform's multibyte/wide conversions:
//   - bytes to UTF-16: a byte sequence the code page does not define becomes U+FFFD (and conversion goes on
//     with the next byte); in CP1252 the five undefined bytes 81, 8D, 8F, 90, 9D become U+0081 ... U+009D, so
//     that such bytes survive a round trip;
//   - UTF-16 to bytes: each character the code page lacks, and each lone surrogate, becomes "?"; in CP1252
//     U+0081, U+008D, U+008F, U+0090, U+009D become the byte of the same value.
// Both are thread-safe (each call opens its own converter).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace detail {

inline constexpr std::int32_t kPageDeCodeUTF8 = 65001;
inline constexpr std::int32_t kPageDeCodeUSASCII = 20127;

// The iconv name of the code page; nullptr for a code page the table does not hold.
const char* NomIconvPageDeCode(std::int32_t PageDeCode) noexcept;

// Answers false, leaving resultat untouched, when the code page is not in the table or iconv cannot open it.
// Throws EConvertError with the system's message when the converter fails in any other way.
bool MultiOctetVersUTF16(std::string_view texte, std::int32_t PageDeCode, std::u16string& resultat);
bool UTF16VersMultiOctet(std::u16string_view texte, std::int32_t PageDeCode, std::string& resultat);

}  // namespace detail
