// The curricula (".CUR", unit VelCursus) and the modules (".MDL", unit VelModule) of the replica: one row
// layout and one network record for both.
//
// Row (TypeArticleCursus, TypeArticleModule): Numero (network number); Nom (short text, 30); Code (short
// text, 20); MarqueCursus (1 for every row read from the network).
// Keys (the number key first, as every replica table): 1 = Numero; 2 = (Nom, Code) unique; 3 = (Code, Nom)
// unique; 4 = (MarqueCursus descending, Nom). Texts compare in the locale order, case-insensitively.
// Network record: 52 bytes, Nom at 0 (31 bytes: length and 30 characters), Code at 31 (21); a curriculum of
// a base older than 4.0.99 is 31 bytes (Nom only; Code is then empty).
//
// Look-ups (the looked-up table's position is kept): NumeroCursus / NumeroModule (network number -> record
// number, 0 when absent), NumeroReseauCursus / NumeroReseauModule (record number -> network number, 0 when
// absent), CursusExiste / ModuleExiste (record number). The current row: LigneCursus() / LigneModule()
// (nullptr without a table). Cursor save and restore: .CUR on its own stack, .MDL on the record store's.
//
// Reset operations (no local effect; sent in request mode): 0x80100000 (.CUR), 0x80340000 (.MDL).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "timetable/base/code_traitement.h"
#include "timetable/base/declarations_table.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/unite_table.h"

struct TypeArticleCursus {
    int32_t Numero;
    uint8_t Nom[31];
    uint8_t Code[21];
    uint8_t MarqueCursus;
};
using TypeArticleModule = TypeArticleCursus;

inline constexpr int32_t kCleCursusNumero = 1;
inline constexpr int32_t kCleCursusNomCode = 2;
inline constexpr int32_t kCleCursusCodeNom = 3;
inline constexpr int32_t kCleCursusMarqueNom = 4;

inline constexpr TypeCodeTraitement kReinitialiserCursus = CodeTraitement(kFamilleCursus, 0, 0);
inline constexpr TypeCodeTraitement kReinitialiserModules = CodeTraitement(kFamilleModules, 0, 0);

template <int32_t Indice>
struct TUniteCursusModule : TDeclarationsTable<TypeArticleCursus, Indice> {
    using Base = TDeclarationsTable<TypeArticleCursus, Indice>;
    using Base::IndiceTable;
    using Base::Ligne;
    using Base::Table;
    using Base::Tag;
    using Base::TailleLigne;

    static inline int32_t TailleNet = 52;
    static constexpr int32_t NombreCles = 4;
    static void (*const Reinitialiser)();
    static void DefinirCles();
    static bool NetVersLigne(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, uint32_t Numero, TypeGenreModif Genre);
    static void Declarer();
};

using VelCursus = TUniteCursusModule<13>;
using VelModule = TUniteCursusModule<14>;

// Each unit's re-initialisation routine, defined in vel_cursus.cpp.
template <>
void (*const VelCursus::Reinitialiser)();
template <>
void (*const VelModule::Reinitialiser)();

inline TypeArticleCursus* LigneCursus() {
    return VelCursus::Ligne();
}
inline TypeArticleModule* LigneModule() {
    return VelModule::Ligne();
}

uint32_t NumeroCursus(uint32_t NumeroReseau);
uint32_t NumeroReseauCursus(uint32_t Enregistrement);
bool CursusExiste(uint32_t Enregistrement);
uint32_t NumeroModule(uint32_t NumeroReseau);
uint32_t NumeroReseauModule(uint32_t Enregistrement);
bool ModuleExiste(uint32_t Enregistrement);

bool TrouverCursusParNumero(uint32_t NumeroReseau);
bool TrouverModuleParNumero(uint32_t NumeroReseau);
void SauverCursusCourant();
void RestaurerCursusCourant();

// Installs the two units' routines (unites_curricula.cpp).
void InstallerUnitesCursus();
