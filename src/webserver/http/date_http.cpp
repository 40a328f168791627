/*
 * Converts between seconds since 1970, the program's day-count date-times and HTTP date texts, and
 * supplies the server's default clocks. RFC1123_Date and LireDateHttp share the Gregorian rules of
 * Bissextile and JoursDuMois and the floor-to-days split of std::chrono, so a date written by one
 * reads back through the other once " GMT" is added. DateExpiration keeps one cached result per
 * thread, keyed on the local calendar day and the TZ variable, and recomputes it through mktime
 * only when either changes.
 */
#include "webserver/http/date_http.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>

#include "platform/files/etat_fichier.h"
#include "platform/heure_locale.h"

namespace {

// Leap seconds are not counted, as in Unix time.
constexpr std::int64_t kSecondesParJour = 86400;
// 01/01/1970 as a date-time.
constexpr double kJour1970 = 25569.0;

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool Bissextile(int annee) {
    return (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0;
}

// Mois must run from 1 to 12, as it indexes the table unchecked; February takes 29 days in a leap
// year.
int JoursDuMois(int annee, int mois) {
    static const int jours[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return mois == 2 && Bissextile(annee) ? 29 : jours[mois - 1];
}

}  // namespace

// A steady clock does not go back when the system time is set, so deadlines measured with it hold.
std::int64_t THorlogeHttp::Millisecondes() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t THorlogeHttp::SecondesUnix() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Whole days plus the fraction of a day: 86400 seconds gives 25570.0, and 43200 gives 25569.5.
double DateHeureDepuisUnix(std::int64_t Secondes) {
    return kJour1970 + static_cast<double>(Secondes) / kSecondesParJour;
}

// Rounding to the nearest second keeps the small error of the double fraction from losing a
// second: 25569.5 gives 43200.
std::int64_t UnixDepuisDateHeure(double DateHeure) {
    return std::llround((DateHeure - kJour1970) * kSecondesParJour);
}

std::string RFC1123_Date(double DateHeure) {
    static const char* const kJours[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMois[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A value that is not finite, or outside year 1 to 9999, gives an empty text before any chrono
    // conversion.
    if (!std::isfinite(DateHeure) || DateHeure < -693593.0 || DateHeure >= 2958466.0) return {};
    const std::chrono::sys_seconds instant{std::chrono::seconds{UnixDepuisDateHeure(DateHeure)}};
    // Flooring, not truncating, keeps times before 1970 on the right day: -1 second falls on 31
    // Dec 1969, with 23:59:59 left for the time of day.
    const auto jour = std::chrono::floor<std::chrono::days>(instant);
    const std::chrono::year_month_day date{jour};
    const std::chrono::hh_mm_ss heure{instant - jour};
    // c_encoding counts Sunday as 0, the order of kJours.
    const std::chrono::weekday jourSemaine{jour};
    // "Ddd, dd Mmm yyyy hh:nn:ss", written digit by digit (this runs for every answer).
    std::string texte = "Ddd, dd Mmm yyyy hh:nn:ss";
    // Writes the last digit at the rightmost place and moves left, padding with zeros: day 6 over
    // 2 places gives "06".
    auto chiffres = [&texte](std::size_t position, int valeur, int nombre) {
        for (int i = nombre - 1; i >= 0; --i) {
            texte[position + static_cast<std::size_t>(i)] = static_cast<char>('0' + valeur % 10);
            valeur /= 10;
        }
    };
    texte.replace(0, 3, kJours[jourSemaine.c_encoding()]);
    chiffres(5, static_cast<int>(static_cast<unsigned>(date.day())), 2);
    texte.replace(8, 3, kMois[static_cast<unsigned>(date.month()) - 1]);
    chiffres(12, static_cast<int>(date.year()), 4);
    chiffres(17, static_cast<int>(heure.hours().count()), 2);
    chiffres(20, static_cast<int>(heure.minutes().count()), 2);
    chiffres(23, static_cast<int>(heure.seconds().count()), 2);
    return texte;
}

// A file whose date cannot be read gives 0, the date-time of 30/12/1899 00:00.
double FileDate(const std::string& NomFichier) {
    const std::optional<std::int64_t> secondes = plateforme::DateModificationFichier(NomFichier);
    return secondes ? DateHeureDepuisUnix(*secondes) : 0;
}

double DateExpiration(std::int64_t SecondesUnix) {
    const std::time_t t = static_cast<std::time_t>(SecondesUnix);
    const std::tm local = plateforme::HeureLocale(t);
    // mktime reads the time zone again at each call: the result is kept for the day (and the zone).
    struct Memoire {
        int annee = -1, mois = -1, jour = -1;
        std::string zone;
        double valeur = 0;
    };
    // One cache per thread, so threads never share it; annee -1 makes the first call compute.
    thread_local Memoire memoire;
    const char* zone = std::getenv("TZ");
    const std::string_view zoneActuelle = zone != nullptr ? zone : "";
    if (memoire.annee == local.tm_year && memoire.mois == local.tm_mon && memoire.jour == local.tm_mday &&
        memoire.zone == zoneActuelle)
        return memoire.valeur;
    // Two years later, same month: a local date of 13 Dec 2026 gives 13 Dec 2028.
    const int annee = local.tm_year + 1900 + 2;
    const int mois = local.tm_mon + 1;
    std::tm minuit{};
    minuit.tm_year = annee - 1900;
    minuit.tm_mon = mois - 1;
    // A 29 February has no match two years on, so 29 Feb 2024 becomes 28 Feb 2026.
    minuit.tm_mday = std::min(local.tm_mday, JoursDuMois(annee, mois));
    // -1 lets mktime decide whether summer time holds at that midnight.
    minuit.tm_isdst = -1;
    // mktime reads the fields as local time and answers seconds since 1970 UTC.
    const double valeur = DateHeureDepuisUnix(static_cast<std::int64_t>(std::mktime(&minuit)));
    memoire = Memoire{local.tm_year, local.tm_mon, local.tm_mday, std::string(zoneActuelle), valeur};
    return valeur;
}

namespace {

// Reads N decimal digits at Texte[i] (a blank before a one-digit value when Blanc).
bool LireChiffres(std::string_view Texte, std::size_t& i, std::size_t N, int& Valeur, bool Blanc = false) {
    // Too few bytes left fails before any is read; on any failure i is not moved.
    if (i + N > Texte.size()) return false;
    Valeur = 0;
    for (std::size_t k = 0; k < N; ++k) {
        const char c = Texte[i + k];
        // A blank counts only in the first place, the padded day of the third form: "  6" reads 6.
        if (Blanc && k == 0 && c == ' ') continue;
        if (c < '0' || c > '9') return false;
        Valeur = Valeur * 10 + (c - '0');
    }
    i += N;
    return true;
}

bool Attendre(std::string_view Texte, std::size_t& i, std::string_view Mot) {
    if (Texte.substr(i, Mot.size()) != Mot) return false;
    i += Mot.size();
    return true;
}

bool LireMois(std::string_view Texte, std::size_t& i, int& Mois) {
    static const char* const kMois[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 0; m < 12; ++m) {
        if (Texte.substr(i, 3) == kMois[m]) {
            Mois = m + 1;
            i += 3;
            return true;
        }
    }
    return false;
}

bool LireHeure(std::string_view Texte, std::size_t& i, int& H, int& M, int& S) {
    // Second 60 passes for a leap second and is clamped to 59 later; hour 24 and minute 60 fail.
    return LireChiffres(Texte, i, 2, H) && Attendre(Texte, i, ":") && LireChiffres(Texte, i, 2, M) &&
           Attendre(Texte, i, ":") && LireChiffres(Texte, i, 2, S) && H < 24 && M < 60 && S < 61;
}

// The day name: three letters ("Sun"), or a whole name ("Sunday") in the second form.
bool LireJour(std::string_view Texte, std::size_t& i, bool Long) {
    static const char* const kCourts[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const kLongs[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                         "Friday", "Saturday", "Sunday"};
    // Only the name's form is checked; it is not compared with the weekday of the date.
    for (int j = 0; j < 7; ++j)
        if (Attendre(Texte, i, Long ? kLongs[j] : kCourts[j])) return true;
    return false;
}

}  // namespace

std::optional<std::int64_t> LireDateHttp(std::string_view Texte, std::int64_t Maintenant) {
    int annee = 0, mois = 0, jour = 0, h = 0, m = 0, s = 0;
    std::size_t i = 0;
    bool lu = false;
    // The forms are tried in order with i reset to 0 before each: "Sunday, ..." matches "Sun" here
    // but fails on ", ", and the third form fails here on the same separator.
    if (LireJour(Texte, i, false) && Attendre(Texte, i, ", ")) {
        lu = LireChiffres(Texte, i, 2, jour) && Attendre(Texte, i, " ") && LireMois(Texte, i, mois) &&
             Attendre(Texte, i, " ") && LireChiffres(Texte, i, 4, annee) && Attendre(Texte, i, " ") &&
             LireHeure(Texte, i, h, m, s) && Attendre(Texte, i, " GMT");
    } else if (i = 0; LireJour(Texte, i, true) && Attendre(Texte, i, ", ")) {
        lu = LireChiffres(Texte, i, 2, jour) && Attendre(Texte, i, "-") && LireMois(Texte, i, mois) &&
             Attendre(Texte, i, "-") && LireChiffres(Texte, i, 2, annee) && Attendre(Texte, i, " ") &&
             LireHeure(Texte, i, h, m, s) && Attendre(Texte, i, " GMT");
        if (lu) {
            const std::chrono::sys_seconds maintenant{std::chrono::seconds{Maintenant}};
            const int anneeCourante = static_cast<int>(
                std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(maintenant)}.year());
            // The two digits take the current century, then go back one when more than 50 years
            // ahead: with now in 2026, 77 gives 2077, past 2076, so 1977, while 76 stays 2076.
            annee += anneeCourante / 100 * 100;
            if (annee > anneeCourante + 50) annee -= 100;
        }
    } else if (i = 0; LireJour(Texte, i, false) && Attendre(Texte, i, " ")) {
        lu = LireMois(Texte, i, mois) && Attendre(Texte, i, " ") && LireChiffres(Texte, i, 2, jour, true) &&
             Attendre(Texte, i, " ") && LireHeure(Texte, i, h, m, s) && Attendre(Texte, i, " ") &&
             LireChiffres(Texte, i, 4, annee);
    }
    // !lu is tested first so JoursDuMois never sees month 0; trailing bytes such as a final blank,
    // and days such as 31 Feb, are refused.
    if (!lu || i != Texte.size() || jour < 1 || jour > JoursDuMois(annee, mois)) return std::nullopt;
    const std::chrono::sys_days date{std::chrono::year{annee} /
                                     std::chrono::month{static_cast<unsigned>(mois)} /
                                     std::chrono::day{static_cast<unsigned>(jour)}};
    // Days since 1970, then the time of day: 06 Nov 1994 is day 9075, and 9075 * 86400 + 31777 =
    // 784111777.
    return date.time_since_epoch().count() * kSecondesParJour + h * 3600 + m * 60 + std::min(s, 59);
}
