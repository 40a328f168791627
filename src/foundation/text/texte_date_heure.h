// The default text of a date and time (a number of days since 30/12/1899 00:00, the fraction being the time
// of day), as the platform's date-and-time conversion gives it with the program's short date and long time
// formats:
//   "dd/mm/yyyy"            when the time of day is 00:00:00
//   "dd/mm/yyyy hh:nn:ss"   otherwise (24-hour clock)
// The value is rounded to the millisecond first; the integer part counts the days (toward zero for negative
// values) and the time is taken from the absolute value of the fraction, so -1.25 is 29/12/1899 06:00:00.
// Dates from 01/01/0001 to 31/12/9999 are written so; a value outside them (NaN and the infinities included)
// has no date and is written as its number in the general number format with the locale's separator
// (texte_nombre.h), so that a dump never fails.
//   0 -> "30/12/1899";  1.5 -> "31/12/1899 12:00:00";  45000.75 -> "15/03/2023 18:00:00"
#pragma once

#include <string>

namespace detail {

std::string TexteDateHeure(double DateHeure);

}  // namespace detail
