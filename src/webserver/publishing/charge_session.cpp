/*
 * Builds and reads session payloads. The text gets the "##" terminator and random letter-and-digit
 * filler up to a multiple of 16 bytes. Mode 1 then passes it to CoderEnveloppeAES, mode 2 to
 * CoderEnveloppeControle, and mode 0 leaves it plain. Decoding opens the same envelope and cuts
 * the text at its last terminator.
 */
#include "webserver/publishing/charge_session.h"

#include <openssl/rand.h>

#include <stdexcept>

#include "webserver/publishing/enveloppe.h"

namespace {

constexpr std::string_view kFinTexte = "##";

void VerifierMode(std::uint8_t Mode) {
    if (Mode > 2) throw std::invalid_argument("Mode de codage inconnu : " + std::to_string(Mode));
}

}  // namespace

std::string ChiffrerChargeSession(std::string_view Texte, std::string_view TexteCle, std::uint8_t Mode) {
    VerifierMode(Mode);
    std::string charge;
    charge.reserve(Texte.size() + kFinTexte.size() + 16);
    // The filler completes the payload to 16 bytes. A 5-character text plus "##" makes 7 bytes and
    // takes 9 filler characters; a 14-character text makes 16 and takes none.
    charge.append(Texte).append(kFinTexte);
    // The filler: letters and digits drawn at once (one call to the random generator per payload).
    charge += GenererCleAleatoire(static_cast<int>((16 - charge.size() % 16) % 16));
    switch (Mode) {
        case 1:
            return CoderEnveloppeAES(charge, TexteCle);
        case 2:
            return CoderEnveloppeControle(charge, TexteCle);
        default:
            return charge;
    }
}

std::string DechiffrerChargeSession(std::string_view Code, std::string_view TexteCle, std::uint8_t Mode) {
    VerifierMode(Mode);
    // The mode is checked first, so a bad Mode throws even here. A length the envelope rejects
    // gives an empty text without any decoding.
    if (!detail::LongueurEnveloppeValide(Code.size())) return {};
    std::string texte;
    switch (Mode) {
        case 1:
            texte = DecoderEnveloppeAES(Code, TexteCle);
            break;
        case 2:
            texte = DecoderEnveloppeControle(Code, TexteCle);
            break;
        default:
            texte = Code;
    }
    // The filler holds only letters and digits, so the last "##" is the terminator even when the
    // text contains "##". Without one, the decoded text is returned whole.
    const std::size_t fin = texte.rfind(kFinTexte);
    if (fin != std::string::npos) texte.resize(fin);
    return texte;
}

std::string GenererCleAleatoire(int Nombre) {
    std::string cle;
    if (Nombre <= 0) return cle;
    cle.reserve(static_cast<std::size_t>(Nombre));
    // 248 = 4 * 62: the bytes from 248 up are drawn again, so that each character has 4 bytes of 248.
    constexpr unsigned kLimite = 4 * kAlphabetCle.size();
    std::uint8_t lot[64];
    while (cle.size() < static_cast<std::size_t>(Nombre)) {
        if (RAND_bytes(lot, sizeof lot) != 1)
            throw std::runtime_error(
                "RAND_bytes a \xC3\xA9"
                "chou\xC3\xA9");
        // Bytes of 248 and above are skipped, and bytes of a batch left over once Nombre
        // characters are drawn are discarded.
        for (std::uint8_t o : lot)
            if (o < kLimite && cle.size() < static_cast<std::size_t>(Nombre))
                cle += kAlphabetCle[o % kAlphabetCle.size()];
    }
    return cle;
}
