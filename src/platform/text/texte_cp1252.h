// Conversions between the program's ANSI code page (CP1252) and Unicode, for the platform units that hand
// texts to libraries speaking Unicode (the settings store, the console log of messages).
//
// Bytes 0x80-0x9F follow the Windows table; the five bytes CP1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) map to the C1 controls of the same value and back, so that every byte survives a round trip. A code
// point that CP1252 cannot hold becomes "?". Malformed UTF-8 input gives U+FFFD, hence "?".
#pragma once

#include <string>
#include <string_view>

namespace plateforme {

// The Unicode code point of one CP1252 byte.
char16_t Cp1252VersUnicode(unsigned char Octet) noexcept;

// The CP1252 byte of a code point, or '?' when the code page has none.
char UnicodeVersCp1252(char32_t Point) noexcept;

std::u16string Cp1252VersUtf16(std::string_view Texte);
std::string Utf16VersCp1252(std::u16string_view Texte);
std::string Cp1252VersUtf8(std::string_view Texte);
std::string Utf8VersCp1252(std::string_view Texte);

// A text some layer already wrote in UTF-8 (an exception's message, a library's text): valid UTF-8 with a
// byte past ASCII. A CP1252 text of the program is hardly ever that.
bool DejaUtf8(std::string_view Texte);

}  // namespace plateforme
