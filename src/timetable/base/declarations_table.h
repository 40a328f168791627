// TDeclarationsTable<L, Indice>: what every table unit of the replica declares alike, once, over the unit's
// row type L and its table number Indice (its position in kTablesReplique, tables_replique.h). A unit derives
// from it and adds what is its own (network record size, keys, conversions, operations):
//   TypeLigne                  L;
//   TypeTableXi Table          the Xi table variable, at the same time the current-row buffer (nil when no
//   base
//                              is open); one variable per table;
//   int32_t IndiceTable        Indice;
//   int32_t TailleLigne        the row size, sizeof(L);
//   const char* Tag            the table's file extension (kTablesReplique[Indice].Tag, ".CIV" ...);
//   L* Ligne()                 the current row;
//   Lecteur()                  typed reads of rows that leave the current row alone (lecteur_lignes.h).
//
// TOctetsLigne<N> is the row type of a unit that reads its row by byte offsets (a row of N bytes).
//
// A unit that is itself a template (one unit for several tables) names the members through its base, as
// members of a dependent base are not found otherwise.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "dataengines/xi/xi.h"
#include "timetable/base/lecteur_lignes.h"
#include "timetable/base/tables_replique.h"

template <std::int32_t N>
struct TOctetsLigne {
    std::uint8_t Octets[N];
};

template <class L, std::int32_t Indice>
struct TDeclarationsTable {
    static_assert(Indice >= 0 && Indice < kNombreTablesReplique);

    using TypeLigne = L;
    static inline TypeTableXi Table = nullptr;
    static constexpr std::int32_t IndiceTable = Indice;
    static constexpr std::int32_t TailleLigne = static_cast<std::int32_t>(sizeof(L));
    static constexpr const char* Tag = kTablesReplique[Indice].Tag;

    static L* Ligne() { return static_cast<L*>(Table); }
    // Reads that leave the cursor alone (lecteur_lignes.h).
    static TLecteurLignes<L> Lecteur() { return TLecteurLignes<L>(Table); }
};
