// Weeks and days of the timetable year. Dates are date-times: days since 30/12/1899 00:00, the fraction
// being the time of day (the whole part counts; times of day are ignored).
//
// TMethodesCalendrier::NumeroSemaine(ISO, first date, date): with ISO, the ISO 8601 week of the year of the
// date (1..53); otherwise the week counted from the first date, d being the whole days between them:
// d div 7 + 1 when d mod 7 >= 0, else d div 7 (both truncated towards zero): the first date's week is 1, the
// seven days before it week 0, the seven before those week -1.
//
// TJourZR: days numbered 1 (Monday) to 7 (Sunday).
//   JourDeLaSemaine(date) 1..7; VersIndice(day) day - 1; DateDuJour(day, date) the date of that day in the
//   Monday-to-Sunday week of the date; DateDuJourSemaine(day, week, date) DateDuJour + 7 x (week - 1);
//   LibelleJour(day, full, capitalise, upper case): the translated name (textes_traduits.h), upper-cased
//   whole when asked, else its first letter upper-cased when asked; empty outside 1..7.
//
// DecoderDate / EncoderDate: the civil date (proleptic Gregorian) of a date-time and back.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/object/classe_finalisable.h"

using TDateHeure = double;

struct TDateCivile {
    std::int32_t Annee = 1899;
    std::int32_t Mois = 12;
    std::int32_t Jour = 30;
};

TDateCivile DecoderDate(TDateHeure Date) noexcept;
TDateHeure EncoderDate(std::int32_t Annee, std::int32_t Mois, std::int32_t Jour) noexcept;
// The whole days of a date-time (towards zero); 0 when it is not finite; a date-time past 2^53 days either
// way (read from a damaged file: no day of a calendar) counts as that bound, so that no conversion or date
// arithmetic overflows.
std::int64_t JoursDe(TDateHeure Date) noexcept;

class TMethodesCalendrier : public TClasseNonInstanciable {
    TV_DECLARER_CLASSE(TMethodesCalendrier)

    static std::int32_t NumeroSemaine(bool Iso, TDateHeure PremiereDate, TDateHeure Date) noexcept;
};

class TJourZR : public TClasseNonInstanciable {
    TV_DECLARER_CLASSE(TJourZR)

    static std::int32_t JourDeLaSemaine(TDateHeure Date) noexcept;
    static std::int32_t VersIndice(std::int32_t Jour) noexcept { return Jour - 1; }
    static TDateHeure DateDuJour(std::int32_t Jour, TDateHeure Date) noexcept;
    static TDateHeure DateDuJourSemaine(std::int32_t Jour, std::int32_t Semaine, TDateHeure Date) noexcept;
    static std::string LibelleJour(std::int32_t Jour, bool Complet, bool Capitaliser, bool Majuscules);
};
