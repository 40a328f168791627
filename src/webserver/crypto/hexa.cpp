#include "webserver/crypto/hexa.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    for (int i = 0; i < 256; ++i)
        t[i] = {kChiffres[i >> 4], kChiffres[i & 0x0F]};
    return t;
}();

}  // namespace

#if defined(__SSE2__)
namespace {

// The digit of each of 16 nibble values (0 to 15): "0" + n, and 7 more from 10 on ("A" follows "9" + 8).
inline __m128i Chiffres16(__m128i Quartets) {
    const __m128i neuf = _mm_set1_epi8(9);
    const __m128i lettres = _mm_and_si128(_mm_cmpgt_epi8(Quartets, neuf), _mm_set1_epi8(7));
    return _mm_add_epi8(_mm_add_epi8(Quartets, _mm_set1_epi8('0')), lettres);
}

// Value of 16 digits of either case, and in Erreur 0xFF for each character that is no digit.
inline __m128i Valeurs16(__m128i Caracteres, __m128i& Erreur) {
    const __m128i c = Caracteres;
    // Digits: c - "0" in 0..9.
    const __m128i d = _mm_sub_epi8(c, _mm_set1_epi8('0'));
    const __m128i estChiffre =
        _mm_and_si128(_mm_cmpgt_epi8(d, _mm_set1_epi8(-1)), _mm_cmplt_epi8(d, _mm_set1_epi8(10)));
    // Letters: (c | 0x20) - "a" in 0..5, value + 10.
    const __m128i l = _mm_sub_epi8(_mm_or_si128(c, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i estLettre =
        _mm_and_si128(_mm_cmpgt_epi8(l, _mm_set1_epi8(-1)), _mm_cmplt_epi8(l, _mm_set1_epi8(6)));
    Erreur = _mm_or_si128(Erreur, _mm_andnot_si128(_mm_or_si128(estChiffre, estLettre), _mm_set1_epi8(-1)));
    return _mm_or_si128(_mm_and_si128(estChiffre, d),
                        _mm_and_si128(estLettre, _mm_add_epi8(l, _mm_set1_epi8(10))));
}

}  // namespace
#endif

void detail::OctetsEnHexa(const std::uint8_t* Octets, std::size_t Taille, char* Sortie) noexcept {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i masque = _mm_set1_epi8(0x0F);
    for (; i + 16 <= Taille; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Octets + i));
        const __m128i fort = Chiffres16(_mm_and_si128(_mm_srli_epi16(v, 4), masque));
        const __m128i faible = Chiffres16(_mm_and_si128(v, masque));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Sortie + 2 * i), _mm_unpacklo_epi8(fort, faible));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Sortie + 2 * i + 16), _mm_unpackhi_epi8(fort, faible));
    }
#endif
    for (; i < Taille; ++i)
        std::memcpy(Sortie + 2 * i, kPaires[Octets[i]].data(), 2);
}

bool detail::HexaEnOctets(const char* Hexa, std::size_t Taille, std::uint8_t* Sortie) noexcept {
    std::size_t debut = 0;
#if defined(__SSE2__)
    // 16 bytes (32 digits) at a time; a block holding a character that is no digit is left to the loop below,
    // which stops at its first bad pair.
    const __m128i octetBas = _mm_set1_epi16(0x00FF);
    for (; debut + 16 <= Taille; debut += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Hexa + 2 * debut));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Hexa + 2 * debut + 16));
        __m128i erreur = _mm_setzero_si128();
        const __m128i va = Valeurs16(a, erreur);
        const __m128i vb = Valeurs16(b, erreur);
        if (_mm_movemask_epi8(erreur) != 0) break;
        // In each 16-bit lane: the high digit's value in the low byte, the low digit's in the high byte.
        const __m128i pa =
            _mm_or_si128(_mm_slli_epi16(_mm_and_si128(va, octetBas), 4), _mm_srli_epi16(va, 8));
        const __m128i pb =
            _mm_or_si128(_mm_slli_epi16(_mm_and_si128(vb, octetBas), 4), _mm_srli_epi16(vb, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Sortie + debut), _mm_packus_epi16(pa, pb));
    }
#endif
    for (std::size_t i = debut; i < Taille; ++i) {
        const std::uint8_t fort = kValeurs[static_cast<std::uint8_t>(Hexa[2 * i])];
        const std::uint8_t faible = kValeurs[static_cast<std::uint8_t>(Hexa[2 * i + 1])];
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
    const std::size_t n = Hexa.size() / 2;
    std::string texte(n, '\0');
    auto* sortie = reinterpret_cast<std::uint8_t*>(texte.data());
    if (!detail::HexaEnOctets(Hexa.data(), n, sortie)) {
        std::size_t i = 0;
        while (detail::HexaEnOctets(Hexa.data() + 2 * i, 1, sortie))
            ++i;
        detail::ErreurHexa(Hexa.substr(2 * i, 2));
    }
    return texte;
}

std::uint64_t HexaEnEntier(std::string_view Hexa) {
    if (Hexa.empty() || Hexa.size() > 16)
        throw EConvertError("'" + std::string(Hexa.substr(0, 40)) +
                            "' n'est pas une valeur enti\xC3\xA8re correcte");
    std::uint64_t valeur = 0;
    for (char c : Hexa) {
        const std::uint8_t v = kValeurs[static_cast<std::uint8_t>(c)];
        if (v == 0xFF)
            throw EConvertError("'" + std::string(Hexa) + "' n'est pas une valeur enti\xC3\xA8re correcte");
        valeur = valeur << 4 | v;
    }
    return valeur;
}
