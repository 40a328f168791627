/*
 * Tests recognition, version reading, names, the minimum-version table and the HTML list of
 * supported browsers against the rules laid out in navigateurs.h. A fixture gives every test a
 * freshly built table and a '.' decimal separator, and puts the saved separator back afterwards.
 * The main case table runs each User-Agent through ParserUserAgent and then NavigateurNonSupporte
 * for the home-page space. The tests check the list's row order and its link and message cutting
 * directly. A seeded random test feeds arbitrary bytes and lengths through parsing, labelling and
 * the support decision.
 */
#include "webserver/http/navigateurs.h"

#include <gtest/gtest.h>

#include <random>

#include "foundation/text/texte_nombre.h"

namespace {

// The table built afresh for each test; the decimal separator restored afterwards.
class NavigateursTest : public testing::Test {
  protected:
    // The table is process-wide, so it is destroyed before it is built; otherwise a row added by
    // an earlier test, such as the space-0 row in RowTextsAreCut, would remain. The '.' separator
    // makes labels like "Firefox 3.6" predictable.
    void SetUp() override {
        separateur_ = detail::SeparateurDecimal();
        detail::SetSeparateurDecimal('.');
        DetruireTableNavigateurs();
        CreerTableNavigateurs();
    }
    // Freeing the table here leaves nothing behind for code run after the suite, and the separator
    // saved in SetUp is restored because it is global state.
    void TearDown() override {
        DetruireTableNavigateurs();
        detail::SetSeparateurDecimal(separateur_);
    }

