/*
 * Parses a User-Agent header into a browser code, a version and a system code. It also keeps a
 * table of minimum versions keyed by space, system, browser and a fourth byte, which
 * NavigateurNonSupporte checks and ComposerListeNavigateursSupportes lists as HTML. The table
 * lives in gTable, created and filled on first use by Table() or CreerTableNavigateurs and
 * destroyed by DetruireTableNavigateurs. The record gTable points to serves as the buffer of every
 * add, lookup and walk, so each of these calls rewrites what the others read. Browser and system
 * names come from fixed arrays indexed by the low seven bits of their codes.
 */
#include "webserver/http/navigateurs.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>

#include "dataengines/xi/xi.h"
#include "foundation/text/texte_nombre.h"

namespace {

// A row of the minimum-version table. Short texts: a length byte, then the characters.
struct TArticleVersionNavigateur {
    // The four key bytes are compared one byte each in this order (CreerTableNavigateurs); every
    // row RemplirTable adds has Quatrieme 0.
    std::uint8_t Espace;
    std::uint8_t Systeme;
    std::uint8_t Navigateur;
    std::uint8_t Quatrieme;
    // The value NavigateurNonSupporte compares the parsed version with; a lookup that finds no row
    // answers 0 instead.
    double VersionMinimale;
    // A length byte, then at most 100 characters; Message holds at most 200.
    std::uint8_t Lien[101];
    std::uint8_t Message[201];
};
// The record size given to XiCreerTable; the assert keeps the struct within it, so clearing
// kTailleArticle bytes before each use covers every field and the padding.
constexpr std::int32_t kTailleArticle = 320;
static_assert(sizeof(TArticleVersionNavigateur) <= kTailleArticle);

// Null until CreerTableNavigateurs runs, and again after DetruireTableNavigateurs.
TArticleVersionNavigateur* gTable = nullptr;

// Truncates to Maximum characters, so a 150-character link keeps its first 100 with length byte
// 100; the field must be Maximum + 1 bytes long and Maximum at most 255.
void EcrireChaineCourte(std::uint8_t* Champ, std::size_t Maximum, std::string_view Texte) {
    const std::size_t n = std::min(Maximum, Texte.size());
    Champ[0] = static_cast<std::uint8_t>(n);
    std::memcpy(Champ + 1, Texte.data(), n);
}

// Reads back as many characters as the length byte says; no terminator is needed.
std::string LireChaineCourte(const std::uint8_t* Champ) {
    return std::string(reinterpret_cast<const char*>(Champ + 1), Champ[0]);
}

// Creates and fills the table on first use, so callers need not call CreerTableNavigateurs
// themselves.
TArticleVersionNavigateur* Table() {
    if (gTable == nullptr) CreerTableNavigateurs();
    return gTable;
}

// The current engines first, with the versions that run the spaces' client (a script of 2020's language
// level: optional chaining, nullish merging, big integers), then the rows of the older browsers.
void RemplirTable() {
    constexpr const char* kMicrosoft = "https://www.microsoft.com/windows/internet-explorer/";
    constexpr const char* kMozilla = "https://www.mozilla.org/";
    constexpr const char* kNetscape = "https://netscape.aol.com/";
    constexpr const char* kCamino = "https://caminobrowser.org/";
    constexpr const char* kChromium = "https://www.chromium.org/";
    constexpr const char* kSafari = "https://www.apple.com/safari/";
    constexpr const char* kDerives = "Chrome, Edge, Opera, Brave, Vivaldi";
    constexpr const char* kWebKit = "navigateurs WebKit";
    constexpr std::uint8_t e = kEspacePageAccueil;
    struct TMoteur {
        std::uint8_t Systeme;
        bool Safari;  // Safari, or a WebKit browser announcing its version like it
        const char* MessageSafari;
    };
    // One row set per system, and Windows has no nvSafari row; seInconnu gets rows too, so an
    // agent whose system was not recognised can still pass.
    static constexpr TMoteur kMoteurs[] = {{seWindows, false, ""},
                                           {seMacintosh, true, ""},
                                           {seLinux, true, kWebKit},
                                           {seUnix, true, kWebKit},
                                           {seInconnu, true, ""}};
    for (const TMoteur& m : kMoteurs) {
        AjouterVersionMinimaleNavigateur(e, m.Systeme, nvChromium, kDerives, kChromium, kVersionChromium, 0);
        AjouterVersionMinimaleNavigateur(e, m.Systeme, nvFirefox, "", kMozilla, kVersionFirefox, 0);
        if (m.Safari)
            AjouterVersionMinimaleNavigateur(e, m.Systeme, nvSafari, m.MessageSafari, kSafari, kVersionSafari,
                                             0);
    }
    // The older browsers have rows only on the systems listed; for any other pair
    // VersionMinimaleNavigateur returns 0, which NavigateurNonSupporte counts as unsupported.
    AjouterVersionMinimaleNavigateur(e, seWindows, nvInternetExplorer, "", kMicrosoft, 6.0, 0);
    AjouterVersionMinimaleNavigateur(e, seWindows, nvMozilla, "", kMozilla, 1.7, 0);
    AjouterVersionMinimaleNavigateur(e, seWindows, nvNetscape, "", kNetscape, 8.0, 0);
    AjouterVersionMinimaleNavigateur(e, seMacintosh, nvCamino, "\xE0 partir de Mac OS 10.2", kCamino, 1.0, 0);
    AjouterVersionMinimaleNavigateur(e, seMacintosh, nvNetscape, "\xE0 partir de Mac OS 9", kNetscape, 9.0,
                                     0);
    AjouterVersionMinimaleNavigateur(e, seLinux, nvIceweasel, "", "", 1.0, 0);
    AjouterVersionMinimaleNavigateur(e, seLinux, nvMozilla, "", kMozilla, 1.7, 0);
}

bool Contient(std::string_view Texte, std::string_view Mot) {
    return Texte.find(Mot) != std::string_view::npos;
}

// The version read just after Mot, 0 when Mot is missing.
double VersionApres(std::string_view Texte, std::string_view Mot) {
    const std::size_t p = Texte.find(Mot);
    return p == std::string_view::npos ? 0 : LireVersionNumerique(Texte, p + Mot.size());
}

}  // namespace

