/*
 * Checks and formats the text of settings values: yes/no words, TCP ports, IPv4 addresses or host
 * names and bounded decimal integers, and builds the quoted, length-limited notice that names a
 * refused value. RaisonRefusPort holds the port rules, and PortReglage only asks whether its
 * reason is empty. Both numeric checks go through EntierReglage. AvisRefusReglage passes the value
 * to CitationValeurReglage, which falls back to CitationReglage. No function keeps state between
 * calls.
 */
#include "platform/text/valeurs_reglages.h"

#include <array>
#include <charconv>

#include "platform/network/reseau_ipv4.h"

namespace plateforme {

namespace {

// Only Texte's ASCII capitals are folded, so Mot must already be lowercase, as every word of
// kMotsOui and kMotsNon is; "OUI" matches "oui".
bool EgalMotReglage(std::string_view Texte, std::string_view Mot) {
    if (Texte.size() != Mot.size()) return false;
    for (std::size_t i = 0; i < Texte.size(); ++i) {
        char c = Texte[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
        if (c != Mot[i]) return false;
    }
    return true;
}

constexpr std::array<std::string_view, 4> kMotsOui = {"1", "oui", "true", "vrai"};
constexpr std::array<std::string_view, 4> kMotsNon = {"0", "non", "false", "faux"};

}  // namespace

// Spaces and tabs are stripped at both ends first, so " Vrai\t" gives true; Valeur is written only
// when the function returns true.
bool BooleenReglage(std::string_view Texte, bool& Valeur) {
    while (!Texte.empty() && (Texte.front() == ' ' || Texte.front() == '\t'))
        Texte.remove_prefix(1);
    while (!Texte.empty() && (Texte.back() == ' ' || Texte.back() == '\t'))
        Texte.remove_suffix(1);
    for (const std::string_view mot : kMotsOui)
        if (EgalMotReglage(Texte, mot)) {
            Valeur = true;
            return true;
        }
    for (const std::string_view mot : kMotsNon)
        if (EgalMotReglage(Texte, mot)) {
            Valeur = false;
            return true;
        }
    return false;
}

std::string CitationReglage(std::string_view Texte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string c = "\"";
    // Stops at kLongueurCitationReglage bytes; "..." is added only when the text is longer, so a
    // text of exactly that length is quoted whole.
    for (std::size_t i = 0; i < Texte.size() && i < kLongueurCitationReglage; ++i) {
        const auto o = static_cast<unsigned char>(Texte[i]);
        // Bytes below 0x20 and DEL become four characters: a line feed 0x0A gives "\x0A" (high
        // nibble 0, low nibble A). Bytes from 0x80 up are copied unchanged.
        if (o < 0x20 || o == 0x7F) {
            c += "\\x";
            c += kHex[o >> 4];
            c += kHex[o & 15];
        } else {
            c += static_cast<char>(o);
        }
    }
    if (Texte.size() > kLongueurCitationReglage) c += "...";
    return c + "\"";
}

std::string CitationValeurReglage(std::string_view Texte) {
    // A carriage return, line feed or "=" anywhere, even past the quoting limit, replaces the
    // whole quotation with the fixed notice.
    if (Texte.find_first_of("\r\n=") != std::string_view::npos)
        return "(valeur non cit\xe9"
               "e : elle tient une fin de ligne ou un \"=\")";
    return CitationReglage(Texte);
}

namespace {

bool ChiffreReglage(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool PortReglage(std::string_view Texte) {
    return RaisonRefusPort(Texte).empty();
}

std::string RaisonRefusPort(std::string_view Texte) {
    static const std::string kNombreOuNom = "un port est un nombre de 1 \xe0 65535 ou un nom de service";
    if (Texte.empty()) return "vide : " + kNombreOuNom;
    // A sign or digit first marks a number attempt; "+80" and "-1" end at the range refusal
    // because only a leading digit goes on to EntierReglage.
    if (ChiffreReglage(Texte.front()) || Texte.front() == '-' || Texte.front() == '+') {
        std::int64_t port = 0;
        // Only an all-digit text of two or more characters gets the leading-zero reason: "080"
        // does, while "0" falls through to the range refusal.
        if (Texte.front() == '0' && Texte.size() > 1 &&
            Texte.find_first_not_of("0123456789") == std::string_view::npos)
            return "un num\xe9ro de port ne commence pas par un z\xe9ro";
        // The five-character cap bounds the spelling; EntierReglage then enforces 1 to 65535, so
        // "65535" passes and "65536" is refused.
        if (Texte.size() <= 5 && ChiffreReglage(Texte.front()) && EntierReglage(Texte, 1, 65535, port))
            return "";
        return "pas un port de 1 \xe0 65535";
    }
    // A name: the one the listener and the transport would look up.
    if (Texte.size() > kLongueurNomServiceMax || !PortService(Texte, "tcp"))
        return "nom de service inconnu du syst\xe8me : " + kNombreOuNom;
    return "";
}

namespace {

// Four decimal groups 0 to 255 without leading zero.
bool QuadrupletReglage(std::string_view Texte) {
    // Each of the first three groups must end at a dot, and the fourth is all that remains;
    // "1.2.3.4.5" fails because its last group "4.5" holds a non-digit.
    for (int groupe = 0; groupe < 4; ++groupe) {
        const std::size_t point = Texte.find('.');
        const std::string_view g = groupe < 3 ? Texte.substr(0, point) : Texte;
        if (groupe < 3 && point == std::string_view::npos) return false;
        // At most three digits keeps valeur below 1000 before the 255 check; a lone "0" is
        // allowed, "00" and "010" are not.
        if (g.empty() || g.size() > 3 || (g.size() > 1 && g.front() == '0')) return false;
        int valeur = 0;
        for (const char c : g) {
            if (!ChiffreReglage(c)) return false;
            valeur = valeur * 10 + (c - '0');
        }
        if (valeur > 255) return false;
        if (groupe < 3) Texte.remove_prefix(point + 1);
    }
    return true;
}

}  // namespace

bool AdresseReglage(std::string_view Texte) {
    if (QuadrupletReglage(Texte)) return true;
    if (Texte.empty() || Texte.size() > kLongueurNomHoteMax) return false;
    std::string_view dernier;
    while (true) {
        const std::size_t point = Texte.find('.');
        const std::string_view etiquette = Texte.substr(0, point);
        // An empty label catches a leading, trailing or doubled dot.
        if (etiquette.empty() || etiquette.size() > 63 || etiquette.front() == '-' || etiquette.back() == '-')
            return false;
        for (const char c : etiquette)
            if (!ChiffreReglage(c) && c != '-' && c != '_' && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z'))
                return false;
        dernier = etiquette;
        if (point == std::string_view::npos) break;
        Texte.remove_prefix(point + 1);
    }
    // A last label that the address parser reads as a number (decimal, octal or "0x" hexadecimal) makes
    // the whole text an address for the resolver.
    if (dernier.size() >= 2 && dernier[0] == '0' && (dernier[1] | 0x20) == 'x')
        return dernier.find_first_not_of("0123456789abcdefABCDEF", 2) != std::string_view::npos;
    // An all-digit last label, as in "127.1", is refused; one non-digit character, as in "host1a",
    // is enough to accept.
    for (const char c : dernier)
        if (!ChiffreReglage(c)) return true;
    return false;
}

bool EntierReglage(std::string_view Texte, std::int64_t Min, std::int64_t Max, std::int64_t& Valeur) {
    std::int64_t v = 0;
    const char* fin = Texte.data() + Texte.size();
    const auto [p, erreur] = std::from_chars(Texte.data(), fin, v);
    // from_chars takes a leading "-" but neither "+" nor blanks; p != fin rejects trailing
    // characters such as "12a", and a number too large for int64 sets erreur.
    if (Texte.empty() || erreur != std::errc() || p != fin || v < Min || v > Max) return false;
    Valeur = v;
    return true;
}

std::string AvisRefusReglage(std::string_view Qui, std::string_view Valeur, std::string_view Regle,
                             std::string_view Garde) {
    return std::string(Qui) + " " + CitationValeurReglage(Valeur) + " refus\xe9 (" + std::string(Regle) +
           ") ; " + std::string(Garde) +
           " gard\xe9"
           "e";
}

std::string_view SansMarqueOrdreOctets(std::string_view Texte) {
    // Only one mark is removed, and only at the very start; the returned view points into the
    // caller's text.
    if (Texte.starts_with("\xEF\xBB\xBF")) Texte.remove_prefix(3);
    return Texte;
}

}  // namespace plateforme
