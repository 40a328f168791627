// The course groupings of the replica (".RGC", table 25, unit VelRegroupementCours): short named groups of
// courses whose sessions are counted together.
//
// Row (TypeArticleRegroupement, 16 bytes): Numero; Nom (length byte and 8 characters). Keys: 1 = Nom unique
// (case-insensitive), 2 = Numero (signed). Network record (9 bytes, one version): Nom. Both conversions copy
// Nom (a longer length byte is clamped to 8); writing sets the row's Numero to the article number.
//
// Cursor save and restore are the record store's position stack (unite_table.h).
// ChercherRegroupementParNumero (key 2): True when found; otherwise the previous current row is read again
// (the buffer cleared when there was none).
//
// Operation 0x80180000: the reset operation, which changes nothing (the table's reset callback, unless
// network base 0 is merging).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "clientserver/data/custom_net_donnee.h"
#include "dataengines/xi/xi.h"
#include "timetable/base/code_traitement.h"
#include "timetable/resources/texte_court.h"
#include "timetable/resources/unite_ligne.h"

struct TypeArticleRegroupement {
    std::int32_t Numero;
    TTexteCourt<8> Nom;
    std::uint8_t Inutilise[3];
};
static_assert(sizeof(TypeArticleRegroupement) == 16, "a grouping row is 16 bytes");

inline constexpr std::int32_t kCleRegroupementNom = 1;
inline constexpr std::int32_t kCleRegroupementNumero = 2;

inline constexpr TypeCodeTraitement kReinitialiserRegroupements =
    CodeTraitement(kFamilleRegroupementsCours, 0, 0);

struct VelRegroupementCours : TRoutinesUnite<VelRegroupementCours, TypeArticleRegroupement, 25> {
    static constexpr std::int32_t TailleNet = 9;
    static constexpr std::int32_t NombreCles = 2;
    static constexpr std::int32_t CleNumero = kCleRegroupementNumero;

    static void Creer();
    static bool NetVersLigne(const void* Net, void* Ligne, std::uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, std::uint32_t Numero, TypeGenreModif Genre);
    static bool ApresChargement();
};

inline TypeArticleRegroupement* LigneRegroupement() {
    return VelRegroupementCours::Ligne();
}

bool ChercherRegroupementParNumero(std::uint32_t Numero);
// The record number of the grouping whose Numero is Numero, and the Numero of a record (0 when none); the
// current grouping is kept.
std::uint32_t RegroupementDeNumero(std::uint32_t Numero);
std::uint32_t NumeroDuRegroupement(std::uint32_t Enregistrement);
// The name of grouping record Enregistrement, empty when none; the current grouping is kept.
std::string NomDuRegroupement(std::uint32_t Enregistrement);

void ReinitialiserTableRegroupements();

void InstallerUniteRegroupements();
