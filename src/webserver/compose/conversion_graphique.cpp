#include "webserver/compose/conversion_graphique.h"

#include <algorithm>

#include "foundation/text/code_page_erreur.h"

namespace {

constexpr std::int32_t kMaxTLS = 240;
constexpr std::int32_t kMaxRVB = 255;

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

TTeinteLuminositeSaturation CouleurVersTLS(std::uint32_t Couleur) {
    const std::int32_t r = static_cast<std::int32_t>(Couleur & 0xFF);
    const std::int32_t v = static_cast<std::int32_t>((Couleur >> 8) & 0xFF);
    const std::int32_t b = static_cast<std::int32_t>((Couleur >> 16) & 0xFF);
    const std::int32_t maxi = std::max({r, v, b});
    const std::int32_t mini = std::min({r, v, b});
    TTeinteLuminositeSaturation tls{};
    tls.Luminosite = ((maxi + mini) * kMaxTLS + kMaxRVB) / (2 * kMaxRVB);
    if (maxi == mini) {
        tls.Saturation = 0;
        tls.Teinte = kMaxTLS * 2 / 3;
        return tls;
    }
    const std::int32_t ecart = maxi - mini;
    if (tls.Luminosite <= kMaxTLS / 2)
        tls.Saturation = (ecart * kMaxTLS + (maxi + mini) / 2) / (maxi + mini);
    else
        tls.Saturation = (ecart * kMaxTLS + (2 * kMaxRVB - maxi - mini) / 2) / (2 * kMaxRVB - maxi - mini);
    const std::int32_t dr = ((maxi - r) * (kMaxTLS / 6) + ecart / 2) / ecart;
    const std::int32_t dv = ((maxi - v) * (kMaxTLS / 6) + ecart / 2) / ecart;
    const std::int32_t db = ((maxi - b) * (kMaxTLS / 6) + ecart / 2) / ecart;
    std::int32_t h;
    if (r == maxi)
        h = db - dv;
    else if (v == maxi)
        h = kMaxTLS / 3 + dr - db;
    else
        h = 2 * kMaxTLS / 3 + dv - dr;
    if (h < 0) h += kMaxTLS;
    if (h > kMaxTLS) h -= kMaxTLS;
    tls.Teinte = h;
    return tls;
}

std::uint32_t CouleurTexteContrastee(std::uint32_t Fond) {
    const TTeinteLuminositeSaturation tls = CouleurVersTLS(Fond);
    if (tls.Luminosite <= 90 || (tls.Luminosite < 161 && tls.Teinte > 120)) return kCouleurBlanche;
    return kCouleurNoire;
}
