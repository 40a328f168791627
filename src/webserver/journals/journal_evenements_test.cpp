/*
 * Checks the event journal: how text becomes script string literals and HTML, the exact bytes of
 * one AjouterEvenement line with and without tracking, that hostile paths, User-Agents and
 * messages cannot leave their string, the cut of the tracking text to 255 bytes, the daily file
 * with its page, and, when a browser is installed, what the written page renders. Arguments parses
 * a line back into its nine values, so the tests compare decoded values rather than escapes.
 * SuiviConnexionTest sets the decimal separator to a comma for each of its tests and restores the
 * previous one afterwards.
 */
#include "webserver/journals/journal_evenements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "foundation/text/texte_nombre.h"
#include "webserver/http/navigateurs.h"
#include "webserver/journals/fichier_journal.h"
#include "webserver/journals/journaux_test_outils.h"

namespace {

using namespace journaux;

// Reads the arguments of "AjouterEvenement (...)" as a script would: double-quoted strings separated by
// ", ", with the escapes ChaineScript writes. Nothing when the line is not nine well-formed strings.
std::optional<std::vector<std::string>> Arguments(const std::string& Ligne) {
    // A line is accepted only with this exact opening and a closing that includes the CR LF, and
    // it must be long enough to hold both, so the body taken below never comes from overlapping
    // ends.
    const std::string debut = "<SCRIPT>AjouterEvenement (";
    const std::string fin = ");</SCRIPT>\r\n";
    if (Ligne.rfind(debut, 0) != 0 || Ligne.size() < debut.size() + fin.size() ||
        Ligne.compare(Ligne.size() - fin.size(), fin.size(), fin) != 0)
        return std::nullopt;
    const std::string corps = Ligne.substr(debut.size(), Ligne.size() - debut.size() - fin.size());
    std::vector<std::string> valeurs;
    std::size_t i = 0;
    for (;;) {
        // Each value must start with a quote, so an empty body, or one that ends right after a
        // separator, fails.
        if (i >= corps.size() || corps[i] != '"') return std::nullopt;
        std::string v;
        for (++i;; ++i) {
            if (i >= corps.size()) return std::nullopt;
            const char c = corps[i];
            if (c == '"') break;
            // A raw CR, LF or '<' inside a string is refused, so a value passes only when the
            // writer escaped it; a raw '<' could start a closing script tag.
            if (c == '\r' || c == '\n' || c == '<') return std::nullopt;
            if (c != '\\') {
                v += c;
                continue;
            }
            // A backslash must be followed by one of the escapes ChaineScript writes; anything
            // else, or a backslash at the very end, rejects the line.
            if (++i >= corps.size()) return std::nullopt;
            switch (corps[i]) {
                case '\\':
                    v += '\\';
                    break;
                case '"':
                    v += '"';
                    break;
                case 'r':
                    v += '\r';
                    break;
                case 'n':
                    v += '\n';
                    break;
                case 'x':
                    // \xHH needs two hex digits and at least the closing quote after them; for
                    // example \x3C decodes to '<'.
                    if (i + 2 >= corps.size()) return std::nullopt;
                    v += static_cast<char>(std::stoi(corps.substr(i + 1, 2), nullptr, 16));
                    i += 2;
                    break;
                default:
                    return std::nullopt;
            }
        }
        // Steps past the closing quote; the body must then either end or continue with exactly ",
        // " before the next value.
        ++i;
        valeurs.push_back(v);
        if (i == corps.size()) break;
        if (corps.compare(i, 2, ", ") != 0) return std::nullopt;
        i += 2;
    }
    // Nine values, in the order of the page's AjouterEvenement parameters: time, address, method,
    // path, status, session, system, browser and message.
    if (valeurs.size() != 9) return std::nullopt;
    return valeurs;
}

// Lowercases every byte so that the search for a closing script tag below matches any letter case.
std::string Minuscules(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

TEST(JournalEvenementsTest, ScriptStrings) {
    struct Cas {
        const char* texte;
        const char* attendu;
    } cas[] = {{"", "\"\""},
               {"abc", "\"abc\""},
               {"a\"b", "\"a\\\"b\""},
               {"a\\b", "\"a\\\\b\""},
               {"l1\r\nl2", "\"l1\\r\\nl2\""},
               {"</script>", "\"\\x3C/script>\""},
               {"\t\x01\x7F\xE9", "\"\\x09\\x01\\x7F\xE9\""}};
    // ChaineScript quotes the text and escapes quote and backslash. It writes CR and LF as \r and
    // \n, and '<' and other control bytes, 0x7F included, as upper-case \xHH. Bytes from 0x80 up
    // are left as they are, as the last case shows.
    for (const auto& c : cas)
        EXPECT_EQ(ChaineScript(c.texte), c.attendu) << c.texte;
    // EchapperHtml replaces &, <, >, the double quote and the apostrophe with entities, the
    // apostrophe with a numeric one.
    EXPECT_EQ(EchapperHtml("<a href=\"x\">&'</a>"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;&lt;/a&gt;");
}

// Computes the browser label with the same parser the journal uses, so the expected line does not
// hard-code it.
std::string LibelleNavigateurDe(std::string_view UserAgent) {
    TypeUserAgent ua;
    ParserUserAgent(UserAgent, ua);
    return LibelleNavigateur(ua);
}

TEST(JournalEvenementsTest, LineBytes) {
    const TInstantLocal t{2026, 3, 7, 14, 5, 9};
    // Without tracking, the last four arguments are empty. The time is zero-padded hh:mm:ss, each
    // '/' of the path becomes a backslash that is itself escaped in the script string, and the
    // status is written as a string.
    EXPECT_EQ(ComposerLigneJournalEvenements(t, {"127.0.0.1", "GET", "/css/Impression-28327.css", 200}),
              "<SCRIPT>AjouterEvenement (\"14:05:09\", \"127.0.0.1\", \"GET\", "
              "\"\\\\css\\\\Impression-28327.css\", \"200\", \"\", \"\", \"\", \"\");</SCRIPT>\r\n");
    // With the handler's tracking: the system and browser of the User-Agent, the escaped message.
    TEvenementHttp appel{"::1", "POST", "/appelfonction", 404};
    // Suivi fills the last four fields: the session number, the system and browser taken from the
    // User-Agent, and the message, which is HTML-escaped before it goes into the script string.
    appel.Suivi = true;
    appel.UserAgent = "Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0";
    appel.NumeroSession = 12;
    appel.Message = "<b>m</b>";
    EXPECT_EQ(
        ComposerLigneJournalEvenements({2026, 3, 7, 9, 0, 0}, appel),
        "<SCRIPT>AjouterEvenement (\"09:00:00\", \"::1\", \"POST\", \"\\\\appelfonction\", \"404\", \"12\", "
        "\"Linux\", \"" +
            journaux::EchapperHtml(LibelleNavigateurDe(appel.UserAgent)) +
            "\", \"&lt;b&gt;m&lt;/b&gt;\");</SCRIPT>\r\n");
}

TEST(JournalEvenementsTest, HostilePathsStayInsideTheirString) {
    const TInstantLocal t{2026, 3, 7, 14, 5, 9};
    const std::string chemins[] = {"/\");alert(1);//", "/</script><script>alert(1)</script>",
                                   "/a\\\"b",          "/%3C/script%3E",
                                   "/\r\n<SCRIPT>x",   std::string("/\0z", 3)};
    for (const std::string& chemin : chemins) {
        const std::string ligne = ComposerLigneJournalEvenements(t, {"10.0.0.1", "GET", chemin, 404});
        // "</SCRIPT>\r\n" is 11 bytes, so the only closing script tag, in any case, must be the
        // one that ends the line; an earlier one would mean the path broke out.
        EXPECT_EQ(Minuscules(ligne).find("</script"), Minuscules(ligne).size() - 11) << ligne;
        const auto valeurs = Arguments(ligne);
        ASSERT_TRUE(valeurs.has_value()) << ligne;
        // The path is expected HTML-escaped and then with each '/' turned into '\'; the entities
        // EchapperHtml writes contain no '/', so the two steps do not interfere.
        std::string attendu = EchapperHtml(chemin);
        std::replace(attendu.begin(), attendu.end(), '/', '\\');
        EXPECT_EQ((*valeurs)[3], attendu);
        EXPECT_EQ((*valeurs)[4], "404");
    }
}

class SuiviConnexionTest : public testing::Test {
  protected:
    // The browser version is printed with this process-wide separator ("Firefox 3,6"), so it is
    // fixed for every test and put back in TearDown, which runs even when a test fails.
    void SetUp() override {
        separateur_ = detail::SeparateurDecimal();
        detail::SetSeparateurDecimal(',');
    }
    void TearDown() override { detail::SetSeparateurDecimal(separateur_); }

    // The four arguments read back through a whole line.
    static std::vector<std::string> Quatre(const std::string& Suivi) {
        // Wraps the tracking text in a full line with four empty fields and status "0", so that
        // Arguments checks its quoting, then keeps the last four values.
        const auto v = Arguments("<SCRIPT>AjouterEvenement (\"\", \"\", \"\", \"\", \"0\", " + Suivi +
                                 ");</SCRIPT>\r\n");
        EXPECT_TRUE(v.has_value()) << Suivi;
        // On a parse failure the expectation above has already failed; the empty vector makes the
        // size checks fail instead of indexing past the end.
        if (!v) return {};
        return {v->begin() + 5, v->end()};
    }

  private:
    char separateur_ = '.';
};

TEST_F(SuiviConnexionTest, RecognisedBrowser) {
    const std::string suivi = ComposerSuiviConnexion(
        "Mozilla/5.0 (Windows; U; Windows NT 5.1; fr; rv:1.9.2.3) Gecko/20100401 Firefox/3.6.3", 42,
        "Total = 1 ms");
    // Version 3.6.3 keeps only the major and minor numbers, printed with the comma set in SetUp.
    EXPECT_EQ(suivi, "\"42\", \"Windows\", \"Firefox 3,6\", \"Total = 1 ms\"");
}

TEST_F(SuiviConnexionTest, UnrecognisedBrowserAddsItsEscapedUserAgent) {
    // An unknown browser leaves the browser empty, names the system Inconnu and appends "<LI>" and
    // the User-Agent to the message. In the script string the '<' of <LI> is escaped, since
    // Arguments refuses a raw one.
    EXPECT_EQ(Quatre(ComposerSuiviConnexion("curl/8.5.0", 0, "Connexion")),
              (std::vector<std::string>{"0", "Inconnu", "", "Connexion<LI>curl/8.5.0"}));
    // A known browser on an unknown system counts as not recognised too.
    EXPECT_EQ(Quatre(ComposerSuiviConnexion("Mozilla/4.0 (compatible; MSIE 6.0)", 3, "")),
              (std::vector<std::string>{"3", "Inconnu", "Internet Explorer 6",
                                        "<LI>Mozilla/4.0 (compatible; MSIE 6.0)"}));
    // The User-Agent is HTML-escaped before it is appended, so its quote and tags become entities,
    // while the <LI> added by the composer stays markup.
    EXPECT_EQ(
        Quatre(ComposerSuiviConnexion("x\");alert(1);//</script><b>", 1, "m")),
        (std::vector<std::string>{"1", "Inconnu", "", "m<LI>x&quot;);alert(1);//&lt;/script&gt;&lt;b&gt;"}));
    // The handler's message is raw text too: a function name sent by a client cannot carry markup.
    EXPECT_EQ(Quatre(ComposerSuiviConnexion("curl/8.5.0", 2, "<img src=x onerror=alert(1)> - 1 ms")),
              (std::vector<std::string>{"2", "Inconnu", "",
                                        "&lt;img src=x onerror=alert(1)&gt; - 1 ms<LI>curl/8.5.0"}));
}

TEST_F(SuiviConnexionTest, CutTo255KeepsTheStringsClosed) {
    const std::string longs[] = {std::string(1000, 'a'), std::string(1000, '"'), std::string(600, '<'),
                                 std::string(300, '\\') + "tail", "a&b" + std::string(400, '&')};
    for (const std::string& ua : longs) {
        for (const std::string& message :
             {std::string(), std::string("Total = 5 ms"), std::string(300, '\n')}) {
            const std::string suivi = ComposerSuiviConnexion(ua, 123456789, message);
            // The whole tracking text, quotes and separators included, stays within 255 bytes,
            // even with a nine-digit session number and inputs that grow several times when
            // escaped.
            EXPECT_LE(suivi.size(), 255u);
            const auto quatre = Quatre(suivi);
            ASSERT_EQ(quatre.size(), 4u) << suivi;
            EXPECT_EQ(quatre[0], "123456789");
            // The message leads the fourth value, so its first ten bytes must survive the cut; an
            // empty message gives an empty prefix, which always matches.
            EXPECT_EQ(quatre[3].rfind(message.substr(0, 10), 0), 0u);
            // Never cut inside a reference.
            const std::size_t amp = quatre[3].rfind('&');
            // If the cut fell inside an entity such as &amp;, the last '&' would have no ';' after
            // it.
            if (amp != std::string::npos) {
                EXPECT_NE(quatre[3].find(';', amp), std::string::npos) << quatre[3];
            }
        }
    }
}

// Each test gets its own temporary program folder and a manual clock from the base class.
class JournalEvenementsFichierTest : public journaux::test::DossierProgrammeTemporaire {};

TEST_F(JournalEvenementsFichierTest, FirstRequestOfADayWritesThePage) {
    horloge_.Regler(2026, 3, 7, 14, 5, 9);
    // The clock passed in sets both the file name and the time written on the line.
    EcrireJournalEvenements({"127.0.0.1", "GET", "/enseignant", 200}, &horloge_);
    const std::string nom = dossier_ + "journaux/evenements/2026-03-07.log";
    EXPECT_EQ(NomFichierJournalEvenements(horloge_.Instant), nom);
    const std::string ligne1 =
        ComposerLigneJournalEvenements(horloge_.Instant, {"127.0.0.1", "GET", "/enseignant", 200});
    // A new day's file starts with the whole page and a CR LF, then the first line; later lines
    // are appended with nothing between them.
    EXPECT_EQ(Lire(nom), BuildEventJournalPage() + "\r\n" + ligne1);

    horloge_.Regler(2026, 3, 7, 14, 6, 0);
    EcrireJournalEvenements({"127.0.0.1", "GET", "/inconnu", 404}, &horloge_);
    const std::string ligne2 =
        ComposerLigneJournalEvenements(horloge_.Instant, {"127.0.0.1", "GET", "/inconnu", 404});
    EXPECT_EQ(Lire(nom), BuildEventJournalPage() + "\r\n" + ligne1 + ligne2);

    // After midnight the date changes, so a separate file with a fresh page is started.
    horloge_.Regler(2026, 3, 8, 0, 0, 1);
    EcrireJournalEvenements({"127.0.0.1", "GET", "/", 200}, &horloge_);
    EXPECT_EQ(Lire(dossier_ + "journaux/evenements/2026-03-08.log").substr(0, 8), "<HTML>\r\n");
}

TEST_F(JournalEvenementsFichierTest, WriteErrorsRaise) {
    std::filesystem::create_directories(dossier_ + "journaux");
    // A plain file takes the place of the evenements folder, so the day's file cannot be created
    // under it, and the write must throw EInOutError.
    std::ofstream(dossier_ + "journaux/evenements") << "x";
    EXPECT_THROW(EcrireJournalEvenements({"127.0.0.1", "GET", "/", 200}, &horloge_), EInOutError);
}

// The day's page opened in a headless browser: hostile paths and User-Agents show as text and run nothing.
TEST_F(JournalEvenementsFichierTest, PageInAHeadlessBrowserRunsNoInjectedCode) {
    // Needs a Chromium binary at this path; without it the test is skipped, not failed.
    const char* chromium = "/usr/bin/chromium";
    if (!std::filesystem::exists(chromium)) GTEST_SKIP() << "chromium is not installed";
    horloge_.Regler(2026, 3, 7, 14, 5, 9);
    // One path tries to close its string and run code, the other tries to close the script
    // element; both should end up as cell text.
    EcrireJournalEvenements({"127.0.0.1", "GET", "/\");document.body.setAttribute('data-pwn','1');//", 404},
                            &horloge_);
    EcrireJournalEvenements({"127.0.0.1", "GET", "/x</SCRIPT><SCRIPT>document.title='PWNED'</SCRIPT>", 404},
                            &horloge_);
    TEvenementHttp suivi{"127.0.0.1", "GET", "/enseignant", 200};
    suivi.Suivi = true;
    suivi.UserAgent =
        "bot\");document.body.setAttribute('data-ua','1');//</script><script>document.title='UA'</script>";
    suivi.NumeroSession = 5;
    suivi.Message = "Connexion";
    EcrireJournalEvenements(suivi, &horloge_);
    // Every other field hostile: the function name of a call (the handler's message), the address and the
    // method.
    TEvenementHttp appel{"<img src=x onerror=\"document.body.setAttribute('data-ip','1')\">",
                         "P<svg onload=\"document.body.setAttribute('data-me','1')\">", "/appelfonction",
                         200};
    // Each hostile field sets its own data-* attribute, so a leak points to the field that ran
    // code.
    appel.Suivi = true;
    appel.UserAgent = "Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0";
    appel.NumeroSession = 7;
    appel.Message = "<img src=x onerror=\"document.body.setAttribute('data-fn','1')\"> - 1 ms";
    EcrireJournalEvenements(appel, &horloge_);
    const std::string fichier = dossier_ + "journaux/evenements/2026-03-07.log";
    ASSERT_TRUE(Existe(fichier));
    // The same bytes under an HTML name (a browser shows a ".log" file as plain text), read as a file: no
    // network is involved.
    const std::string page = dossier_ + "journal.html";
    std::filesystem::copy_file(fichier, page);
    // timeout stops a hung browser after 120 seconds; the profile folder inside the temporary
    // folder keeps the run apart from any other profile; --dump-dom prints the DOM after the
    // page's scripts have run.
    const std::string commande =
        std::string("timeout 120 ") + chromium +
        " --headless --no-sandbox --disable-gpu --disable-background-networking"
        " --disable-component-update --no-first-run --disable-sync --user-data-dir=" +
        dossier_ + "profil --dump-dom 'file://" + page + "' 2>/dev/null";
    std::string dom;
    // If popen fails, dom stays empty and the assertion below fails, instead of the marker checks
    // passing on nothing.
    if (FILE* sortie = popen(commande.c_str(), "r")) {
        char tampon[4096];
        std::size_t n;
        while ((n = fread(tampon, 1, sizeof tampon, sortie)) > 0)
            dom.append(tampon, n);
        pclose(sortie);
    }
    // The page ran its own script: the events table is in place.
    ASSERT_NE(dom.find("<div id=\"Page\" name=\"Page\"><table"), std::string::npos) << dom.substr(0, 500);
    // Each data-* attribute could only appear if the setAttribute injected in its field ran.
    EXPECT_EQ(dom.find("data-pwn=\""), std::string::npos);
    for (const char* marque : {"data-ua=\"", "data-ip=\"", "data-me=\"", "data-fn=\""})
        EXPECT_EQ(dom.find(marque), std::string::npos) << marque;
    EXPECT_EQ(dom.find("<img"), std::string::npos);
    EXPECT_EQ(dom.find("<svg"), std::string::npos);
    // Assigning document.title creates a <title> element when the page has none, so its absence
    // shows that neither title assignment ran.
    EXPECT_EQ(dom.find("<title>"), std::string::npos);
    // Each value is one cell of text ("/" shown as "\").
    EXPECT_NE(dom.find("<td class=\"contenu\">\\\");document.body.setAttribute('data-pwn','1');\\\\</td>"),
              std::string::npos);
    EXPECT_NE(
        dom.find(
            "<td class=\"contenu\">\\x&lt;\\SCRIPT&gt;&lt;SCRIPT&gt;document.title='PWNED'&lt;\\SCRIPT&gt;"
            "</td>"),
        std::string::npos);
    // In the tracking cell, the <LI> added by the composer is a real element (lowercased by the
    // serializer), while the User-Agent's own tags stay text.
    EXPECT_NE(
        dom.find(
            "<td class=\"contenubordgauche\">Connexion<li>bot\");document.body.setAttribute("
            "'data-ua','1');//&lt;/script&gt;&lt;script&gt;document.title='UA'&lt;/script&gt;</li></td>"),
        std::string::npos);
}

TEST(JournalEvenementsPageTest, PageParts) {
    const std::string& page = BuildEventJournalPage();
    EXPECT_EQ(page.substr(0, 14), "<HTML>\r\n<HEAD>");
    // The page's line ends are CR LF: the first '\n' is exactly the byte after the first "\r".
    EXPECT_EQ(page.find('\n'), page.find("\r\n") + 1);
    // The page is not closed with </BODY>, so lines appended to the file after it still land in
    // the open document.
    EXPECT_NE(page.substr(page.size() - 9), "</BODY>\r\n");
    // Markers of each part of the page: the style, the body that calls AfficherPage on load, the
    // page div, the four request rows with their colours, the nine column titles, the event array,
    // the alternating row colours and the script functions, including AjouterEvenement with its
    // nine parameters.
    for (const char* attendu :
         {"<STYLE id=\"Style\" type=\"text/css\">", "<BODY onload=\"AfficherPage ()\">",
          "id=\"Page\" name=\"Page\"", "var NbrRequetes = 4;", "\"green\", \"purple\", \"blue\", \"gray\"",
          "\"Heure\", \"IP\", \"M\xE9thode\", \"Requ\xEAte\", \"Statut\", \"Session\", \"Syst\xE8me\", "
          "\"Navigateur\", "
          "\"Message\"",
          "new Array (10000)", "\"#FFFFFF\", \"#F3F3F3\"",
          "function AjouterEvenement (AStringDate, AIP, AMethode, "
          "ARequete, AStatut, ANumeroConnexion, ASysteme, ANavigateur, "
          "AMessage)",
          "function ComparerIP (AModele, AAdresse)", "function ExporterPage ()",
          "function ConstruireInformations", "Heure de  fin",
          "Chaque donn\xE9"
          "e correspondant \xE0 une ligne de crit\xE8res sera marqu\xE9"
          "e de la "
          "couleur correspondante.",
          "Extraire les donn\xE9"
          "es recherch\xE9"
          "es",
          ".hide { display: none; }"})
        EXPECT_NE(page.find(attendu), std::string::npos) << attendu;
}

}  // namespace
