// The steps of a resource's local creation that reach later tables, run by the resources' creation
// (CreerRessource) with the new row current and the table's position saved: its companion row by kind (a
// teacher's quota row, CreerQuotite; an empty label row for a diploma, part or option, DefinirLibelleClasse,
// and for a room, DefinirLibelleSalle), a copy of the unavailabilities of its kind's default row
// (CopierIndisponibilitesDuGenre), then the partitions' share (CreerCompagnonsPartitions: a diploma's first
// partition, the relations, the links between parts, the colours).
//
// Main thread only.
#pragma once

#include <cstdint>

void CreerCompagnonsRessource(std::uint32_t Ressource, std::uint32_t Partition, std::uint8_t Drapeau);
