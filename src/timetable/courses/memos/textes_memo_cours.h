// The memo texts of the current course, as the web pages print them on course cards.
//
// TexteMemoCours (mode, separator, line, cut): the text of the current course's memo (empty without a course
// or a memo) by mode, as TexteMemoSelonMode gives it: 1 each line break replaced by the separator, 2 the
// text before its first line break (Coupe tells whether it was cut), 3 line Ligne (0-based) or the whole
// text when it has fewer lines.
// LibelleMemoCours (mode, line, cut): the same with a space as the separator.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

std::string TexteMemoCours(std::int32_t Mode, std::string_view Separateur, std::int32_t Ligne = 0,
                           bool* Coupe = nullptr);
std::string LibelleMemoCours(std::int32_t Mode, std::int32_t Ligne = 0, bool* Coupe = nullptr);
