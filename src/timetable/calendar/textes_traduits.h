// The translated texts of the calendar routines, in the program's ANSI code page (CP1252).
//
// TexteTraduit(Cle, Defaut): the translation of Cle from the translation module; the French default Defaut
// (CP1252) when the module has none, so that the texts are the French ones whatever the host's locale and
// whether a module is installed or not.
//
// The day and month names of the calendar texts: NomJour(day 1..7, full) from "VelConstLundi" ...
// "VelConstDimanche" (full) or "VelConstLun.4" ... "VelConstDim.4" (short); NomMois(month 1..12, full) from
// "VelConstMois1" ... "VelConstMois12" (full: "janvier") or "VelConstMoisCourt1" ... (short: "janv.").
// Out of range: empty. SuffixeHeure(): the hour suffix of the hour labels, "VelConstSuffixeHeure" ("h").
//
// Any thread (the dictionary is thread-safe).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

std::string TexteTraduit(std::string_view Cle, std::string_view Defaut);

std::string NomJour(std::int32_t Jour, bool Complet);
std::string NomMois(std::int32_t Mois, bool Complet);
std::string SuffixeHeure();
