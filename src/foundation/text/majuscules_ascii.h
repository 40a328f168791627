// Upper-casing of the ASCII letters of a byte text.
//
// MajusculesAscii answers the text with each byte "a" to "z" replaced by "A" to "Z"; every other byte
// (digits, signs, NUL, the bytes of 128 or more of any code page or of UTF-8) is copied as it is. It does not
// depend on the locale: names of types, file extensions, HTTP words and user codes compare the same on every
// machine.
#pragma once

#include <string>
#include <string_view>

std::string MajusculesAscii(std::string_view Texte);
