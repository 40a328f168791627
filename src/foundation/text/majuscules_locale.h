// Upper-casing of a byte text by the C library's current locale.
//
// MajusculesLocale answers the text with each byte passed through std::toupper: the ASCII letters always
// change; a byte of 128 or more changes only where the process's locale (LC_CTYPE, set by the program's
// start-up) gives it a single-byte upper case. MajusculesAscii (majuscules_ascii.h) is the form that never
// depends on the locale.
#pragma once

#include <string>
#include <string_view>

std::string MajusculesLocale(std::string_view Texte);
