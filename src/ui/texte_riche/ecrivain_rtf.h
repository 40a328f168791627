// The program's RTF writer: a rich-text document as the subset its reader takes back (lecteur_rtf.h), so
// that what is written reads back to the same paragraphs, text and TFormatRtf runs (format_rtf.h).
//
// Layout: "{\rtf1\ansi\ansicpg1252\deff0", the font table (\f0 is the document's default font family, then
// the families the text names, in order of first use), the colour table when a run has a colour (entry 0
// automatic, then the colours in order of first use), one line per paragraph ("\par" between paragraphs),
// "}". A run with a format other than the document's is a group "{\b\i\ul\fsN\cfN\fN text}"; consecutive runs
// linking to one target are one field {\field{\*\fldinst{HYPERLINK "target"}}{\fldrslt{...}}} (in the target,
// \ and " are written \\ and \"). Text: \ { } escaped, a tab as \tab, a line break (U+2028) as \line, a
// character of code page 1252 past ASCII as \'hh, any other as \uN? (N signed 16 bits); control characters
// and object placeholders are left out. The output is ASCII.
#pragma once

#include <string>

class QTextDocument;

std::string EcrireRtf(const QTextDocument& Document);