// Reads from Position the longest run of digits with at most one '.' or ',' (written as '.'),
// stopping at any other character: "17.4.1 mobile" gives 17.4 and "3,5)" gives 3.5. An empty run,
// or one from_chars cannot read to its end, gives 0.
double LireVersionNumerique(std::string_view Texte, std::size_t Position) {
    std::string nombre;
    bool separateur = false;
    for (std::size_t i = Position; i < Texte.size(); ++i) {
        const char c = Texte[i];
        if (c >= '0' && c <= '9') {
            nombre += c;
        } else if ((c == '.' || c == ',') && !separateur) {
            separateur = true;
            nombre += '.';
        } else {
            break;
        }
    }
    double valeur = 0;
    const auto r = std::from_chars(nombre.data(), nombre.data() + nombre.size(), valeur);
    if (nombre.empty() || r.ec != std::errc{} || r.ptr != nombre.data() + nombre.size()) return 0;
    return valeur;
}

void ParserUserAgent(std::string_view Texte, TypeUserAgent& UserAgent) {
    // Matching runs on an ASCII-lowercased copy, so every test below ignores case; the text stored
    // in UserAgent is the unchanged Texte.
    std::string u(Texte);
    for (char& c : u)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const std::string_view U = u;

    const bool safari = Contient(U, "safari");
    // gecko holds only without safari, so an agent naming both engines counts as safari.
    const bool gecko = Contient(U, "gecko") && !safari;
    const bool opera = Contient(U, "opera");
    const bool ie = Contient(U, "msie") && !opera && !Contient(U, "webtv");
    // A gecko agent whose text ends in "gecko/" followed by exactly eight characters; any product
    // token after those eight makes it not mozilla.
    const bool mozilla = gecko && U.size() >= 14 && U.substr(U.size() - 14, 6) == "gecko/";
    // Without gecko, an agent naming "mozilla" counts only when none of the other products or
    // markers listed appears.
    const bool netscape = (gecko && Contient(U, "netscape")) ||
                          (!gecko && Contient(U, "mozilla") && !opera && !safari && !Contient(U, "spoofer") &&
                           !Contient(U, "compatible") && !Contient(U, "webtv") && !Contient(U, "hotjava "));
    // Chromium and the browsers built on it (Chrome, Edge, Opera, Brave...), which also announce Safari;
    // Firefox on iOS, a WebKit browser announcing Safari.
    const bool chromium =
        Contient(U, "chrome/") || Contient(U, "chromium/") || Contient(U, "crios/") || Contient(U, "edgios/");
    // Set only when no chromium token is present.
    const bool firefoxIos = !chromium && Contient(U, "fxios/");
    const bool firefox = (gecko && Contient(U, "firefox/")) || firefoxIos;
    const bool iceweasel = gecko && Contient(U, "iceweasel/");
    const bool camino = gecko && Contient(U, "camino/");

    // The first true flag in this order picks the code, and nvAucun stays when none holds;
    // chromium comes first because its agents also name safari, which would otherwise catch them.
    std::uint8_t navigateur = nvAucun;
    if (chromium)
        navigateur = nvChromium;
    else if (firefoxIos)
        navigateur = nvFirefox;
    else if (safari)
        navigateur = nvSafari;
    else if (ie)
        navigateur = nvInternetExplorer;
    else if (mozilla)
        navigateur = nvMozilla;
    else if (netscape)
        navigateur = nvNetscape;
    else if (firefox)
        navigateur = nvFirefox;
    else if (iceweasel)
        navigateur = nvIceweasel;
    else if (camino)
        navigateur = nvCamino;

    double version = 0;
    if (chromium) {
        // Takes the version from the first of the four tokens present, in this order:
        // "chrome/120.0.6099" gives 120.0.
        for (const std::string_view mot : {"chrome/", "chromium/", "crios/", "edgios/"})
            if (Contient(U, mot)) {
                version = VersionApres(U, mot);
                break;
            }
    } else if (firefoxIos) {
        version = VersionApres(U, "fxios/");
    } else if (gecko && !mozilla) {
        // The version follows the first '/' after "gecko/": in "gecko/20100101 firefox/115.0" that
        // is the slash of "firefox/", giving 115.0; with no later slash it stays 0.
        const std::size_t g = U.find("gecko/");
        if (g != std::string_view::npos) {
            const std::size_t barre = U.find('/', g + 6);
            if (barre != std::string_view::npos) version = LireVersionNumerique(U, barre + 1);
        }
    } else if (mozilla) {
        // "rv:1.7.12)" gives 1.7.
        version = VersionApres(U, "rv:");
    } else if (ie) {
        version = VersionApres(U, "msie ");
    } else if (safari) {
        // Safari's own version; the number after "safari/" is its engine's build.
        version = VersionApres(U, "version/");
    }

    // Windows needs "win" plus one of the markers, so "windows nt 10.0" matches through "nt";
    // systems are tried in this order, so an agent naming both "mac" and "linux" counts as
    // Macintosh.
    const bool windows =
        Contient(U, "win") && (Contient(U, "95") || Contient(U, "98") || Contient(U, "nt") ||
                               Contient(U, "win32") || Contient(U, "32bit") || Contient(U, "xp"));
    std::uint8_t systeme = seInconnu;
    if (windows)
        systeme = seWindows;
    else if (Contient(U, "mac"))
        systeme = seMacintosh;
    else if (Contient(U, "linux"))
        systeme = seLinux;
    else if (Contient(U, "unix") || Contient(U, "sunos") || Contient(U, "bsd") || Contient(U, "x11"))
        systeme = seUnix;

    // Every call writes all four fields; Version 0 means no version could be read.
    UserAgent.Texte = std::string(Texte);
    UserAgent.Navigateur = navigateur;
    UserAgent.Version = version;
    UserAgent.Systeme = systeme;
}

