/*
 * Tests TServiceWeb by feeding raw request bytes through in-memory connections bound to a server
 * that is never started. Each test compares the exact answer bytes, and the event-journal lines
 * written under a temporary program folder. The fixture fixes the journal clock, so every expected
 * line is composed with the same date and client address. Whitelist tests use a bare TServiceWeb.
 * The others cover keyword answers, deflate, registered-file statuses, POST bodies split into
 * packets, journal escaping, a full disk, and real activation on a port.
 */
#include "webserver/publishing/service_web.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <QCryptographicHash>
#include <QTcpServer>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "foundation/results/puits_erreurs.h"
#include "platform/attente_test.h"
#include "platform/files/compte_essai_test.h"
#include "platform/files/dossier_programme.h"
#include "platform/files/place_disque.h"
#include "webserver/http/banc_http_test.h"
#include "webserver/http/navigateurs.h"
#include "webserver/journals/journal_evenements.h"
#include "webserver/journals/journaux_test_outils.h"

namespace {

// The body of an answer (what follows the first empty line).
std::string Corps(const std::string& reponse) {
    // Gives an empty body when there is no header terminator, so a truncated answer compares as
    // empty.
    const std::size_t p = reponse.find("\r\n\r\n");
    return p == std::string::npos ? std::string() : reponse.substr(p + 4);
}

// A web service whose server is not started, its document folder, the program folder for the journals in
// a temporary folder and the journal's clock; requests are fed through connections in memory.
class ServiceWebTest : public journaux::test::DossierProgrammeTemporaire {
  protected:
    // Both clocks are set before any request. The journal clock's fixed time makes Journal() read
    // the file named for that day.
    void SetUp() override {
        DossierProgrammeTemporaire::SetUp();
        auto h = std::make_unique<THorlogeTest>();
        service.Serveur().SetHorloge(std::move(h));
        service.SetRepertoire(dossier.DocDir());
        service.SetHorlogeJournal(&horloge_);
        horloge_.Regler(2026, 3, 7, 14, 5, 9);
    }

    // Each bench gets a fresh TMyHttpConnection carrying the fixture's clock, as the activation
    // factory would give it, so its journal lines use the fixed time.
    std::unique_ptr<TBancConnexion> Banc() {
        auto c = std::make_unique<TMyHttpConnection>();
        c->HorlogeJournal = &horloge_;
        return std::make_unique<TBancConnexion>(service.Serveur(), std::move(c));
    }
    // One bench per request; ferme reports whether the connection was closed after the answer.
    std::string Envoyer(const std::string& requete, bool* ferme = nullptr) {
        auto banc = Banc();
        std::string r = banc->Envoyer(requete);
        if (ferme) *ferme = banc->Ferme();
        return r;
    }
    // Registers a keyword whose handler always returns the same text. The text is captured by
    // value, so it outlives this call. The returned reference lets a test replace the handler.
    TRequete& MotCle(const std::string& mot, TTypeRequete type, std::string texte) {
        TRequete& r = service.Requetes().Add();
        r.SetMotCle(mot);
        r.TypeRequete = type;
        r.OnComposePageHtml = [texte](THttpServer&, THttpConnection&, std::string& t) { t = texte; };
        return r;
    }
    std::string Journal() { return Lire(dossier_ + "journaux/evenements/2026-03-07.log"); }
    // The journal lines after the page.
    std::string LignesJournal() {
        // The journal file starts with the page from BuildEventJournalPage and a CRLF. A different
        // start fails the test; the lines after it are returned.
        const std::string page = BuildEventJournalPage() + "\r\n";
        const std::string j = Journal();
        EXPECT_EQ(j.substr(0, page.size()), page);
        return j.size() >= page.size() ? j.substr(page.size()) : j;
    }
    static std::string Ligne(const std::string& chemin, const std::string& methode, int statut,
                             const std::string& suivi = "") {
        // The tracking arguments of the expected line replace its four empty strings.
        std::string ligne = journaux::ComposerLigneJournalEvenements({2026, 3, 7, 14, 5, 9},
                                                                     {"127.0.0.1", methode, chemin, statut});
        const std::string vides = "\"\", \"\", \"\", \"\"";
        // rfind picks the last run of four empty fields, the tracking fields at the end of the
        // line.
        if (!suivi.empty()) ligne.replace(ligne.rfind(vides), vides.size(), suivi);
        return ligne;
    }

