// The relations between subjects (".RLM", unit VelRelationMatieres).
//
// Row (TypeArticleRelationMatieres): Numero; Matiere1, Matiere2 (record numbers in .MAT).
// Keys: 1 Numero; 2 (Matiere1, Matiere2) unique; 3 (Matiere2, Matiere1) unique.
// Network record (8 bytes): the two subjects' Numero at 0 and 4 (from base version 4.0.99 on); in older bases
// their record numbers. Reading: in an old base a missing subject gives a row relating nothing (both 0, the
// record accepted); in a later one a missing subject refuses the record. Writing refuses a row whose subject
// is missing and writes the two Numeros.
//
// Operations (change path):
//   0x800f0000 reset: nothing locally.
//   0x800f0100 CreerRelationMatieres (a, b: record numbers): request mode sends the two Numeros (nothing is
//     sent and False answered unless both exist) and makes the answered row current; local mode inserts
//     (a, b) and, when a differs from b, (b, a), notes each creation, signals once; True only when every
//     insert succeeded.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "timetable/base/code_traitement.h"
#include "timetable/base/declarations_table.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/unite_table.h"

struct TypeArticleRelationMatieres {
    int32_t Numero;
    uint32_t Matiere1;
    uint32_t Matiere2;
};

inline constexpr int32_t kCleRelationMatieresNumero = 1;
inline constexpr int32_t kCleRelationMatieres12 = 2;
inline constexpr int32_t kCleRelationMatieres21 = 3;

inline constexpr TypeCodeTraitement kReinitialiserRelationsMatieres =
    CodeTraitement(kFamilleRelationsMatieres, 0, 0);
inline constexpr TypeCodeTraitement kCreerRelationMatieres =
    CodeTraitement(kFamilleRelationsMatieres, kOperationCreer, 0);

struct VelRelationMatieres : TDeclarationsTable<TypeArticleRelationMatieres, 12> {
    static constexpr int32_t TailleNet = 8;
    static constexpr int32_t NombreCles = 3;
    static void (*const Reinitialiser)();
    // Set at declaration: the base is older than 4.0.99 (record numbers on the network).
    static inline bool AncienFormat = false;
    static void DefinirCles();
    static bool NetVersLigne(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, uint32_t Numero, TypeGenreModif Genre);
    static void Declarer();
};

inline TypeArticleRelationMatieres* LigneRelationMatieres() {
    return VelRelationMatieres::Ligne();
}

bool TrouverRelationMatieresParNumero(uint32_t NumeroReseau);

void ReinitialiserTableRelationsMatieres();
bool CreerRelationMatieres(uint32_t MatiereA, uint32_t MatiereB);

void InstallerUniteRelationsMatieres();