  private:
    // The decimal separator in force before the test, put back by TearDown.
    char separateur_ = '.';
};

// One header with its expected browser code, version, system code, and whether space 3 supports
// it.
struct CasUserAgent {
    const char* texte;
    std::uint8_t navigateur;
    double version;
    std::uint8_t systeme;
    bool supporte;
};

// Traces of the edge cases: "Mozilla/4.78 [en] (Windows NT 5.0; U)" has no "gecko" or
// "compatible", so it is Netscape with version 0, and 0 is below the Windows Netscape row's 8.
// Konqueror's "like Gecko" sets gecko, but it has no "gecko/" and no browser word, so it gets code
// 0 and version 0. Safari/412 has no "version/", so its version is 0. CrOS has "x11" but not
// "linux", so it is Unix. Safari on Windows fails because no Windows Safari row exists at all.
TEST_F(NavigateursTest, RecognitionAndSupport) {
    const CasUserAgent cas[] = {
        {"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)", nvInternetExplorer, 6, seWindows, true},
        {"Mozilla/4.0 (compatible; MSIE 5.5; Windows 98)", nvInternetExplorer, 5.5, seWindows, false},
        {"Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.1; Trident/4.0)", nvInternetExplorer, 8, seWindows,
         true},
        // Firefox before the version that runs the spaces' client.
        {"Mozilla/5.0 (Windows; U; Windows NT 5.1; fr; rv:1.9.2.3) Gecko/20100401 Firefox/3.6.3", nvFirefox,
         3.6, seWindows, false},
        {"Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US; rv:1.7.12) Gecko/20050915", nvMozilla, 1.7,
         seWindows, true},
        {"Mozilla/5.0 (X11; U; Linux i686; en-US; rv:1.7.12) Gecko/20050915", nvMozilla, 1.7, seLinux, true},
        {"Mozilla/5.0 (Macintosh; U; PPC Mac OS X Mach-O; en-US; rv:1.7.12) Gecko/20050915", nvMozilla, 1.7,
         seMacintosh, false},
        {"Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US; rv:1.6) Gecko/20040113", nvMozilla, 1.6, seWindows,
         false},
        {"Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US; rv:1.7.5) Gecko/20050519 Netscape/8.0.1",
         nvNetscape, 8, seWindows, true},
        {"Mozilla/4.78 [en] (Windows NT 5.0; U)", nvNetscape, 0, seWindows, false},
        {"Mozilla/5.0 (Macintosh; U; PPC Mac OS X; en-US; rv:1.8.1.6) Gecko/20070809 Camino/1.5.1", nvCamino,
         1.5, seMacintosh, true},
        {"Mozilla/5.0 (X11; U; Linux i686; en-US; rv:1.8.1.16) Gecko/20080702 Iceweasel/2.0.0.16",
         nvIceweasel, 2, seLinux, true},
        {"Opera/9.80 (Windows NT 6.1; U; en) Presto/2.10.289 Version/12.00", nvAucun, 0, seWindows, false},
        {"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; en) Opera 8.50", nvAucun, 0, seWindows, false},
        {"Mozilla/5.0 (compatible; Konqueror/3.5; Linux) KHTML/3.5.10 (like Gecko)", nvAucun, 0, seLinux,
         false},
        {"Mozilla/5.0 (Macintosh; U; PPC Mac OS X; fr) AppleWebKit/412 (KHTML, like Gecko) Safari/412",
         nvSafari, 0, seMacintosh, false},
        {"Mozilla/4.0 (compatible; MSIE 6.0)", nvInternetExplorer, 6, seInconnu, false},
        {"Mozilla/5.0 (compatible; MSIE 6.0; SunOS 5.8)", nvInternetExplorer, 6, seUnix, false},
        {"", nvAucun, 0, seInconnu, false},
        // Current browsers: Chromium and the browsers built on it, Firefox and Safari on every system.
        {"Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:121.0) Gecko/20100101 Firefox/121.0", nvFirefox, 121,
         seWindows, true},
        {"Mozilla/5.0 (X11; Linux x86_64; rv:121.0) Gecko/20100101 Firefox/121.0", nvFirefox, 121, seLinux,
         true},
        {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10.15; rv:121.0) Gecko/20100101 Firefox/121.0", nvFirefox,
         121, seMacintosh, true},
        {"Mozilla/5.0 (X11; FreeBSD amd64; rv:115.0) Gecko/20100101 Firefox/115.0", nvFirefox, 115, seUnix,
         true},
        {"Mozilla/5.0 (X11; Linux x86_64; rv:68.0) Gecko/20100101 Firefox/68.0", nvFirefox, 68, seLinux, false},
        {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 "
         "Safari/537.36",
         nvChromium, 120, seLinux, true},
        {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) HeadlessChrome/131.0.6778.33 "
         "Safari/537.36",
         nvChromium, 131, seLinux, true},
        {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 "
         "Safari/537.36 Edg/120.0.2210.91",
         nvChromium, 120, seWindows, true},
        {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) "
         "Chrome/120.0.0.0 Safari/537.36 OPR/106.0.0.0",
         nvChromium, 120, seMacintosh, true},
        {"Mozilla/5.0 (X11; CrOS x86_64 14541.0.0) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 "
         "Safari/537.36",
         nvChromium, 120, seUnix, true},
        {"Mozilla/5.0 (Linux; Android 10; K) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Mobile "
         "Safari/537.36",
         nvChromium, 120, seLinux, true},
        {"Mozilla/5.0 (Windows NT 6.1) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/49.0.2623.112 "
         "Safari/537.36",
         nvChromium, 49, seWindows, false},
        {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
         "Version/17.1 Safari/605.1.15",
         nvSafari, 17.1, seMacintosh, true},
        {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_1 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
         "Version/17.1 Mobile/15E148 Safari/604.1",
         nvSafari, 17.1, seMacintosh, true},
        {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_1 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
         "CriOS/120.0.6099.119 Mobile/15E148 Safari/604.1",
         nvChromium, 120, seMacintosh, true},
        {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_1 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
         "FxiOS/121.0 Mobile/15E148 Safari/605.1.15",
         nvFirefox, 121, seMacintosh, true},
        {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 "
         "Safari/605.1.15",
         nvSafari, 17, seLinux, true},
        {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_14_6) AppleWebKit/605.1.15 (KHTML, like Gecko) "
         "Version/13.1.2 Safari/605.1.15",
         nvSafari, 13.1, seMacintosh, false},
        {"Mozilla/5.0 (Windows NT 6.1) AppleWebKit/534.57.2 (KHTML, like Gecko) Version/5.1.7 Safari/534.57.2",
         nvSafari, 5.1, seWindows, false},
        // A current engine on a system not recognised.
        {"Mozilla/5.0 (Fuchsia) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36",
         nvChromium, 120, seInconnu, true},
    };
    // Each case is parsed into a fresh record so that no field carries over from the previous
    // header.
    for (const auto& c : cas) {
        TypeUserAgent ua;
        ParserUserAgent(c.texte, ua);
        // The stored text must be the header as given, not the lower-cased copy the matching uses.
        EXPECT_EQ(ua.Texte, c.texte);
        EXPECT_EQ(ua.Navigateur, c.navigateur) << c.texte;
        EXPECT_DOUBLE_EQ(ua.Version, c.version) << c.texte;
        EXPECT_EQ(ua.Systeme, c.systeme) << c.texte;
        // A case is supported exactly when NavigateurNonSupporte is false.
        EXPECT_EQ(NavigateurNonSupporte(ua, kEspacePageAccueil), !c.supporte) << c.texte;
    }
}

