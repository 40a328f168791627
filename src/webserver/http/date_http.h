// Dates of the HTTP answers and the clock of the HTTP server.
//
// A date-time is a number of days since 30/12/1899 00:00, the fraction being the time of day (the program's
// date-time form). The dates that the answers carry are held in UTC: FileDate gives a file's last write time
// in UTC, and the Expires date is the local date of today at 00:00:00 plus 24 months, converted to UTC.
//
// THorlogeHttp gives the server its two clocks: a monotonic count of milliseconds for the deadlines of the
// connections, and the current time for the dates of the answers. Tests derive from it to set both.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class THorlogeHttp {
  public:
    virtual ~THorlogeHttp() = default;
    // Milliseconds of a monotonic clock (the origin is arbitrary).
    virtual std::int64_t Millisecondes();
    // Seconds since 01/01/1970 00:00:00 UTC.
    virtual std::int64_t SecondesUnix();
};

// "Ddd, dd Mmm yyyy hh:nn:ss" with English day and month names: the date-time as given, rounded to the
// second ("Sun, 13 Dec 2026 00:00:00"). Dates before year 1 or after 9999 give an empty text.
std::string RFC1123_Date(double DateHeure);

// The last write time of the file in UTC; 0 when it cannot be found.
double FileDate(const std::string& NomFichier);

// Conversions between seconds since 1970 (UTC) and date-times.
double DateHeureDepuisUnix(std::int64_t Secondes);
std::int64_t UnixDepuisDateHeure(double DateHeure);

// The Expires date of an answer given at SecondesUnix: the local date of that moment at 00:00:00, 24 months
// later (the day of the month kept, or the month's last day when it has fewer), in UTC.
double DateExpiration(std::int64_t SecondesUnix);

// The seconds since 1970 (UTC) of an HTTP date in any of its three forms: "Sun, 06 Nov 1994 08:49:37 GMT",
// "Sunday, 06-Nov-94 08:49:37 GMT" (a two-digit year is the one of the last hundred years before now's
// fifty ahead, from Maintenant) and "Sun Nov  6 08:49:37 1994". The day name is checked for its form only;
// month names and "GMT" are matched in exact case, as the forms are. Nullopt for anything else (a date
// that does not exist included).
std::optional<std::int64_t> LireDateHttp(std::string_view Texte, std::int64_t Maintenant);
