// The service quotas of teachers (".APP", table 35, unit VelQuotite): one row per teacher, 52 weekly values,
// created with the teacher and filled from its service.
//
// Row TypeArticleQuotite: Numero; Ressource (record number of the teacher in .RES); Valeurs (weeks 1 to 52,
// Valeurs[w - 1]). The values are held in the row itself, so the row's lifetime is theirs.
// Keys: 1 Numero (signed, not unique); 2 Ressource (unsigned, unique).
//
// Network record by base version: below 2.0.108 216 bytes, below 4.0.99 420 bytes, else 212 bytes; in all
// three +0 the resource's Numero and +4 x w the value of week w (w = 1..52); bytes from +212 on are not read.
// A record naming an unknown resource is refused (every layout). Writing: +0 the resource's Numero, the
// values, zeros after +212 in an older layout.
//
// Operations: 0x80220000 ReinitialiserQuotites (request mode only); CreerQuotite (0x80220100, data the
// resource's Numero, reply the new row's Numero; local: InitialiserQuotite, insert, note, signal; False when
// the resource does not exist).
//
// InitialiserQuotite(Ressource, 0 for none): clears the row buffer and fills the values. The annual-volume
// flag (0x80010200) is switched on first through its setter. With base flag 0x80010e00 (service from the
// statuses) the default status gives the service (its A) and the weeks (its week set); a teacher whose status
// exists gives its own Service and that status's weeks; the service is divided by the number of weeks (0
// every week when the set is empty) and given to each week of the set, 0 to the others. Without the flag:
// parameter 0x80010201 (the teacher's Service when it exists) divided by 52 for every week.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "clientserver/data/custom_net_donnee.h"
#include "dataengines/xi/xi.h"
#include "timetable/base/code_traitement.h"
#include "timetable/base/declarations_table.h"
#include "timetable/base/tables_replique.h"

inline constexpr std::int32_t kNombreSemainesQuotite = 52;

struct TypeArticleQuotite {
    std::int32_t Numero;
    std::uint32_t Ressource;
    std::array<std::int32_t, kNombreSemainesQuotite> Valeurs;
};

inline constexpr std::int32_t kIndiceQuotites = 35;
inline constexpr std::int32_t kCleQuotiteNumero = 1;
inline constexpr std::int32_t kCleQuotiteRessource = 2;

inline constexpr TypeCodeTraitement kReinitialiserQuotites = CodeTraitement(kFamilleQuotasService, 0, 0);
inline constexpr TypeCodeTraitement kCreerQuotite = CodeTraitement(kFamilleQuotasService, kOperationCreer, 0);

struct VelQuotite : TDeclarationsTable<TypeArticleQuotite, kIndiceQuotites> {
    static inline std::int32_t TailleNet = 212;
    static constexpr std::int32_t NombreCles = 2;
    static void (*const Reinitialiser)();
    static void DefinirCles();
    static void Declarer();
    static bool NetVersLigne(const void* Net, void* Ligne, std::uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, std::uint32_t Numero, TypeGenreModif Genre);
};

bool TrouverQuotiteParNumero(std::uint32_t Numero);

void ReinitialiserQuotites();
void InitialiserQuotite(std::uint32_t Ressource);
bool CreerQuotite(std::uint32_t Ressource);

void InstallerUniteQuotites();