// "1,2.3" gives 1.2 because the comma is the first separator and the '.' after it stops the
// reading. "6.0b2" stops at 'b'. "42" read from position 5, past its end, gives 0. "x9" read from
// 1 skips the 'x'.
TEST_F(NavigateursTest, VersionNumbers) {
    struct Cas {
        const char* texte;
        std::size_t position;
        double valeur;
    } cas[] = {{"8.1.3", 0, 8.1}, {"1,7", 0, 1.7}, {"rv:1.7.12)", 3, 1.7}, {"12", 0, 12},   {"5.", 0, 5},
               {"", 0, 0},        {".", 0, 0},     {"abc", 0, 0},          {"6.0b2", 0, 6}, {"1,2.3", 0, 1.2},
               {"42", 5, 0},      {"x9", 1, 9}};
    for (const auto& c : cas)
        EXPECT_DOUBLE_EQ(LireVersionNumerique(c.texte, c.position), c.valeur)
            << c.texte << " @" << c.position;
    // Four hundred nines overflow a double, and the rule turns that into 0 rather than infinity.
    EXPECT_EQ(LireVersionNumerique(std::string(400, '9'), 0), 0);  // past the range of a double
}

// 0x80|4 is 132, and dropping the highest bit leaves 4, Firefox. Codes 14 and 5 are one past the
// browser and system tables.
TEST_F(NavigateursTest, NamesAndLabels) {
    EXPECT_EQ(NomNavigateur(nvAucun), "");
    EXPECT_EQ(NomNavigateur(nvInternetExplorer), "Internet Explorer");
    EXPECT_EQ(NomNavigateur(nvCamino), "Camino");
    EXPECT_EQ(NomNavigateur(0x80 | nvFirefox), "Firefox");  // the highest bit is ignored
    // A sentinel: if the text still reads "avant" after the call, an out-of-table code wrote
    // nothing.
    std::string texte = "avant";
    EXPECT_EQ(NomNavigateur(nvChromium), "Chromium");
    NomNavigateur(14, texte);
    EXPECT_EQ(texte, "avant");
    EXPECT_EQ(NomSystemeExploitation(seInconnu), "Inconnu");
    EXPECT_EQ(NomSystemeExploitation(0x80 | seLinux), "Linux");
    NomSystemeExploitation(5, texte);
    EXPECT_EQ(texte, "avant");

    TypeUserAgent ua;
    ParserUserAgent("Mozilla/5.0 (Windows; U; Windows NT 5.1; fr; rv:1.9.2.3) Gecko/20100401 Firefox/3.6.3",
                    ua);
    EXPECT_EQ(LibelleNavigateur(ua), "Firefox 3.6");
    EXPECT_EQ(LibelleSystemeExploitation(ua), "Windows");
    // Changing the separator after parsing changes the label, so the version is formatted when the
    // label is built, not when the header is parsed.
    detail::SetSeparateurDecimal(',');
    EXPECT_EQ(LibelleNavigateur(ua), "Firefox 3,6");
    ParserUserAgent("Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)", ua);
    EXPECT_EQ(LibelleNavigateur(ua), "Internet Explorer 6");
    ParserUserAgent("Mozilla/4.78 [en] (Windows NT 5.0; U)", ua);
    // A version of 0 drops the " " and the number, leaving the bare name.
    EXPECT_EQ(LibelleNavigateur(ua), "Netscape");  // no version found
    // "curl/8.5.0" matches no browser word, so the name and the label are empty and the system is
    // "Inconnu".
    ParserUserAgent("curl/8.5.0", ua);
    EXPECT_EQ(LibelleNavigateur(ua), "");
    EXPECT_EQ(LibelleSystemeExploitation(ua), "Inconnu");
}

