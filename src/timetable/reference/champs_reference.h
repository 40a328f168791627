// Field access and shared services of the reference tables (.CIV, .PAY, .LIE, .MAD, .JRF, .CAL, .FMR, .SFM,
// .RFM, .STP, .LCL, .LSL).
//
// Rows and network records are byte images read and written through the fixed-width little-endian helpers
// (foundation/serialization/codage_fixe.h), so that fields lie at the offsets the formats give whatever the
// alignment. A short string is a length byte then its characters, in a field one byte longer than its
// greatest length; a length byte larger than the field holds is clamped to it on reading, and a text is cut
// to the field on writing (the bytes past it zeroed).
//
// VersionBase: the version of network base 0 (the process-wide current version when there is none).
// BaseAvant(Majeur, Mineur, Release): that version is strictly lower on its first three parts.
//
// References: a row holds the record number of the referenced row; a network record the referenced row's
// number field. NumeroVersEnregistrement / EnregistrementVersNumero translate through the table of network
// base 0 declared at that table number (NumerosTables), keeping its current row; False (and 0) when the base,
// the table or the row is missing, and for number or record 0.
//
// DefinirCleNumero(Table, Cle): declares key Cle of Table on the row's number (a 4-byte signed
// integer), as the reference tables key their rows by number.
//
// DomaineSemaines(Premiere, Derniere): the bytes of the week set (TypeDomaineHebdomadaire) holding weeks
// Premiere to Derniere.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "clientserver/data/net_xi.h"
#include "foundation/system/version.h"

namespace reference {

std::int32_t LireI32(const void* Ligne, int Decalage);
void EcrireI32(void* Ligne, int Decalage, std::int32_t Valeur);
std::uint8_t LireU8(const void* Ligne, int Decalage);
void EcrireU8(void* Ligne, int Decalage, std::uint8_t Valeur);
double LireDouble(const void* Ligne, int Decalage);
void EcrireDouble(void* Ligne, int Decalage, double Valeur);
// The short string of at most Longueur characters at Decalage.
std::string LireChaine(const void* Ligne, int Decalage, int Longueur);
void EcrireChaine(void* Ligne, int Decalage, int Longueur, std::string_view Texte);

const TypeVersion& VersionBase();
bool BaseAvant(std::uint32_t Majeur, std::uint32_t Mineur, std::uint32_t Release);

// The table of network base 0 declared at table number Indice (its position in tables_replique.h), nullptr
// when none.
TNetXi* TableReplique(std::int32_t Indice);
bool NumeroVersEnregistrement(std::int32_t Indice, std::int32_t Numero, std::uint32_t& Enregistrement);
std::int32_t EnregistrementVersNumero(std::int32_t Indice, std::uint32_t Enregistrement);

void DefinirCleNumero(TypeTableXi Table, std::int32_t Cle);

using TypeSemaines = std::array<std::uint8_t, 7>;
TypeSemaines DomaineSemaines(int Premiere, int Derniere);

}  // namespace reference
