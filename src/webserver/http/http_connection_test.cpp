#include "webserver/http/http_connection.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/results/limiteur_lignes.h"
#include "foundation/results/puits_erreurs.h"
#include "platform/files/compte_essai_test.h"
#include "platform/streams/flux_fichier.h"
#include "platform/streams/flux_memoire.h"
#include "platform/streams/partage_tenu_test.h"
#include "webserver/http/banc_http_test.h"
#include "webserver/http/outils_http.h"

namespace {

// The French page of a 404, in the busy page's look (UTF-8).
const std::string kCorps404 =
    "<!DOCTYPE html>\r\n<html lang=\"fr\">\r\n<head><meta charset=\"utf-8\">"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
    "<title>Page introuvable</title></head>\r\n"
    "<body><h1>Page introuvable</h1><p>Aucune page de ce serveur ne se trouve à cette adresse.</p></body>\r\n"
    "</html>\r\n";
// The 404 answer, in the request's version, saying whether the connection stays open.
std::string Rep404(const std::string& version, bool ka) {
    return version + " 404 Not Found\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
           std::to_string(kCorps404.size()) + "\r\nConnection: " + (ka ? "Keep-Alive" : "Close") +
           "\r\n\r\n" + kCorps404;
}
const std::string k404 = Rep404("HTTP/1.1", true);
const std::string k404c = Rep404("HTTP/1.1", false);

std::string Fin(bool ka) {
    return std::string("Last-Modified: ") + kLastModified + " GMT\r\nExpires: " + kExpires +
           " GMT\r\nConnection: " + (ka ? "Keep-Alive" : "Close") + "\r\n\r\n";
}

std::string Rep200(const std::string& version, const std::string& type, const std::string& corps, bool ka) {
    return version + " 200 OK\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(corps.size()) + "\r\nAccept-Ranges: bytes\r\n" + Fin(ka) +
           corps;
}

std::string Rep403(const std::string& version, const std::string& htmlPath) {
    const std::string corps =
        "<HTML><HEAD><TITLE>403 Forbidden</TITLE></HEAD><BODY><H1>403 Forbidden</H1>The requested URL " +
        htmlPath + " is Forbidden on this server.<P></BODY></HTML>\r\n";
    return version +
           " 403 Forbidden\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(corps.size()) +
           "\r\n\r\n" + corps;
}

std::string Rep501(const std::string& version) {
    return version +
           " 501 Unimplemented\r\nContent-Type: text/plain\r\nContent-Length: 17\r\n\r\n501 Unimplemented";
}

std::string Rep304(const std::string& version, bool ka) {
    return version + " 304 Not Modified\r\nConnection: " + (ka ? "Keep-Alive" : "Close") + "\r\n\r\n";
}

std::string Refus(const std::string& version, int code, const std::string& raison) {
    const std::string corps = std::to_string(code) + " " + raison;
    return version + " " + corps +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(corps.size()) +
           "\r\nConnection: close\r\n\r\n" + corps;
}

// The busy answer of a request the server cannot serve now: the French page, the delay after which to come
// back, and the close.
std::string Rep503(const std::string& version) {
    return version +
           " 503 Service Unavailable\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
           std::to_string(THttpServer::PageOccupe().size()) +
           "\r\nRetry-After: 10\r\nConnection: close\r\n\r\n" + THttpServer::PageOccupe();
}

std::string Mille() {
    std::string mille;
    for (int i = 0; i < 1000; ++i)
        mille.push_back(static_cast<char>('A' + i % 26));
    return mille;
}

class ConnexionHttp : public ::testing::Test {
  protected:
    ConnexionHttp() {
        auto h = std::make_unique<THorlogeTest>();
        horloge = h.get();
        serveur.SetHorloge(std::move(h));
        serveur.SetDocDir(dossier.DocDir());
        serveur.SetPort("8080");
    }

    // The answer to Requete fed whole, in two reads split at every byte and one byte at a time; each must be
    // Reponse, and the connection closed or not as Ferme says.
    void VerifierDecoupages(const std::string& Nom, const std::string& Requete, const std::string& Reponse,
                            bool Ferme, std::size_t Pas = 1) {
        {
            TBancConnexion banc(serveur);
            EXPECT_EQ(banc.Envoyer(Requete), Reponse) << Nom;
            EXPECT_EQ(banc.Ferme(), Ferme) << Nom;
        }
        for (std::size_t k = 1; k < Requete.size(); k += Pas) {
            TBancConnexion banc(serveur);
            std::string sortie = banc.Envoyer(Requete.substr(0, k));
            sortie += banc.Envoyer(Requete.substr(k));
            ASSERT_EQ(sortie, Reponse) << Nom << " split at " << k;
            ASSERT_EQ(banc.Ferme(), Ferme) << Nom << " split at " << k;
        }
        if (Pas == 1) {
            TBancConnexion banc(serveur);
            std::string sortie;
            for (const char c : Requete)
                sortie += banc.Envoyer(std::string_view(&c, 1));
            EXPECT_EQ(sortie, Reponse) << Nom << " byte by byte";
            EXPECT_EQ(banc.Ferme(), Ferme) << Nom << " byte by byte";
        }
    }

