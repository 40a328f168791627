// .LCL student-set labels (table 24, family 17) and .LSL room labels (table 37, family 2c), one structure.
//
// Row (82 bytes): 0 number; 4 resource (record number in .RES); 8 label (short string of 73). Keys: 1
// resource (unique, ComparerCardinal); 2 number. Network record (80 bytes): resource number (i32), label
// (74), 2 padding bytes; an unknown resource refuses the record. No default rows.
//
// Operations: ReinitialiserLibellesClasses (0x80170000) and ReinitialiserLibellesSalles (0x802c0000), no
// local effect; DefinirLibelleClasse / DefinirLibelleSalle(Ressource, Libelle) (0x80170100 / 0x802c0100,
// 80 bytes: the label (74), 2 padding bytes, the resource's number). The label is cut to 73. The resource
// (a record number in .RES) must exist (in local mode a row created locally, still without a network number,
// counts), and its kind needs the user's right (autorisations.h): parts and
// options (3, 4) modify TD and options, diplomas (2, .LCL) modify diplomas, rooms (5, .LSL) modify rooms;
// otherwise False with nothing pushed. The kind comes from the source that the resources install
// (DefinirSourceGenreRessource; without one, or for an unknown row, -1: refused). Local mode inserts the
// row, or replaces the label of the row the resource already has; it then answers True.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "clientserver/data/net_xi.h"
#include "timetable/base/code_traitement.h"
#include "timetable/base/declarations_table.h"

namespace champs_libelle {
inline constexpr int Numero = 0, Ressource = 4, Libelle = 8;
inline constexpr int LongueurLibelle = 73;
inline constexpr int TailleLigne = 82, TailleNet = 80;
inline constexpr std::int32_t CleRessource = 1, CleNumero = 2;
}  // namespace champs_libelle

inline constexpr TypeCodeTraitement kReinitialiserLibellesClasses = 0x80170000;
inline constexpr TypeCodeTraitement kDefinirLibelleClasse = 0x80170100;
inline constexpr TypeCodeTraitement kReinitialiserLibellesSalles = 0x802c0000;
inline constexpr TypeCodeTraitement kDefinirLibelleSalle = 0x802c0100;

template <std::int32_t Indice>
struct UniteLibelles : TDeclarationsTable<TOctetsLigne<champs_libelle::TailleLigne>, Indice> {
    using Base = TDeclarationsTable<TOctetsLigne<champs_libelle::TailleLigne>, Indice>;
    using Base::IndiceTable;
    using Base::Ligne;
    using Base::Table;
    using Base::Tag;
    using Base::TailleLigne;

    static constexpr std::int32_t NombreCles = 2;
    static constexpr std::int32_t CleNumero = champs_libelle::CleNumero;
    static void DefinirCles();
    static std::int32_t TailleNet() { return champs_libelle::TailleNet; }
    static bool NetVersLigne(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, uint32_t Numero, TypeGenreModif Genre);
    static void (*const Reinitialiser)();
};
using UniteLibellesClasses = UniteLibelles<24>;
using UniteLibellesSalles = UniteLibelles<37>;

void InstallerUnitesLibelles();

// The kind of the resource at a record number of .RES, -1 when unknown.
void DefinirSourceGenreRessource(int (*Source)(std::uint32_t Enregistrement));
bool SourceGenreRessourceDefinie();

void ReinitialiserLibellesClasses();
void ReinitialiserLibellesSalles();
bool DefinirLibelleClasse(std::uint32_t Ressource, std::string_view Libelle);
bool DefinirLibelleSalle(std::uint32_t Ressource, std::string_view Libelle);
