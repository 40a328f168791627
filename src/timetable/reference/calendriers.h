// .CAL, the calendars (table 2, family 08).
//
// Row (135 bytes): 0 number i32; 4 name (short string of 30); 35 five week sets of 7 bytes; 70 a 64-byte
// block; 134 one byte. Row clear: the first week set holds weeks 1 to 52, the others 1 to 13, 14 to 26, 27
// to 39 and 40 to 52; the block and the byte zero. Keys: 1 name (unique, ComparerChaineCourte 31); 2 number.
// Network record: before 5.0.99, 111 bytes: the name as a short string of 10 (11 bytes), then the five week
// sets, the block and the byte (100 bytes); from 5.0.99, 131 bytes: the name in 31 bytes, then the same 100.
// The block and the byte are carried as given.
//
// Operations: ReinitialiserCalendriers (0x80080000; local: one calendar with an empty name and the row-clear
// values); CreerCalendrier(Nom, Modele) (0x80080100, parameter the model's number, 0 for none; data the name
// in 31 bytes; reply the new number, made current). Local: the model row (a record number, 0 for none) is
// read, False when absent, and copied, else the row clear; the name cut to 30; a refused insert (name
// present) leaves no current row. Request mode: an absent model answers False before anything is sent.
// ChercherCalendrier(Numero): the calendar of that number made current (False, current row kept, when
// absent).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "clientserver/data/net_xi.h"
#include "timetable/base/code_traitement.h"
#include "timetable/base/declarations_table.h"

namespace champs_calendrier {
inline constexpr int Numero = 0, Nom = 4, Domaines = 35, Bloc = 70, Octet = 134;
inline constexpr int LongueurNom = 30, LongueurNomAncien = 10;
inline constexpr int TailleLigne = 135;
inline constexpr std::int32_t CleNom = 1, CleNumero = 2;
}  // namespace champs_calendrier

inline constexpr TypeCodeTraitement kReinitialiserCalendriers = 0x80080000;
inline constexpr TypeCodeTraitement kCreerCalendrier = 0x80080100;

struct UniteCalendriers : TDeclarationsTable<TOctetsLigne<champs_calendrier::TailleLigne>, 2> {
    static constexpr std::int32_t NombreCles = 2;
    static constexpr std::int32_t CleNumero = champs_calendrier::CleNumero;
    static void DefinirCles();
    static std::int32_t TailleNet();
    static bool NetVersLigne(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, uint32_t Numero, TypeGenreModif Genre);
    static void ApresModification(const void*, void*, TypeGenreModif) {}
    static void (*const Reinitialiser)();
};

void InstallerUniteCalendriers();

// The row-clear values of a calendar row (the number kept).
void ViderLigneCalendrier(void* Ligne);

void ReinitialiserCalendriers();
bool CreerCalendrier(std::string_view Nom, std::uint32_t Modele);
bool ChercherCalendrier(std::int32_t Numero);
