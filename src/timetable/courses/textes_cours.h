// The texts of the current course that the web pages print.
//
// LibellePlaceCours(AvecFin): empty for a parent course and for state 4; for the placed states 1, 2 and 5
//   the day name of the place's day, a space and the start label of the place within the day, and with
//   AvecFin " - " and the end label of the course's last place (Place + Duree - 1) within the day; for the
//   other states the translated "VelConstNon_placé3".
// LibelleDureeCours(Options): the text of Ponderation1 (LibellePonderation, Options its format).
// LibelleTypologieCours: the label of Typologie (empty when none).
// All answer empty without a current course.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

std::string LibellePlaceCours(bool AvecFin);
std::string LibelleDureeCours(std::int32_t Options);
std::string LibelleTypologieCours();
