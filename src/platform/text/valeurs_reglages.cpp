#include "platform/text/valeurs_reglages.h"

#include <array>

namespace plateforme {

namespace {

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
    for (std::size_t i = 0; i < Texte.size() && i < kLongueurCitationReglage; ++i) {
        const auto o = static_cast<unsigned char>(Texte[i]);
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

std::string_view SansMarqueOrdreOctets(std::string_view Texte) {
    if (Texte.starts_with("\xEF\xBB\xBF")) Texte.remove_prefix(3);
    return Texte;
}

}  // namespace plateforme