void NomNavigateur(std::uint8_t Code, std::string& Texte) {
    static const char* const noms[] = {
        "",          "Internet Explorer", "Netscape", "Mozilla", "Firefox", "Iceweasel", "Safari",
        "Konqueror", "Omniweb",           "Opera",    "Icab",    "Aol",     "Camino",    "Chromium"};
    // Only the low seven bits index the names; a code past the array leaves Texte as it was, so
    // the returning overload gives an empty string.
    const std::uint8_t c = Code & 0x7F;
    if (c < std::size(noms)) Texte = noms[c];
}

std::string NomNavigateur(std::uint8_t Code) {
    std::string texte;
    NomNavigateur(Code, texte);
    return texte;
}

std::string LibelleNavigateur(const TypeUserAgent& UserAgent) {
    std::string texte = NomNavigateur(UserAgent.Navigateur);
    // Appends the version only when the name is known and the version positive; an unknown browser
    // gives an empty label even with a version.
    if (!texte.empty() && UserAgent.Version > 0)
        texte += " " + detail::TexteNombreGeneralLocal(UserAgent.Version);
    return texte;
}

void NomSystemeExploitation(std::uint8_t Code, std::string& Texte) {
    static const char* const noms[] = {"Inconnu", "Windows", "Macintosh", "Unix", "Linux"};
    // Same masking as NomNavigateur; a code past the five names leaves Texte unchanged.
    const std::uint8_t c = Code & 0x7F;
    if (c < std::size(noms)) Texte = noms[c];
}

