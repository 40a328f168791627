// .PAY countries (table 5, family 28), .LIE places (table 6, family 29) and .MAD admission modes (table 4,
// family 2e).
//
// .PAY row (70 bytes): 0 number; 4 code (short string of 3); 8 name (30); 39 second name (30). Keys: 1
//   number (non-unique; the find-by-number key); 2 code (non-unique, ComparerChaineCourte 4); 3 name (unique,
//   31); 4 second name (unique, 31). Network record (66 bytes): code (4), name (31), second name (31).
// .LIE row (39 bytes): 0 number; 4 country (record number in .PAY, 0 for none); 8 name (30). Keys: 1 country
//   (non-unique, ComparerCardinal); 2 number; 3 name (unique, 31). Network record (36 bytes): name (31), a
//   padding byte, the country's number (i32) at 32; an unknown country leaves the reference at 0.
// .MAD row (65 bytes): 0 number; 4 name (60). Keys: 1 number; 2 name (unique, 61). Network record (61
//   bytes): the name.
// None has default rows; their reset operations (0x80280000, 0x80290000, 0x802e0000) send the bare code in
// request mode and have no local effect. NumeroPays / NumeroLieu / NumeroModaliteAdmission (record number):
// the row's number, 0 when absent, the current row kept.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "clientserver/data/net_xi.h"
#include "timetable/base/code_traitement.h"
#include "timetable/base/declarations_table.h"

namespace champs_pays {
inline constexpr int Numero = 0, Code = 4, Nom = 8, Nom2 = 39;
inline constexpr int LongueurCode = 3, LongueurNom = 30;
inline constexpr int TailleLigne = 70, TailleNet = 66;
inline constexpr std::int32_t CleNumero = 1, CleCode = 2, CleNom = 3, CleNom2 = 4;
}  // namespace champs_pays

namespace champs_lieu {
inline constexpr int Numero = 0, Pays = 4, Nom = 8;
inline constexpr int LongueurNom = 30;
inline constexpr int TailleLigne = 39, TailleNet = 36;
inline constexpr std::int32_t ClePays = 1, CleNumero = 2, CleNom = 3;
}  // namespace champs_lieu

namespace champs_modalite {
inline constexpr int Numero = 0, Nom = 4;
inline constexpr int LongueurNom = 60;
inline constexpr int TailleLigne = 65, TailleNet = 61;
inline constexpr std::int32_t CleNumero = 1, CleNom = 2;
}  // namespace champs_modalite

inline constexpr TypeCodeTraitement kReinitialiserPays = 0x80280000;
inline constexpr TypeCodeTraitement kReinitialiserLieux = 0x80290000;
inline constexpr TypeCodeTraitement kReinitialiserModalitesAdmission = 0x802e0000;

struct UnitePays : TDeclarationsTable<TOctetsLigne<champs_pays::TailleLigne>, 5> {
    static constexpr std::int32_t NombreCles = 4;
    static constexpr std::int32_t CleNumero = champs_pays::CleNumero;
    static void DefinirCles();
    static std::int32_t TailleNet() { return champs_pays::TailleNet; }
    static bool NetVersLigne(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, uint32_t Numero, TypeGenreModif Genre);
    static void (*const Reinitialiser)();
};

struct UniteLieux : TDeclarationsTable<TOctetsLigne<champs_lieu::TailleLigne>, 6> {
    static constexpr std::int32_t NombreCles = 3;
    static constexpr std::int32_t CleNumero = champs_lieu::CleNumero;
    static void DefinirCles();
    static std::int32_t TailleNet() { return champs_lieu::TailleNet; }
    static bool NetVersLigne(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, uint32_t Numero, TypeGenreModif Genre);
    static void (*const Reinitialiser)();
};

struct UniteModalitesAdmission : TDeclarationsTable<TOctetsLigne<champs_modalite::TailleLigne>, 4> {
    static constexpr std::int32_t NombreCles = 2;
    static constexpr std::int32_t CleNumero = champs_modalite::CleNumero;
    static void DefinirCles();
    static std::int32_t TailleNet() { return champs_modalite::TailleNet; }
    static bool NetVersLigne(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, uint32_t Numero, TypeGenreModif Genre);
    static void (*const Reinitialiser)();
};

void InstallerUnitesPays();

void ReinitialiserPays();
void ReinitialiserLieux();
void ReinitialiserModalitesAdmission();
std::int32_t NumeroPays(std::uint32_t Enregistrement);
std::int32_t NumeroLieu(std::uint32_t Enregistrement);
std::int32_t NumeroModaliteAdmission(std::uint32_t Enregistrement);
