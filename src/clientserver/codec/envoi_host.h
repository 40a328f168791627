// The host records exchanged in CM_ENVOYER_HOST, read and written field by field (texts are a length byte
// then the characters, CP1252, the unused tail zero; integers little-endian):
//
//   TypeEnvoiHostClient, 305 bytes, sent by a client:
//     0   u8    the sender's TypeGenreProcess
//     1   32    the machine's host name, at most 31 characters
//     33  272   filled by the owner's RemplirHost event (kept as bytes)
//   TypeEnvoiHostServeur, 361 bytes, sent by the server:
//     0   51    server name, at most 50 characters
//     51  31    second name text, at most 30 characters
//     83  u16   TCP port of the database server
//     85  272   server version (TypeVersion)
//     357 u32   server-profile number
//
// Reading takes exactly the record's size (False otherwise) and cuts a length byte larger than its field to
// the field.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "clientserver/codec/protocole.h"
#include "foundation/system/version.h"

struct TypeEnvoiHostClient {
    TypeGenreProcess GenreProcess = 0;
    std::string NomHote;
    std::array<std::uint8_t, 272> Complement{};
};

struct TypeEnvoiHostServeur {
    std::string NomServeur;
    std::string SecondNom;
    std::uint16_t PortTcp = 0;
    TypeVersion Version;
    std::uint32_t NumeroProfilServeur = 0;
};

bool LireEnvoiHostClient(const std::uint8_t* Octets, std::size_t Taille, TypeEnvoiHostClient& Enregistrement);
std::array<std::uint8_t, kTailleEnvoiHostClient> EcrireEnvoiHostClient(
    const TypeEnvoiHostClient& Enregistrement);
bool LireEnvoiHostServeur(const std::uint8_t* Octets, std::size_t Taille,
                          TypeEnvoiHostServeur& Enregistrement);
std::array<std::uint8_t, kTailleEnvoiHostServeur> EcrireEnvoiHostServeur(
    const TypeEnvoiHostServeur& Enregistrement);

// A length-prefixed text of at most Longueur characters in a field of Longueur + 1 bytes.
void EcrireChaineCourte(std::uint8_t* Champ, std::string_view Texte, std::size_t Longueur);
std::string LireChaineCourte(const std::uint8_t* Champ, std::size_t Longueur);
