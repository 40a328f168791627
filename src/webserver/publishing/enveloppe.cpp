/*
 * Wraps a text in a hexadecimal envelope and unwraps it. The envelope holds 32 hex digits of the
 * MD5 of the text and key, then ten decimal digits of the text's length, then the block-padded
 * text in hex. The AES pair encrypts the blocks in ECB with a key derived from the key text; the
 * control pair leaves them clear. Decoding checks the digits, the declared length and the digest,
 * and answers the empty text on any mismatch.
 */
#include "webserver/publishing/enveloppe.h"

#include <cstring>
#include <stdexcept>

#include "webserver/publishing/chiffre_blocs.h"
#include "webserver/publishing/hexa.h"
#include "webserver/publishing/outils_evp.h"

namespace {

// The most that the header's ten decimal digits can hold.
constexpr std::uint64_t kLongueurMax = 9'999'999'999ULL;

std::uint8_t* Octets(std::string& s) {
    return reinterpret_cast<std::uint8_t*>(s.data());
}

std::string Coder(std::string_view Texte, std::string_view TexteCle, bool Chiffrer) {
    if (Texte.size() > kLongueurMax) throw std::length_error("Texte trop long pour une enveloppe");
    std::string blocs = detail::CompleterBlocs(Texte);
    if (Chiffrer) {
        std::uint8_t cle[16];
        evp::CleDeTexte(TexteCle, cle);
        evp::AesEcb(cle, true, Octets(blocs), blocs.size(), Octets(blocs));
    }
    std::string enveloppe(detail::kTailleEnteteEnveloppe + 2 * blocs.size(), '0');
    std::uint8_t empreinte[16];
    evp::Md5({Texte, TexteCle}, empreinte);
    detail::OctetsEnHexa(empreinte, 16, enveloppe.data());
    // Writes the length right-aligned over the '0' fill, ending just before index 42: a text of
    // 123 bytes gives 0000000123 in characters 32 to 41.
    for (std::uint64_t n = Texte.size(), i = 42; n != 0; n /= 10)
        enveloppe[--i] = static_cast<char>('0' + n % 10);
    detail::OctetsEnHexa(Octets(blocs), blocs.size(), enveloppe.data() + detail::kTailleEnteteEnveloppe);
    return enveloppe;
}

std::string Decoder(std::string_view Enveloppe, std::string_view TexteCle, bool Dechiffrer) {
    if (!detail::LongueurEnveloppeValide(Enveloppe.size())) return {};
    std::uint64_t longueur = 0;
    for (char c : Enveloppe.substr(32, 10)) {
        if (c < '0' || c > '9') return {};
        longueur = longueur * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // A zero length is refused, so an envelope of the empty text answers empty, like a failed one.
    if (longueur == 0) return {};

    const std::string_view hexa = Enveloppe.substr(detail::kTailleEnteteEnveloppe);
    std::string texte(hexa.size() / 2, '\0');
    if (!detail::HexaEnOctets(hexa.data(), texte.size(), Octets(texte))) HexaEnChaine(hexa);  // raises
    if (Dechiffrer) {
        std::uint8_t cle[16];
        evp::CleDeTexte(TexteCle, cle);
        evp::AesEcb(cle, false, Octets(texte), texte.size(), Octets(texte));
    }
    // Drops the padding that CompleterBlocs added. A declared length above the decoded size is
    // left as it is, and the digest below then decides.
    if (longueur < texte.size()) texte.resize(static_cast<std::size_t>(longueur));

    std::uint8_t empreinte[16];
    evp::Md5({texte, TexteCle}, empreinte);
    char attendu[32];
    detail::OctetsEnHexa(empreinte, 16, attendu);
    // The digest is checked on the plain text after truncation, so a wrong key, a wrong length or
    // an altered byte fails here. Lowercase hex letters in the envelope are accepted by
    // upper-casing them first.
    for (std::size_t i = 0; i < 32; ++i) {
        char c = Enveloppe[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != attendu[i]) return {};
    }
    return texte;
}

}  // namespace

std::string CoderEnveloppeAES(std::string_view Texte, std::string_view TexteCle) {
    return Coder(Texte, TexteCle, true);
}

std::string DecoderEnveloppeAES(std::string_view Enveloppe, std::string_view TexteCle) {
    return Decoder(Enveloppe, TexteCle, true);
}

std::string CoderEnveloppeControle(std::string_view Texte, std::string_view TexteCle) {
    return Coder(Texte, TexteCle, false);
}

std::string DecoderEnveloppeControle(std::string_view Enveloppe, std::string_view TexteCle) {
    return Decoder(Enveloppe, TexteCle, false);
}
