// Comparison of byte texts with the case of the ASCII letters ignored.
//
// ComparerSansCasseAscii answers -1, 0 or 1 as A orders before, with or after B: byte by byte, each byte
// "A" to "Z" read as "a" to "z", bytes compared as unsigned values; a text that is the start of the other
// orders first. Every other byte (the bytes of 128 or more of any code page included) stands for itself,
// whatever the locale: names of classes, columns and indexes order the same on every machine. It is the
// order of the lowered bytes, so "_" (95) orders before both "a" and "A" (97).
#pragma once

#include <string_view>

int ComparerSansCasseAscii(std::string_view A, std::string_view B) noexcept;
