// The process-wide parameter variables of a base (operation family 01), their setters, and the executor of
// family 01 requests pushed by the server.
//
// Variables and the defaults InitialiserParametres sets (with the test block's reset, preferences.h):
//   0x80010002 NomEtablissement  short string of 255 (256 bytes)  "ETABLISSEMENT"
//   0x80010200 VolumeAnnuel      Boolean                          True
//   0x80010201..0x8001020c       Int32 (Entiers, by code)         0x80010203 12, 0x80010207 18450,
//                                                                 0x80010208 3, 0x80010209 3500, 0x8001020a
//                                                                 300, 0x8001020b 143500, 0x8001020c 13000,
//                                                                 the others 0
//   0x80010300..0x80010302       Int32, sent as the request's parameter with no data; 0 (0x80010300 from the
//                                preferences block)
//   0x80010304, 0x80010500, 0x80010600, 0x80010800  byte          0, False, False, 0
//   0x80010900                   Int32                            5
// InitialiserParametresGeneraux sets 0x80010200..0x8001020c; EffacerParametresPlaces clears 0x80010301,
// 0x80010302 and 0x80010304.
//
// Setters (new value, Local; each False with nothing pushed when unchanged; request data the value as
// stored, a text as a short string of 255):
//   DefinirNomEtablissement (0x80010002), DefinirVolumeAnnuel (0x80010200; local branch: 0x80010201 set
//   through its own setter to itself x 52 when switched on, / 52 when off; request mode sends only
//   0x80010200), DefinirParametreEntier (0x80010201..0x8001020c, 0x80010900 with the wait window),
//   DefinirParametrePlace (0x80010300..0x80010302), DefinirParametreOctet (0x80010304; 0x80010500 and
//   0x80010600 with the wait window; 0x80010800 with the wait
//   window), DefinirNomFichierHTML (0x80010400, the base parameters' HTML file name), EnvoyerParametre0a00
//   (0x80010a00: only sends its 1-byte request; True at once in local mode).
// A code these setters do not list: False, nothing changes.
//
// ExecuterRequeteParametresBase(code, parameter, size, data): codes of TParametresBase go to its
// ExecuterRequete; the others call their setter with Local set (text codes: a short string, byte codes: the
// first byte, Int32 codes: the first 4 bytes, place codes: the parameter); True for the listed codes (also
// when the data is too short: nothing changes then), False otherwise.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "timetable/base/code_traitement.h"

struct TVariablesParametres {
    std::string NomEtablissement = "ETABLISSEMENT";
    bool VolumeAnnuel = true;
    // 0x80010201 .. 0x8001020c, indexed by code - 0x80010201.
    std::array<std::int32_t, 12> Entiers{};
    // 0x80010300 .. 0x80010302.
    std::array<std::int32_t, 3> Places{};
    std::uint8_t Octet0304 = 0;
    bool Effectifs0500 = false;
    bool Effectifs0600 = false;
    std::uint8_t Octet0800 = 0;
    std::int32_t Entier0900 = 5;
};

TVariablesParametres& VariablesParametres();

// Qualified by its unit's name: the foundation has a routine of the same name (the parameter classes'
// registration).
namespace VelParametre {
void InitialiserParametres();
}  // namespace VelParametre
void InitialiserParametresGeneraux();
void EffacerParametresPlaces();

// The value of an Int32 code 0x80010201..0x8001020c or 0x80010900 (0 for any other).
std::int32_t ParametreEntier(TypeCodeTraitement Code);

bool DefinirNomEtablissement(const std::string& Valeur, bool Local);
bool DefinirVolumeAnnuel(bool Valeur, bool Local);
bool DefinirParametreEntier(TypeCodeTraitement Code, std::int32_t Valeur, bool Local);
bool DefinirParametrePlace(TypeCodeTraitement Code, std::int32_t Valeur, bool Local);
bool DefinirParametreOctet(TypeCodeTraitement Code, std::uint8_t Valeur, bool Local);
bool DefinirNomFichierHTML(const std::string& Valeur, bool Local);
bool EnvoyerParametre0a00(std::uint8_t Valeur, bool Local);

bool ExecuterRequeteParametresBase(std::uint32_t Code, std::uint32_t Parametre, std::uint32_t Taille,
                                   const std::uint8_t* Donnees);
