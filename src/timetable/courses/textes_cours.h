// The texts of a course that the web pages print.
//
// LibellePlaceCours(AvecFin): empty for a parent course and for state 4; for the placed states 1, 2 and 5
//   the day name of the place's day, a space and the start label of the place within the day, and with
//   AvecFin " - " and the end label of the course's last place (Place + Duree - 1) within the day; for the
//   other states the translated "VelConstNon_placé3".
// LibelleDureeCours(Options): the text of Ponderation1 (LibellePonderation, Options its format).
// LibelleTypologieCours: the label of Typologie (empty when none).
// The forms without a row read the current course and answer empty without one (main thread only); the
// forms given a row (read through the row readers) move no cursor.
#pragma once

#include <cstdint>
#include <string>

struct TypeArticleCours;

std::string LibellePlaceCours(bool AvecFin);
std::string LibelleDureeCours(std::int32_t Options);
std::string LibelleTypologieCours();
std::string LibellePlaceCours(const TypeArticleCours& Cours, bool AvecFin);
std::string LibelleDureeCours(const TypeArticleCours& Cours, std::int32_t Options);
std::string LibelleTypologieCours(const TypeArticleCours& Cours);
