/*
 * Builds and checks framed envelopes made of three fields. The first is a 32-digit MD5 of the text
 * followed by the key, the second a ten-digit decimal length. The third is the text's 16-byte
 * blocks in hexadecimal, either AES-enciphered or left clear. Coder resizes the caller's string
 * once and writes straight into it, taking the text as up to three parts so callers need not join
 * them. Decoder reverses the steps and returns the text only when the recomputed digest matches
 * the header; the public functions only pick mode and direction.
 */
#include "webserver/crypto/enveloppe.h"

#include <cstring>
#include <stdexcept>

#include "webserver/crypto/hexa.h"
#include "webserver/crypto/outils_evp.h"

namespace {

// Ten nines, the largest value the ten-digit length field can hold.
constexpr std::uint64_t kLongueurMax = 9'999'999'999ULL;

// Appends the envelope of the concatenation of Parties to Sortie, without joining them first.
void Coder(std::string& Sortie, std::initializer_list<std::string_view> Parties, std::string_view TexteCle,
           bool Chiffrer) {
    std::size_t taille = 0;
    for (std::string_view p : Parties)
        taille += p.size();
    if (taille > kLongueurMax) throw std::length_error("Texte trop long pour une enveloppe");
    // Rounds up to whole blocks: 17 bytes give 32, and 0 gives 0, so the empty text gets only the
    // header.
    const std::size_t blocs = (taille + 15) / 16 * 16;
    const std::size_t debut = Sortie.size();
    // One resize sets the final size: 42 header characters plus two digits per padded byte. No
    // later step resizes Sortie, so e stays valid.
    Sortie.resize(debut + detail::kTailleEnteteEnveloppe + 2 * blocs);
    char* e = Sortie.data() + debut;

    std::uint8_t empreinte[16];
    // The key text comes after the parts, so the digest is the MD5 of the joined text followed by
    // the key. The three branches only unroll the parts list for evp::Md5.
    if (Parties.size() == 1)
        evp::Md5({*Parties.begin(), TexteCle}, empreinte);
    else if (Parties.size() == 2)
        evp::Md5({Parties.begin()[0], Parties.begin()[1], TexteCle}, empreinte);
    else
        evp::Md5({Parties.begin()[0], Parties.begin()[1], Parties.begin()[2], TexteCle}, empreinte);
    detail::OctetsEnHexa(empreinte, 16, e);
    // The field is first filled with "0", then digits are written from the right. A length of 17
    // puts 7 at index 41 and 1 at index 40.
    std::memset(e + 32, '0', 10);
    for (std::uint64_t n = taille, i = 42; n != 0; n /= 10)
        e[--i] = static_cast<char>('0' + n % 10);
    char* hexa = e + detail::kTailleEnteteEnveloppe;

    if (!Chiffrer) {
        // The bytes as they are, then the "0" padding ("30" in hexadecimal).
        for (std::string_view p : Parties) {
            detail::OctetsEnHexa(reinterpret_cast<const std::uint8_t*>(p.data()), p.size(), hexa);
            hexa += 2 * p.size();
        }
        for (std::size_t i = taille; i < blocs; ++i, hexa += 2)
            std::memcpy(hexa, "30", 2);
        return;
    }
    // The clear blocks: on the stack for a short text (an order number), else in a string.
    std::uint8_t court[64];
    std::string long_;
    std::uint8_t* clair = court;
    if (blocs > sizeof court) {
        long_.resize(blocs);
        clair = evp::Octets(long_);
    }
    std::size_t n = 0;
    for (std::string_view p : Parties) {
        // An empty part's data() may be null, which memcpy must not receive.
        if (!p.empty()) std::memcpy(clair + n, p.data(), p.size());
        n += p.size();
    }
    // Here n equals taille, so the "0" padding runs from the end of the joined text to the block
    // boundary.
    std::memset(clair + n, '0', blocs - n);
    std::uint8_t cle[16];
    evp::CleDeTexte(TexteCle, cle);
    evp::AesEcb(cle, true, clair, blocs, clair);
    detail::OctetsEnHexa(clair, blocs, hexa);
}

std::string Decoder(std::string_view Enveloppe, std::string_view TexteCle, bool Dechiffrer) {
    // The length rule is checked first, so at least 42 characters exist before the length field is
    // read.
    if (!detail::LongueurEnveloppeValide(Enveloppe.size())) return {};
    std::uint64_t longueur = 0;
    for (char c : Enveloppe.substr(32, 10)) {
        if (c < '0' || c > '9') return {};
        longueur = longueur * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // A zero length is refused, so the empty text's 42-character envelope never decodes.
    if (longueur == 0) return {};

    const std::string_view hexa = Enveloppe.substr(detail::kTailleEnteteEnveloppe);
    std::string texte(hexa.size() / 2, '\0');
    // On a bad pair the fast decoder returns false. HexaEnChaine then runs on the same digits only
    // to raise EConvertError naming the first bad pair.
    if (!detail::HexaEnOctets(hexa.data(), texte.size(), evp::Octets(texte))) HexaEnChaine(hexa);  // raises
    if (Dechiffrer) {
        std::uint8_t cle[16];
        evp::CleDeTexte(TexteCle, cle);
        evp::AesEcb(cle, false, evp::Octets(texte), texte.size(), evp::Octets(texte));
    }
    // A length below the decoded size trims the padding: 3 against 16 decoded bytes keeps 3. A
    // larger length keeps every byte, and the digest check below then decides.
    if (longueur < texte.size()) texte.resize(static_cast<std::size_t>(longueur));

    std::uint8_t empreinte[16];
    evp::Md5({texte, TexteCle}, empreinte);
    char attendu[32];
    detail::OctetsEnHexa(empreinte, 16, attendu);
    for (std::size_t i = 0; i < 32; ++i) {
        char c = Enveloppe[i];
        // Only the received header is folded to upper case, because attendu is written with
        // upper-case digits.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != attendu[i]) return {};
    }
    return texte;
}

}  // namespace

void detail::AjouterEnveloppe(std::string& Sortie, std::initializer_list<std::string_view> Parties,
                              std::string_view TexteCle, bool Chiffrer) {
    // Coder's digest call is unrolled for one to three parts only, so any other count is refused
    // before anything is written.
    if (Parties.size() < 1 || Parties.size() > 3)
        throw std::invalid_argument("AjouterEnveloppe : 1 a 3 parties");
    Coder(Sortie, Parties, TexteCle, Chiffrer);
}

std::string CoderEnveloppeAES(std::string_view Texte, std::string_view TexteCle) {
    std::string enveloppe;
    Coder(enveloppe, {Texte}, TexteCle, true);
    return enveloppe;
}

std::string DecoderEnveloppeAES(std::string_view Enveloppe, std::string_view TexteCle) {
    return Decoder(Enveloppe, TexteCle, true);
}

std::string CoderEnveloppeControle(std::string_view Texte, std::string_view TexteCle) {
    std::string enveloppe;
    Coder(enveloppe, {Texte}, TexteCle, false);
    return enveloppe;
}

std::string DecoderEnveloppeControle(std::string_view Enveloppe, std::string_view TexteCle) {
    return Decoder(Enveloppe, TexteCle, false);
}
