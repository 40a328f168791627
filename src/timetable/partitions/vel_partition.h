// The partitions of the diplomas (".PRT", table 19, counter index 18, unit VelPartition) and the partition
// relations of the older bases (".RLP", table 23, unit VelRelationPartition).
//
// Partition row (TypeArticlePartition, 48 bytes): Numero; Identifiant (parts and options name their
// partition by it, IdentifiantPartition of the resource row); Nom (empty for the partition of the diploma's
// options); Diplome (record number of the diploma); Couleur (set by RecolorerPartitions).
// Keys: 1 (Diplome unsigned, Nom case-insensitive) unique; 2 Numero; 3 Identifiant (both signed).
// Network record by base version: below 3.0.0 24 bytes (+0 name, 15 characters, +16 diploma's Numero, +20
// colour); below 4.0.8 28 bytes (+0 name, 15 characters, +16 identifier, +20 diploma, +24 colour); else 44
// bytes (+0 name, 30 characters, +32 identifier, +36 diploma, +40 colour). Reading refuses a record whose
// diploma is unknown; the oldest layout has no identifier: the counter is raised and its new value taken
// (a fresh identifier at each reading); the newer layouts raise the counter to the identifier read.
//
// Partition relation row (TypeArticleRelationPartition, 12 bytes): Numero, Partition (record in .PRT),
// Ressource (record in .RES). Keys: 1 (Partition, Ressource) unsigned unique; 2 (Ressource, Partition);
// 3 Numero. Network record (8 bytes): the partition's and the resource's Numero. Only read: for a base
// older than 3.0.0 the reset callback moves each row into its resource (IdentifiantPartition = the
// partition's identifier, rewritten without noting) and deletes it.
//
// Operations: 0x80120000 ReinitialiserPartitions (request mode only); 0x80120100 CreerPartition (request:
// 36 bytes, +0 the name as 31 bytes, +32 the diploma's Numero; the answer is the new row's Numero).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "clientserver/data/custom_net_donnee.h"
#include "dataengines/xi/xi.h"
#include "timetable/base/code_traitement.h"
#include "timetable/resources/ressource.h"
#include "timetable/resources/texte_court.h"
#include "timetable/resources/unite_ligne.h"

struct TypeArticlePartition {
    std::int32_t Numero;
    std::int32_t Identifiant;
    TTexteCourt<30> Nom;
    std::uint8_t Inutilise;
    std::uint32_t Diplome;
    std::int32_t Couleur;
};
static_assert(sizeof(TypeArticlePartition) == 48);

struct TypeArticleRelationPartition {
    std::int32_t Numero;
    std::uint32_t Partition;
    std::uint32_t Ressource;
};

inline constexpr std::int32_t kIndiceTablePartitions = 19;
inline constexpr std::int32_t kIndiceCompteurPartitions = 18;
inline constexpr std::int32_t kIndiceTableRelationsPartitions = 23;

inline constexpr std::int32_t kCouleurSansNom = 0xFFFF;
inline constexpr std::int32_t kCouleurSarcelle = 0x808000;
inline constexpr std::int32_t kCouleurPourpre = 0x800080;

inline constexpr TypeCodeTraitement kReinitialiserPartitions = CodeTraitement(kFamillePartitions, 0, 0);
inline constexpr TypeCodeTraitement kCreerPartition = CodeTraitement(kFamillePartitions, 1, 0);

struct UPartition : TRoutinesUnite<UPartition, TypeArticlePartition, kIndiceTablePartitions> {
    static inline std::int32_t TailleNet = 44;
    static constexpr std::int32_t NombreCles = 3;
    static constexpr std::int32_t CleNumero = 2;

    static void Creer();
    static void Liberer();
    static void Declarer();
    static bool NetVersLigne(const void* Net, void* Ligne, std::uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, std::uint32_t Numero, TypeGenreModif Genre);
};

struct URelationPartition
    : TRoutinesUnite<URelationPartition, TypeArticleRelationPartition, kIndiceTableRelationsPartitions> {
    static constexpr std::int32_t TailleNet = 8;
    static constexpr std::int32_t NombreCles = 3;
    static constexpr std::int32_t CleNumero = 3;

    static void Creer();
    static bool NetVersLigne(const void* Net, void* Ligne, std::uint32_t Numero, TypeGenreModif Genre);
    // No row-to-network conversion: the table is only read (answers False).
    static bool LigneVersNet(const void* Ligne, void* Net, std::uint32_t Numero, TypeGenreModif Genre);
    static bool ApresChargement();
};

void SauverPartitionCourante();
void RestaurerPartitionCourante();

void ReinitialiserPartitions();
// Creates the partition Nom (at most 30 characters) of Diplome (record number, a diploma other than the
// blank default row); the new row becomes current. False when refused or on a duplicate name.
bool CreerPartition(const std::string& Nom, std::uint32_t Diplome);
bool ChercherPartitionParNumero(std::uint32_t Numero);
// Key 3; leaves no current row when absent.
bool ChercherPartitionParIdentifiant(std::int32_t Identifiant);
// Runs Visiter with each partition of Diplome (record number, the row), in key 1 order (by name), read
// without moving the partitions' current row. Visiter must not change the partitions' table.
void PourPartitionsDuDiplome(
    std::uint32_t Diplome,
    const std::function<void(std::uint32_t Partition, const TypeArticlePartition& Ligne)>& Visiter);

// The resources of kind Genre (parts or options) whose IdentifiantPartition is Identifiant, in key 1 order,
// read without moving the resources' current row.
std::vector<std::uint32_t> MembresPartition(std::int32_t Identifiant, TypeGenreRessource Genre);

using TypeRoutinePartition = bool (*)(void* Donnee);
// Every part, then every option, whose IdentifiantPartition is the current partition's identifier, current
// in turn; stops when the routine answers True (and answers True). Current rows restored.
bool ParcourirMembresPartition(TypeRoutinePartition Routine, void* Donnee);
// Recolours the partitions of the current resource (a diploma): named partitions with members teal and
// purple in turn (in name order), named ones without members unchanged, the unnamed one yellow. Each row is
// rewritten and noted.
void RecolorerPartitions();

// The partition of record number Partition: its identifier and its diploma; False when absent.
bool LirePartitionEnregistrement(std::uint32_t Partition, std::int32_t& Identifiant, std::uint32_t& Diplome);
