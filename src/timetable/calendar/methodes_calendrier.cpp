/*
 * Converts date-time doubles to and from proleptic Gregorian civil dates and derives week numbers,
 * weekdays and day names from them. JoursDe is the one step from a double to whole days, so every
 * method agrees on which day a date-time falls in. JoursCivils and DecoderDate count days from
 * 01/03/0000, which puts the leap day at the end of the counted year, and kDecalage1899 moves that
 * count so that day 0 is 30/12/1899.
 */
#include "timetable/calendar/methodes_calendrier.h"

#include <algorithm>
#include <cmath>

#include "timetable/calendar/textes_traduits.h"

TV_DEFINIR_CLASSE(TMethodesCalendrier, TClasseNonInstanciable)
TV_DEFINIR_CLASSE(TJourZR, TClasseNonInstanciable)

namespace {

// Days since 01/03/0000 of a civil date (the usual days-from-civil algorithm), then moved to 30/12/1899.
constexpr std::int64_t kDecalage1899 = 693899;  // days from 01/03/0000 to 30/12/1899

// Trace 30/12/1899: ere 4, ae 299, aj 275 + 29 = 304, ej 109511, total 693899, which is exactly
// kDecalage1899, so EncoderDate gives 0.
std::int64_t JoursCivils(std::int64_t a, std::int64_t m, std::int64_t j) {
    a -= m <= 2 ? 1 : 0;
    const std::int64_t ere = (a >= 0 ? a : a - 399) / 400;
    const std::int64_t ae = a - ere * 400;
    const std::int64_t aj = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + j - 1;
    const std::int64_t ej = ae * 365 + ae / 4 - ae / 100 + aj;
    return ere * 146097 + ej;
}

unsigned char Majuscule(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    // CP1252 letters with accents: 0xE0..0xFE except 0xF7 map 0x20 down.
    if (c >= 0xE0 && c != 0xF7 && c != 0xFF) return static_cast<unsigned char>(c - 32);
    return c;
}

}  // namespace

// Clamping before trunc keeps the cast to int64 defined for any finite double.
std::int64_t JoursDe(TDateHeure Date) noexcept {
    if (!std::isfinite(Date)) return 0;
    constexpr double kBorne = 9007199254740992.0;  // 2^53
    return static_cast<std::int64_t>(std::trunc(std::clamp(Date, -kBorne, kBorne)));
}

// Reverses JoursCivils with a floored era: date 0 gives z 693899, ej 109511, ae 299, aj 304, mp 9,
// so 30/12, and year 299 + 4 x 400 = 1899.
TDateCivile DecoderDate(TDateHeure Date) noexcept {
    const std::int64_t z = JoursDe(Date) + kDecalage1899;
    const std::int64_t ere = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t ej = z - ere * 146097;
    const std::int64_t ae = (ej - ej / 1460 + ej / 36524 - ej / 146096) / 365;
    const std::int64_t aj = ej - (365 * ae + ae / 4 - ae / 100);
    const std::int64_t mp = (5 * aj + 2) / 153;
    const std::int64_t j = aj - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    TDateCivile d;
    d.Annee = static_cast<std::int32_t>(ae + ere * 400 + (m <= 2 ? 1 : 0));
    d.Mois = static_cast<std::int32_t>(m);
    d.Jour = static_cast<std::int32_t>(j);
    return d;
}

TDateHeure EncoderDate(std::int32_t Annee, std::int32_t Mois, std::int32_t Jour) noexcept {
    return static_cast<TDateHeure>(JoursCivils(Annee, Mois, Jour) - kDecalage1899);
}

std::int32_t TMethodesCalendrier::NumeroSemaine(bool Iso, TDateHeure PremiereDate, TDateHeure Date) noexcept {
    if (Iso) {
        // The week of the Thursday of the date's week, counted in that Thursday's year.
        const std::int64_t jour = JoursDe(Date);
        const std::int32_t js = TJourZR::JourDeLaSemaine(Date);
        // Monday 30/12/2024 gives Thursday 02/01/2025, hence week 1 of 2025.
        const std::int64_t jeudi = jour - js + 4;
        const TDateCivile d = DecoderDate(static_cast<TDateHeure>(jeudi));
        const std::int64_t debut = JoursDe(EncoderDate(d.Annee, 1, 1));
        return static_cast<std::int32_t>((jeudi - debut) / 7 + 1);
    }
    const std::int64_t d = JoursDe(Date - PremiereDate);
    // d = -7 has remainder 0 and gives -1 + 1 = 0; d = -8 gives -8 / 7 = -1.
    return static_cast<std::int32_t>(d % 7 >= 0 ? d / 7 + 1 : d / 7);
}

// Day 0 gives ((0 - 2) % 7 + 7) % 7 + 1 = 6; the added 7 keeps negative days in 1..7.
std::int32_t TJourZR::JourDeLaSemaine(TDateHeure Date) noexcept {
    // 30/12/1899 (day 0) was a Saturday.
    return static_cast<std::int32_t>(((JoursDe(Date) - 2) % 7 + 7) % 7 + 1);
}

TDateHeure TJourZR::DateDuJour(std::int32_t Jour, TDateHeure Date) noexcept {
    // Goes back to the week's Monday, then Jour - 1 days on; the time of day is dropped.
    return static_cast<TDateHeure>(JoursDe(Date) - JourDeLaSemaine(Date) + Jour);
}

TDateHeure TJourZR::DateDuJourSemaine(std::int32_t Jour, std::int32_t Semaine, TDateHeure Date) noexcept {
    return DateDuJour(Jour, Date) + 7.0 * (Semaine - 1);
}

std::string TJourZR::LibelleJour(std::int32_t Jour, bool Complet, bool Capitaliser, bool Majuscules) {
    std::string nom = NomJour(Jour, Complet);
    // Full upper case takes precedence over capitalising.
    if (Majuscules) {
        for (char& c : nom)
            c = static_cast<char>(Majuscule(static_cast<unsigned char>(c)));
    } else if (Capitaliser && !nom.empty()) {
        nom[0] = static_cast<char>(Majuscule(static_cast<unsigned char>(nom[0])));
    }
    return nom;
}
