// Browser recognition: the browser, its version and its operating system read from a User-Agent header, the
// table of minimum browser versions per space and system, the support decision and the list of supported
// browsers shown to an unsupported one.
//
// Recognition (ParserUserAgent) works on the header lower-cased (ASCII letters only; other bytes as they
// are), "contains" meaning anywhere:
//   chromium   "chrome/", "chromium/", "crios/" or "edgios/" (Chromium and the browsers built on it, which
//              also announce Safari; Chrome and Edge on iOS)
//   fxios      "fxios/" without chromium (Firefox on iOS, which announces Safari): Firefox
//   gecko      contains "gecko" and not "safari";  safari: "safari";  opera: "opera"
//   ie         "msie", and neither opera nor "webtv"
//   mozilla    gecko, and the text ends with "gecko/" followed by exactly 8 characters
//   netscape   gecko and "netscape"; or, without gecko, "mozilla" and none of opera, safari, "spoofer",
//              "compatible", "webtv", "hotjava "
//   firefox, iceweasel, camino: gecko and "firefox/", "iceweasel/", "camino/"
// Browser code, the first that holds: chromium 13, fxios 4, safari 6, ie 1, mozilla 3, netscape 2, firefox 4,
// iceweasel 5, camino 12, else 0. Version, the first that applies: chromium, the number after the first of
// "chrome/", "chromium/", "crios/", "edgios/" found; fxios, after "fxios/"; gecko without mozilla, the number
// after the first "/" that follows "gecko/"; mozilla, after "rv:"; ie, after "msie "; safari, after
// "version/" (Safari's own version: the number after "safari/" is its engine's build); else 0 (also when the
// word is missing). System: windows when "win" and one of "95", "98", "nt", "win32", "32bit", "xp"; mac
// when "mac" (iOS says "like Mac OS X"); linux when "linux" (Android too); unix when "unix", "sunos",
// "bsd" or "x11"; code, the first that holds: windows 1, mac 2, linux 4, unix 3, else 0. Any length and any
// bytes are accepted.
//
// A version number (LireVersionNumerique) is read from a position: digits, the first "." or "," and the
// digits after it; reading stops at a second separator or any other character. "8.1.3" gives 8.1; an empty
// or invalid text (or one out of the range of a double) gives 0.
//
// Names: NomNavigateur and NomSystemeExploitation ignore the highest bit of the code; a code past the table
// leaves the output text unchanged. Version texts (labels and the supported list) are in the shortest
// decimal form with the locale's decimal separator (foundation/text/texte_nombre.h): 6, 1.7 or 1,7.
//
// The minimum-version table is an in-memory table of the Xi record store (320-byte rows, no row limit, one
// unique key on the four key bytes: space, system, browser, a fourth byte that is 0 everywhere). It is
// process-wide: CreerTableNavigateurs builds it with the rows of this system (space 3, the home page) at
// start-up, DetruireTableNavigateurs frees it at shutdown; the operations below build it on first use when
// start-up did not. Its rows, in order: the current engines with the versions that run the spaces' client,
// for each system (Windows, Macintosh, Linux, Unix, an unrecognised one): Chromium kVersionChromium (its
// derived browsers named in the message), Firefox kVersionFirefox and, except on Windows, Safari
// kVersionSafari ("navigateurs WebKit" on Linux and Unix); then the older browsers: Windows: Internet
// Explorer 6, Mozilla 1.7, Netscape 8; Macintosh: Camino 1 ("à partir de Mac OS 10.2"), Netscape 9 ("à
// partir de Mac OS 9"); Linux: Iceweasel 1 (no link), Mozilla 1.7.
//
// Texts are CP1252. Main thread only: lookups move the table's current record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Browser codes.
inline constexpr std::uint8_t nvAucun = 0;
inline constexpr std::uint8_t nvInternetExplorer = 1;
inline constexpr std::uint8_t nvNetscape = 2;
inline constexpr std::uint8_t nvMozilla = 3;
inline constexpr std::uint8_t nvFirefox = 4;
inline constexpr std::uint8_t nvIceweasel = 5;
inline constexpr std::uint8_t nvSafari = 6;
inline constexpr std::uint8_t nvKonqueror = 7;
inline constexpr std::uint8_t nvOmniweb = 8;
inline constexpr std::uint8_t nvOpera = 9;
inline constexpr std::uint8_t nvIcab = 10;
inline constexpr std::uint8_t nvAol = 11;
inline constexpr std::uint8_t nvCamino = 12;
inline constexpr std::uint8_t nvChromium = 13;

