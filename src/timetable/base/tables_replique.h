// The 42 tables of the replica (network base 0) in declaration order: the table number is the position in
// this order. Each has its tag (file extension), its network record size at 6.0.7 and its counter index
// (its place in the per-table counter record).
//
// NumerosTables: the table number each declaration stored (read by the operation routines for
// NoterModificationTable). CompteursTables: the per-table counters, 42 signed 32-bit entries (168 bytes)
// indexed by counter index; a table whose rows carry a sequence identifier increments its own on reading a
// network record. Both live for the process.
#pragma once

#include <array>
#include <cstdint>

#include "clientserver/codec/protocole.h"  // kNombreTablesReplique

struct TDescriptionTable {
    const char* Tag;
    int32_t TailleNet;  // at 6.0.7
    int32_t IndiceCompteur;
};

inline constexpr std::array<TDescriptionTable, kNombreTablesReplique> kTablesReplique{{
    {".CIV", 6, 0},    {".PON", 4, 1},    {".CAL", 131, 2},  {".JRF", 16, 3},   {".MAD", 61, 4},
    {".PAY", 66, 5},   {".LIE", 36, 6},   {".ELE", 536, 7},  {".FMR", 15, 8},   {".SFM", 20, 9},
    {".TYP", 28, 10},  {".MAT", 228, 11}, {".RLM", 8, 12},   {".CUR", 52, 13},  {".MDL", 52, 31},
    {".STP", 72, 14},  {".SIT", 40, 15},  {".TSI", 16, 16},  {".RES", 560, 17}, {".PRT", 44, 18},
    {".RFM", 12, 19},  {".RLR", 12, 20},  {".LPP", 12, 21},  {".RLP", 8, 22},   {".LCL", 80, 23},
    {".RGC", 9, 24},   {".MCR", 264, 25}, {".CRS", 102, 26}, {".RLC", 16, 27},  {".RPC", 8, 28},
    {".IRS", 24, 29},  {".ICR", 24, 30},  {".PAM", 20, 32},  {".RRU", 44, 33},  {".PRC", 40, 34},
    {".APP", 212, 35}, {".RRE", 12, 36},  {".LSL", 80, 37},  {".PSI", 560, 38}, {".RRM", 12, 39},
    {".RCM", 8, 40},   {".RAP", 20, 41},
}};

const std::array<TDescriptionTable, kNombreTablesReplique>& DescriptionsTables();
std::array<int32_t, kNombreTablesReplique>& NumerosTables();
std::array<int32_t, kNombreTablesReplique>& CompteursTables();

// The table number of the table tagged Tag (as declared), -1 when none.
int32_t NumeroTableDuTag(const char* Tag);
