/*
 * Checks the date functions against known instants: the formatting of date-times, the expiry date
 * in UTC and in a zone with summer time, file dates, and the parsing of each HTTP date form
 * together with texts that must be refused.
 */
#include "webserver/http/date_http.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "webserver/http/banc_http_test.h"

namespace {

TEST(DateHttp, RFC1123_Date) {
    // The last case lies before 1970, where the day comes from flooring a negative count.
    const std::pair<std::int64_t, const char*> cas[] = {
        {0, "Thu, 01 Jan 1970 00:00:00"},           {1797163200, "Sun, 13 Dec 2026 12:00:00"},
        {951782400, "Tue, 29 Feb 2000 00:00:00"},   {kDateFichiers, "Thu, 02 Jan 2020 03:04:05"},
        {-2208988800, "Mon, 01 Jan 1900 00:00:00"},
    };
    for (const auto& [unix, attendu] : cas)
        EXPECT_EQ(RFC1123_Date(DateHeureDepuisUnix(unix)), attendu) << unix;
    // Date-time 0 is the origin of the day count.
    EXPECT_EQ(RFC1123_Date(0), "Sat, 30 Dec 1899 00:00:00");
    EXPECT_EQ(RFC1123_Date(1.0 / 0.0), "");
}

TEST(DateHttp, ExpirationDeuxAnsApresMinuitLocal) {
    ApplicationQtDeTest();
    EXPECT_EQ(RFC1123_Date(DateExpiration(1797163200)), "Wed, 13 Dec 2028 00:00:00");
    // 29 February: the month's last day two years later.
    EXPECT_EQ(RFC1123_Date(DateExpiration(1709208000)), "Sat, 28 Feb 2026 00:00:00");
    // Setting TZ and calling tzset changes the zone mktime uses; DateExpiration's cache keys on
    // TZ, so it computes again.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    const std::string hiver = RFC1123_Date(DateExpiration(1797163200));
    const std::string ete = RFC1123_Date(DateExpiration(1782000000));  // 21 June 2026
    setenv("TZ", "UTC", 1);
    tzset();
    // Local midnight is one hour ahead of UTC in winter and two in summer, so both fall on the
    // previous day in UTC.
    EXPECT_EQ(hiver, "Tue, 12 Dec 2028 23:00:00");
    EXPECT_EQ(ete, "Tue, 20 Jun 2028 22:00:00");
}

TEST(DateHttp, FileDate) {
    TDossierHttp dossier;
    EXPECT_EQ(UnixDepuisDateHeure(FileDate(dossier.DocDir() + "/a.txt")), kDateFichiers);
    // A missing file and an empty name both give 0.
    EXPECT_EQ(FileDate(dossier.DocDir() + "/absent"), 0);
    EXPECT_EQ(FileDate(""), 0);
}

}  // namespace

// The three forms of an HTTP date, and what is not one. 06 Nov 1994 08:49:37 UTC is 784111777.
TEST(DateHttp, LireDateHttpTable) {
    // With now in 2026 the two-digit pivot is 2076, which the 77 and 76 cases sit on either side
    // of.
    const std::int64_t maintenant = 1797163200;  // 13 Dec 2026
    struct Cas {
        const char* Texte;
        std::optional<std::int64_t> Secondes;
    };
    const Cas cas[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
        {"Sun Nov  6 08:49:37 1994", 784111777},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Tue, 29 Feb 2028 23:59:59 GMT", 1835481599},
        // A two-digit year more than 50 years ahead is in the past century.
        {"Saturday, 01-Jan-77 00:00:00 GMT", 220924800},
        {"Friday, 01-Jan-76 00:00:00 GMT", 3345062400},
        {"Sun, 06 Nov 1994 08:49:37 UTC", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37", std::nullopt},
        {"Sun, 06 nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 6 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 31 Feb 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37 GMT ", std::nullopt},
        {"Sun Nov 6 08:49:37 1994", std::nullopt},
        {"hier", std::nullopt},
        {"", std::nullopt},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(LireDateHttp(c.Texte, maintenant), c.Secondes) << c.Texte;
}