    TDossierHttp dossier;
    THttpServer serveur;
    THorlogeTest* horloge;
};

struct CasReponse {
    const char* Nom;
    std::string Requete;
    std::string Reponse;
    bool Ferme;
};

TEST_F(ConnexionHttp, ReponsesExactesEntieresEtDecoupees) {
    const std::string ka = "Connection: keep-alive\r\n";
    // A name in the folder that exists and cannot be opened to be sent.
    ASSERT_TRUE(TDossierHttp::EcrireInouvrable(dossier.DocDir() + "/verrou.txt"));
    const CasReponse cas[] = {
        {"1.1 keep-alive", "GET /a.txt HTTP/1.1\r\nHost: h\r\n" + ka + "\r\n",
         Rep200("HTTP/1.1", "text/plain", "bonjour", true), false},
        {"1.1 without Connection", "GET /a.txt HTTP/1.1\r\nHost: h\r\n\r\n",
         Rep200("HTTP/1.1", "text/plain", "bonjour", true), false},
        {"1.0", "GET /a.txt HTTP/1.0\r\n\r\n", Rep200("HTTP/1.0", "text/plain", "bonjour", false), true},
        {"1.0 keep-alive", "GET /a.txt HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n",
         Rep200("HTTP/1.0", "text/plain", "bonjour", true), false},
        {"1.1 close", "GET /a.txt HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n",
         Rep200("HTTP/1.1", "text/plain", "bonjour", false), true},
        {"no version", "GET /a.txt\r\n\r\n", Rep200("HTTP/1.0", "text/plain", "bonjour", false), true},
        {"header names in any case", "GET /a.txt HTTP/1.1\r\nhost: h\r\nCONNECTION: KEEP-ALIVE\r\n\r\n",
         Rep200("HTTP/1.1", "text/plain", "bonjour", true), false},
        {"LF line ends", "GET /a.txt HTTP/1.1\nHost: h\nConnection: keep-alive\n\n",
         Rep200("HTTP/1.1", "text/plain", "bonjour", true), false},
        {"blank lines first", "\r\n\n\r\nGET / HTTP/1.1\r\nHost: h\r\n" + ka + "\r\n",
         Rep200("HTTP/1.1", "text/html", "<html>accueil</html>", true), false},
        {"query", "GET /a.txt?x=1&y=2 HTTP/1.1\r\nHost: h\r\n" + ka + "\r\n",
         Rep200("HTTP/1.1", "text/plain", "bonjour", true), false},
        {"folder with /", "GET /sous/ HTTP/1.1\r\nHost: h\r\n" + ka + "\r\n",
         Rep200("HTTP/1.1", "text/html", "sous-dossier", true), false},
        {"folder", "GET /sous HTTP/1.1\r\nHost: h\r\n" + ka + "\r\n",
         Rep200("HTTP/1.1", "text/html", "sous-dossier", true), false},
        {"encoded", "GET /%61.txt HTTP/1.1\r\nHost: h\r\n" + ka + "\r\n",
         Rep200("HTTP/1.1", "text/plain", "bonjour", true), false},
        {"missing, kept", "GET /absent.txt HTTP/1.1\r\nHost: h\r\n" + ka + "\r\n", k404, false},
        {"missing, closed", "GET /absent.txt HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n", k404c, true},
        {"/../secret", "GET /../secret HTTP/1.1\r\nHost: h\r\n" + ka + "\r\n",
         Rep403("HTTP/1.1", "/../secret"), false},
        {"%2e%2e/", "GET /%2e%2e/secret HTTP/1.0\r\n\r\n", Rep403("HTTP/1.0", "/%2e%2e/secret"), true},
        {"403 escaped", "GET /../<b>&\"x'\xE9 HTTP/1.0\r\n\r\n",
         Rep403("HTTP/1.0", "/../&lt;b&gt;&amp;&#34;x&#39;&eacute;"), true},
        {"..%5c", "GET /..%5csecret HTTP/1.1\r\nHost: h\r\n" + ka + "\r\n", k404c, true},
        {"..\\", "GET /..\\secret HTTP/1.1\r\nHost: h\r\n" + ka + "\r\n", k404c, true},
        {"%00", "GET /a.txt%00.htm HTTP/1.1\r\nHost: h\r\n" + ka + "\r\n", k404c, true},
        {"control byte", "GET /a%0d.txt HTTP/1.1\r\nHost: h\r\n" + ka + "\r\n", k404c, true},
        {"hidden name", "GET /.cache HTTP/1.1\r\nHost: h\r\n" + ka + "\r\n", k404c, true},
        {"double slash", "GET //a.txt HTTP/1.1\r\nHost: h\r\n" + ka + "\r\n", k404c, true},
        {"backslash start", "GET /\\a.txt HTTP/1.1\r\nHost: h\r\n" + ka + "\r\n", k404c, true},
        {"three dots", "GET /... HTTP/1.1\r\nHost: h\r\n" + ka + "\r\n", k404c, true},
        {"HEAD", "HEAD / HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n", Rep501("HTTP/1.1"), true},
        {"DELETE kept", "DELETE / HTTP/1.1\r\nHost: h\r\n" + ka + "\r\n", Rep501("HTTP/1.1"), false},
        {"Transfer-Encoding",
         "POST /a.txt HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nabcde\r\n0\r\n\r\n",
         Refus("HTTP/1.1", 501, "Unimplemented"), true},
        {"negative length", "POST /a.txt HTTP/1.1\r\nHost: h\r\nContent-Length: -1\r\n\r\n",
         Refus("HTTP/1.1", 400, "Bad Request"), true},
        {"two lengths", "POST /a.txt HTTP/1.1\r\nHost: h\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
         Refus("HTTP/1.1", 400, "Bad Request"), true},
        {"same length twice",
         "POST /a.txt HTTP/1.1\r\nHost: h\r\nContent-Length: 2\r\ncontent-length: 2\r\n" + ka + "\r\nab",
         k404, false},
        {"POST unhandled, body dropped",
         "POST /a.txt HTTP/1.1\r\nHost: h\r\n" + ka +
             "Content-Length: 4\r\n\r\nGET GET /a.txt HTTP/1.0\r\n\r\n",
         k404 + Rep200("HTTP/1.0", "text/plain", "bonjour", false), true},
        {"GET with a body",
         "GET /a.txt HTTP/1.1\r\nHost: h\r\n" + ka +
             "Content-Length: 3\r\n\r\nxyzGET /absent HTTP/1.1\r\nHost: h\r\n\r\n",
         Rep200("HTTP/1.1", "text/plain", "bonjour", true) + k404, false},
        {"pipelined",
         "GET /a.txt HTTP/1.1\r\nHost: h\r\n" + ka + "\r\nGET /absent HTTP/1.1\r\nHost: h\r\n" + ka +
             "\r\nDELETE / HTTP/1.1\r\nHost: h\r\n" + ka +
             "\r\nGET / HTTP/1.0\r\n\r\nGET /a.txt HTTP/1.1\r\nHost: h\r\n\r\n",
         Rep200("HTTP/1.1", "text/plain", "bonjour", true) + k404 + Rep501("HTTP/1.1") +
             Rep200("HTTP/1.0", "text/html", "<html>accueil</html>", false),
         true},
        {"zero-length file", "GET /vide.txt HTTP/1.1\r\nHost: h\r\n" + ka + "\r\n",
         Rep200("HTTP/1.1", "text/plain", "", true), false},
        {"a file that cannot be opened", "GET /verrou.txt HTTP/1.1\r\nHost: h\r\n" + ka + "\r\n",
         Rep503("HTTP/1.1"), true},
        {"a file that cannot be opened, 1.0", "GET /verrou.txt HTTP/1.0\r\n\r\n", Rep503("HTTP/1.0"), true},
    };
    for (const CasReponse& c : cas)
        VerifierDecoupages(c.Nom, c.Requete, c.Reponse, c.Ferme);
}

// The served files are replaced whole, never written in place: no sharing of another opening stops their
// sending, neither one of this program that writes the file nor the bytes by which openings deny readers and
// writers held by another account that may read it.
TEST_F(ConnexionHttp, AucunPartageNEmpecheLEnvoiDUnFichier) {
    const std::string requete = "GET /a.txt HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n";
    const std::string reponse = Rep200("HTTP/1.1", "text/plain", "bonjour", false);
    {
        const plateforme::TFileStream ecrivain(dossier.DocDir() + "/a.txt",
                                               plateforme::fmOpenReadWrite | plateforme::fmShareExclusive);
        TBancConnexion banc(serveur);
        EXPECT_EQ(banc.Envoyer(requete), reponse);
    }
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a child as another account";
    const std::optional<compte_essai::TCompte> autre = compte_essai::AutreCompte();
    if (!autre) GTEST_SKIP() << "no account \"daemon\" on this machine";
    const partage_essai::TPartageTenu tenu(dossier.DocDir() + "/a.txt", *autre);
    ASSERT_TRUE(tenu.Tenu());
    TBancConnexion banc(serveur);
    EXPECT_EQ(banc.Envoyer(requete), reponse);
}

// If-Modified-Since on a file the connection sends: 304 only for a ".js", ".css" or ".png" file written no
// later than the date (the folder's files are dated Thu, 02 Jan 2020 03:04:05 GMT; the clock says 13 Dec
// 2026), whatever the date's form; the answer says whether the connection stays open.
TEST_F(ConnexionHttp, SiModifieDepuisTableDesReponses) {
    const std::string date = "Thu, 02 Jan 2020 03:04:05 GMT";
    const auto requete = [](const std::string& Chemin, const std::string& Entetes) {
        return "GET " + Chemin + " HTTP/1.1\r\nHost: h\r\n" + Entetes + "\r\n";
    };
    const std::string js = Rep200("HTTP/1.1", "text/javascript", "var a = 1;", true);
    const std::string ims = "If-Modified-Since: ";
    const CasReponse cas[] = {
        {"same second", requete("/script/a.js", ims + date + "\r\n"), Rep304("HTTP/1.1", true), false},
        {"one second before", requete("/script/a.js", ims + "Thu, 02 Jan 2020 03:04:04 GMT\r\n"), js, false},
        {"a year after", requete("/script/a.js", ims + "Sat, 02 Jan 2021 03:04:05 GMT\r\n"),
         Rep304("HTTP/1.1", true), false},
        {"RFC 850 form", requete("/script/a.js", ims + "Thursday, 02-Jan-20 03:04:05 GMT\r\n"),
         Rep304("HTTP/1.1", true), false},
        {"asctime form", requete("/script/a.js", ims + "Thu Jan  2 03:04:05 2020\r\n"),
         Rep304("HTTP/1.1", true), false},
        {"not a date", requete("/script/a.js", ims + "hier\r\n"), js, false},
        {"no such day", requete("/script/a.js", ims + "Sun, 31 Feb 2021 03:04:05 GMT\r\n"), js, false},
        {"date in the future", requete("/script/a.js", ims + "Fri, 01 Jan 2100 00:00:00 GMT\r\n"), js, false},
        {"name inside another header", requete("/script/a.js", "X: If-Modified-Since: " + date + "\r\n"), js,
         false},
        {"name in lower case", requete("/script/a.js", "if-modified-since: " + date + "\r\n"),
         Rep304("HTTP/1.1", true), false},
        {"with If-None-Match", requete("/script/a.js", ims + date + "\r\nIf-None-Match: \"x\"\r\n"), js,
         false},
        {"missing file", requete("/script/absent.js", ims + date + "\r\n"), k404, false},
        {"not js, css or png", requete("/a.txt", ims + date + "\r\n"),
         Rep200("HTTP/1.1", "text/plain", "bonjour", true), false},
        {"Connection: close", requete("/script/a.js", ims + date + "\r\nConnection: close\r\n"),
         Rep304("HTTP/1.1", false), true},
        {"HTTP/1.0", "GET /script/a.js HTTP/1.0\r\n" + ims + date + "\r\n\r\n", Rep304("HTTP/1.0", false),
         true},
        {"HTTP/1.0 keep-alive",
         "GET /script/a.js HTTP/1.0\r\nConnection: keep-alive\r\n" + ims + date + "\r\n\r\n",
         Rep304("HTTP/1.0", true), false},
    };
    for (const CasReponse& c : cas)
        VerifierDecoupages(c.Nom, c.Requete, c.Reponse, c.Ferme, 11);
    // A path the handler refuses gets its 404 whatever the header says.
    serveur.OnGetDocument = [](THttpServer&, THttpConnection&, THttpGetFlag& Flag) { Flag = hg404; };
    TBancConnexion banc(serveur);
    EXPECT_EQ(banc.Envoyer(requete("/script/a.js", ims + date + "\r\n")), k404);
}

// Version and Connection header -> KeepAlive: HTTP/1.1 keeps unless an option says "close"; HTTP/1.0 (and
// no version) only when an option says "keep-alive" and none says "close".
TEST_F(ConnexionHttp, TableDuKeepAlive) {
    struct Cas {
        const char* Version;
        const char* Entete;  // nullptr: no Connection header
        bool KeepAlive;
    };
    const Cas cas[] = {
        {"HTTP/1.0", nullptr, false},
        {"HTTP/1.0", "keep-alive", true},
        {"HTTP/1.0", "KEEP-ALIVE", true},
        {"HTTP/1.0", "close", false},
        {"HTTP/1.0", "keep-alive, x", true},
        {"HTTP/1.0", "x , Keep-Alive ", true},
        {"HTTP/1.0", "keep-alive, close", false},
        {"HTTP/1.0", "keep-alives", false},
        {"HTTP/1.1", nullptr, true},
        {"HTTP/1.1", "keep-alive", true},
        {"HTTP/1.1", "Close", false},
        {"HTTP/1.1", "upgrade, close", false},
        {"HTTP/1.1", "upgrade", true},
        {"HTTP/1.1", "", true},
        {"HTTP/1.1", "closed", true},
        {"HTTP/1.2", nullptr, true},  // read as HTTP/1.1
        {"", "keep-alive", true},
        {"", nullptr, false},  // no version: HTTP/1.0
    };
    for (const Cas& c : cas) {
        TBancConnexion banc(serveur);
        bool vu = false;
        serveur.OnGetDocument = [&](THttpServer&, THttpConnection& client, THttpGetFlag& flag) {
            vu = true;
            EXPECT_EQ(client.KeepAlive, c.KeepAlive) << c.Version << " " << (c.Entete ? c.Entete : "-");
            flag = hgWillSendMySelf;
        };
        std::string requete =
            std::string("GET /a.txt") + (*c.Version ? " " : "") + c.Version + "\r\nHost: h\r\n";
        if (c.Entete) requete += std::string("Connection: ") + c.Entete + "\r\n";
        banc.Envoyer(requete + "\r\n");
        EXPECT_TRUE(vu) << c.Version << " " << (c.Entete ? c.Entete : "-");
    }
}

// Strict framing: request bytes -> status, whole and split at every byte. Every refusal closes the
// connection; a version other than 1 is answered in HTTP/1.1, never echoed.
TEST_F(ConnexionHttp, CadrageStrictTableDesRefus) {
    const std::string h = "Host: h\r\n";
    const std::string nul(1, '\0');
    const std::string r400 = Refus("HTTP/1.1", 400, "Bad Request");
    const std::string r501 = Refus("HTTP/1.1", 501, "Unimplemented");
    const std::string r505 = Refus("HTTP/1.1", 505, "HTTP Version Not Supported");
    const auto post = [&](const std::string& Longueur) {
        return "POST /a.txt HTTP/1.1\r\n" + h + "Content-Length:" + Longueur + "\r\n\r\n12345";
    };
    const CasReponse cas[] = {
        // Content-Length: one run of digits, blanks around it allowed.
        {"length 0x10", post(" 0x10"), r400, true},
        {"length +5", post(" +5"), r400, true},
        {"length -0", post(" -0"), r400, true},
        {"length 5, 50", post(" 5, 50"), r400, true},
        {"length 5 5", post(" 5 5"), r400, true},
        {"length abc", post(" abc"), r400, true},
        {"length empty", post(""), r400, true},
        {"length 5.0", post(" 5.0"), r400, true},
        {"length with blanks", post("  5 \t") + "GET /a.txt HTTP/1.0\r\n\r\n",
         k404 + Rep200("HTTP/1.0", "text/plain", "bonjour", false), true},
        // Header lines.
        {"line without colon", "GET /a.txt HTTP/1.1\r\n" + h + "sans deux-points\r\n\r\n", r400, true},
        {"empty name", "GET /a.txt HTTP/1.1\r\n" + h + ": v\r\n\r\n", r400, true},
        {"blank before colon", "GET /a.txt HTTP/1.1\r\nHost : h\r\n\r\n", r400, true},
        {"tab before colon", "POST /a.txt HTTP/1.1\r\n" + h + "Content-Length\t: 5\r\n\r\n12345", r400, true},
        {"folded line", "GET /a.txt HTTP/1.1\r\n" + h + "X-A: 1\r\n  suite\r\n\r\n", r400, true},
        {"folded with tab", "GET /a.txt HTTP/1.1\r\n" + h + "X-A: 1\r\n\tsuite\r\n\r\n", r400, true},
        {"NUL in a header", "GET /a.txt HTTP/1.1\r\n" + h + "X-A: a" + nul + "b\r\n\r\n", r400, true},
        {"NUL in the request line", "GET /a" + nul + ".txt HTTP/1.1\r\n" + h + "\r\n", r400, true},
        {"HTTP/1.0 header without colon", "GET /a.txt HTTP/1.0\r\nsans\r\n\r\n",
         Refus("HTTP/1.0", 400, "Bad Request"), true},
        // Transfer-Encoding in any case, any value.
        {"transfer-encoding", "POST /a.txt HTTP/1.1\r\n" + h + "transfer-encoding: chunked\r\n\r\n0\r\n\r\n",
         r501, true},
        {"TRANSFER-ENCODING", "POST /a.txt HTTP/1.1\r\n" + h + "TRANSFER-ENCODING: gzip, chunked\r\n\r\n",
         r501, true},
        {"Transfer-Encoding identity", "GET /a.txt HTTP/1.1\r\n" + h + "Transfer-Encoding: identity\r\n\r\n",
         r501, true},
        {"Transfer-Encoding beside a length",
         "POST /a.txt HTTP/1.1\r\n" + h + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n12345",
         r501, true},
        // Host.
        {"1.1 without Host", "GET /a.txt HTTP/1.1\r\nConnection: keep-alive\r\n\r\n", r400, true},
        {"1.1 POST without Host", "POST /a.txt HTTP/1.1\r\nContent-Length: 5\r\n\r\n12345", r400, true},
        {"1.0 without Host", "GET /a.txt HTTP/1.0\r\n\r\n",
         Rep200("HTTP/1.0", "text/plain", "bonjour", false), true},
        {"1.1 empty Host", "GET /a.txt HTTP/1.1\r\nHost:\r\nConnection: close\r\n\r\n",
         Rep200("HTTP/1.1", "text/plain", "bonjour", false), true},
        // Versions.
        {"HTTP/2.0", "GET /a.txt HTTP/2.0\r\n" + h + "\r\n", r505, true},
        {"HTTP/0.9", "GET /a.txt HTTP/0.9\r\n\r\n", r505, true},
        {"http/9.9", "GET /a.txt http/9.9\r\n" + h + "\r\n", r400, true},
        {"http/1.1", "GET /a.txt http/1.1\r\n" + h + "\r\n", r400, true},
        {"Http/1.1", "GET /a.txt Http/1.1\r\n" + h + "\r\n", r400, true},
        {"four words", "GET /a.txt HTTP/1.1 x\r\n" + h + "\r\n", r400, true},
        {"two words of a target", "GET /a .txt HTTP/1.1\r\n" + h + "\r\n", r400, true},
        // A CR that does not end its line: a header hidden behind it, a second request.
        {"bare CR in a header", "POST /a.txt HTTP/1.1\r\n" + h + "X-A: a\rContent-Length: 5\r\n\r\n12345",
         r400, true},
        {"bare CR hiding a request", "GET /a.txt HTTP/1.1\r\n" + h + "X-A: a\r\rGET /secret HTTP/1.1\r\n\r\n",
         r400, true},
        {"bare CR in the request line", "GET /a.txt\rX HTTP/1.1\r\n" + h + "\r\n", r400, true},
        {"CR alone as a line end", "GET /a.txt HTTP/1.1\r" + h + "\r\n", r400, true},
        // Header names are tokens.
        {"blank in a name", "GET /a.txt HTTP/1.1\r\n" + h + "X A: 1\r\n\r\n", r400, true},
        {"control byte in a name", "GET /a.txt HTTP/1.1\r\n" + h + "X\x01A: 1\r\n\r\n", r400, true},
        {"DEL in a name", "GET /a.txt HTTP/1.1\r\n" + h + "X\x7f: 1\r\n\r\n", r400, true},
        {"8-bit name", "GET /a.txt HTTP/1.1\r\n" + h + "X\xe9: 1\r\n\r\n", r400, true},
        {"token characters",
         "GET /a.txt HTTP/1.1\r\n" + h + "X!#$%&'*+-.^_`|~9: 1\r\nConnection: close\r\n\r\n",
         Rep200("HTTP/1.1", "text/plain", "bonjour", false), true},
        // One Host only.
        {"two Host", "GET /a.txt HTTP/1.1\r\n" + h + "Host: autre\r\n\r\n", r400, true},
        {"two Host, cases", "GET /a.txt HTTP/1.0\r\nhost: a\r\nHOST: b\r\n\r\n",
         Refus("HTTP/1.0", 400, "Bad Request"), true},
        {"HTTP/1.10", "GET /a.txt HTTP/1.10\r\n" + h + "\r\n", r400, true},
        {"HTTP/1.x", "GET /a.txt HTTP/1.x\r\n" + h + "\r\n", r400, true},
        {"HTTP/11", "GET /a.txt HTTP/11\r\n" + h + "\r\n", r400, true},
        {"XHTTP/1.", "GET /a.txt XHTTP/1.\r\n" + h + "\r\n", r400, true},
        {"control byte", "GET /a.txt HTTP/\x01.1\r\n" + h + "\r\n", r400, true},
        {"HTTP/1.2 read as 1.1", "GET /a.txt HTTP/1.2\r\n" + h + "Connection: close\r\n\r\n",
         Rep200("HTTP/1.1", "text/plain", "bonjour", false), true},
        // The request line: one blank between its words, a method that is a token in capitals.
        {"trailing blank", "GET /a.txt HTTP/1.1 \r\n" + h + "\r\n", r400, true},
        {"trailing blank, no version", "GET /a.txt \r\n\r\n", r400, true},
        {"leading blank", " GET /a.txt HTTP/1.1\r\n" + h + "\r\n", r400, true},
        {"two blanks after the method", "GET  /a.txt HTTP/1.1\r\n" + h + "\r\n", r400, true},
        {"two blanks before the version", "GET /a.txt  HTTP/1.1\r\n" + h + "\r\n", r400, true},
        {"blanks only", "   \r\n" + h + "\r\n", r400, true},
        {"lower-case method", "get /a.txt HTTP/1.1\r\n" + h + "\r\n", r400, true},
        {"mixed-case method", "Post /a.txt HTTP/1.1\r\n" + h + "Content-Length: 0\r\n\r\n", r400, true},
        {"control byte in the method", "G\x01T /a.txt HTTP/1.1\r\n" + h + "\r\n", r400, true},
        {"tab after the method", "GET\t/a.txt HTTP/1.1\r\n" + h + "\r\n", r400, true},
        {"markup in the method", "P<SVG/ONLOAD=x> / HTTP/1.1\r\n" + h + "\r\n", r400, true},
        {"another method in capitals", "M-SEARCH / HTTP/1.1\r\n" + h + "Connection: close\r\n\r\n",
         Rep501("HTTP/1.1"), true},
        // The Host value: a name, an address or a bracketed IPv6 address, a port; blanks around it dropped.
        {"blank and slash in Host", "GET /a.txt HTTP/1.1\r\nHost: a b/c\r\n\r\n", r400, true},
        {"slash in Host", "GET /a.txt HTTP/1.1\r\nHost: a/c\r\n\r\n", r400, true},
        {"user in Host", "GET /a.txt HTTP/1.1\r\nHost: u@h\r\n\r\n", r400, true},
        {"control byte in Host", "GET /a.txt HTTP/1.1\r\nHost: h\x01\r\n\r\n", r400, true},
        {"8-bit Host", "GET /a.txt HTTP/1.1\r\nHost: h\xe9\r\n\r\n", r400, true},
        {"HTTP/1.0 blank in Host", "GET /a.txt HTTP/1.0\r\nHost: a b\r\n\r\n",
         Refus("HTTP/1.0", 400, "Bad Request"), true},
        {"Host with a port, blanks around",
         "GET /a.txt HTTP/1.1\r\nHost:  h:8080 \t\r\nConnection: close\r\n\r\n",
         Rep200("HTTP/1.1", "text/plain", "bonjour", false), true},
        {"IPv6 Host", "GET /a.txt HTTP/1.1\r\nHost: [::1]:8080\r\nConnection: close\r\n\r\n",
         Rep200("HTTP/1.1", "text/plain", "bonjour", false), true},
        // A refusal after a kept request: the first answer, then the refusal.
        {"kept then refused", "GET /a.txt HTTP/1.1\r\n" + h + "\r\nGET /a.txt HTTP/1.1\r\nX\r\n\r\n",
         Rep200("HTTP/1.1", "text/plain", "bonjour", true) + r400, true},
    };
    for (const CasReponse& c : cas)
        VerifierDecoupages(c.Nom, c.Requete, c.Reponse, c.Ferme);
}

TEST_F(ConnexionHttp, LigneDeRequete) {
    struct Cas {
        const char* Ligne;
        const char* Method;
        const char* Path;
        const char* Params;
        const char* Version;
    };
    const Cas cas[] = {
        {"GET /x?y=1 HTTP/1.1", "GET", "/x", "y=1", "HTTP/1.1"},
        {"GET /x", "GET", "/x", "", "HTTP/1.0"},
        {"post  /a?b?c   http/1.1  ", "POST", "/a", "b?c", "HTTP/1.1"},
        {"GET", "GET", "", "", "HTTP/1.0"},
        {"GET /x HTTP/1.1 de trop", "GET", "/x", "", "HTTP/1.1"},
        {"GET /x xHTTP/1.", "GET", "/x", "", "XHTTP/1."},
        {"GET /x XHTTP/1", "GET", "/x", "", "HTTP/1.0"},
        {"GET /x HTTP/\x01.1", "GET", "/x", "", "HTTP/1.0"},
        {"GET /x 12345678", "GET", "/x", "", "HTTP/1.0"},
        {"GET ?q HTTP/1.1", "GET", "", "q", "HTTP/1.1"},
    };
    for (const Cas& c : cas) {
        THttpConnection connexion;
        connexion.RequestLine = c.Ligne;
        connexion.ParseRequest();
        EXPECT_EQ(connexion.Method, c.Method) << c.Ligne;
        EXPECT_EQ(connexion.Path, c.Path) << c.Ligne;
        EXPECT_EQ(connexion.Params, c.Params) << c.Ligne;
        EXPECT_EQ(connexion.Version, c.Version) << c.Ligne;
    }
}

TEST_F(ConnexionHttp, EntetesEtLenTotalHeaderRecept) {
    TBancConnexion banc(serveur);
    std::vector<std::string> vus;
    serveur.OnGetDocument = [&](THttpServer&, THttpConnection& c, THttpGetFlag& flag) {
        EXPECT_EQ(c.RequestContentType, "text/x");
        EXPECT_EQ(c.RequestAccept, "*/*");
        EXPECT_EQ(c.RequestReferer, "http://r/");
        EXPECT_EQ(c.RequestAcceptLanguage, "fr");
        EXPECT_EQ(c.RequestAcceptEncoding, "gzip");
        EXPECT_EQ(c.RequestUserAgent, "Agent: 1");
        EXPECT_EQ(c.RequestAuth, "Basic x");
        EXPECT_EQ(c.RequestCookies, "a=b");
        EXPECT_EQ(c.RequestHostName, "hote");
        EXPECT_EQ(c.RequestHostPort, "8080");
        EXPECT_EQ(c.RequestConnection, "keep-alive");
        vus = c.RequestHeader;
        EXPECT_EQ(c.LenTotalHeaderRecept, 226u);
        flag = hg404;
    };
    const std::string entetes =
        "Content-Type: text/x\r\nAccept:   */*\r\nReferer: http://r/\r\nAccept-Language: fr\r\n"
        "Accept-Encoding: gzip\r\nUser-Agent: Agent: 1\r\nAuthorization: Basic x\r\nCookie: a=b\r\n"
        "Host: hote\r\nX-Vide:\r\nX-Espaces:  a  b \r\nConnection: keep-alive\r\n\r\n";
    ASSERT_EQ(entetes.size(), 226u);
    EXPECT_EQ(banc.Envoyer("\r\n\r\nGET /a.txt HTTP/1.1\r\n" + entetes), k404);
    EXPECT_EQ(vus.size(), 12u);
    EXPECT_EQ(vus[1], "Accept:   */*");
    EXPECT_EQ(vus[9], "X-Vide:");
    EXPECT_EQ(vus[10], "X-Espaces:  a  b ");
    EXPECT_EQ(serveur.ReleverFluxEntrantTotal(), 226u);
    EXPECT_EQ(serveur.FluxEntrantTotal, 0u);

    serveur.OnGetDocument = [&](THttpServer&, THttpConnection& c, THttpGetFlag& flag) {
        EXPECT_EQ(c.RequestHostName, "h");
        EXPECT_EQ(c.RequestHostPort, std::string(100, '9'));
        EXPECT_EQ(c.LenTotalHeaderRecept, 162u);
        flag = hg404;
    };
    banc.Envoyer("GET /a.txt HTTP/1.1\nHost: h:" + std::string(150, '9') + "\r\n\r\n");
}

TEST_F(ConnexionHttp, PlagesSurUnFichierDeMilleOctets) {
    const std::string mille = Mille();
    auto requete = [](const std::string& plage) {
        return "GET /mille.bin HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nRange: " + plage + "\r\n\r\n";
    };
    auto partiel = [&](int de, int a) {
        return "HTTP/1.1 206 Partial Content\r\nContent-Type: application/binary\r\nContent-Length: " +
               std::to_string(a - de + 1) + "\r\nContent-Range: bytes " + std::to_string(de) + "-" +
               std::to_string(a) + "/1000\r\n" + Fin(true) + mille.substr(de, a - de + 1);
    };
    const std::string k416 =
        "HTTP/1.1 416 Request range not satisfiable\r\nContent-Length: 0\r\n" + Fin(true);
    const std::string entier = Rep200("HTTP/1.1", "application/binary", mille, true);
    auto siPlage = [](const std::string& plage, const std::string& validateur) {
        return "GET /mille.bin HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n" +
               (plage.empty() ? std::string() : "Range: " + plage + "\r\n") + "If-Range: " + validateur +
               "\r\n\r\n";
    };
    const CasReponse cas[] = {
        {"0-99", requete("bytes=0-99"), partiel(0, 99), false},
        {"-100", requete("bytes=-100"), partiel(900, 999), false},
        {"900-", requete("bytes=900-"), partiel(900, 999), false},
        {"0-0", requete("bytes=0-0"), partiel(0, 0), false},
        {"999-999", requete("bytes=999-999"), partiel(999, 999), false},
        {"0-999", requete("bytes=0-999"), partiel(0, 999), false},
        {"blanks", requete("bytes= 10 - 19 "), partiel(10, 19), false},
        {"0-2000", requete("bytes=0-2000"), k416, false},
        {"0-1000", requete("bytes=0-1000"), k416, false},
        {"1000-", requete("bytes=1000-"), k416, false},
        {"-0", requete("bytes=-0"), k416, false},
        {"-2000", requete("bytes=-2000"), k416, false},
        {"5-3", requete("bytes=5-3"), k416, false},
        {"one bad of two", requete("bytes=0-9,2000-3000"), k416, false},
        {"not a number", requete("bytes=a-9"), Rep200("HTTP/1.1", "application/binary", mille, true), false},
        {"no dash", requete("bytes=5"), Rep200("HTTP/1.1", "application/binary", mille, true), false},
        {"empty", requete("bytes=-"), Rep200("HTTP/1.1", "application/binary", mille, true), false},
        // Another unit than bytes: ignored.
        {"unit in capitals", requete("BYTES=0-99"), partiel(0, 99), false},
        {"other unit", requete("items=0-99"), entier, false},
        {"no unit", requete("0-99"), entier, false},
        {"other unit, unsatisfiable", requete("lines=2000-"), entier, false},
        // If-Range: the ranges only for the version of the file it names, by its Last-Modified text.
        {"If-Range on the date", siPlage("bytes=0-99", std::string(kLastModified) + " GMT"), partiel(0, 99),
         false},
        {"If-Range on another date", siPlage("bytes=0-99", "Thu, 02 Jan 2020 03:04:06 GMT"), entier, false},
        {"If-Range on the date, other form", siPlage("bytes=0-99", "Thursday, 02-Jan-20 03:04:05 GMT"),
         entier, false},
        {"If-Range with an entity tag", siPlage("bytes=0-99", "\"abc\""), entier, false},
        {"If-Range with a weak tag", siPlage("bytes=0-99", "W/\"abc\""), entier, false},
        {"If-Range, unsatisfiable range", siPlage("bytes=2000-", "\"abc\""), entier, false},
        {"If-Range without Range", siPlage("", "\"abc\""), entier, false},
    };
    for (const CasReponse& c : cas)
        VerifierDecoupages(c.Nom, c.Requete, c.Reponse, c.Ferme, 7);
}

TEST_F(ConnexionHttp, PlagesMultiplesEnMultipart) {
    const std::string mille = Mille();
    const std::string b = "[lka9uw3et5vxybtp87ghq23dpu7djv84nhls9p]";
    const std::string corps =
        "--" + b + "\r\nContent-Type: application/binary\r\nContent-Range: bytes 0-9/1000\r\n\r\n" +
        mille.substr(0, 10) + "\r\n--" + b +
        "\r\nContent-Type: application/binary\r\nContent-Range: bytes 990-999/1000\r\n\r\n" +
        mille.substr(990) + "\r\n--" + b + "--\r\n\r\n";
    const std::string attendu =
        "HTTP/1.1 206 Partial Content\r\nContent-Type: multipart/byteranges; boundary=" + b +
        "\r\nContent-Length: " + std::to_string(corps.size()) + "\r\n" + Fin(false) + corps;
    VerifierDecoupages(
        "two ranges",
        "GET /mille.bin HTTP/1.1\r\nHost: h\r\nConnection: close\r\nRange: bytes=0-9, -10\r\n\r\n", attendu,
        true, 5);

    // Eight ranges are served; nine, ranges that overlap or that ask more bytes than the file holds are
    // ignored and the whole file is sent once (nothing is amplified).
    std::string huit = "bytes=0-0";
    for (int i = 1; i < 8; ++i)
        huit += "," + std::to_string(i) + "-" + std::to_string(i);
    TBancConnexion banc(serveur);
    std::string reponse = banc.Envoyer(
        "GET /mille.bin HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nRange: " + huit + "\r\n\r\n");
    EXPECT_EQ(reponse.rfind("HTTP/1.1 206 Partial Content\r\nContent-Type: multipart/byteranges", 0), 0u);
    EXPECT_NE(reponse.find("Content-Range: bytes 7-7/1000"), std::string::npos);
    std::string seize = "bytes=0-999";
    for (int i = 1; i < 16; ++i)
        seize += ",0-999";
    const std::string entier = Rep200("HTTP/1.1", "application/binary", mille, true);
    const std::pair<const char*, std::string> ignorees[] = {
        {"nine", huit + ",8-8"},
        {"sixteen overlapping", seize},
        {"two overlapping", "bytes=0-99,50-149"},
        {"suffix over a range", "bytes=900-949,-60"},
        {"the same twice", "bytes=10-19,10-19"},
        {"open range over another", "bytes=0-9,5-"},
    };
    for (const auto& [nom, plages] : ignorees)
        EXPECT_EQ(banc.Envoyer("GET /mille.bin HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nRange: " +
                               plages + "\r\n\r\n"),
                  entier)
            << nom;
    // Adjacent ranges do not overlap: served as asked.
    reponse = banc.Envoyer(
        "GET /mille.bin HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nRange: bytes=0-9,10-19\r\n\r\n");
    EXPECT_EQ(reponse.rfind("HTTP/1.1 206 Partial Content\r\n", 0), 0u);
}

TEST_F(ConnexionHttp, DeflateBrutSaufPourMsie6) {
    std::string texte;
    for (int i = 0; i < 3000; ++i)
        texte += "ligne " + std::to_string(i % 17) + "\n";
    TDossierHttp::Ecrire(dossier.DocDir() + "/long.htm", texte);
    const std::string requete =
        "GET /long.htm HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nAccept-Encoding: gzip, deflate\r\n";
    TBancConnexion banc(serveur);
    const std::string reponse = banc.Envoyer(requete + "\r\n");
    const std::size_t finEntete = reponse.find("\r\n\r\n") + 4;
    const std::string corps = reponse.substr(finEntete);
    EXPECT_LT(corps.size(), texte.size() / 4);
    EXPECT_EQ(Inflater(corps), texte);
    EXPECT_EQ(
        reponse.substr(0, finEntete),
        "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(corps.size()) +
            "\r\nAccept-Ranges: bytes\r\nContent-Encoding: deflate\r\n" + Fin(true));

    // The ranges apply to the deflated bytes.
    const std::string plage = banc.Envoyer(requete + "Range: bytes=10-19\r\n\r\n");
    EXPECT_NE(plage.find("Content-Range: bytes 10-19/" + std::to_string(corps.size()) +
                         "\r\nContent-Encoding: deflate\r\n"),
              std::string::npos);
    EXPECT_EQ(plage.substr(plage.find("\r\n\r\n") + 4), corps.substr(10, 10));

    // Never to "MSIE 6.0", nor when the server says no, nor on "Deflate" (the search is exact in case).
    EXPECT_EQ(
        banc.Envoyer(requete + "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)\r\n\r\n"),
        Rep200("HTTP/1.1", "text/html", texte, true));
    EXPECT_EQ(banc.Envoyer("GET /long.htm HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nAccept-Encoding: "
                           "Deflate\r\n\r\n"),
              Rep200("HTTP/1.1", "text/html", texte, true));
    serveur.deflate = false;
    TBancConnexion sansDeflate(serveur);
    EXPECT_EQ(sansDeflate.Envoyer(requete + "\r\n"), Rep200("HTTP/1.1", "text/html", texte, true));
}

TEST_F(ConnexionHttp, DatesSelonLHorlogeEtLeFuseau) {
    TBancConnexion banc(serveur);
    horloge->Unix = 1797163200 + 11 * 3600 + 59 * 60;  // 23:59 UTC, the same day
    EXPECT_NE(banc.Envoyer("GET /a.txt HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n").find(kExpires),
              std::string::npos);
    // Expires is two years after today at midnight, local time, written in UTC: in Paris, 23:00 the day
    // before.
    horloge->Unix = 1797163200;
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    const std::string reponse =
        banc.Envoyer("GET /a.txt HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_NE(reponse.find("Expires: Tue, 12 Dec 2028 23:00:00 GMT\r\n"), std::string::npos) << reponse;
    EXPECT_NE(reponse.find(std::string("Last-Modified: ") + kLastModified + " GMT\r\n"), std::string::npos);
}

TEST_F(ConnexionHttp, FichierVideEtFinDeRequeteEtTotaux) {
    int finies = 0;
    serveur.OnHttpRequestDone = [&](THttpServer&, THttpConnection&) { ++finies; };
    TBancConnexion banc(serveur);
    const std::string reponse =
        banc.Envoyer("GET /vide.txt HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(reponse, Rep200("HTTP/1.1", "text/plain", "", false));
    EXPECT_EQ(finies, 1);
    EXPECT_TRUE(banc.Socket->EnvoiFerme);
    EXPECT_EQ(serveur.ReleverFluxSortantTotal(), reponse.size());

    // The request-done notification is a queued call: it runs after the answer, not inside it.
    TBancConnexion second(serveur);
    second.Socket->Arriver("GET /a.txt HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
    second.Connexion->ConnectionDataAvailable();
    EXPECT_EQ(finies, 1);
    second.Socket->ExecuterDifferes();
    EXPECT_EQ(finies, 2);
    // Status answers count in neither total.
    EXPECT_EQ(serveur.ReleverFluxSortantTotal(), Rep200("HTTP/1.1", "text/plain", "bonjour", true).size());
    second.Envoyer(
        "GET /absent HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\nHEAD / HTTP/1.1\r\nHost: "
        "h\r\nConnection: "
        "keep-alive\r\n\r\n");
    EXPECT_EQ(serveur.FluxSortantTotal, 0u);
}

TEST_F(ConnexionHttp, LimitesASaLimite) {
    const std::string ka = "Connection: keep-alive\r\n";
    // Request line: 4096 bytes pass (answered 404), 4097 get 414.
    const std::string debut = "GET /";
    const std::string fin = " HTTP/1.1";
    const std::string ligne4096 = debut + std::string(4096 - debut.size() - fin.size(), 'a') + fin;
    ASSERT_EQ(ligne4096.size(), 4096u);
    VerifierDecoupages("4096", ligne4096 + "\r\nHost: h\r\n" + ka + "\r\n", k404, false, 409);
    VerifierDecoupages("4097", debut + "b" + ligne4096.substr(debut.size()) + "\r\n" + ka + "\r\n",
                       Refus("HTTP/1.0", 414, "URI Too Long"), true, 409);
    VerifierDecoupages("4097 LF only", debut + "b" + ligne4096.substr(debut.size()) + "\n\n",
                       Refus("HTTP/1.0", 414, "URI Too Long"), true, 409);

    // Header block of 8192 bytes (final empty line included) passes, 8193 gets 431.
    auto entete = [&](std::size_t total) {
        std::string bloc = "Host: h\r\n" + ka;
        const std::string prefixe = "X-Rembourrage: ";
        bloc += prefixe + std::string(total - bloc.size() - prefixe.size() - 4, 'r') + "\r\n\r\n";
        EXPECT_EQ(bloc.size(), total);
        return "GET /a.txt HTTP/1.1\r\n" + bloc;
    };
    VerifierDecoupages("8192", entete(8192), Rep200("HTTP/1.1", "text/plain", "bonjour", true), false, 331);
    VerifierDecoupages("8193", entete(8193), Refus("HTTP/1.1", 431, "Request Header Fields Too Large"), true,
                       331);

    // 64 header lines pass, 65 get 431.
    auto lignes = [&](int n) {
        std::string requete = "GET /a.txt HTTP/1.1\r\nHost: h\r\n" + ka;
        for (int i = 2; i < n; ++i)
            requete += "X-" + std::to_string(i) + ": v\r\n";
        return requete + "\r\n";
    };
    VerifierDecoupages("64 lines", lignes(64), Rep200("HTTP/1.1", "text/plain", "bonjour", true), false, 13);
    VerifierDecoupages("65 lines", lignes(65), Refus("HTTP/1.1", 431, "Request Header Fields Too Large"),
                       true, 13);

    // Bodies: 16384 bytes are taken, 16385 refused before any byte is kept, as is a length past 32 bits.
    VerifierDecoupages(
        "16385", "POST /a.txt HTTP/1.1\r\nHost: h\r\nContent-Length: 16385\r\n\r\n" + std::string(100, 'c'),
        Refus("HTTP/1.1", 413, "Payload Too Large"), true, 3);
    VerifierDecoupages("2147483648", "POST /a.txt HTTP/1.1\r\nHost: h\r\nContent-Length: 2147483648\r\n\r\n",
                       Refus("HTTP/1.1", 413, "Payload Too Large"), true, 3);
    VerifierDecoupages("2147483647", "POST /a.txt HTTP/1.1\r\nHost: h\r\nContent-Length: 2147483647\r\n\r\n",
                       Refus("HTTP/1.1", 413, "Payload Too Large"), true, 3);
    VerifierDecoupages("16384 unhandled",
                       "POST /a.txt HTTP/1.1\r\nHost: h\r\n" + ka + "Content-Length: 16384\r\n\r\n" +
                           std::string(16384, 'c') +
                           "DELETE / HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n",
                       k404 + Rep501("HTTP/1.1"), true, 997);
}

// The folder's default document is a GET's only: the document a POST handler sees is the path itself, so
// that a call of the web service costs no look-up in the file system.
TEST_F(ConnexionHttp, DocumentParDefautPourGetSeulement) {
    std::string vu;
    const auto noter = [&](THttpServer&, THttpConnection& c, THttpGetFlag& flag) {
        vu = c.Document;
        flag = hg404;
    };
    serveur.OnGetDocument = noter;
    serveur.OnPostDocument = noter;
    const std::string www = dossier.DocDir();
    const struct {
        const char* Requete;
        std::string Document;
    } cas[] = {
        {"GET /sous HTTP/1.1", www + "/sous/index.html"},
        {"GET /sous/ HTTP/1.1", www + "/sous/index.html"},
        {"GET / HTTP/1.1", www + "/index.html"},
        {"GET /absent HTTP/1.1", www + "/absent"},
        {"POST /sous HTTP/1.1", www + "/sous"},
        {"POST / HTTP/1.1", www},
        {"POST /appelfonction HTTP/1.1", www + "/appelfonction"},
    };
    for (const auto& c : cas) {
        TBancConnexion banc(serveur);
        vu.clear();
        banc.Envoyer(std::string(c.Requete) + "\r\nHost: h\r\nContent-Length: 0\r\n\r\n");
        EXPECT_EQ(vu, c.Document) << c.Requete;
    }
}

// A handler that takes the body through OnPostedData and answers with a stream.
class ConnexionPost : public ConnexionHttp {
  protected:
    ConnexionPost() {
        serveur.OnPostDocument = [](THttpServer&, THttpConnection&, THttpGetFlag& flag) {
            flag = hgAcceptData;
        };
        serveur.OnPostedData = [this](THttpServer&, THttpConnection& c, int) {
            ++appels;
            char tampon[1000];
            std::int64_t n;
            while ((n = c.Receive(tampon, sizeof(tampon))) > 0)
                corps.append(tampon, static_cast<std::size_t>(n));
            if (static_cast<std::int64_t>(corps.size()) < c.RequestContentLength) return;
            c.PostedDataReceived();
            auto flux = std::make_unique<plateforme::TMemoryStream>();
            const std::string reponse =
                "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(corps.size()) + "\r\n\r\n" + corps;
            flux->WriteBuffer(reponse.data(), static_cast<std::int64_t>(reponse.size()));
            c.DocStream = std::move(flux);
            corps.clear();
            c.SendStream();
        };
    }
    std::string corps;
    int appels = 0;
};

TEST_F(ConnexionPost, CorpsRecuEnMorceauxPuisRequeteSuivante) {
    const std::string donnees(16384, 'd');
    const std::string requete =
        "POST /x HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nContent-Length: 16384\r\n\r\n" + donnees +
        "POST /x HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nContent-Length: 3\r\n\r\nabc";
    const std::string attendu = "HTTP/1.1 200 OK\r\nContent-Length: 16384\r\n\r\n" + donnees +
                                "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc";
    VerifierDecoupages("two bodies", requete, attendu, false, 1009);
}

TEST_F(ConnexionPost, CorpsVideTransmisAussitot) {
    TBancConnexion banc(serveur);
    EXPECT_EQ(banc.Envoyer("POST /x HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"),
              "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(
        banc.Envoyer("POST /x HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nContent-Length: 0\r\n\r\n"),
        "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(appels, 2);
    EXPECT_FALSE(banc.Ferme());
}

// A handler that defers its answers: each received body waits in Attente with its connection's handle.
class ConnexionDifferee : public ConnexionHttp {
  protected:
    ConnexionDifferee() {
        serveur.OnPostDocument = [](THttpServer&, THttpConnection&, THttpGetFlag& flag) {
            flag = hgAcceptData;
        };
        serveur.OnPostedData = [this](THttpServer&, THttpConnection& c, int) {
            char tampon[100];
            std::string corps;
            std::int64_t n;
            while ((n = c.Receive(tampon, sizeof(tampon))) > 0)
                corps.append(tampon, static_cast<std::size_t>(n));
            c.PostedDataReceived();
            c.AttendreReponse();
            Attente.push_back({c.Poignee(), corps});
        };
    }
    // Answers the oldest waiting request with its body; false when its connection is gone.
    bool Repondre(TBancConnexion& Banc) {
        const auto [poignee, corps] = Attente.front();
        Attente.erase(Attente.begin());
        THttpConnection* c = poignee.Connexion();
        if (c == nullptr) return false;
        auto flux = std::make_unique<plateforme::TMemoryStream>();
        const std::string reponse =
            "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(corps.size()) + "\r\n\r\n" + corps;
        flux->WriteBuffer(reponse.data(), static_cast<std::int64_t>(reponse.size()));
        c->RepondreDiffere(std::move(flux));
        Banc.Socket->ExecuterDifferes();
        return true;
    }
    static std::string Post(const std::string& Corps) {
        return "POST /x HTTP/1.1\r\nHost: h\r\nContent-Length: " + std::to_string(Corps.size()) + "\r\n\r\n" +
               Corps;
    }
    static std::string Reponse(const std::string& Corps) {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(Corps.size()) + "\r\n\r\n" + Corps;
    }
    std::vector<std::pair<TPoigneeConnexion, std::string>> Attente;
};

TEST_F(ConnexionDifferee, PipelinedRequestsWaitForTheAnswerBeforeAndAreAnsweredInOrder) {
    TBancConnexion banc(serveur);
    EXPECT_EQ(banc.Envoyer(Post("un") + Post("deux") + Post("trois")), "");
    // Only the first is handled; the connection waits, busy: no deadline closes it, it is not idle.
    ASSERT_EQ(Attente.size(), 1u);
    EXPECT_TRUE(banc.Connexion->AttendReponse());
    EXPECT_FALSE(banc.Connexion->Inactive());
    horloge->Ms += 3600 * 1000;
    banc.Connexion->VerifierDelais(horloge->Ms);
    EXPECT_FALSE(banc.Ferme());
    ASSERT_TRUE(Repondre(banc));
    EXPECT_EQ(banc.Socket->Sortie, Reponse("un"));
    ASSERT_EQ(Attente.size(), 1u);
    EXPECT_EQ(Attente[0].second, "deux");
    ASSERT_TRUE(Repondre(banc));
    ASSERT_TRUE(Repondre(banc));
    EXPECT_EQ(banc.Socket->Sortie, Reponse("un") + Reponse("deux") + Reponse("trois"));
    EXPECT_TRUE(Attente.empty());
    EXPECT_FALSE(banc.Connexion->AttendReponse());
    EXPECT_TRUE(banc.Connexion->Inactive());
    // An answer that brings nothing: the next request is read all the same.
    banc.Envoyer(Post("quatre") + Post("cinq"));
    ASSERT_EQ(Attente.size(), 1u);
    Attente.clear();
    banc.Connexion->RepondreDiffere(nullptr);
    banc.Socket->ExecuterDifferes();
    ASSERT_EQ(Attente.size(), 1u);
    EXPECT_EQ(Attente[0].second, "cinq");
    // A connection that awaits nothing takes no answer.
    TBancConnexion autre(serveur);
    autre.Connexion->RepondreDiffere(std::make_unique<plateforme::TMemoryStream>());
    EXPECT_EQ(autre.Socket->Sortie, "");
}

TEST_F(ConnexionDifferee, AnAnswerForAConnectionThatWentIsDropped) {
    auto banc = std::make_unique<TBancConnexion>(serveur);
    banc->Envoyer(Post("un"));
    ASSERT_EQ(Attente.size(), 1u);
    EXPECT_EQ(Attente[0].first.Connexion(), banc->Connexion.get());
    banc.reset();
    EXPECT_EQ(Attente[0].first.Connexion(), nullptr);
    EXPECT_EQ(TPoigneeConnexion().Connexion(), nullptr);
}

// What the connection does with each decision of the GET and POST handlers.
TEST_F(ConnexionHttp, DecisionsDesGestionnaires) {
    struct Cas {
        const char* Methode;
        THttpGetFlag Decision;
        bool KeepAlive;
        std::string Reponse;
        bool Ferme;
    };
    const std::string flux = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nflux";
    const Cas cas[] = {
        {"GET", hgSendStream, true, flux, false},
        {"GET", hgSendStream, false, flux, true},
        {"GET", hgWillSendMySelf, true, "moi", false},
        {"GET", hg404, true, k404, false},
        {"GET", hg404, false, k404c, true},
        {"GET", hg403, true, Rep403("HTTP/1.1", "/doc"), false},
        {"GET", hgSendDirList, false, "", true},
        {"GET", hgSendDirList, true, "", false},
        {"POST", hg403, false, Rep403("HTTP/1.1", "/doc"), true},
        {"POST", hgSendDoc, false, "", true},
    };
    for (const Cas& c : cas) {
        auto gestionnaire = [&](THttpServer&, THttpConnection& client, THttpGetFlag& flag) {
            flag = c.Decision;
            if (flag == hgSendStream) {
                auto m = std::make_unique<plateforme::TMemoryStream>();
                m->WriteBuffer(flux.data(), static_cast<std::int64_t>(flux.size()));
                client.DocStream = std::move(m);
            } else if (flag == hgWillSendMySelf) {
                client.SendHeader("moi");
            }
        };
        serveur.OnGetDocument = gestionnaire;
        serveur.OnPostDocument = gestionnaire;
        TBancConnexion banc(serveur);
        const std::string requete = std::string(c.Methode) + " /doc HTTP/1.1\r\nHost: h\r\n" +
                                    (c.KeepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n") +
                                    "\r\n";
        EXPECT_EQ(banc.Envoyer(requete), c.Reponse) << c.Methode << " " << int(c.Decision);
        EXPECT_EQ(banc.Ferme(), c.Ferme) << c.Methode << " " << int(c.Decision);
    }
    // Each request's header: "Host: h", its Connection line (24 or 19 bytes) and the empty line.
    EXPECT_EQ(serveur.ReleverFluxEntrantTotal(), 10u * (9 + 2) + 5u * 24 + 5u * 19);
}

TEST_F(ConnexionHttp, UnGestionnaireQuiLeveAbandonneLaConnexion) {
    serveur.OnGetDocument = [](THttpServer&, THttpConnection&, THttpGetFlag&) {
        throw std::runtime_error("panne");
    };
    TPuitsErreursCollecteur puits;
    TBancConnexion banc(serveur);
    EXPECT_EQ(banc.Envoyer("GET /a.txt HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"), "");
    EXPECT_TRUE(banc.Socket->Abandonne);
    EXPECT_EQ(puits.Erreurs(),
              (std::vector<TErreurSignalee>{{"HTTP", "connexion abandonnée sur une erreur : panne"}}));
    serveur.OnGetDocument = nullptr;
    TBancConnexion autre(serveur);
    EXPECT_EQ(autre.Envoyer("GET /a.txt HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"),
              Rep200("HTTP/1.1", "text/plain", "bonjour", true));
}

// A socket whose system transfer of a file fails as sendfile does on a read error of the file.
class TSocketEnvoiFichierEnPanne : public TSocketHttpMemoire {
  public:
    std::int64_t EnvoyerFichier(int, std::int64_t, std::int64_t) override {
        ++Appels;
        throw std::system_error(EIO, std::generic_category(), "sendfile");
    }
    int Appels = 0;
};

TEST_F(ConnexionHttp, UnEnvoiDeFichierEnEchecEstSignaleEtAbandonneLaConnexion) {
    TPuitsErreursCollecteur puits;
    THttpConnection connexion;
    auto s = std::make_unique<TSocketEnvoiFichierEnPanne>();
    TSocketEnvoiFichierEnPanne& socket = *s;
    serveur.WSocketServerClientConnect(connexion, 0);
    connexion.Attacher(std::move(s), &serveur);
    AlimenterConnexion(connexion, socket,
                       "GET /mille.bin HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
    EXPECT_EQ(socket.Appels, 1);
    EXPECT_TRUE(socket.Abandonne);
    // Not taken for "nothing sent now": no byte of the file was read and written instead.
    EXPECT_EQ(socket.Sortie.find(Mille().substr(0, 26)), std::string::npos);
    ASSERT_EQ(puits.Erreurs().size(), 1u);
    EXPECT_EQ(puits.Erreurs()[0].Origine, "HTTP");
    EXPECT_NE(puits.Erreurs()[0].Texte.find("sendfile"), std::string::npos) << puits.Erreurs()[0].Texte;
}

// A deadline: Preparer brings a fresh connection to the wait checked and answers when that wait started;
// the connection stands Delai - 1 ms after it and is dropped at Delai (0: it still stands an hour later).
// Journal: the deadline its journal line names (nullptr: no line); Apres, when set, checks what follows.
struct CasDelai {
    const char* Nom;
    std::function<std::int64_t(TBancConnexion&)> Preparer;
    std::int64_t Delai;
    const char* Journal = nullptr;
    std::function<void(TBancConnexion&)> Apres;
};

TEST_F(ConnexionHttp, TableDesDelais) {
    const std::string ka = "GET /a.txt HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n";
    const std::string reponse = Rep200("HTTP/1.1", "text/plain", "bonjour", true);
    TDossierHttp::Ecrire(dossier.DocDir() + "/gros.bin", std::string(1 << 20, 'g'));
    const std::int64_t ecriture = serveur.Limites.DelaiEcritureMs;
    const auto verifier = [this](TBancConnexion& b) {
        b.Connexion->VerifierDelais(horloge->Ms);
        return !b.Socket->Abandonne;
    };
    // A reader that reads slowly but steadily for three send deadlines: the system takes nothing more from
    // the send buffer, while its own queue shrinks at each check.
    const auto LireLentement = [&](TBancConnexion& b) {
        b.Socket->Bloque = true;
        b.Socket->FileSysteme = (3 * ecriture / 1000 + 1) * 2000;
        b.Envoyer("GET /gros.bin HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
        for (int s = 0; s < 3 * ecriture / 1000; ++s) {
            horloge->Ms += 1000;
            b.Socket->FileSysteme -= 2000;
            EXPECT_TRUE(verifier(b)) << s;
        }
    };
    const CasDelai cas[] = {
        // A browser opens connections before it needs them: a minute for the first request.
        {"new connection, nothing sent",
         [&](TBancConnexion& b) {
             EXPECT_TRUE(b.Connexion->SansPremiereRequete());
             EXPECT_FALSE(b.Connexion->Inactive());
             return horloge->Ms;
         },
         60000, nullptr, [](TBancConnexion& b) { EXPECT_EQ(b.Socket->Sortie, ""); }},
        // Bytes arrived whose notification has not come yet (a busy event loop) are a request begun.
        {"bytes arrived, not yet read",
         [&](TBancConnexion& b) {
             const std::int64_t debut = horloge->Ms;
             horloge->Ms += 60000;
             b.Socket->Arriver(ka);
             EXPECT_FALSE(b.Connexion->SansPremiereRequete());
             return debut;
         },
         0, nullptr, [&](TBancConnexion& b) { EXPECT_EQ(b.Envoyer(""), reponse); }},
        // Once a byte has come, the header has ten seconds from there.
        {"first byte of a header",
         [&](TBancConnexion& b) {
             horloge->Ms += 50000;
             b.Envoyer("GET /a.txt HTTP/1.1\r\n");
             EXPECT_FALSE(b.Connexion->SansPremiereRequete());
             return horloge->Ms;
         },
         10000,
         nullptr,
         {}},
        // Bytes that trickle in do not move it.
        {"header trickling in",
         [&](TBancConnexion& b) {
             const std::int64_t debut = horloge->Ms;
             for (std::size_t s = 0; s < 9; ++s) {
                 b.Envoyer(ka.substr(s, 1));
                 EXPECT_TRUE(verifier(b)) << s;
                 horloge->Ms += 999;
                 EXPECT_TRUE(verifier(b)) << s;
                 horloge->Ms += 1;
             }
             return debut;
         },
         10000, nullptr, [](TBancConnexion& b) { EXPECT_EQ(b.Socket->Sortie, ""); }},
        // Kept alive, ten seconds for the next request from the end of the answer.
        {"kept alive after an answer",
         [&](TBancConnexion& b) {
             horloge->Ms += 5000;
             EXPECT_EQ(b.Envoyer(ka), reponse);
             EXPECT_FALSE(b.Connexion->SansPremiereRequete());
             EXPECT_TRUE(b.Connexion->Inactive());
             return horloge->Ms;
         },
         10000,
         nullptr,
         {}},
        // A body that stops arriving: ten seconds from its last byte.
        {"body that stops",
         [&](TBancConnexion& b) {
             b.Envoyer(
                 "POST /a.txt HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nContent-Length: "
                 "10\r\n\r\n12345");
             horloge->Ms += 9999;
             EXPECT_TRUE(verifier(b));
             b.Envoyer("6");
             return horloge->Ms;
         },
         10000,
         nullptr,
         {}},
        // A reader that stops reading: one chunk waits, the rest of the file and the next request behind it;
        // the send deadline runs from the system's last taking.
        {"reader that stops reading",
         [&](TBancConnexion& b) {
             b.Socket->Bloque = true;
             b.Envoyer("GET /gros.bin HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n" + ka);
             EXPECT_LE(b.Socket->EnAttente(), 64 * 1024);
             EXPECT_EQ(b.Socket->EnAttentePair(), b.Socket->EnAttente());
             EXPECT_NE(b.Connexion->DocStream, nullptr);
             horloge->Ms += ecriture - 1;
             EXPECT_TRUE(verifier(b));
             b.Socket->Debloquer();
             b.Socket->Bloque = true;
             b.Connexion->SocketDataSent();
             return horloge->Ms;
         },
         ecriture,
         "délai d'écriture",
         {}},
        // A reader that reads slowly but steadily: the system takes nothing more from the send buffer for
        // three deadlines, while its own queue shrinks at each check; once the queue stops shrinking, the
        // deadline runs from the last shrink. Then the rest of the file goes out whole.
        {"slow reader, the system's queue shrinking",
         [&](TBancConnexion& b) {
             LireLentement(b);
             return horloge->Ms;
         },
         ecriture,
         "délai d'écriture",
         {}},
        {"slow reader, served whole",
         [&](TBancConnexion& b) {
             LireLentement(b);
             while ((b.Connexion->DocStream || b.Socket->EnAttente() > 0) && !b.Socket->Abandonne) {
                 b.Socket->Debloquer();
                 b.Socket->Bloque = true;
                 b.Connexion->SocketDataSent();
             }
             b.Socket->FileSysteme = 0;
             EXPECT_TRUE(verifier(b));
             return horloge->Ms;
         },
         10000, nullptr,
         [](TBancConnexion& b) {
             const std::string& sortie = b.Socket->Sortie;
             EXPECT_EQ(sortie.size() - sortie.find("\r\n\r\n") - 4, std::size_t{1} << 20);
         }},
        // A whole answer handed over, which the peer takes from the system's queue for longer than the
        // deadline: kept; the next request's wait runs from the check that sees the queue empty.
        {"answer in the system's queue, taken slowly",
         [&](TBancConnexion& b) {
             EXPECT_EQ(b.Envoyer(ka), reponse);
             // 10 bytes a second, for longer than the deadline.
             b.Socket->FileSysteme = (ecriture / 1000 + 5) * 10;
             for (int s = 0; b.Socket->FileSysteme > 0; ++s) {
                 horloge->Ms += 1000;
                 EXPECT_TRUE(verifier(b)) << s;
                 b.Socket->FileSysteme -= 10;
             }
             horloge->Ms += 1000;
             EXPECT_TRUE(verifier(b));
             EXPECT_TRUE(b.Connexion->Inactive());
             return horloge->Ms;
         },
         10000,
         nullptr,
         {}},
        // The same answer, never taken from the system's queue: dropped at the send deadline from its
        // hand-over, and said so (a peer that takes nothing takes none of it after the close either).
        {"answer in the system's queue, never taken",
         [&](TBancConnexion& b) {
             const std::int64_t debut = horloge->Ms;
             EXPECT_EQ(b.Envoyer(ka), reponse);
             b.Socket->FileSysteme = static_cast<std::int64_t>(reponse.size());
             horloge->Ms += 5000;
             return debut;
         },
         ecriture,
         "délai d'écriture",
         {}},
        {"status answer never taken",
         [&](TBancConnexion& b) {
             b.Socket->Bloque = true;
             b.Envoyer("GET /absent HTTP/1.1\r\nHost: h\r\n\r\n");
             EXPECT_EQ(b.Socket->EnAttentePair(), static_cast<std::int64_t>(k404.size()));
             return horloge->Ms;
         },
         ecriture,
         "délai d'écriture",
         {}},
        // An answer written and handed over later (the socket's turn came late): the time it waited on this
        // side is no peer's; once it leaves, the next request has its ten seconds from there.
        {"answer handed over past the send deadline",
         [&](TBancConnexion& b) {
             b.Socket->VidageDiffere = true;
             b.Socket->Arriver(ka);
             b.Connexion->ConnectionDataAvailable();
             EXPECT_EQ(b.Socket->EnAttente(), static_cast<std::int64_t>(reponse.size()));
             EXPECT_EQ(b.Socket->EnAttentePair(), 0);
             horloge->Ms += ecriture + 5000;
             EXPECT_TRUE(verifier(b));
             b.Socket->ExecuterDifferes();
             EXPECT_EQ(b.Socket->Sortie, reponse);
             // The server's next round of checks sees the drain.
             EXPECT_TRUE(verifier(b));
             return horloge->Ms;
         },
         10000,
         nullptr,
         {}},
        // An answer the system held back until the peer read it: the next request from the drain.
        {"answer drained late, kept alive",
         [&](TBancConnexion& b) {
             b.Socket->Bloque = true;
             b.Envoyer(ka);
             horloge->Ms += ecriture - 2000;
             EXPECT_TRUE(verifier(b));
             b.Socket->Debloquer();
             b.Connexion->SocketDataSent();
             EXPECT_EQ(b.Socket->Sortie, reponse);
             EXPECT_TRUE(b.Connexion->Inactive());
             return horloge->Ms;
         },
         10000,
         nullptr,
         {}},
        // The same, closing: the peer's close is awaited from the drain, when the sending side shut down.
        {"answer drained late, closing",
         [&](TBancConnexion& b) {
             b.Socket->Bloque = true;
             b.Envoyer("GET /a.txt HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
             horloge->Ms += ecriture - 2000;
             EXPECT_TRUE(verifier(b));
             b.Socket->Debloquer();
             b.Connexion->SocketDataSent();
             EXPECT_TRUE(b.Socket->EnvoiFerme);
             return horloge->Ms;
         },
         10000,
         nullptr,
         {}},
    };
    TPuitsErreursCollecteur puits;
    TLimiteurLignes limiteur("Connexions HTTP abandonnées : ", 100);
    for (const CasDelai& c : cas) {
        puits.Vider();
        TBancConnexion banc(serveur);
        banc.Connexion->LimiteurJournal = &limiteur;
        const std::int64_t debut = c.Preparer(banc);
        const std::int64_t fin = debut + (c.Delai > 0 ? c.Delai : 3600000);
        ASSERT_LT(horloge->Ms, fin) << c.Nom;
        horloge->Ms = fin - 1;
        EXPECT_TRUE(verifier(banc)) << c.Nom;
        if (c.Delai > 0) {
            horloge->Ms = fin;
            EXPECT_FALSE(verifier(banc)) << c.Nom;
        }
        const std::vector<std::string> lignes = puits.Textes();
        if (c.Journal == nullptr) {
            EXPECT_TRUE(lignes.empty()) << c.Nom << ": " << (lignes.empty() ? "" : lignes[0]);
        } else {
            ASSERT_EQ(lignes.size(), 1u) << c.Nom;
            EXPECT_NE(lignes[0].find(std::string("abandonnée au ") + c.Journal), std::string::npos)
                << lignes[0];
            EXPECT_NE(lignes[0].find("127.0.0.1"), std::string::npos) << lignes[0];
        }
        if (c.Apres) c.Apres(banc);
    }
}

// The lines of the connections dropped with an answer pending are capped per deadline and minute; the
// rest are counted in a summary line.
TEST_F(ConnexionHttp, LignesDesAbandonsPlafonnees) {
    TPuitsErreursCollecteur puits;
    TLimiteurLignes limiteur("Connexions HTTP abandonnées : ", 2);
    for (int i = 0; i < 5; ++i) {
        TBancConnexion banc(serveur);
        banc.Connexion->LimiteurJournal = &limiteur;
        banc.Socket->Bloque = true;
        banc.Envoyer("GET /absent HTTP/1.1\r\nHost: h\r\n\r\n");
        horloge->Ms += serveur.Limites.DelaiEcritureMs;
        banc.Connexion->VerifierDelais(horloge->Ms);
        ASSERT_TRUE(banc.Socket->Abandonne);
    }
    limiteur.Vider([](const std::string& l) { SignalerErreur("HTTP", l); });
    const std::vector<TErreurSignalee> erreurs = puits.Erreurs();
    ASSERT_EQ(erreurs.size(), 3u);
    for (const TErreurSignalee& e : erreurs)
        EXPECT_EQ(e.Origine, "HTTP");
    EXPECT_EQ(erreurs[0].Texte,
              "connexion de 127.0.0.1 abandonnée au délai d'écriture : réponse en attente, " +
                  std::to_string(k404.size()) + " octet(s) non remis");
    EXPECT_EQ(
        erreurs[2].Texte,
        "Connexions HTTP abandonnées : délai d'écriture : 3 ligne(s) semblable(s) omise(s) en une minute");
}

TEST_F(ConnexionHttp, LesReponsesEnAttenteSontBornees) {
    TBancConnexion banc(serveur);
    banc.Socket->Bloque = true;
    std::string requetes;
    for (int i = 0; i < 2000; ++i)
        requetes += "GET /absent HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n";
    banc.Envoyer(requetes);
    const std::int64_t enAttente = banc.Socket->EnAttente();
    EXPECT_LE(enAttente, serveur.Limites.EnvoiEnAttenteMax + static_cast<std::int64_t>(k404.size()));
    EXPECT_GT(enAttente, serveur.Limites.EnvoiEnAttenteMax);
    // As the peer reads, the rest is answered, in order.
    while (banc.Socket->EnAttente() > 0) {
        banc.Socket->Debloquer();
        banc.Socket->Bloque = true;
        banc.Connexion->SocketDataSent();
        banc.Socket->ExecuterDifferes();
    }
    std::string attendu;
    for (int i = 0; i < 2000; ++i)
        attendu += k404;
    EXPECT_EQ(banc.Socket->Sortie, attendu);
}

// The same requests on a socket that takes everything at once: no drain is signalled, and the requests
// left over the limit are read from the event loop all the same.
TEST_F(ConnexionHttp, LesRequetesAuDelaDeLaLimiteSontLuesSansSignalDeVidage) {
    TBancConnexion banc(serveur);
    std::string requetes;
    std::string attendu;
    for (int i = 0; i < 2000; ++i) {
        requetes += "GET /absent HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n";
        attendu += k404;
    }
    EXPECT_EQ(banc.Envoyer(requetes), attendu);
}

// How the memory bound tells a reader (memoire_reponses.h), on the server's clock: the first bytes the
// peer's system takes at once prove nothing, nor do those it takes in the answer's first moments; a peer
// whose system took its share, or that takes more later, reads, however long ago it last took some. Where the
// system cannot count what the peer acknowledged, its queue's shrinking tells the same.
TEST_F(ConnexionHttp, UnLecteurSeJugeSurCeQuIlAPrisDepuisLeDebutDeSaReponse) {
    TDossierHttp::Ecrire(dossier.DocDir() + "/gros.bin", std::string(1 << 20, 'g'));
    struct TEtape {
        std::int64_t Ms;    // the clock moves
        std::int64_t Pris;  // then the peer takes these bytes, then the connection observes it
    };
    struct TCas {
        const char* Nom;
        bool Compte;  // the system counts what the peer acknowledged (else only its queue tells)
        std::int64_t Premiers;
        std::vector<TEtape> Etapes;
        bool Lecteur;
    };
    constexpr std::int64_t Ko = 1024;
    const TCas cas[] = {
        {"its system's first bytes only", true, 8 * Ko, {{1000, 0}, {1000, 0}, {1000, 0}, {100000, 0}}, false},
        {"more in the first moments", true, 8 * Ko, {{1000, 4 * Ko}, {500, 2 * Ko}, {100000, 0}}, false},
        {"a large buffer's first bytes are its share", true, kPrisLecteur, {{100000, 0}}, true},
        {"just under its share", true, kPrisLecteur - 1, {{100000, 0}}, false},
        {"more later", true, 8 * Ko, {{2000, 0}, {1000, 2 * Ko}}, true},
        {"more later, then nothing for long", true, 8 * Ko, {{2000, 0}, {1000, 2 * Ko}, {110000, 0}}, true},
        {"queue only: it shrinks later", false, 8 * Ko, {{2000, 0}, {1000, 2 * Ko}}, true},
        {"queue only: it stands still", false, 8 * Ko, {{2000, 0}, {1000, 0}, {100000, 0}}, false},
    };
    for (const TCas& c : cas) {
        TBancConnexion b(serveur);
        b.Socket->Bloque = true;
        b.Socket->Acquittes = c.Compte ? 0 : -1;
        b.Socket->FileSysteme = c.Compte ? -1 : 256 * Ko;
        const auto prendre = [&](std::int64_t Octets) {
            if (c.Compte)
                b.Socket->Acquittes += Octets;
            else
                b.Socket->FileSysteme -= Octets;
        };
        b.Envoyer("GET /gros.bin HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
        ASSERT_NE(b.Connexion->DocStream, nullptr) << c.Nom;
        prendre(c.Premiers);
        for (const TEtape& e : c.Etapes) {
            horloge->Ms += e.Ms;
            prendre(e.Pris);
            b.Connexion->ObserverPrise(horloge->Ms);
        }
        const TReponseTenue tenue = b.Connexion->Tenue();
        EXPECT_TRUE(tenue.PairRetient) << c.Nom;
        EXPECT_GT(tenue.Octets, 0) << c.Nom;
        EXPECT_EQ(Lecteur(tenue), c.Lecteur) << c.Nom;
    }
}

// A kept-alive connection whose last answer's end is still held by the system for its peer is not idle: the
// per-address cap and a lack of descriptors, which close idle connections, would cut that end.
TEST_F(ConnexionHttp, UneFinDeReponseQueLePairNAPasPriseNEstPasInactive) {
    TBancConnexion b(serveur);
    b.Socket->FileSysteme = 0;
    EXPECT_EQ(b.Envoyer("GET /a.txt HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"),
              Rep200("HTTP/1.1", "text/plain", "bonjour", true));
    b.Socket->FileSysteme = 4000;
    EXPECT_FALSE(b.Connexion->Inactive());
    b.Socket->FileSysteme = 0;
    EXPECT_TRUE(b.Connexion->Inactive());
}

// The system's count of bytes acknowledged (a system call on a real socket) is asked only for an answer the
// system does not take whole; then it counts what the peer takes from the answer's start.
TEST_F(ConnexionHttp, LeCompteAcquitteNEstDemandeQuePourUneReponseNonPriseEntiere) {
    TDossierHttp::Ecrire(dossier.DocDir() + "/gros.bin", std::string(1 << 20, 'g'));
    struct TCas {
        const char* Nom;
        const char* Chemin;
        bool Bloque;
    };
    const TCas cas[] = {
        {"a small answer taken whole", "/a.txt", false},
        {"a large answer taken whole", "/gros.bin", false},
        {"a small answer the system leaves", "/a.txt", true},
        {"a large answer the system leaves", "/gros.bin", true},
    };
    for (const TCas& c : cas) {
        TBancConnexion b(serveur);
        b.Socket->Bloque = c.Bloque;
        b.Socket->Acquittes = 0;
        b.Socket->FileSysteme = 0;
        b.Envoyer(std::string("GET ") + c.Chemin + " HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
        horloge->Ms += 1000;
        b.Connexion->ObserverPrise(horloge->Ms);
        b.Socket->Acquittes += 500;
        const TReponseTenue tenue = b.Connexion->Tenue();
        if (c.Bloque) {
            EXPECT_GT(b.Socket->AppelsPrisParPair, 0) << c.Nom;
            EXPECT_EQ(tenue.Pris, 500) << c.Nom;
        } else {
            EXPECT_EQ(b.Socket->AppelsPrisParPair, 0) << c.Nom;
        }
    }
}

// The peer's end of input ends the reading: the requests received before it are answered whole, in order,
// then the sending side is shut down; a request cut by the end gets nothing. Neither is a drop.
TEST_F(ConnexionHttp, LaFinDEntreeDuPairTermineLaLectureNonLesReponses) {
    const std::string ka = "GET /a.txt HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n";
    const std::string reponse = Rep200("HTTP/1.1", "text/plain", "bonjour", true);
    // More requests than one read takes (the connection reads 64 KiB ahead), answered 404 (their answers
    // fill the send buffer) or 304 (they do not).
    const auto pipeline = [&](const std::string& Requete, std::string& Requetes, std::string& Reponses) {
        TBancConnexion b(serveur);
        const std::string une = b.Envoyer(Requete);
        for (int i = 0; i < 2000; ++i) {
            Requetes += Requete;
            Reponses += une;
        }
    };
    std::string absents, reponsesAbsents, inchanges, reponsesInchanges;
    pipeline("GET /absent HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n", absents, reponsesAbsents);
    pipeline(std::string("GET /script/a.js HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nIf-Modified-Since: ") +
                 kLastModified + " GMT\r\n\r\n",
             inchanges, reponsesInchanges);
    struct TCas {
        const char* Nom;
        std::string Requetes;
        bool Bloque;
        std::string Attendu;
    };
    const TCas cas[] = {
        {"2000 pipelined requests answered 404, more than one read takes", absents, false, reponsesAbsents},
        {"2000 pipelined requests answered 304, more than one read takes", inchanges, false, reponsesInchanges},
        {"one request, its answer held by the peer", ka, true, reponse},
        {"three pipelined requests", ka + ka + ka, false, reponse + reponse + reponse},
        {"three pipelined requests, answers held", ka + ka + ka, true, reponse + reponse + reponse},
        {"a request, then one cut by the end", ka + "GET /a.txt HTTP/1.1\r\nHo", false, reponse},
        {"nothing but the end", "", false, ""},
    };
    TPuitsErreursCollecteur puits;
    for (const TCas& c : cas) {
        puits.Vider();
        TBancConnexion b(serveur);
        b.Socket->Bloque = c.Bloque;
        b.Socket->Fin = true;
        b.Envoyer(c.Requetes);
        b.Socket->ExecuterDifferes();
        EXPECT_FALSE(b.Socket->Abandonne) << c.Nom;
        if (c.Bloque) {
            // The peer reads: the system takes what it had left, and says so.
            b.Socket->Debloquer();
            b.Connexion->SocketDataSent();
            b.Socket->ExecuterDifferes();
        }
        EXPECT_EQ(b.Socket->Sortie.size(), c.Attendu.size()) << c.Nom;
        EXPECT_TRUE(b.Socket->Sortie == c.Attendu) << c.Nom;
        EXPECT_TRUE(b.Socket->EnvoiFerme) << c.Nom;
        EXPECT_TRUE(puits.Textes().empty()) << c.Nom;
    }
}

TEST_F(ConnexionHttp, EnTeteHttpInattendu) {
    EXPECT_THROW(THttpConnection::CreateHttpHeader("HTTP/1.1", 500, "text/plain", 1, 1, THttpRangeList{}),
                 std::logic_error);
}

}  // namespace
