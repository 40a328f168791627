/*
 * Converts between a colour integer holding red in its low byte and its "#RRGGBB" text.
 * CouleurEnTexte writes the bytes from the low end; TexteEnCouleur puts each digit pair back at
 * the same byte, so six-digit texts round-trip.
 */
#include "webserver/compose/conversion_graphique.h"

#include "foundation/text/code_page_erreur.h"

namespace {

// Digit value in either case, or -1 for any other character, which TexteEnCouleur rejects.
int ValeurHexa(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string TMethodesConversionGraphique::CouleurEnTexte(std::uint32_t Couleur) {
    static constexpr char kChiffres[] = "0123456789ABCDEF";
    std::string texte = "#";
    for (int octet = 0; octet < 3; ++octet) {
        // The top byte is never written; 0x00123456 gives "#563412".
        const std::uint32_t v = (Couleur >> (8 * octet)) & 0xFF;
        texte += kChiffres[v >> 4];
        texte += kChiffres[v & 0xF];
    }
    return texte;
}

std::uint32_t TMethodesConversionGraphique::TexteEnCouleur(std::string_view Texte) {
    std::string chiffres;
    for (char c : Texte)
        if (c != '#') chiffres += c;
    if (chiffres.size() != 6) throw EConvertError("'" + std::string(Texte) + "' is not a valid colour");
    std::uint32_t couleur = 0;
    for (int octet = 0; octet < 3; ++octet) {
        const int fort = ValeurHexa(chiffres[static_cast<std::size_t>(2 * octet)]);
        const int faible = ValeurHexa(chiffres[static_cast<std::size_t>(2 * octet + 1)]);
        if (fort < 0 || faible < 0) throw EConvertError("'" + std::string(Texte) + "' is not a valid colour");
        couleur |= static_cast<std::uint32_t>(fort * 16 + faible) << (8 * octet);
    }
    return couleur;
}
