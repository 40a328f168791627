#include "webserver/http/date_http.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "webserver/http/banc_http_test.h"

namespace {

TEST(DateHttp, RFC1123_Date) {
    const std::pair<std::int64_t, const char*> cas[] = {
        {0, "Thu, 01 Jan 1970 00:00:00"},           {1797163200, "Sun, 13 Dec 2026 12:00:00"},
        {951782400, "Tue, 29 Feb 2000 00:00:00"},   {kDateFichiers, "Thu, 02 Jan 2020 03:04:05"},
        {-2208988800, "Mon, 01 Jan 1900 00:00:00"},
    };
    for (const auto& [unix, attendu] : cas)
        EXPECT_EQ(RFC1123_Date(DateHeureDepuisUnix(unix)), attendu) << unix;
    EXPECT_EQ(RFC1123_Date(0), "Sat, 30 Dec 1899 00:00:00");
    EXPECT_EQ(RFC1123_Date(1.0 / 0.0), "");
}

TEST(DateHttp, ExpirationDeuxAnsApresMinuitLocal) {
    ApplicationQtDeTest();
    EXPECT_EQ(RFC1123_Date(DateExpiration(1797163200)), "Wed, 13 Dec 2028 00:00:00");
    // 29 February: the month's last day two years later.
    EXPECT_EQ(RFC1123_Date(DateExpiration(1709208000)), "Sat, 28 Feb 2026 00:00:00");
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    const std::string hiver = RFC1123_Date(DateExpiration(1797163200));
    const std::string ete = RFC1123_Date(DateExpiration(1782000000));  // 21 June 2026
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(hiver, "Tue, 12 Dec 2028 23:00:00");
    EXPECT_EQ(ete, "Tue, 20 Jun 2028 22:00:00");
}

TEST(DateHttp, FileDate) {
    TDossierHttp dossier;
    EXPECT_EQ(UnixDepuisDateHeure(FileDate(dossier.DocDir() + "/a.txt")), kDateFichiers);
    EXPECT_EQ(FileDate(dossier.DocDir() + "/absent"), 0);
    EXPECT_EQ(FileDate(""), 0);
}

}  // namespace