std::string NomSystemeExploitation(std::uint8_t Code) {
    std::string texte;
    NomSystemeExploitation(Code, texte);
    return texte;
}

std::string LibelleSystemeExploitation(const TypeUserAgent& UserAgent) {
    return NomSystemeExploitation(UserAgent.Systeme);
}

void CreerTableNavigateurs() {
    // Does nothing when the table already exists.
    if (gTable != nullptr) return;
    TArticleVersionNavigateur* h = nullptr;
    XiCreerTable(h, 0, kTailleArticle, 1);
    // Key 1 is built from four one-byte fields in the order Espace, Systeme, Navigateur,
    // Quatrieme, each compared with ComparerOctet.
    XiDefinirCle(h, 1, 4, true);
    XiDefinirChampCle(h, 1, 1, &h->Espace, 0, ComparerOctet);
    XiDefinirChampCle(h, 1, 2, &h->Systeme, 0, ComparerOctet);
    XiDefinirChampCle(h, 1, 3, &h->Navigateur, 0, ComparerOctet);
    XiDefinirChampCle(h, 1, 4, &h->Quatrieme, 0, ComparerOctet);
    // Set before RemplirTable, so the adds it makes reach the table through Table() without
    // creating it again.
    gTable = h;
    RemplirTable();
}

void DetruireTableNavigateurs() {
    XiDetruireTable(gTable);
    // Reset so a later Table() call builds and fills a fresh table.
    gTable = nullptr;
}

bool AjouterVersionMinimaleNavigateur(std::uint8_t Espace, std::uint8_t Systeme, std::uint8_t Navigateur,
                                      std::string_view Message, std::string_view Lien, double Version,
                                      std::uint8_t Quatrieme) {
    TArticleVersionNavigateur* h = Table();
    // Clearing the whole record first keeps bytes of an earlier record out of the short texts'
    // unused tails and the padding.
    std::memset(static_cast<void*>(h), 0, kTailleArticle);
    h->Espace = Espace;
    h->Systeme = Systeme;
    h->Navigateur = Navigateur;
    h->Quatrieme = Quatrieme;
    h->VersionMinimale = Version;
    EcrireChaineCourte(h->Lien, 100, Lien);
    EcrireChaineCourte(h->Message, 200, Message);
    return XiAjouter(h);
}

