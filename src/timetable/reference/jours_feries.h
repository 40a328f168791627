// .JRF, the public holidays (table 3, family 09).
//
// Row (20 bytes): 0 number; 4 start date, 12 end date (date-times, doubles). Keys: 1 number; 2 start date
// (unique, ComparerDouble 8); 3 end date (non-unique, ComparerDouble 8). Network record: before 2.0.14, 8
// bytes, one date that is both start and end (written back as the start); from 2.0.14, 16 bytes, start and
// end. No reset callback and no default rows.
//
// LimiterJoursFeries(Derniere, Premiere) (0x80090500; request: 16 bytes, the first date then the last):
// local mode walks the start-date key from its first row and starts over after every change: a holiday
// ending before the first date or starting after the last is deleted; one starting before the first date
// gets it as start; one ending after the last date gets it as end (each change noted and signalled). A
// change that the unique start key refuses (another holiday starts on the first date) leaves that row as it
// was. Without the table: True, nothing done. Local mode answers True; request mode the server's answer.
// EstJourFerie(Date): False on an empty table; True when a holiday starts on Date; otherwise True when the
// holiday with the latest start before Date ends on or after it; read without moving the table's cursor.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "clientserver/data/net_xi.h"
#include "timetable/base/code_traitement.h"
#include "timetable/base/declarations_table.h"

namespace champs_jour_ferie {
inline constexpr int Numero = 0, Debut = 4, Fin = 12;
inline constexpr int TailleLigne = 20;
inline constexpr std::int32_t CleNumero = 1, CleDebut = 2, CleFin = 3;
}  // namespace champs_jour_ferie

inline constexpr TypeCodeTraitement kLimiterJoursFeries = 0x80090500;

struct UniteJoursFeries : TDeclarationsTable<TOctetsLigne<champs_jour_ferie::TailleLigne>, 3> {
    static constexpr std::int32_t NombreCles = 3;
    static constexpr std::int32_t CleNumero = champs_jour_ferie::CleNumero;
    static void DefinirCles();
    static std::int32_t TailleNet();
    static bool NetVersLigne(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, uint32_t Numero, TypeGenreModif Genre);
    static void ApresModification(const void*, void*, TypeGenreModif) {}
    static void Signalement2(TypeGenreModif, int32_t) {}
    static inline void (*const Reinitialiser)() = nullptr;
};

void InstallerUniteJoursFeries();

bool LimiterJoursFeries(double Derniere, double Premiere);
bool EstJourFerie(double Date);
