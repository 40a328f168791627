// The weightings table .PON (table 1, operation family 07) and the texts of weighting values.
//
// Row (8 bytes): Numero (Int32, network number), Valeur (Int32, units of 1/36000; 36000 is the neutral
// weighting). Keys: 1 the number (the table unit's own), 2 unique on the value (ComparerCardinal, 4 bytes).
// The row clear sets the value to 36000. Network record: the value (4 bytes) in every version; reading a
// base before 3.0.21, the record numbered 4 sets a scale for itself and every later record of that reading
// (1296000 there: values divided by 36; 1000: multiplied by 36), both scale flags cleared at each
// declaration.
//
// Operations: ReinitialiserPonderations 0x80070000 (in local mode, only on an empty table, the default rows
// 36000, 0, 9000, 12000, 18000, 24000, 27000, 36000, 45000, 48000, 54000, 60000, 63000, 72000, the second
// 36000 refused by the unique key: 13 rows); CreerPonderation(value) 0x80070100, request record the value
// (4 bytes), reply the new row's number; False when the value is already present.
// ChercherPonderationNeutre: the row of value 36000 made current (False when none); NumeroPonderationNeutre:
// its record number, 0 when absent, the current row kept. TrouverPonderationParNumero, Sauver/Restaurer
// PonderationCourante: the table unit's routines.
//
// TextePonderation(value, format): 0 the default format (FormatPonderationParDefaut, 6 at start); 1 the
// integer; 2 v x 60 / 36000; 3 hours, minutes, seconds and tenths through the format keys
// "VelAffPonderationFormatH", "...HM", "...HMS", "...HMSD"; 4 as 3 without seconds; 5 "v/36000"; 6, 7, 8 the
// fraction v/36000 reduced by 2, 3 and 5 (6 "n/d", or "n" when d is 1; 7 n; 8 d); 9 v / 36000 with 3
// decimals and the locale's separator; 10 the same followed by the ellipsis (CP1252 0x85) when v x 1000 /
// 36000 is not whole; 11 to 255 empty. LibellePonderation(record number, format, empty when neutral): the
// text of that row's value; empty when the row is absent, or when asked and the value is 36000; the current
// row is kept.
//
// Main thread only; the scale flags assume one reading at a time.
#pragma once

#include <cstdint>
#include <string>

#include "dataengines/xi/xi.h"
#include "timetable/base/code_traitement.h"
#include "timetable/base/declarations_table.h"
#include "timetable/base/unite_table.h"

inline constexpr TypeCodeTraitement kCodeReinitialiserPonderations = 0x80070000u;
inline constexpr TypeCodeTraitement kCodeCreerPonderation = 0x80070100u;
inline constexpr std::int32_t kPonderationNeutre = 36000;

struct TLignePonderation {
    std::int32_t Numero;
    std::int32_t Valeur;
};

struct TUnitePonderations : TDeclarationsTable<TLignePonderation, 1> {
    static constexpr std::int32_t NombreCles = 2;
    static inline std::int32_t TailleNet = 4;
    static void (*const Reinitialiser)();
    static void DefinirCles();
    static bool NetVersLigne(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, uint32_t Numero, TypeGenreModif Genre);
    static void Declarer();
};

void InstallerUnitePonderations();

// The network conversion of bases before 3.0.21 and the clearing of its scale flags (each declaration).
bool PonderationNetVersLigneAvant3021(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre);
void EffacerEchellesPonderations();

void ViderPonderation();
void ReinitialiserPonderations();
bool CreerPonderation(std::int32_t Valeur);
bool ChercherPonderationNeutre();
std::uint32_t NumeroPonderationNeutre();
bool TrouverPonderationParNumero(std::uint32_t Numero);
void SauverPonderationCourante();
void RestaurerPonderationCourante();

std::int32_t& FormatPonderationParDefaut();
std::string TextePonderation(std::int32_t Valeur, std::int32_t Format);
std::string LibellePonderation(std::uint32_t NumeroArticle, std::int32_t Format, bool VideSiNeutre);
