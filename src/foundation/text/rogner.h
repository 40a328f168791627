// RognerBlancs: a text without its leading and trailing blanks, a blank being any byte from 0 to 32 (the
// space and the control characters). The bytes inside are left as they are; the text is bytes in any
// ASCII-compatible encoding (a code page or UTF-8), whose bytes above 127 are never blanks.
#pragma once

#include <string_view>

inline std::string_view RognerBlancs(std::string_view Texte) noexcept {
    while (!Texte.empty() && static_cast<unsigned char>(Texte.front()) <= ' ')
        Texte.remove_prefix(1);
    while (!Texte.empty() && static_cast<unsigned char>(Texte.back()) <= ' ')
        Texte.remove_suffix(1);
    return Texte;
}
