// The French text of the dates of a week set, and the date formatting it uses.
//
// EnChaineDates(set, first day offset, last day offset, format, first date):
//   "?" for a set with no week 1..52. The format (lower-cased, trimmed) names the link words:
//     containing "au": "du <start> au <end>" when it also contains "du" (4 characters dropped from its front;
//       "le <date>" for one date), else "<start> au <end>" (2 dropped);
//     else containing "entrele": "entre le <start> et le <end>" ("le <date>" for one date; 7 dropped);
//     else containing "tiret": "<start> - <end>" (5 dropped); else no words.
//   The rest gives the counts of "j" (day name), "d", "m" and "y" at its front, in that order; "fyy" in place
//   of the year letters asks for a two-digit year only when the two years differ. Start date = first date +
//   7 x (first week - 1) + first offset; end date likewise with the last week and last offset. One date is a
//   single week with equal offsets. Outside the dash mode the start date drops its year when the year is
//   asked, the month is in letters (m > 2) and both years are the same, and its month too when both months
//   are the same. Link words are the resource strings Domaine_RS_Domaine*; names are the French ones
//   (textes_traduits.h).
//
// FormaterDate(format, date): the common date-format letters: "d"/"dd" day without / with a leading zero,
// "ddd"/"dddd" short / long day name, "m"/"mm" month, "mmm"/"mmmm" short / long month name, "yy"/"yyyy"
// two / four-digit year (a run of 1 or 2 "y" gives two digits, 3 or more four); any other character is
// copied. Longer runs of "d" or "m" count as 4.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/system/domaine_hebdomadaire.h"
#include "platform/text/chaine_ressource.h"
#include "timetable/calendar/methodes_calendrier.h"

TV_CHAINE_RESSOURCE(Domaine_RS_DomaineAu, "au");
TV_CHAINE_RESSOURCE(Domaine_RS_DomaineDu, "du");
TV_CHAINE_RESSOURCE(Domaine_RS_DomaineLe, "le");
TV_CHAINE_RESSOURCE(Domaine_RS_DomaineEntreLe, "entre le");
TV_CHAINE_RESSOURCE(Domaine_RS_DomaineEtLe, "et le");

std::string FormaterDate(const std::string& Format, TDateHeure Date);

std::string EnChaineDates(const TypeDomaineHebdomadaire& Ensemble, std::int32_t DecalagePremierJour,
                          std::int32_t DecalageDernierJour, const std::string& Format,
                          TDateHeure PremiereDate);
