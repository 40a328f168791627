// .FMR resource families (table 8, family 0b), .SFM sub-families (table 9, family 0c) and .RFM
// resource-to-family links (table 20, family 13).
//
// .FMR row (19 bytes): 0 number; 4 kind (0 subjects, 3 students, 5 curricula, 6 modules, any other value
//   resources); 5 name (short string of 13). Keys: 1 kind then name (unique); 2 number. Network record (15
//   bytes): kind, name (14). Reading by base version (oldest first): before 2.0.3 kind 0 -> 1, 2 -> 2, 5 ->
//   4, other -> 0; before 2.0.86 with the CFA flag a name "faf" (any case) becomes "CFA", kind 3 -> 2, 4 ->
//   4, others mapped; before 2.0.103 with the CFA flag the same with "cfa"; before 4.0.3 kind 3 -> 2, 4 ->
//   4, others mapped; before 4.0.99 every kind mapped; then as stored. The mapping: k (low 7 bits) 1..6 ->
//   k + 1, other -> 0; then 0 -> 0, 3 -> 2, 4 -> 3, 6 -> 4, anything else -> 1. Written as held.
// .SFM row (22 bytes): 0 number; 4 family (record number in .FMR); 8 name (13). Keys: 1 family then name
//   (unique); 2 number. Network record (20 bytes): family number (i32), name (14), 2 padding bytes; an
//   unknown family refuses the record. Before 2.0.86, under a family named "CCCA", "oui" becomes "T1" and
//   "non" "T2"; before 2.0.91 under "CCCA", "faf (a1)", "activ. 2 (a2)", "autre (a3)" become "T1", "T2",
//   "T3" (any case).
// .RFM row (16 bytes): 0 number; 4 element (record number in the table the family's kind names: .MAT for 0,
//   .ELE 3, .CUR 5, .MDL 6, .RES any other); 8 family; 12 sub-family. Keys: 1 element, family, sub-family
//   (unique); 2 family, element; 3 family, sub-family; 4 number. Network record (12 bytes): the three
//   numbers. Refused when the family or the sub-family is unknown, or the element is not found (before
//   2.0.19 a subject element is left at 0).
//
// The CFA flag is base parameter 0x80010e00, read through the source the base parameters install
// (DefinirSourceDrapeauCFA; False without one).
//
// Operations: ReinitialiserFamilles (0x800b0000; local: a kind-0 family "CCCA" is renamed "CFA" through
// ModifierFamille, else with the CFA flag a kind-0 family "CFA" is created); CreerFamille(Genre, Nom)
// (0x800b0100, 15 bytes kind and name, reply the number); ModifierFamille(Enregistrement, Genre, Nom)
// (0x800b0200, parameter the row's number, data its network record); ReinitialiserSousFamilles (0x800c0000;
// local, with the CFA flag and the kind-0 family "CFA": its sub-families "T1", "T2", "T3", "A1", "A2");
// CreerSousFamille(Nom, Famille) (0x800c0100, 20 bytes family number and name, reply the number; False,
// nothing pushed, when the family row no longer exists); ReinitialiserRelationsFamilles (0x80130000, no local
// effect). Creations answer False when the unique key already holds the row.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "clientserver/data/net_xi.h"
#include "timetable/base/code_traitement.h"
#include "timetable/base/declarations_table.h"

namespace champs_famille {
inline constexpr int Numero = 0, Genre = 4, Nom = 5;
inline constexpr int LongueurNom = 13;
inline constexpr int TailleLigne = 19, TailleNet = 15;
inline constexpr std::int32_t CleGenreNom = 1, CleNumero = 2;
}  // namespace champs_famille

namespace champs_sous_famille {
inline constexpr int Numero = 0, Famille = 4, Nom = 8;
inline constexpr int LongueurNom = 13;
inline constexpr int TailleLigne = 22, TailleNet = 20;
inline constexpr std::int32_t CleFamilleNom = 1, CleNumero = 2;
}  // namespace champs_sous_famille

namespace champs_ressource_famille {
inline constexpr int Numero = 0, Element = 4, Famille = 8, SousFamille = 12;
inline constexpr int TailleLigne = 16, TailleNet = 12;
inline constexpr std::int32_t CleElement = 1, CleFamilleElement = 2, CleFamilleSousFamille = 3, CleNumero = 4;
}  // namespace champs_ressource_famille

inline constexpr TypeCodeTraitement kReinitialiserFamilles = 0x800b0000;
inline constexpr TypeCodeTraitement kCreerFamille = 0x800b0100;
inline constexpr TypeCodeTraitement kModifierFamille = 0x800b0200;
inline constexpr TypeCodeTraitement kReinitialiserSousFamilles = 0x800c0000;
inline constexpr TypeCodeTraitement kCreerSousFamille = 0x800c0100;
inline constexpr TypeCodeTraitement kReinitialiserRelationsFamilles = 0x80130000;

struct UniteFamilles : TDeclarationsTable<TOctetsLigne<champs_famille::TailleLigne>, 8> {
    static constexpr std::int32_t NombreCles = 2;
    static constexpr std::int32_t CleNumero = champs_famille::CleNumero;
    static void DefinirCles();
    static std::int32_t TailleNet() { return champs_famille::TailleNet; }
    static bool NetVersLigne(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, uint32_t Numero, TypeGenreModif Genre);
    static void (*const Reinitialiser)();
};

struct UniteSousFamilles : TDeclarationsTable<TOctetsLigne<champs_sous_famille::TailleLigne>, 9> {
    static constexpr std::int32_t NombreCles = 2;
    static constexpr std::int32_t CleNumero = champs_sous_famille::CleNumero;
    static void DefinirCles();
    static std::int32_t TailleNet() { return champs_sous_famille::TailleNet; }
    static bool NetVersLigne(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, uint32_t Numero, TypeGenreModif Genre);
    static void (*const Reinitialiser)();
};

struct UniteRelationsFamilles : TDeclarationsTable<TOctetsLigne<champs_ressource_famille::TailleLigne>, 20> {
    static constexpr std::int32_t NombreCles = 4;
    static constexpr std::int32_t CleNumero = champs_ressource_famille::CleNumero;
    static void DefinirCles();
    static std::int32_t TailleNet() { return champs_ressource_famille::TailleNet; }
    static bool NetVersLigne(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, uint32_t Numero, TypeGenreModif Genre);
    static void AvantModification(const void*, void*, TypeGenreModif) {}
    static void ApresModification(const void*, void*, TypeGenreModif) {}
    static void Signalement2(TypeGenreModif, int32_t) {}
    static void (*const Reinitialiser)();
};

void InstallerUnitesFamilles();

void DefinirSourceDrapeauCFA(bool (*Source)());
bool SourceDrapeauCFADefinie();
bool DrapeauCFA();

// The old family kind mapping (the second step of the version conversion).
std::uint8_t ConvertirAncienGenreFamille(std::uint8_t Genre);
// The table number (tables_replique.h) of the elements of a family of that kind.
std::int32_t TableElementsFamille(std::uint8_t Genre);

void ReinitialiserFamilles();
bool CreerFamille(std::uint8_t Genre, std::string_view Nom);
bool ModifierFamille(std::uint32_t Enregistrement, std::uint8_t Genre, std::string_view Nom);
// The family of that kind and name made current; False (the current row kept) when none.
bool ChercherFamille(std::uint8_t Genre, std::string_view Nom);
void ReinitialiserSousFamilles();
bool CreerSousFamille(std::string_view Nom, std::uint32_t Famille);
void ReinitialiserRelationsFamilles();
