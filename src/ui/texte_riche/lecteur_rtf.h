// The program's RTF reader: the subset its rich-text documents use, read onto a rich-text document.
//
// Read: groups; the font table (\fonttbl, \fN and the names up to ";") and \fN in the text; the colour table
// (\colortbl, \red \green \blue, ";" per entry, an entry without components is the automatic colour) and
// \cfN; \b \i \ul (\b0 \i0 \ul0 \ulnone end them), \fsN (half points), \plain (back to the document's
// format); \par (and a backslash before a line end) starts a paragraph, \pard keeps it; \line a line break
// (U+2028), \tab a tab; \'hh a byte of code page 1252, \uN a UTF-16 unit (negative N plus 65536) followed by
// \ucN fallback characters (1 by default) that are skipped; \\ \{ \} the characters themselves; a field
// (\field) whose instruction (\fldinst) is HYPERLINK "target" makes its result (\fldrslt) a link to the
// target. Bytes of the text past ASCII are code page 1252 too; line ends are ignored, a tab byte is a tab.
//
// Skipped: every other control word and symbol, groups opened by \* with another word, the groups of the
// known destinations that hold no text (style sheet, information, pictures, objects, headers, footers,
// notes, lists...), the data of \binN. Nothing outside the subset changes the document.
//
// The document is cleared first. Malformed input loads what was read up to the fault and stops there:
// unbalanced braces (end of input inside a group), groups deeper than kProfondeurMaxRtf, a number of more
// than 10 digits or outside 32 bits, a control word longer than 32 letters, a cut or bad hexadecimal escape,
// \bin data past the end. Input that does not open with "{\rtf" loads nothing. What follows the closing
// brace of the outer group is ignored. Tables, names and field instructions are bounded (constants below).
#pragma once

#include <cstddef>
#include <string_view>

class QString;
class QTextDocument;

inline constexpr int kProfondeurMaxRtf = 64;
inline constexpr int kEntreesTableMaxRtf = 1024;         // fonts or colours; later entries are ignored
inline constexpr int kLongueurNomMaxRtf = 256;           // font names are cut there
inline constexpr int kLongueurInstructionMaxRtf = 2048;  // a longer field instruction makes no link

enum TErreurRtf {
    erAucune,
    erPasRtf,
    erFinInattendue,
    erTropProfond,
    erNombreInvalide,
    erMotTropLong,
    erHexaInvalide,
    erBinaireCoupe,
};

struct TLectureRtf {
    TErreurRtf Erreur = erAucune;
    std::size_t Position = 0;  // offset of the fault in the input
    bool Ok() const noexcept { return Erreur == erAucune; }
};

TLectureRtf LireRtf(std::string_view Rtf, QTextDocument& Document);

// The target of a field instruction "HYPERLINK ..." (the first argument that is not a switch's, quoted with
// \" and \\ inside or a bare word); "" for any other instruction.
QString CibleLienInstruction(const QString& Instruction);
