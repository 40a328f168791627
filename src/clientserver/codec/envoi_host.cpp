/*
 * Converts the two host records to their fixed byte layouts and back, one field at a time at fixed
 * offsets. Short texts go through the fixed-field text helpers, integers through the little-endian
 * helpers, and the version through its own encoder and decoder. The Lire functions touch the
 * record only when the size is exact.
 */
#include "clientserver/codec/envoi_host.h"

#include <algorithm>
#include <cstring>

#include "clientserver/codec/octets_le.h"
#include "foundation/serialization/texte_court_fixe.h"

void EcrireChaineCourte(std::uint8_t* Champ, std::string_view Texte, std::size_t Longueur) {
    EcrireTexteCourtFixe(Champ, Longueur, Texte);
}

std::string LireChaineCourte(const std::uint8_t* Champ, std::size_t Longueur) {
    return LireTexteCourtFixe(Champ, Longueur);
}

bool LireEnvoiHostClient(const std::uint8_t* Octets, std::size_t Taille,
                         TypeEnvoiHostClient& Enregistrement) {
    // On a wrong size the function answers false and leaves Enregistrement untouched.
    if (Taille != kTailleEnvoiHostClient) return false;
    Enregistrement.GenreProcess = Octets[0];
    Enregistrement.NomHote = LireChaineCourte(Octets + 1, 31);
    // The 272 bytes are copied raw, ending exactly at byte 305.
    std::memcpy(Enregistrement.Complement.data(), Octets + 33, Enregistrement.Complement.size());
    return true;
}

std::array<std::uint8_t, kTailleEnvoiHostClient> EcrireEnvoiHostClient(
    const TypeEnvoiHostClient& Enregistrement) {
    // Starting from zeros keeps every unused tail of the text fields at zero.
    std::array<std::uint8_t, kTailleEnvoiHostClient> o{};
    o[0] = Enregistrement.GenreProcess;
    EcrireChaineCourte(&o[1], Enregistrement.NomHote, 31);
    std::memcpy(&o[33], Enregistrement.Complement.data(), Enregistrement.Complement.size());
    return o;
}

bool LireEnvoiHostServeur(const std::uint8_t* Octets, std::size_t Taille,
                          TypeEnvoiHostServeur& Enregistrement) {
    if (Taille != kTailleEnvoiHostServeur) return false;
    // Byte 82, between the second name's field (51 to 81) and the port, is never read.
    Enregistrement.NomServeur = LireChaineCourte(Octets, 50);
    Enregistrement.SecondNom = LireChaineCourte(Octets + 51, 30);
    Enregistrement.PortTcp = octets_le::LireU16(Octets + 83);
    Enregistrement.Version = DecoderVersion(Octets + 85);
    Enregistrement.NumeroProfilServeur = octets_le::LireU32(Octets + 357);
    return true;
}

std::array<std::uint8_t, kTailleEnvoiHostServeur> EcrireEnvoiHostServeur(
    const TypeEnvoiHostServeur& Enregistrement) {
    // Zero initialisation also leaves byte 82, which is not written, at zero.
    std::array<std::uint8_t, kTailleEnvoiHostServeur> o{};
    EcrireChaineCourte(&o[0], Enregistrement.NomServeur, 50);
    EcrireChaineCourte(&o[51], Enregistrement.SecondNom, 30);
    octets_le::EcrireU16(&o[83], Enregistrement.PortTcp);
    EncoderVersion(&o[85], Enregistrement.Version);
    octets_le::EcrireU32(&o[357], Enregistrement.NumeroProfilServeur);
    return o;
}
