#include "webserver/crypto/charge_session.h"

#include <openssl/rand.h>

#include <stdexcept>

#include "webserver/crypto/enveloppe.h"

namespace {

constexpr std::string_view kFinTexte = "##";

void VerifierMode(std::uint8_t Mode) {
    if (Mode > 2) throw std::invalid_argument("Mode de codage inconnu : " + std::to_string(Mode));
}

// 248 = 4 * 62: the bytes from 248 up are drawn again, so that each character has 4 bytes of 248.
constexpr unsigned kLimite = 4 * kAlphabetCle.size();

[[noreturn]] void ErreurAleatoire() {
    throw std::runtime_error(
        "RAND_bytes a \xC3\xA9"
        "chou\xC3\xA9");
}

// Nombre characters of the key alphabet into Sortie, for the filler of the payloads: the random bytes are
// drawn from RAND_bytes 4096 at a time per thread (a call per payload cost more than the rest of the coding
// of a short one).
void TirerCaracteresCle(char* Sortie, std::size_t Nombre) {
    thread_local std::uint8_t reserve[4096];
    thread_local std::size_t pris = sizeof reserve;
    for (std::size_t n = 0; n < Nombre;) {
        if (pris == sizeof reserve) {
            if (RAND_bytes(reserve, sizeof reserve) != 1) ErreurAleatoire();
            pris = 0;
        }
        const std::uint8_t o = reserve[pris++];
        if (o < kLimite) Sortie[n++] = kAlphabetCle[o % kAlphabetCle.size()];
    }
}

}  // namespace

void AjouterChargeSession(std::string& Sortie, std::string_view Texte, std::string_view TexteCle,
                          std::uint8_t Mode) {
    VerifierMode(Mode);
    char bourrage[16];
    const std::size_t manque = (16 - (Texte.size() + kFinTexte.size()) % 16) % 16;
    TirerCaracteresCle(bourrage, manque);
    const std::string_view filler(bourrage, manque);
    if (Mode == 0) {
        Sortie.append(Texte).append(kFinTexte).append(filler);
        return;
    }
    detail::AjouterEnveloppe(Sortie, {Texte, kFinTexte, filler}, TexteCle, Mode == 1);
}

std::string ChiffrerChargeSession(std::string_view Texte, std::string_view TexteCle, std::uint8_t Mode) {
    std::string charge;
    AjouterChargeSession(charge, Texte, TexteCle, Mode);
    return charge;
}

std::string DechiffrerChargeSession(std::string_view Code, std::string_view TexteCle, std::uint8_t Mode) {
    VerifierMode(Mode);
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
    const std::size_t fin = texte.rfind(kFinTexte);
    if (fin != std::string::npos) texte.resize(fin);
    return texte;
}

std::string GenererCleAleatoire(int Nombre) {
    std::string cle;
    if (Nombre <= 0) return cle;
    cle.reserve(static_cast<std::size_t>(Nombre));
    std::uint8_t lot[64];
    while (cle.size() < static_cast<std::size_t>(Nombre)) {
        if (RAND_bytes(lot, sizeof lot) != 1) ErreurAleatoire();
        for (std::uint8_t o : lot)
            if (o < kLimite && cle.size() < static_cast<std::size_t>(Nombre))
                cle += kAlphabetCle[o % kAlphabetCle.size()];
    }
    return cle;
}
