// References between the replica's tables. A row refers to another row by its record number in that table;
// on the network it names the row's network number (Numero). These helpers translate both ways through the
// network table that network base 0 declared for a table of the replica (table index as in
// tables_replique.h), so they work for every table, its own unit built or its stand-in.
//
// EnregistrementDeReference (table, network number): the record number of the row with that number, 0 when
// the number is 0, when there is no such row, or when no base / table is declared. ReferenceDEnregistrement
// (table, record number): that row's Numero, 0 for 0 or a missing row. Both leave the table's current row as
// it was.
//
// SignalerReferenceInconnue: a network record named a row that is not there; when network base 0 is in its
// loading state (state 0) the modification is signalled (SignalerModification), so that the session knows
// the replica differs from what the server sent.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "clientserver/data/custom_net_donnee.h"

class TNetXi;

// The network table of table index Indice in network base 0, nullptr when none.
TNetXi* TableReseauReplique(std::int32_t Indice);

std::uint32_t EnregistrementDeReference(std::int32_t Indice, std::uint32_t NumeroReseau);
std::uint32_t ReferenceDEnregistrement(std::int32_t Indice, std::uint32_t Enregistrement);

void SignalerReferenceInconnue();

// NoterModificationTable for the table of index Indice, when network base 0 declared it (nothing before a
// base is open).
void NoterChangementReplique(TypeGenreModif Genre, std::int32_t Indice);
// The same for the row of network number NumeroReseau written by record number (the table's row buffer
// may hold another row).
void NoterChangementReplique(TypeGenreModif Genre, std::int32_t Indice, std::uint32_t NumeroReseau);
