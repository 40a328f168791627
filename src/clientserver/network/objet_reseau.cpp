/*
 * Creates random network identifiers and moves them to and from a formatter as one block the size
 * of the identifier's byte array.
 */
#include "clientserver/network/objet_reseau.h"

#include <openssl/rand.h>

#include <stdexcept>

TypeIdentifiantReseau NouvelIdentifiantReseau() {
    TypeIdentifiantReseau identifiant;
    // RAND_bytes answers 1 only on success. Any other answer leaves the bytes unusable, so the
    // function raises instead of returning them.
    if (RAND_bytes(identifiant.Octets.data(), static_cast<int>(identifiant.Octets.size())) != 1)
        throw std::runtime_error("NouvelIdentifiantReseau : le générateur aléatoire a échoué");
    // Version 4 (random) and the standard variant, as a random GUID carries them.
    identifiant.Octets[7] = static_cast<uint8_t>((identifiant.Octets[7] & 0x0F) | 0x40);
    // Keeps the low six bits of byte 8 and forces its top two bits to 10; together with byte 7,
    // this fixes six of the 128 bits.
    identifiant.Octets[8] = static_cast<uint8_t>((identifiant.Octets[8] & 0x3F) | 0x80);
    return identifiant;
}

void EcrireIdentifiantReseau(IFormatter& Formatter, const TypeIdentifiantReseau& Identifiant) {
    Formatter.EcrireBloc(Identifiant.Octets.data(), static_cast<int32_t>(Identifiant.Octets.size()));
}

void LireIdentifiantReseau(IFormatter& Formatter, TypeIdentifiantReseau& Identifiant) {
    Formatter.LireBloc(Identifiant.Octets.data(), static_cast<int32_t>(Identifiant.Octets.size()));
}
