// Line-break styles and their conversion.
//
// ChaineRetourChariot answers the line-break text of a style. ConvertirRetoursChariot rewrites every line
// break of a text in one chosen style. Every kind of break counts as one: a CR LF pair, a lone CR and a lone
// LF; a CR LF pair never becomes two breaks. The text is bytes in any ASCII-compatible encoding (a code page
// or UTF-8): only the bytes CR (13) and LF (10) are looked at.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The line-break styles (one byte).
enum TypeRetourChariot : std::uint8_t {
    RC_CRLF = 0,     // CR LF
    RC_LF = 1,       // LF
    RC_CR = 2,       // CR
    RC_HTML = 3,     // "<BR/>"
    RC_Echappe = 4,  // a backslash followed by the letter n, for texts embedded in script code
};

// Answers Texte with each of its line breaks written in Style.
// Throws std::invalid_argument when Style is not one of the five styles.
std::string ConvertirRetoursChariot(std::string_view Texte, TypeRetourChariot Style);

// Answers the line-break text of Style: CR LF, LF, CR, "<BR/>", or a backslash followed by the letter n.
// Throws std::invalid_argument when Style is not one of the five styles.
std::string_view ChaineRetourChariot(TypeRetourChariot Style);