    TDossierHttp dossier;
    TServiceWeb service;
};

// Recomputes the sum by hand. 250 spaces add 8000, which is 0 modulo 2000, so bucket 1. Eight 0xFF
// bytes add 2040, so bucket 41, which shows that bytes are summed as unsigned.
TEST(CheminsServiceWebTest, Buckets) {
    std::uint32_t somme = 0;
    for (const char c : std::string("GET/enseignant"))
        somme += static_cast<unsigned char>(c);
    EXPECT_EQ(TServiceWeb::CalculerCodeHachageChemin("GET/enseignant"), somme % 2000 + 1);
    EXPECT_EQ(TServiceWeb::CalculerCodeHachageChemin(""), 1u);
    EXPECT_EQ(TServiceWeb::CalculerCodeHachageChemin(std::string(250, ' ')), 1u);  // 8000 % 2000
    EXPECT_EQ(TServiceWeb::CalculerCodeHachageChemin("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"), 2040u % 2000 + 1);
}

TEST(CheminsServiceWebTest, WhitelistByKeyInItsBucket) {
    TServiceWeb s;
    s.AutoriserChemin(false, "css\\Impression-28327.css", "");
    EXPECT_TRUE(s.CheminGetAutorise("/css/Impression-28327.css", ""));
    EXPECT_TRUE(s.CheminGetAutorise("/css/Impression%2D28327.css", ""));  // decoded first
    // Same bucket, other keys: refused.
    const char* voisins[] = {"/css/Impression-28372.css", "/css/Impression-82327.css",
                             "/ssc/Impression-28327.css"};
    // Each neighbour is a permutation of the same characters, so it has the same byte sum and the
    // same bucket. Only the exact key comparison rejects it.
    for (const char* v : voisins) {
        EXPECT_EQ(TServiceWeb::CalculerCodeHachageChemin(std::string("GET") + v),
                  TServiceWeb::CalculerCodeHachageChemin("GET/css/Impression-28327.css"));
        EXPECT_FALSE(s.CheminGetAutorise(v, "")) << v;
    }
    EXPECT_FALSE(s.CheminGetAutorise("/CSS/Impression-28327.css", ""));  // the whitelist compares exactly
    // A backslash in the request path is not converted; only AutoriserChemin turns backslashes
    // into slashes.
    EXPECT_FALSE(s.CheminGetAutorise("/css\\Impression-28327.css", ""));
    EXPECT_FALSE(s.CheminPostAutorise("/css/Impression-28327.css"));
    // The root is refused until the empty path is registered further down.
    EXPECT_FALSE(s.CheminGetAutorise("/", ""));

    // Colliding keys are both kept.
    s.AutoriserChemin(false, "css/Impression-28372.css", "");
    EXPECT_TRUE(s.CheminGetAutorise("/css/Impression-28327.css", ""));
    EXPECT_TRUE(s.CheminGetAutorise("/css/Impression-28372.css", ""));

    s.AutoriserChemin(true, "appelfonction", "");
    EXPECT_TRUE(s.CheminPostAutorise("/appelfonction"));
    EXPECT_FALSE(s.CheminGetAutorise("/appelfonction", ""));
    // Registering the empty path makes the key "GET/", which is what the root request decodes to.
    s.AutoriserChemin(false, "", "");
    EXPECT_TRUE(s.CheminGetAutorise("/", ""));
}

TEST_F(ServiceWebTest, TagsAreMd5DigestsOfTheDocument) {
    const std::string document = dossier.DocDir() + "/a.txt";
    const std::string md5 =
        QCryptographicHash::hash("bonjour", QCryptographicHash::Md5).toHex().toStdString();
    // A tag that is not the file's digest refuses the file.
    service.AutoriserChemin(false, "a.txt", "0123456789abcdef0123456789abcdef");
    EXPECT_FALSE(service.CheminGetAutorise("/a.txt", document));
    // An upper-case digest still matches, because the tag is lower-cased before the comparison.
    service.AutoriserChemin(false, "a.txt", QByteArray::fromStdString(md5).toUpper().toStdString());
    EXPECT_TRUE(service.CheminGetAutorise("/a.txt", document));  // registered again: the last tag holds
    EXPECT_FALSE(service.CheminGetAutorise("/a.txt", dossier.DocDir() + "/absent.txt"));
    // The 39-character tag is cut to its first 32 characters, which are exactly the digest.
    service.AutoriserChemin(false, "a.txt", md5 + "en trop");  // cut to 32 characters
    EXPECT_TRUE(service.CheminGetAutorise("/a.txt", document));
}

TEST_F(ServiceWebTest, GetKeywordAnswerIsByteExact) {
    service.AutoriserChemin(false, "enseignant", "");
    MotCle("enseignant", TTypeRequete::GET, "<html>page</html>");
    bool ferme = true;
    EXPECT_EQ(
        Envoyer("GET /enseignant HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n", &ferme),
        "HTTP/1.1 200 OK\r\nContent-Type: text/html;  charset=ISO-8859-1\r\nContent-Length: 17\r\n"
        "Pragma: no-cache\r\nCache-Control: no-cache\r\nConnection: Keep-Alive\r\n\r\n<html>page</html>");
    EXPECT_FALSE(ferme);
    EXPECT_EQ(LignesJournal(), Ligne("/enseignant", "GET", 200));
    // Keyword answers are not counted in the outgoing total; the request's header is counted incoming.
    EXPECT_EQ(service.FluxSortant(), 0u);
    // The request line is not counted as incoming; only the header lines and the closing blank
    // line are.
    EXPECT_EQ(service.FluxEntrant(), std::string("Host: h\r\nConnection: keep-alive\r\n\r\n").size());
}

TEST_F(ServiceWebTest, HomeKeywordAnswersTheRootWhenTheEmptyPathIsRegistered) {
    MotCle("", TTypeRequete::GET, "accueil");
    // The keyword alone is not enough: the root gives 404 until the empty path is whitelisted.
    EXPECT_EQ(Envoyer("GET / HTTP/1.1\r\nHost: h\r\n\r\n").substr(0, 15), "HTTP/1.1 404 No");
    service.AutoriserChemin(false, "", "");
    EXPECT_EQ(Corps(Envoyer("GET / HTTP/1.1\r\nHost: h\r\n\r\n")), "accueil");
}

// A path outside the whitelist: 404 in the request's version; the connection stays open as asked.
TEST_F(ServiceWebTest, CaseVariantOfAKeywordGets404UnlessRegistered) {
    service.AutoriserChemin(false, "enseignant", "");
    MotCle("enseignant", TTypeRequete::GET, "page");
    bool ferme = true;
    const std::string r =
        Envoyer("GET /Enseignant HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n", &ferme);
    EXPECT_EQ(r.substr(0, 22), "HTTP/1.1 404 Not Found");
    EXPECT_NE(r.find("\r\nConnection: Keep-Alive\r\n"), std::string::npos);
    EXPECT_FALSE(ferme);
    // HTTP/1.0 without keep-alive closes the connection after the 404.
    EXPECT_EQ(Envoyer("GET /Enseignant HTTP/1.0\r\n\r\n", &ferme).substr(0, 22), "HTTP/1.0 404 Not Found");
    EXPECT_TRUE(ferme);
    EXPECT_EQ(LignesJournal(), Ligne("/Enseignant", "GET", 404) + Ligne("/Enseignant", "GET", 404));

    // Whitelisting the capitalised spelling lets the case-insensitive keyword answer it.
    service.AutoriserChemin(false, "Enseignant", "");
    EXPECT_EQ(Corps(Envoyer("GET /Enseignant HTTP/1.1\r\nHost: h\r\n\r\n")), "page");
}

// A keyword is compared with the path as the whitelist reads it, percent-decoded: every spelling a client
// may send of an allowed keyword reaches it, GET as POST.
TEST_F(ServiceWebTest, AKeywordAnswersItsPathPercentDecoded) {
    service.AutoriserChemin(false, "etudiant", "");
    MotCle("etudiant", TTypeRequete::GET, "page");
    service.AutoriserChemin(true, "appelfonction", "");
    MotCle("appelfonction", TTypeRequete::POST, "appel");
    const struct {
        const char* Requete;
        const char* Reponse;  // the status line's start, then the body when 200
    } cas[] = {
        {"GET /etudiant HTTP/1.1\r\nHost: h\r\n\r\n", "HTTP/1.1 200 OK"},
        {"GET /%65tudiant HTTP/1.1\r\nHost: h\r\n\r\n", "HTTP/1.1 200 OK"},
        {"GET /%65%74%75%64%69%61%6E%74 HTTP/1.1\r\nHost: h\r\n\r\n", "HTTP/1.1 200 OK"},
        {"GET /etudiant?x=%41 HTTP/1.1\r\nHost: h\r\n\r\n", "HTTP/1.1 200 OK"},
        {"GET /etudiant%3F HTTP/1.1\r\nHost: h\r\n\r\n", "HTTP/1.1 404"},
        {"GET /etudiant%20 HTTP/1.1\r\nHost: h\r\n\r\n", "HTTP/1.1 404"},
        {"GET /%45tudiant HTTP/1.1\r\nHost: h\r\n\r\n", "HTTP/1.1 404"},  // the whitelist's exact case
        {"POST /%61ppelfonction HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 200 OK"},
    };
    // A real "?" starts the query, which is not part of the path. %3F and %20 decode into the path
    // itself and so miss the whitelist. %45 decodes to "E", which the case-sensitive whitelist
    // refuses even though the keyword would accept it.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Requete);
        const std::string r = Envoyer(c.Requete);
        EXPECT_EQ(r.substr(0, std::string_view(c.Reponse).size()), c.Reponse) << r.substr(0, 200);
        // Bodies are checked only for 200 cases: a GET expects the GET keyword's text, a POST the
        // POST keyword's.
        if (std::string_view(c.Reponse).ends_with("OK"))
            EXPECT_EQ(Corps(r), std::string_view(c.Requete).starts_with("GET") ? "page" : "appel");
    }
}

