/*
 * Converts between bytes and hexadecimal text through two tables built at compile time: kPaires
 * gives the two upper-case digits of each byte, kValeurs the value of each character as a digit.
 * The detail routines work on raw buffers without bounds checks, and the string functions size
 * their output and turn a failed parse into an EConvertError naming the bad pair or text.
 */
#include "webserver/publishing/hexa.h"

#include <array>
#include <cstring>

#include "foundation/text/code_page_erreur.h"

namespace {

constexpr char kChiffres[] = "0123456789ABCDEF";

// Value of each byte as a hexadecimal digit (either case), 0xFF when it is none.
constexpr std::array<std::uint8_t, 256> kValeurs = [] {
    std::array<std::uint8_t, 256> t{};
    t.fill(0xFF);
    for (int i = 0; i < 10; ++i)
        t['0' + i] = static_cast<std::uint8_t>(i);
    for (int i = 0; i < 6; ++i) {
        t['A' + i] = static_cast<std::uint8_t>(10 + i);
        t['a' + i] = static_cast<std::uint8_t>(10 + i);
    }
    return t;
}();

// The two digits of each byte, high digit first.
constexpr std::array<std::array<char, 2>, 256> kPaires = [] {
    std::array<std::array<char, 2>, 256> t{};
    // High nibble then low: byte 10 gives "0A", 255 gives "FF".
    for (int i = 0; i < 256; ++i)
        t[i] = {kChiffres[i >> 4], kChiffres[i & 0x0F]};
    return t;
}();

}  // namespace

// Sortie must hold 2 × Taille characters; no terminator is written.
void detail::OctetsEnHexa(const std::uint8_t* Octets, std::size_t Taille, char* Sortie) noexcept {
    for (std::size_t i = 0; i < Taille; ++i)
        std::memcpy(Sortie + 2 * i, kPaires[Octets[i]].data(), 2);
}

bool detail::HexaEnOctets(const char* Hexa, std::size_t Taille, std::uint8_t* Sortie) noexcept {
    for (std::size_t i = 0; i < Taille; ++i) {
        const std::uint8_t fort = kValeurs[static_cast<std::uint8_t>(Hexa[2 * i])];
        const std::uint8_t faible = kValeurs[static_cast<std::uint8_t>(Hexa[2 * i + 1])];
        // Valid digits are 0 to 15, so the OR reaches 0xFF only when one of the two is invalid.
        if ((fort | faible) == 0xFF) return false;
        Sortie[i] = static_cast<std::uint8_t>(fort << 4 | faible);
    }
    return true;
}

void detail::ErreurHexa(std::string_view Paire) {
    throw EConvertError("'" + std::string(Paire) +
                        "' n'est pas une valeur hexad\xC3\xA9"
                        "cimale correcte");
}

std::string OctetEnHexa(std::uint8_t Octet) {
    return {kChiffres[Octet >> 4], kChiffres[Octet & 0x0F]};
}

std::string ChaineEnHexa(std::string_view Texte) {
    std::string hexa(2 * Texte.size(), '\0');
    detail::OctetsEnHexa(reinterpret_cast<const std::uint8_t*>(Texte.data()), Texte.size(), hexa.data());
    return hexa;
}

std::string HexaEnChaine(std::string_view Hexa) {
    // An odd last digit is ignored: "6100E9F" gives three bytes.
    const std::size_t n = Hexa.size() / 2;
    std::string texte(n, '\0');
    auto* sortie = reinterpret_cast<std::uint8_t*>(texte.data());
    if (!detail::HexaEnOctets(Hexa.data(), n, sortie)) {
        // After a failure, parses pair by pair from the start to find the first bad one: in
        // "6162X3" pairs 0 and 1 pass and "X3" is reported.
        std::size_t i = 0;
        while (detail::HexaEnOctets(Hexa.data() + 2 * i, 1, sortie))
            ++i;
        detail::ErreurHexa(Hexa.substr(2 * i, 2));
    }
    return texte;
}

std::uint64_t HexaEnEntier(std::string_view Hexa) {
    // More than 16 digits cannot fit 64 bits; the message then shows at most the first 40
    // characters.
    if (Hexa.empty() || Hexa.size() > 16)
        throw EConvertError("'" + std::string(Hexa.substr(0, 40)) +
                            "' n'est pas une valeur enti\xC3\xA8re correcte");
    std::uint64_t valeur = 0;
    for (char c : Hexa) {
        const std::uint8_t v = kValeurs[static_cast<std::uint8_t>(c)];
        if (v == 0xFF)
            throw EConvertError("'" + std::string(Hexa) + "' n'est pas une valeur enti\xC3\xA8re correcte");
        // Each digit shifts the value left by four: "FF" gives 15 then 255.
        valeur = valeur << 4 | v;
    }
    return valeur;
}
