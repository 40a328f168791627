// The subjects of each resource (".RRM", unit VelRelationRessourceMatiere).
//
// Row (TypeArticleRelationRessourceMatiere): Numero; GenreRessource (kind of the resource); Ressource (record
// number in .RES); Matiere (record number in .MAT).
// Keys: 1 Numero; 2 (GenreRessource, Ressource, Matiere) unique; 3 (Matiere, GenreRessource, Ressource);
// 4 (GenreRessource, Matiere).
// Network record (12 bytes): the kind at 0 (low byte of 4), the resource's Numero at 4, the subject's at 8.
// Reading: a resource found by its Numero gives its record number for kinds 0, 2, 3 and 4 (a row of another
// kind than the record's gives 0, as an unknown resource does); a record of any other kind is refused; the
// subject's record number is 0 when absent. Writing: kind, the resource's and the subject's Numero.
//
// Operation: 0x80330000 reset, nothing locally.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "timetable/base/code_traitement.h"
#include "timetable/base/declarations_table.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/unite_table.h"

struct TypeArticleRelationRessourceMatiere {
    int32_t Numero;
    uint8_t GenreRessource;
    uint8_t Inutilise[3];
    uint32_t Ressource;
    uint32_t Matiere;
};

inline constexpr int32_t kCleRessourceMatiereNumero = 1;
inline constexpr int32_t kCleRessourceMatiereGenreRessource = 2;
inline constexpr int32_t kCleRessourceMatiereMatiere = 3;
inline constexpr int32_t kCleRessourceMatiereGenreMatiere = 4;

inline constexpr TypeCodeTraitement kReinitialiserRessourceMatiere =
    CodeTraitement(kFamilleRessourceMatiere, 0, 0);

struct VelRelationRessourceMatiere : TDeclarationsTable<TypeArticleRelationRessourceMatiere, 39> {
    static constexpr int32_t TailleNet = 12;
    static constexpr int32_t NombreCles = 4;
    static void (*const Reinitialiser)();
    static void DefinirCles();
    static bool NetVersLigne(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, uint32_t Numero, TypeGenreModif Genre);
};

inline TypeArticleRelationRessourceMatiere* LigneRelationRessourceMatiere() {
    return VelRelationRessourceMatiere::Ligne();
}

bool TrouverRelationRessourceMatiereParNumero(uint32_t NumeroReseau);
void ReinitialiserTableRessourceMatiere();

void InstallerUniteRessourceMatiere();