TEST_F(ServiceWebTest, DeflateDecision) {
    service.AutoriserChemin(false, "etudiant", "");
    // 500 identical bytes compress well, so a deflated body clearly differs from the plain one.
    const std::string texte(500, 'x');
    MotCle("etudiant", TTypeRequete::GET, texte);
    struct Cas {
        const char* entetes;
        bool deflate;
    } cas[] = {
        {"Accept-Encoding: gzip, deflate\r\nUser-Agent: Mozilla/5.0 (X11; Linux x86_64; rv:121.0) "
         "Gecko/20100101 "
         "Firefox/121.0\r\n",
         true},
        {"Accept-Encoding: gzip, deflate\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT "
         "5.1)\r\n",
         false},
        {"Accept-Encoding: gzip\r\n", false},
        {"Accept-Encoding: DEFLATE\r\n", false},  // exact-case search
        {"", false},
    };
    // Each case checks three things: the encoding header, that the body inflates (or reads) back
    // to the text, and that Content-Length equals the bytes actually sent.
    for (const auto& c : cas) {
        const std::string r =
            Envoyer(std::string("GET /etudiant HTTP/1.1\r\nHost: h\r\n") + c.entetes + "\r\n");
        EXPECT_EQ(r.find("Content-Encoding: deflate\r\n") != std::string::npos, c.deflate) << c.entetes;
        EXPECT_EQ(c.deflate ? Inflater(Corps(r)) : Corps(r), texte) << c.entetes;
        EXPECT_NE(r.find("Content-Length: " + std::to_string(Corps(r).size()) + "\r\n"), std::string::npos);
    }
    // The server's deflate flag off: never.
    service.Serveur().deflate = false;
    const std::string r = Envoyer("GET /etudiant HTTP/1.1\r\nHost: h\r\nAccept-Encoding: deflate\r\n\r\n");
    EXPECT_EQ(r.find("Content-Encoding"), std::string::npos);
}