// Lookups use the four-byte key (space, system, browser, fourth byte), and any byte that differs
// from a built row gives 0. Examples: Macintosh Netscape with fourth byte 1, space 0, or Linux
// Netscape, which has no row.
TEST_F(NavigateursTest, MinimumVersions) {
    TypeUserAgent ua;
    ua.Systeme = seMacintosh;
    ua.Navigateur = nvNetscape;
    EXPECT_EQ(VersionMinimaleNavigateur(ua, kEspacePageAccueil, 0), 9);
    EXPECT_EQ(VersionMinimaleNavigateur(ua, kEspacePageAccueil, 1), 0);
    EXPECT_EQ(VersionMinimaleNavigateur(ua, 0, 0), 0);
    ua.Systeme = seLinux;
    EXPECT_EQ(VersionMinimaleNavigateur(ua, kEspacePageAccueil, 0), 0);
    ua.Navigateur = nvCamino;  // no Linux row
    EXPECT_EQ(VersionMinimaleNavigateur(ua, kEspacePageAccueil, 0), 0);
    ua.Navigateur = 200;  // past every row
    // Browser 200 matches no row, so the lookup falls back to 0.
    EXPECT_EQ(VersionMinimaleNavigateur(ua, kEspacePageAccueil, 0), 0);
    ua.Systeme = 200;
    // Space 255, system 200 and fourth byte 255 match no row, so the result is 0.
    EXPECT_EQ(VersionMinimaleNavigateur(ua, 255, 255), 0);
    // A key already used is refused.
    EXPECT_FALSE(AjouterVersionMinimaleNavigateur(3, seLinux, nvFirefox, "", "", 2, 0));
    ua.Systeme = seLinux;
    ua.Navigateur = nvFirefox;
    // The refused addition left the existing Linux Firefox row untouched: its version is still
    // kVersionFirefox, not 2.
    EXPECT_EQ(VersionMinimaleNavigateur(ua, kEspacePageAccueil, 0), kVersionFirefox);
}

// The full Macintosh list: the current engines first, then Camino and Netscape, in the order the
// rows were added. Firefox's row has no message, so it shows no parenthesis.
TEST_F(NavigateursTest, SupportedListsInTheirOrder) {
    EXPECT_EQ(
        ComposerListeNavigateursSupportes(kEspacePageAccueil, seMacintosh, 0, "Titre"),
        "<TABLE width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">\r\n"
        "<TR><TD class=\"Texte12 Gras\">Titre</TD></TR>\r\n"
        "<TR><TD class=\"Texte12\">\r\n"
        "&nbsp;-&nbsp;<A href=\"https://www.chromium.org/\" target=\"_blank\">Chromium</A> version 80 et "
        "suivantes (Chrome, Edge, Opera, Brave, Vivaldi)\r\n<BR>\r\n"
        "&nbsp;-&nbsp;<A href=\"https://www.mozilla.org/\" target=\"_blank\">Firefox</A> version 78 et "
        "suivantes\r\n<BR>\r\n"
        "&nbsp;-&nbsp;<A href=\"https://www.apple.com/safari/\" target=\"_blank\">Safari</A> version 14 et "
        "suivantes\r\n<BR>\r\n"
        "&nbsp;-&nbsp;<A href=\"https://caminobrowser.org/\" target=\"_blank\">Camino</A> version 1 et "
        "suivantes (\xE0 partir de Mac OS 10.2)\r\n<BR>\r\n"
        "&nbsp;-&nbsp;<A href=\"https://netscape.aol.com/\" target=\"_blank\">Netscape</A> version 9 et "
        "suivantes (\xE0 partir de Mac OS 9)\r\n<BR>\r\n"
        " </TD></TR>\r\n"
        "</TABLE>\r\n");

    // With ',' the Mozilla rows must read "1,7", which shows that list versions follow the locale
    // separator too.
    detail::SetSeparateurDecimal(',');
    // Checks that each entry is present and that it is found at or after the position where the
    // previous entry was found, which holds for rows listed in insertion order. The ASSERT only
    // leaves the lambda.
    const auto dansCetOrdre = [](const std::string& liste, std::initializer_list<const char*> entrees) {
        std::size_t position = 0;
        for (const char* entree : entrees) {
            const std::size_t p = liste.find(entree);
            ASSERT_NE(p, std::string::npos) << entree;
            EXPECT_GE(p, position) << entree;
            position = p;
        }
    };
    // Windows has no Safari row, and no message on its rows names Safari, so the word appears
    // nowhere in that list.
    const std::string windows = ComposerListeNavigateursSupportes(kEspacePageAccueil, seWindows, 0, "");
    dansCetOrdre(windows, {">Chromium</A> version 80 et suivantes", ">Firefox</A> version 78 et suivantes\r\n",
                           ">Internet Explorer</A> version 6 et suivantes\r\n",
                           ">Mozilla</A> version 1,7 et suivantes\r\n", ">Netscape</A> version 8 et suivantes\r\n"});
    EXPECT_EQ(windows.find("Safari"), std::string::npos);
    // A row without a link shows the plain name.
    const std::string linux = ComposerListeNavigateursSupportes(kEspacePageAccueil, seLinux, 0, "");
    dansCetOrdre(linux, {">Chromium</A>", ">Firefox</A>", ">Safari</A> version 14 et suivantes (navigateurs WebKit)",
                         "&nbsp;-&nbsp;Iceweasel version 1 et suivantes\r\n", ">Mozilla</A> version 1,7"});
    // The systems without older rows still list the current engines.
    for (const std::uint8_t systeme : {seUnix, seInconnu}) {
        // Unix and an unrecognised system have only the three current-engine rows, yet their lists
        // must still be built.
        const std::string liste = ComposerListeNavigateursSupportes(kEspacePageAccueil, systeme, 0, "Titre");
        dansCetOrdre(liste, {">Chromium</A>", ">Firefox</A>", ">Safari</A>"});
    }
    // Space 0 has no built rows, so the result is empty and even the title is left out.
    EXPECT_EQ(ComposerListeNavigateursSupportes(0, seWindows, 0, "Titre"), "");
}