double VersionMinimaleNavigateur(const TypeUserAgent& UserAgent, std::uint8_t Espace,
                                 std::uint8_t Quatrieme) {
    TArticleVersionNavigateur* h = Table();
    std::memset(static_cast<void*>(h), 0, kTailleArticle);
    h->Espace = Espace;
    h->Systeme = UserAgent.Systeme;
    h->Navigateur = UserAgent.Navigateur;
    h->Quatrieme = Quatrieme;
    // Searches key 1 with the four bytes set in the cleared record; a zero XiStatut, or a record
    // whose key bytes differ from those asked for, gives 0, meaning no row.
    XiChercherParCle(h, 1);
    if (XiStatut == 0) return 0;
    if (h->Espace != Espace || h->Systeme != UserAgent.Systeme || h->Navigateur != UserAgent.Navigateur ||
        h->Quatrieme != Quatrieme)
        return 0;
    return h->VersionMinimale;
}

bool NavigateurNonSupporte(const TypeUserAgent& UserAgent, std::uint8_t Espace) {
    const double minimum = VersionMinimaleNavigateur(UserAgent, Espace, 0);
    // Unsupported when no row exists or the version is below the minimum: with a row of 6.0,
    // version 5.5 fails and 7.0 passes, and a version that could not be read (0) fails against any
    // row.
    return minimum == 0 || minimum > UserAgent.Version;
}

bool NavigateurActuel(std::uint8_t Navigateur) {
    // Masks the low seven bits, as NomNavigateur does.
    const std::uint8_t n = Navigateur & 0x7F;
    return n == nvChromium || n == nvFirefox || n == nvSafari;
}

std::string ComposerListeNavigateursSupportes(std::uint8_t Espace, std::uint8_t Systeme,
                                              std::uint8_t Quatrieme, std::string_view Titre,
                                              bool ActuelsSeulement) {
    constexpr const char* fin = "\r\n";
    TArticleVersionNavigateur* h = Table();
    std::string texte;
    bool premier = true;
    // Walks index 0 from its first record, keeping rows of the given space, system and fourth byte
    // and, with ActuelsSeulement, only the three browsers NavigateurActuel accepts.
    for (bool encore = XiPremier(h, 0); encore; encore = XiSuivant(h, 0)) {
        if (h->Espace != Espace || h->Systeme != Systeme || h->Quatrieme != Quatrieme) continue;
        if (ActuelsSeulement && !NavigateurActuel(h->Navigateur)) continue;
        // The opening of the table and the title are written only at the first kept row, so when
        // nothing matches the result is an empty string.
        if (premier) {
            premier = false;
            texte += "<TABLE width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">";
            texte += fin;
            texte += "<TR><TD class=\"Texte12 Gras\">" + std::string(Titre) + "</TD></TR>" + fin;
            texte += "<TR><TD class=\"Texte12\">";
            texte += fin;
        }
        const std::string lien = LireChaineCourte(h->Lien);
        const std::string message = LireChaineCourte(h->Message);
        texte += "&nbsp;-&nbsp;";
        // The name is a link opening a new window only when the row has a link.
        if (!lien.empty())
            texte += "<A href=\"" + lien + "\" target=\"_blank\">" + NomNavigateur(h->Navigateur) + "</A>";
        else
            texte += NomNavigateur(h->Navigateur);
        texte += " version " + detail::TexteNombreGeneralLocal(h->VersionMinimale) + " et suivantes";
        if (!message.empty()) texte += " (" + message + ")";
        texte += fin;
        texte += "<BR>";
        texte += fin;
    }
    // Closes the table only when a row opened it.
    if (!premier) {
        texte += " </TD></TR>";
        texte += fin;
        texte += "</TABLE>";
        texte += fin;
    }
    return texte;
}
