/*
 * Byte-level text and path helpers for the HTTP connection: percent-decoding of a URL or a query
 * value, slash swapping and dot-component resolution of paths, a directory test, reading a UTF-8
 * query value as CP1252, HTML escaping and ASCII case folding. The functions keep no state. The
 * two helpers in the anonymous namespace are shared: ValeurHexa by both decoders, MinusculeAscii
 * by the case functions. ExtractURLEncodedValue matches names through EgalSansCasse. Apart from
 * DirExists and the out-parameter of ExtractURLEncodedValue, each function reads a view and
 * returns a new string.
 */
#include "webserver/http/outils_http.h"

#include <vector>

#include "foundation/system/directory.h"
#include "i18n/entites_html_par_defaut.h"
#include "platform/text/texte_cp1252.h"

namespace {

// Gives 0 to 15 for a hexadecimal digit in either case and -1 for anything else. Callers test the
// sign to learn whether the character was a digit.
int ValeurHexa(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Folds only A to Z. Bytes past ASCII, such as 0xC9, stay as they are, so the case tests never
// depend on a locale.
char MinusculeAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string UrlDecode(std::string_view Url) {
    std::string resultat;
    resultat.reserve(Url.size());
    std::size_t i = 0;
    while (i < Url.size()) {
        // The '%' needs two more characters. For "a%4", at i = 1 the size 3 minus 1 is 2, below 3,
        // so the '%' and the "4" are copied one by one by the else branch.
        if (Url[i] == '%' && Url.size() - i >= 3) {
            int valeur = 0;
            // Digits are accumulated until a non-digit stops the loop, so "%4z" gives 4 and "%zz"
            // gives 0. The three characters are consumed either way.
            for (std::size_t j = i + 1; j < i + 3; ++j) {
                const int chiffre = ValeurHexa(Url[j]);
                if (chiffre < 0) break;
                valeur = valeur * 16 + chiffre;
            }
            // Worked example: "%41" gives 4 * 16 + 1 = 65, the byte 'A'.
            resultat.push_back(static_cast<char>(valeur));
            i += 3;
        } else {
            resultat.push_back(Url[i]);
            ++i;
        }
    }
    return resultat;
}

std::string UnixPathToDosPath(std::string_view Chemin) {
    std::string resultat(Chemin);
    for (char& c : resultat)
        if (c == '/') c = '\\';
    return resultat;
}

std::string DosPathToUnixPath(std::string_view Chemin) {
    std::string resultat(Chemin);
    for (char& c : resultat)
        if (c == '\\') c = '/';
    return resultat;
}

std::string AbsolutisePath(std::string_view Chemin) {
    // These inputs resolve to nothing or to the root and are answered before the split. The split
    // reads front(), so it needs a non-empty view.
    if (Chemin.empty() || Chemin == "." || Chemin == "..") return {};
    if (Chemin == "/" || Chemin == "/.") return "/";
    // The size test leaves "/." to the line above. Here "/a/." becomes "/a" before splitting.
    if (Chemin.size() > 2 && Chemin.substr(Chemin.size() - 2) == "/.") Chemin.remove_suffix(2);
    const bool absolu = Chemin.front() == '/';
    std::string_view reste = absolu ? Chemin.substr(1) : Chemin;
    std::vector<std::string_view> composants;
    while (true) {
        const std::size_t barre = reste.find('/');
        const std::string_view composant = reste.substr(0, barre);
        // A ".." removes the last kept component. With nothing kept it only drops itself, so
        // "/../a" gives "/a" and "a/../b" gives "b".
        if (composant == "..") {
            if (!composants.empty()) composants.pop_back();
        } else if (composant != ".") {
            composants.push_back(composant);
        }
        // The last component is handled before the loop ends: find returns npos and substr(0,
        // npos) took the whole rest.
        if (barre == std::string_view::npos) break;
        reste.remove_prefix(barre + 1);
    }
    // Components are joined with single slashes. "/a/b/../" keeps "a" and "" and gives "/a/".
    std::string resultat = absolu ? "/" : "";
    for (std::size_t i = 0; i < composants.size(); ++i) {
        if (i > 0) resultat += '/';
        resultat += composants[i];
    }
    return resultat;
}

bool DirExists(const std::string& Chemin) {
    std::string nom = Chemin;
    // One final slash is removed, but never from the lone root "/", whose size is 1.
    if (nom.size() > 1 && nom.back() == '/') nom.pop_back();
    // An empty path is refused here without asking TDirectory.
    if (nom.empty()) return false;
    return TDirectory::Existe(nom);
}

// Pairs are scanned left to right and the first match wins, so in "a=1&B=2&b=3" the name "b" gives
// "2". A pair without '=' never matches.
bool ExtractURLEncodedValue(std::string_view Texte, std::string_view Nom, std::string& Valeur) {
    // Cleared first, so that a false result leaves Valeur empty whatever it held.
    Valeur.clear();
    while (true) {
        const std::size_t et = Texte.find('&');
        const std::string_view paire = Texte.substr(0, et);
        const std::size_t egal = paire.find('=');
        // The name is everything before the first '='. "ab=1" does not match "a", because
        // EgalSansCasse first compares lengths.
        if (egal != std::string_view::npos && EgalSansCasse(paire.substr(0, egal), Nom)) {
            const std::string_view brut = paire.substr(egal + 1);
            Valeur.reserve(brut.size());
            for (std::size_t i = 0; i < brut.size(); ++i) {
                // A run without '+' or '%' is copied at once (a plain scan: find_first_of looks each
                // character up in the set, several times slower on the long coded payloads).
                std::size_t fin = i;
                while (fin < brut.size() && brut[fin] != '+' && brut[fin] != '%')
                    ++fin;
                if (fin != i) {
                    Valeur.append(brut.substr(i, fin - i));
                    // Set to fin - 1 because the loop's ++i then lands on fin, the '+' or '%' that
                    // ended the run.
                    i = fin - 1;
                    continue;
                }
                // A '%' is decoded only when two hexadecimal digits follow it. Otherwise it is
                // copied, and the characters after it are copied as the next run, so "%zz%4" stays
                // as it is.
                if (brut[i] == '+') {
                    Valeur.push_back(' ');
                } else if (brut[i] == '%' && i + 2 < brut.size() && ValeurHexa(brut[i + 1]) >= 0 &&
                           ValeurHexa(brut[i + 2]) >= 0) {
                    // Worked example: "%41" gives 4 * 16 + 1 = 65. The i += 2 below, plus the
                    // loop's ++i, steps past both digits.
                    Valeur.push_back(
                        static_cast<char>(ValeurHexa(brut[i + 1]) * 16 + ValeurHexa(brut[i + 2])));
                    i += 2;
                } else {
                    Valeur.push_back(brut[i]);
                }
            }
            return true;
        }
        // No '&' is left after a pair that does not match, so the text is exhausted. An empty
        // Texte is one empty pair and gives false.
        if (et == std::string_view::npos) return false;
        Texte.remove_prefix(et + 1);
    }
}

std::optional<std::string> LectureUtf8EnCp1252(std::string_view Texte) {
    std::string sortie;
    sortie.reserve(Texte.size());
    // Set by any byte of 0x80 or more. An all-ASCII text reads the same in both encodings, so it
    // gives nullopt at the end.
    bool horsAscii = false;
    std::size_t i = 0;
    while (i < Texte.size()) {
        const auto o = static_cast<unsigned char>(Texte[i]);
        if (o < 0x80) {
            sortie += static_cast<char>(o);
            ++i;
            continue;
        }
        horsAscii = true;
        // The length of the sequence by its first byte and the least code point that needs that length: a
        // smaller one written longer (an overlong form) hides a character from a comparison of bytes.
        std::size_t suite = 0;
        char32_t point = 0;
        char32_t minimum = 0;
        // 0xC2 to 0xDF start two bytes with 5 payload bits. C0 and C1 could only encode points
        // below 0x80, so they fall to the refusal.
        if (o >= 0xC2 && o <= 0xDF) {
            suite = 1;
            point = o & 0x1F;
            minimum = 0x80;
        } else if (o >= 0xE0 && o <= 0xEF) {
            suite = 2;
            point = o & 0x0F;
            minimum = 0x800;
        } else if (o >= 0xF0 && o <= 0xF4) {
            suite = 3;
            point = o & 0x07;
            minimum = 0x10000;
        } else {
            return std::nullopt;  // a continuation byte first, C0, C1 or F5 to FF
        }
        // Enough bytes must follow the lead byte. "\xE2\x82" at i = 0 leaves 1 byte for a suite of
        // 2 and is refused.
        if (Texte.size() - i - 1 < suite) return std::nullopt;
        for (std::size_t k = 1; k <= suite; ++k) {
            const auto c = static_cast<unsigned char>(Texte[i + k]);
            if ((c & 0xC0) != 0x80) return std::nullopt;
            // Each continuation byte adds 6 bits. C3 89 gives (0x03 << 6) | 0x09 = 0xC9.
            point = (point << 6) | (c & 0x3F);
        }
        // E0 83 89 decodes to 0xC9, below the three-byte minimum of 0x800, and is refused as
        // overlong. ED A0 80 gives 0xD800, a surrogate, and is refused too.
        if (point < minimum || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) return std::nullopt;
        const char octet = plateforme::UnicodeVersCp1252(point);
        if (octet == '?') return std::nullopt;  // "?" is ASCII: a character past it that CP1252 lacks
        sortie += octet;
        i += suite + 1;
    }
    if (!horsAscii) return std::nullopt;
    return sortie;
}

std::string TextToHtmlText(std::string_view Texte) {
    const TEntitesHtml& entites = EntitesHtmlParDefaut();
    std::string resultat;
    // Reserves a quarter more than the input for the entities that lengthen it. Growth past that
    // is left to the string.
    resultat.reserve(Texte.size() + Texte.size() / 4);
    bool apresBlanc = false;
    for (const char c : Texte) {
        const auto octet = static_cast<unsigned char>(c);
        // apresBlanc only records whether the previous input byte was a space. A tab therefore
        // ends a run: " \t " gives " &nbsp; ", the second blank staying plain.
        const bool blanc = c == ' ';
        switch (c) {
            case '<':
                resultat += "&lt;";
                break;
            case '>':
                resultat += "&gt;";
                break;
            case '&':
                resultat += "&amp;";
                break;
            case '"':
                resultat += "&#34;";
                break;
            case '\'':
                resultat += "&#39;";
                break;
            case '\t':
                resultat += "&nbsp;";
                break;
            case '\n':
                resultat += "\n<BR>";
                break;
            case ' ':
                resultat += apresBlanc ? "&nbsp;" : " ";
                break;
            default:
                // Bytes of 160 or more are looked up in the entity table, so 233 gives "&eacute;".
                // An empty entity means the table has none, and the byte is copied, as are bytes
                // below 160 such as 0x80 and '\r'.
                if (octet >= 160) {
                    const std::string_view entite = entites.EntiteCode(octet);
                    if (!entite.empty()) {
                        resultat += entite;
                        break;
                    }
                }
                resultat.push_back(c);
                break;
        }
        apresBlanc = blanc;
    }
    return resultat;
}

std::string MinusculesAscii(std::string_view Texte) {
    std::string resultat(Texte);
    for (char& c : resultat)
        c = MinusculeAscii(c);
    return resultat;
}

bool EgalSansCasse(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    for (std::size_t i = 0; i < A.size(); ++i)
        if (MinusculeAscii(A[i]) != MinusculeAscii(B[i])) return false;
    return true;
}

bool CommenceSansCasse(std::string_view Texte, std::string_view Prefixe) {
    // When Texte is shorter than Prefixe, the answer is false before any comparison.
    return Texte.size() >= Prefixe.size() && EgalSansCasse(Texte.substr(0, Prefixe.size()), Prefixe);
}