// The first versions of the current engines that run the spaces' client.
inline constexpr double kVersionChromium = 80;
inline constexpr double kVersionFirefox = 78;
inline constexpr double kVersionSafari = 14;

// Operating-system codes.
inline constexpr std::uint8_t seInconnu = 0;
inline constexpr std::uint8_t seWindows = 1;
inline constexpr std::uint8_t seMacintosh = 2;
inline constexpr std::uint8_t seUnix = 3;
inline constexpr std::uint8_t seLinux = 4;

// The space of the home page, the only one the system asks about.
inline constexpr std::uint8_t kEspacePageAccueil = 3;

struct TypeUserAgent {
    std::string Texte;  // the header as received
    std::uint8_t Navigateur = nvAucun;
    double Version = 0;
    std::uint8_t Systeme = seInconnu;
};

void ParserUserAgent(std::string_view Texte, TypeUserAgent& UserAgent);
double LireVersionNumerique(std::string_view Texte, std::size_t Position);

void NomNavigateur(std::uint8_t Code, std::string& Texte);
std::string NomNavigateur(std::uint8_t Code);
// The name, followed by " " and the version when the name is not empty and the version above 0.
std::string LibelleNavigateur(const TypeUserAgent& UserAgent);
void NomSystemeExploitation(std::uint8_t Code, std::string& Texte);
std::string NomSystemeExploitation(std::uint8_t Code);
std::string LibelleSystemeExploitation(const TypeUserAgent& UserAgent);

// The minimum-version table.
void CreerTableNavigateurs();
void DetruireTableNavigateurs();
// Adds a row (Message cut to 200 characters, Lien to 100). False when the four key bytes are already used.
bool AjouterVersionMinimaleNavigateur(std::uint8_t Espace, std::uint8_t Systeme, std::uint8_t Navigateur,
                                      std::string_view Message, std::string_view Lien, double Version,
                                      std::uint8_t Quatrieme);
// The minimum version of the row (Espace, the record's system, the record's browser, Quatrieme); 0 when none.
double VersionMinimaleNavigateur(const TypeUserAgent& UserAgent, std::uint8_t Espace, std::uint8_t Quatrieme);
// True when there is no row for the browser on its system or its version is below the row's.
bool NavigateurNonSupporte(const TypeUserAgent& UserAgent, std::uint8_t Espace);

// The HTML list of the rows of one space, system and fourth byte, in the order they were added (lines end
// with CR LF):
//   <TABLE width="100%" border="0" cellspacing="0" cellpadding="0">
//   <TR><TD class="Texte12 Gras">Titre</TD></TR>
//   <TR><TD class="Texte12">
//   &nbsp;-&nbsp;<A href="lien" target="_blank">Firefox</A> version 1 et suivantes (message)
//   <BR>
//   ... one entry per row ...
//    </TD></TR>
//   </TABLE>
// A row without a link shows the plain name, one without a message no parenthesis. No row: empty text.
// With ActuelsSeulement the rows of the browsers no longer maintained (those kept so that their old versions
// are still recognised) are left out: the list then only recommends current browsers.
std::string ComposerListeNavigateursSupportes(std::uint8_t Espace, std::uint8_t Systeme,
                                              std::uint8_t Quatrieme, std::string_view Titre,
                                              bool ActuelsSeulement = false);
// True for the browsers still maintained: Chromium and those built on it, Firefox, Safari.
bool NavigateurActuel(std::uint8_t Navigateur);