TEST_F(NavigateursTest, RowTextsAreCut) {
    ASSERT_TRUE(AjouterVersionMinimaleNavigateur(0, seUnix, nvOpera, std::string(300, 'm'),
                                                 "https://" + std::string(200, 'l'), 2.5, 0));
    const std::string liste = ComposerListeNavigateursSupportes(0, seUnix, 0, "");
    EXPECT_NE(liste.find("\"https://" + std::string(92, 'l') + "\""), std::string::npos);
    EXPECT_NE(liste.find("(" + std::string(200, 'm') + ")"), std::string::npos);
    EXPECT_EQ(liste.find(std::string(201, 'm')), std::string::npos);
}

// With the table freed, the support check must build it again from the start-up rows. The Windows
// IE 6 row exists, so IE 6 is supported.
TEST_F(NavigateursTest, TheTableIsBuiltOnFirstUse) {
    DetruireTableNavigateurs();
    TypeUserAgent ua;
    ParserUserAgent("Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)", ua);
    EXPECT_FALSE(NavigateurNonSupporte(ua, kEspacePageAccueil));
}

// The fixed seed makes every run generate the same 3000 texts. Each text has up to 11 pieces, each
// either a random byte or a fragment that steers the matching rules.
TEST_F(NavigateursTest, AnyBytesAndLengthsParse) {
    std::mt19937 aleatoire(1234);
    const std::string morceaux[] = {
        "gecko/", "Gecko/2005091", "rv:",   "msie ", "safari/",           "/", ".", ",", "9", "win",
        "mac",    "x11",           "opera", "\xFF",  std::string(1, '\0')};
    for (int essai = 0; essai < 3000; ++essai) {
        std::string texte;
        const int n = static_cast<int>(aleatoire() % 12);
        for (int i = 0; i < n; ++i) {
            if (aleatoire() % 3 == 0)
                texte += static_cast<char>(aleatoire() % 256);
            else
                texte += morceaux[aleatoire() % std::size(morceaux)];
        }
        TypeUserAgent ua;
        ParserUserAgent(texte, ua);
        EXPECT_EQ(ua.Texte, texte);
        // Only digits and one separator are read, so a version can never come out negative.
        EXPECT_GE(ua.Version, 0);
        // The label and the support decision are called only to show they accept any parsed
        // record. Their results are not checked.
        LibelleNavigateur(ua);
        NavigateurNonSupporte(ua, kEspacePageAccueil);
    }
    TypeUserAgent long_;
    // The header stays Firefox because of "gecko" and "firefox/", and it is not Mozilla, since it
    // does not end with "gecko/" and 8 characters. The version after the first "/" past "gecko/"
    // overflows, so it becomes 0.
    ParserUserAgent("Mozilla/5.0 (X11; Linux) Gecko/20100101 Firefox/" + std::string(100000, '7'), long_);
    EXPECT_EQ(long_.Navigateur, nvFirefox);
    EXPECT_EQ(long_.Version, 0);  // past the range of a double
}

}  // namespace
