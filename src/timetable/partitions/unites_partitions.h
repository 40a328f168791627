// The partitions theme's installer: the units of ".PRT", ".RLR", ".LPP" and ".RLP" in place of their
// stand-ins, and the module traces ("Initialisation du module VelPartition." ... once per process).
//
// CreerCompagnonsPartitions is this theme's share of a new resource's local creation steps (run with the
// new row current): a diploma's first, unnamed partition; the relation of the row with itself; for a part
// or option of a partition, the relation from the partition's diploma; for a part created with Drapeau
// set, a link from each part of the diploma's other partitions; the diploma's partitions recoloured.
// The companions of a new resource (access/compagnons_ressource.h) run it last.
//
// Main thread only.
#pragma once

#include <cstdint>

void InstallerUnitesPartitions();
void FinaliserUnitesPartitions();
void CreerCompagnonsPartitions(std::uint32_t Ressource, std::uint32_t Partition, std::uint8_t Drapeau);