// The ".gadget" extension of the document selects the binary type when the handler set none.
TEST_F(ServiceWebTest, GadgetDocumentsAreBinary) {
    service.AutoriserChemin(false, "outil.gadget", "");
    MotCle("outil.gadget", TTypeRequete::GET, "zip");
    EXPECT_NE(
        Envoyer("GET /outil.gadget HTTP/1.1\r\nHost: h\r\n\r\n").find("Content-Type: application/binary\r\n"),
        std::string::npos);
}

TEST_F(ServiceWebTest, RegisteredFilesAreSentByTheConnection) {
    service.AutoriserChemin(false, "a.txt", "");
    service.AutoriserChemin(false, "absent.txt", "");
    // a.txt is a registered file in the test folder; the connection sends it with its content.
    const std::string r = Envoyer("GET /a.txt HTTP/1.1\r\nHost: h\r\n\r\n");
    EXPECT_EQ(r.substr(0, 15), "HTTP/1.1 200 OK");
    EXPECT_EQ(Corps(r), "bonjour");
    EXPECT_EQ(Envoyer("GET /absent.txt HTTP/1.1\r\nHost: h\r\n\r\n").substr(0, 22), "HTTP/1.1 404 Not Found");
    // mille.bin exists but is not registered in this test, so the whitelist refuses it.
    EXPECT_EQ(Envoyer("GET /mille.bin HTTP/1.1\r\nHost: h\r\n\r\n").substr(0, 22), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(LignesJournal(), Ligne("/a.txt", "GET", 200) + Ligne("/absent.txt", "GET", 404) +
                                   Ligne("/mille.bin", "GET", 404));
}

// The statuses of registered files, each journaled as answered: 304 only for a registered file that is there
// and not newer than the date; a file that exists but cannot be opened is a 503; other methods 501.
TEST_F(ServiceWebTest, RegisteredFileStatusesAreJournaledAsAnswered) {
    const std::string date = "If-Modified-Since: Thu, 02 Jan 2020 03:04:05 GMT\r\n";
    service.AutoriserChemin(false, "script/a.js", "");
    service.AutoriserChemin(false, "script/absent.js", "");
    service.AutoriserChemin(false, "mille.bin", "");
    // It exists but cannot be opened.
    ASSERT_TRUE(TDossierHttp::EcrireInouvrable(dossier.DocDir() + "/script/ferme.js"));
    service.AutoriserChemin(false, "script/ferme.js", "");
    bool ferme = true;
    // The 304 carries no body and keeps the connection open.
    EXPECT_EQ(Envoyer("GET /script/a.js HTTP/1.1\r\nHost: h\r\n" + date + "\r\n", &ferme),
              "HTTP/1.1 304 Not Modified\r\nConnection: Keep-Alive\r\n\r\n");
    EXPECT_FALSE(ferme);
    // Not registered: a 404 whatever the header says.
    EXPECT_EQ(Envoyer("GET /script/autre.js HTTP/1.1\r\nHost: h\r\n" + date + "\r\n").substr(0, 22),
              "HTTP/1.1 404 Not Found");
    EXPECT_EQ(Envoyer("GET /script/absent.js HTTP/1.1\r\nHost: h\r\n" + date + "\r\n").substr(0, 22),
              "HTTP/1.1 404 Not Found");
    // A Range request on a registered file gives a 206 partial answer.
    EXPECT_EQ(Envoyer("GET /mille.bin HTTP/1.1\r\nHost: h\r\nRange: bytes=0-9\r\n\r\n").substr(0, 28),
              "HTTP/1.1 206 Partial Content");
    const std::string refus = Envoyer("GET /script/ferme.js HTTP/1.1\r\nHost: h\r\n\r\n", &ferme);
    EXPECT_EQ(refus.substr(0, 32), "HTTP/1.1 503 Service Unavailable");
    // After the 503 the connection is closed.
    EXPECT_TRUE(ferme);
    // A method the server does not implement gets 501, and its line is journaled with that method.
    EXPECT_EQ(Envoyer("DELETE /a.txt HTTP/1.1\r\nHost: h\r\n\r\n").substr(0, 26),
              "HTTP/1.1 501 Unimplemented");
    EXPECT_EQ(LignesJournal(), Ligne("/script/a.js", "GET", 304) + Ligne("/script/autre.js", "GET", 404) +
                                   Ligne("/script/absent.js", "GET", 404) + Ligne("/mille.bin", "GET", 206) +
                                   Ligne("/script/ferme.js", "GET", 503) + Ligne("/a.txt", "DELETE", 501));
}

// The document folder of a service's account: that account puts there, under registered names, a link to a
// root-only file and a fifo. The server answers at once and sends nothing of the file: an opening refused is
// a 503, as any file there that cannot be opened; a tag's digest is never computed through the link either
// (the name is not allowed: 404). Each request runs on a thread of its own: one that waits on the fifo (the
// fault) past the tests' cap is let go by a writer that comes and goes.
TEST_F(ServiceWebTest, NothingIsServedThroughAnotherAccountsLinkNorWaitedOnAFifo) {
    // Skipped unless run as root, since chown and switching to another account need root.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root: the link is planted by another account";
    const std::optional<compte_essai::TCompte> autre = compte_essai::AutreCompte();
    if (!autre) GTEST_SKIP() << "no account \"daemon\" on this machine";
    const std::string secret = dossier.Racine() + "/prive";
    std::filesystem::create_directory(secret);
    // The private folder and its file are readable by root only, so they could be reached only by
    // following a link with root's rights.
    ASSERT_EQ(::chmod(secret.c_str(), 0700), 0);
    const std::string contenu = "root:$6$sel$hache:19000:0:99999:7:::\n";
    std::ofstream(secret + "/shadow") << contenu;
    ASSERT_EQ(::chmod((secret + "/shadow").c_str(), 0600), 0);
    ASSERT_EQ(::chmod(dossier.Racine().c_str(), 0755), 0);
    // The document folder is given to the other account, so the links and fifos it makes there are
    // not owned by the test's account.
    ASSERT_EQ(::chown(dossier.DocDir().c_str(), autre->Uid, autre->Gid), 0);
    const pid_t enfant = ::fork();
    if (enfant == 0) {
        // The child becomes the other account and creates two links to the private file and two
        // fifos. Exit 0 means all four were made; 100 means the account switch failed.
        if (!compte_essai::DevenirAutreCompte(*autre)) ::_exit(100);
        const std::string www = dossier.DocDir() + "/";
        ::_exit(::symlink((secret + "/shadow").c_str(), (www + "lien.txt").c_str()) == 0 &&
                        ::symlink((secret + "/shadow").c_str(), (www + "lien-tag.txt").c_str()) == 0 &&
                        ::mkfifo((www + "fifo.txt").c_str(), 0666) == 0 &&
                        ::mkfifo((www + "fifo-tag.txt").c_str(), 0666) == 0
                    ? 0
                    : 1);
    }
    ASSERT_EQ(compte_essai::IssueEnfant(enfant), 0);
    // The tags equal the private file's real digest, so a 404 on the tagged names shows that the
    // digest was never computed through the link or the fifo.
    const std::string md5 =
        QCryptographicHash::hash(QByteArray::fromStdString(contenu), QCryptographicHash::Md5)
            .toHex()
            .toStdString();
    service.AutoriserChemin(false, "lien.txt", "");
    service.AutoriserChemin(false, "lien-tag.txt", md5);
    service.AutoriserChemin(false, "fifo.txt", "");
    service.AutoriserChemin(false, "fifo-tag.txt", md5);
    const struct {
        const char* Nom;
        const char* Statut;
    } cas[] = {
        {"lien.txt", "HTTP/1.1 503"},
        {"lien-tag.txt", "HTTP/1.1 404"},
        {"fifo.txt", "HTTP/1.1 503"},
        {"fifo-tag.txt", "HTTP/1.1 404"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        std::string reponse;
        std::promise<void> fin;
        // The request runs on its own thread, so a read blocked on a fifo cannot hang the test.
        std::thread requete([&] {
            reponse = Envoyer("GET /" + std::string(c.Nom) + " HTTP/1.1\r\nHost: h\r\n\r\n");
            fin.set_value();
        });
        const bool seule = fin.get_future().wait_for(std::chrono::milliseconds(attente_essais::kPlafondMs)) ==
                           std::future_status::ready;
        if (!seule) {
            // Opening the fifo for writing and closing it at once gives a blocked reader end of
            // file, so the thread can be joined.
            const int ecrivain =
                ::open((dossier.DocDir() + "/" + c.Nom).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (ecrivain >= 0) ::close(ecrivain);
        }
        requete.join();
        EXPECT_TRUE(seule) << "waited on the fifo";
        EXPECT_EQ(reponse.substr(0, 12), c.Statut) << reponse;
        // No part of the private file's content may appear in any answer.
        EXPECT_EQ(reponse.find("hache"), std::string::npos) << reponse;
    }
}

// A keyword's handler may answer 404: the status line says so, the text is its body.
TEST_F(ServiceWebTest, KeywordHandlerAnswering404) {
    service.AutoriserChemin(false, "local", "");
    TRequete& r = MotCle("local", TTypeRequete::GET, "");
    r.OnComposePageHtml = [](THttpServer&, THttpConnection& c, std::string& t) {
        t = "404 Not Found";
        // Setting 404 changes only the status line: the text stays the body and the headers are
        // those of a 200.
        c.Statut = 404;
    };
    EXPECT_EQ(
        Envoyer("GET /local HTTP/1.1\r\nHost: h\r\n\r\n"),
        "HTTP/1.1 404 Not Found\r\nContent-Type: text/html;  charset=ISO-8859-1\r\nContent-Length: 13\r\n"
        "Pragma: no-cache\r\nCache-Control: no-cache\r\nConnection: Keep-Alive\r\n\r\n404 Not Found");
    EXPECT_EQ(LignesJournal(), Ligne("/local", "GET", 404));
}

TEST_F(ServiceWebTest, PostKeywordAnswerIsByteExactAndReadsTheForm) {
    service.AutoriserChemin(true, "appelfonction", "");
    TRequete& r = service.Requetes().Add();
    r.SetMotCle("appelfonction");
    r.TypeRequete = TTypeRequete::POST;
    int appels = 0;
    r.OnComposePageHtml = [&](THttpServer&, THttpConnection& c, std::string& t) {
        ++appels;
        t = "<r>" + TServiceWeb::LireChampFormulaire(c, "Nom") + "|" +
            TServiceWeb::LireParametreUrl(c, "FD") + "</r>";
    };
    // The form value decodes byte for byte: %E9 gives one byte, %C3%A8 two, and "+" a space.
    const std::string corps = "Session=12&Nom=caf%E9+cr%C3%A8me&x=1";
    const std::string requete =
        "POST /appelfonction?FD=1 HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nContent-Type: "
        "application/x-www-form-urlencoded\r\nContent-Length: " +
        std::to_string(corps.size()) + "\r\n\r\n" + corps;
    const std::string attendu = "<r>caf\xE9 cr\xC3\xA8me|1</r>";
    const std::string reponse =
        "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=ISO-8859-1\r\nContent-Length: " +
        std::to_string(attendu.size()) + "\r\nConnection: Keep-Alive\r\n\r\n" + attendu;
    // Whole, and split into packets of every size: answered once, after the last byte.
    for (std::size_t pas : {requete.size(), std::size_t{1}, std::size_t{3}, std::size_t{17}}) {
        appels = 0;
        auto banc = Banc();
        std::string sortie;
        for (std::size_t i = 0; i < requete.size(); i += pas) {
            EXPECT_EQ(appels, 0);
            sortie += banc->Envoyer(requete.substr(i, pas));
        }
        EXPECT_EQ(appels, 1) << pas;
        EXPECT_EQ(sortie, reponse) << pas;
        EXPECT_FALSE(banc->Ferme());
    }
    // Four identical answers were counted as outgoing; reading resets the total to 0, as the
    // second read shows.
    EXPECT_EQ(service.FluxSortant(), 4 * reponse.size());
    EXPECT_EQ(service.FluxSortant(), 0u);
    // The incoming total behaves the same way: non-zero after the requests, 0 once it has been
    // read.
    EXPECT_GT(service.FluxEntrant(), 0u);
    EXPECT_EQ(service.FluxEntrant(), 0u);
}

TEST_F(ServiceWebTest, PostContentTypesAndDeflate) {
    service.AutoriserChemin(true, "xml", "");
    MotCle("xml", TTypeRequete::POST, std::string(300, 'y'));
    const std::string r = Envoyer(
        "POST /xml HTTP/1.1\r\nHost: h\r\nContent-Type: text/xml\r\nAccept-Encoding: "
        "deflate\r\nContent-Length: "
        "2\r\n\r\nab");
    const std::string corps = Corps(r);
    EXPECT_EQ(r,
              "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(corps.size()) +
                  "\r\nConnection: Keep-Alive\r\nContent-Encoding: deflate\r\n\r\n" + corps);
    // The deflated body inflates back to the 300 bytes.
    EXPECT_EQ(Inflater(corps), std::string(300, 'y'));
    // A Content-Type with parameters is not echoed; the default HTML type is sent instead.
    EXPECT_NE(Envoyer("POST /xml HTTP/1.1\r\nHost: h\r\nContent-Type: text/xml; "
                      "charset=utf-8\r\nContent-Length: 0\r\n\r\n")
                  .find("Content-Type: text/html; charset=ISO-8859-1\r\n"),
              std::string::npos);
}

TEST_F(ServiceWebTest, EmptyPostBodyIsAnsweredAtOnce) {
    service.AutoriserChemin(true, "vide", "");
    MotCle("vide", TTypeRequete::POST, "ok");
    // Whether Content-Length is absent or 0, the handler answers straight after the header.
    EXPECT_EQ(Corps(Envoyer("POST /vide HTTP/1.1\r\nHost: h\r\n\r\n")), "ok");
    EXPECT_EQ(Corps(Envoyer("POST /vide HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\n\r\n")), "ok");
}

TEST_F(ServiceWebTest, RefusedPosts) {
    service.AutoriserChemin(true, "appelfonction", "");
    service.AutoriserChemin(true, "sansmotcle", "");
    int appels = 0;
    TRequete& r = MotCle("appelfonction", TTypeRequete::POST, "x");
    r.OnComposePageHtml = [&](THttpServer&, THttpConnection&, std::string&) { ++appels; };
    MotCle("get", TTypeRequete::GET, "x");
    service.AutoriserChemin(true, "get", "");
    // /inconnu is not whitelisted, /sansmotcle is whitelisted but has no keyword, and /get has
    // only a GET keyword; each POST gets 404.
    for (const char* chemin : {"/inconnu", "/sansmotcle", "/get"}) {
        const std::string rep =
            Envoyer(std::string("POST ") + chemin + " HTTP/1.1\r\nHost: h\r\nContent-Length: 3\r\n\r\nabc");
        EXPECT_EQ(rep.substr(0, 22), "HTTP/1.1 404 Not Found") << chemin;
    }
    // A body over the server's limit is refused before any buffer is made.
    const std::int64_t limite = service.Serveur().Limites.CorpsMax;
    const std::string rep =
        Envoyer("POST /appelfonction HTTP/1.1\r\nHost: h\r\nContent-Length: " + std::to_string(limite + 1) +
                "\r\n\r\nabc");
    EXPECT_NE(rep.find(" 413 "), std::string::npos);
    EXPECT_EQ(appels, 0);
    EXPECT_EQ(LignesJournal(), Ligne("/inconnu", "POST", 404) + Ligne("/sansmotcle", "POST", 404) +
                                   Ligne("/get", "POST", 404));
}

TEST_F(ServiceWebTest, JournalLinesCarryTheHandlersTrackingAndEscapeThePath) {
    service.AutoriserChemin(false, "enseignant", "");
    TRequete& r = MotCle("enseignant", TTypeRequete::GET, "page");
    r.OnComposePageHtml = [](THttpServer&, THttpConnection& c, std::string& t) {
        // The handler's tracking (session 17 and its message) fills the line's last four fields;
        // the system and browser come from the User-Agent.
        RenseignerSuiviConnexion(c, 17, "Connexion");
        t = "page";
    };
    Envoyer(
        "GET /enseignant HTTP/1.1\r\nHost: h\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT "
        "5.1)\r\n\r\n");
    // An unrecognised agent is appended to the message with its HTML characters escaped.
    Envoyer("GET /enseignant HTTP/1.1\r\nHost: h\r\nUser-Agent: robot<b>\"x\"</b>\r\n\r\n");
    // Paths holding quotes or script tags are not whitelisted, so they get 404 lines that keep the
    // path as it was asked.
    Envoyer("GET /%22);alert(1);// HTTP/1.1\r\nHost: h\r\n\r\n");
    Envoyer("GET /</script><script>alert(1)</script> HTTP/1.1\r\nHost: h\r\n\r\n");
    const std::string lignes = LignesJournal();
    EXPECT_EQ(
        lignes,
        Ligne("/enseignant", "GET", 200, "\"17\", \"Windows\", \"Internet Explorer 6\", \"Connexion\"") +
            Ligne("/enseignant", "GET", 200,
                  "\"17\", \"Inconnu\", \"\", \"Connexion\\x3CLI>robot&lt;b&gt;&quot;x&quot;&lt;/b&gt;\"") +
            Ligne("/%22);alert(1);//", "GET", 404) +
            Ligne("/</script><script>alert(1)</script>", "GET", 404));
    // The only script ends are those of the lines.
    std::size_t n = 0;
    // Counts the upper-case closing script tags. Four lines give exactly four, so none came from a
    // request's text, and no lower-case closing tag survives.
    for (std::size_t p = lignes.find("</SCRIPT>"); p != std::string::npos;
         p = lignes.find("</SCRIPT>", p + 1))
        ++n;
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(lignes.find("</script"), std::string::npos);
}

TEST_F(ServiceWebTest, NotModifiedAnswersAreJournalled) {
    service.AutoriserChemin(false, "script/a.js", "");
    Envoyer(
        "GET /script/a.js HTTP/1.1\r\nHost: h\r\nIf-Modified-Since: Thu, 02 Jan 2020 03:04:05 GMT\r\n\r\n");
    EXPECT_EQ(LignesJournal(), Ligne("/script/a.js", "GET", 304));
}

// A full disk under the event journal: every request is still answered and kept alive, and the journal's
// failure is said once, not once per request.
TEST_F(ServiceWebTest, RequestsAreAnsweredWhenTheJournalCannotBeWrittenWhichIsSaidOnce) {
    MotCle("page", TTypeRequete::GET, "texte");
    service.AutoriserChemin(false, "page", "");
    Envoyer("GET /page HTTP/1.1\r\nHost: h\r\n\r\n");
    TPuitsErreursCollecteur puits;
    {
        // While this object lives, the journal cannot be written, so each of the five requests
        // hits the full-disk path.
        plateforme::TDisquePleinEssai disque(0);
        for (int i = 0; i < 5; ++i) {
            bool ferme = true;
            const std::string rep = Envoyer("GET /page HTTP/1.1\r\nHost: h\r\n\r\n", &ferme);
            EXPECT_EQ(rep.substr(0, 15), "HTTP/1.1 200 OK") << i;
            EXPECT_EQ(Corps(rep), "texte");
            EXPECT_FALSE(ferme) << i;
        }
    }
    // Five failed writes give a single error report, which carries the system's no-space message.
    ASSERT_EQ(puits.Textes().size(), 1u);
    EXPECT_NE(puits.Textes()[0].find("No space left on device"), std::string::npos) << puits.Textes()[0];
    Envoyer("GET /page HTTP/1.1\r\nHost: h\r\n\r\n");
    // Only the requests made before and after the full disk reach the journal.
    EXPECT_EQ(LignesJournal(), Ligne("/page", "GET", 200) + Ligne("/page", "GET", 200));
}

TEST_F(ServiceWebTest, ActivationStartsAndStops) {
    service.Serveur().SetAddr("127.0.0.1");
    QTcpServer occupant;
    // The occupant holds the port, so Start throws ESocketException and Activation stays false.
    ASSERT_TRUE(occupant.listen(QHostAddress::LocalHost, 0));
    service.SetPort(std::to_string(occupant.serverPort()));
    EXPECT_EQ(service.Serveur().Port(), std::to_string(occupant.serverPort()));
    EXPECT_THROW(service.SetActivation(true), ESocketException);
    EXPECT_FALSE(service.Activation());
    // Port 0 lets the system choose a free port, so the second start succeeds.
    service.SetPort("0");
    service.SetActivation(true);
    EXPECT_TRUE(service.Activation());
    EXPECT_TRUE(service.Serveur().Ecoute());
    service.SetActivation(false);
    EXPECT_FALSE(service.Activation());
    EXPECT_FALSE(service.Serveur().Ecoute());
    EXPECT_EQ(service.Repertoire(), dossier.DocDir());
}

}  // namespace
