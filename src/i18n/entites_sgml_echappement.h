// Escaping of plain text as SGML text and back, with the four entities of markup.
//
// EchapperSgml writes "&" as "&amp;", "<" as "&lt;", ">" as "&gt;" and, when EchapperGuillemets is True, the
// double quote as "&quot;"; every other byte is copied. DesechapperSgml reads "&amp;", "&lt;", "&gt;" and
// "&quot;" back as their characters in one pass from left to right, so that a character written by one
// entity never starts another ("&amp;lt;" reads "&lt;"): DesechapperSgml(EchapperSgml(T, G)) == T for every
// text T. Any other entity, and a lone "&", is copied as it is. Texts are bytes of any ASCII-compatible code
// page or UTF-8.
#pragma once

#include <string>
#include <string_view>

std::string EchapperSgml(std::string_view Texte, bool EchapperGuillemets);
std::string DesechapperSgml(std::string_view Texte);
