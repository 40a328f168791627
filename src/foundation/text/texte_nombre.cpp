#include "foundation/text/texte_nombre.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <string_view>

namespace {

char SeparateurEnvironnement() noexcept {
    try {
        const std::locale locale("");
        return std::use_facet<std::numpunct<char>>(locale).decimal_point();
    } catch (...) {
        return '.';
    }
}

std::atomic<char>& Separateur() {
    static std::atomic<char> separateur{SeparateurEnvironnement()};
    return separateur;
}

}  // namespace

std::string detail::TexteNombreGeneral(double Valeur, char Separateur) {
    constexpr int kPrecision = 15;
    if (std::isnan(Valeur)) return "NAN";
    if (std::isinf(Valeur)) return Valeur > 0 ? "INF" : "-INF";
    if (Valeur == 0) return "0";
    // d.dddddddddddddde[+-]x: the value rounded to 15 significant digits.
    char tampon[64];
    const auto r =
        std::to_chars(tampon, tampon + sizeof tampon, Valeur, std::chars_format::scientific, kPrecision - 1);
    const std::string_view sci(tampon, static_cast<std::size_t>(r.ptr - tampon));
    const bool negatif = sci.front() == '-';
    const std::size_t e = sci.find('e');
    std::string chiffres;
    for (char c : sci.substr(negatif ? 1 : 0, e - (negatif ? 1 : 0)))
        if (c != '.') chiffres += c;
    while (chiffres.size() > 1 && chiffres.back() == '0')
        chiffres.pop_back();
    // The exponent, after "e", always carries its sign.
    int exposant10 = 0;
    std::from_chars(sci.data() + e + 2, sci.data() + sci.size(), exposant10);
    if (sci[e + 1] == '-') exposant10 = -exposant10;
    // Number of digits before the decimal point in fixed notation.
    const int entiers = exposant10 + 1;

    std::string texte = negatif ? "-" : "";
    if (entiers > kPrecision || entiers < -3) {
        texte += chiffres[0];
        if (chiffres.size() > 1) {
            texte += Separateur;
            texte.append(chiffres, 1);
        }
        texte += 'E';
        if (exposant10 < 0) texte += '-';
        texte += std::to_string(std::abs(exposant10));
    } else if (entiers <= 0) {
        texte += '0';
        texte += Separateur;
        texte.append(static_cast<std::size_t>(-entiers), '0');
        texte += chiffres;
    } else if (chiffres.size() <= static_cast<std::size_t>(entiers)) {
        texte += chiffres;
        texte.append(static_cast<std::size_t>(entiers) - chiffres.size(), '0');
    } else {
        texte.append(chiffres, 0, static_cast<std::size_t>(entiers));
        texte += Separateur;
        texte.append(chiffres, static_cast<std::size_t>(entiers));
    }
    return texte;
}

char detail::SeparateurDecimal() noexcept {
    return Separateur().load(std::memory_order_relaxed);
}

void detail::SetSeparateurDecimal(char Valeur) noexcept {
    Separateur().store(Valeur, std::memory_order_relaxed);
}

std::string detail::TexteNombreGeneralLocal(double Valeur) {
    return TexteNombreGeneral(Valeur, SeparateurDecimal());
}
