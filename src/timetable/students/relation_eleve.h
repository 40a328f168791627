// The enrolments of the replica, ".RRE" (table 36, unit VelRelationRessourceEleve): a student in a diploma
// (Genre 2), a part (3) or an option (4). Filled from the whole-base stream and the server's orders only;
// the table's only operation is its reset.
//
// Row TypeArticleRelationEleve, 16 bytes: Numero; Genre; Ressource, the record number of the diploma, part
// or option in the resources table; Eleve, the record number of the student.
// Keys: 1 Numero (signed, the find-by-number key); 2 Genre, Ressource, Eleve (unique; record numbers
// unsigned); 3 Eleve, Genre, Ressource; 4 Genre, Eleve.
//
// Network record, 12 bytes: +0 the kind (a byte, then 3 zero bytes), +4 the resource's network number, +8
// the student's. Reading (NetVersLigne): the resource is looked up by its number with the resources' current
// row saved and restored; when it exists it is taken only when the record's kind is 2, 3 or 4 and the
// resource is of that kind, any other case refuses the record; when it does not exist the row's Ressource is
// left as it is: 0 for a new row, since a creation starts from a cleared row, the row it replaces for a
// modification. A student unknown by its number refuses the record.
//
// Walks make each visited row current and call a routine with one pointer-sized argument; a non-zero answer
// stops the walk. They gather the rows to visit first, then visit them, and restore the current rows they
// moved (the enrolments' and the visited table's). Each answers True when its routine stopped it.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "clientserver/data/custom_net_donnee.h"
#include "dataengines/xi/xi.h"
#include "timetable/base/code_traitement.h"
#include "timetable/base/declarations_table.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/ressource.h"

struct TypeArticleRelationEleve {
    std::int32_t Numero;
    TypeGenreRessource Genre;
    std::int32_t Ressource;
    std::int32_t Eleve;
};
static_assert(sizeof(TypeArticleRelationEleve) == 16);

inline constexpr std::int32_t kIndiceTableRelationsEleves = 36;
inline constexpr std::int32_t kTailleNetRelationEleve = 12;

inline constexpr std::int32_t kCleRelationEleveNumero = 1;
inline constexpr std::int32_t kCleRelationEleveGenreRessource = 2;
inline constexpr std::int32_t kCleRelationEleveEleve = 3;
inline constexpr std::int32_t kCleRelationEleveGenreEleve = 4;

inline constexpr TypeCodeTraitement kReinitialiserRelationsEleves =
    CodeTraitement(kFamilleEleveDiplome, kOperationReinitialiser, 0);

// The unit VelRelationRessourceEleve.
struct URelationEleve : TDeclarationsTable<TypeArticleRelationEleve, kIndiceTableRelationsEleves> {
    static constexpr std::int32_t NombreCles = 4;
    static constexpr std::int32_t CleNumero = kCleRelationEleveNumero;
    static void (*const Reinitialiser)();

    static void DefinirCles();
    static std::int32_t TailleNet() { return kTailleNetRelationEleve; }
    static bool NetVersLigne(const void* Net, void* Ligne, std::uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, std::uint32_t Numero, TypeGenreModif Genre);
};

// The reset operation 0x802b0000: sent to the server in request mode; locally nothing.
void ReinitialiserRelationsEleves();

using TypeRoutineEleve = std::uint8_t (*)(void* Donnee);

// The current resource (the resources' current row) has an enrolment of kind 2 for the student of record
// number Eleve. The current rows kept.
bool EleveInscritDansDiplome(std::uint32_t Eleve);

// For each enrolment of the student of record number Eleve in a diploma / part / option, in the order of the
// resources' record numbers, makes the resource current and calls Routine (Donnee).
bool ParcourirDiplomesEleve(std::uint32_t Eleve, TypeRoutineRessource Routine, void* Donnee);
bool ParcourirPartiesEleve(std::uint32_t Eleve, TypeRoutineRessource Routine, void* Donnee);
bool ParcourirOptionsEleve(std::uint32_t Eleve, TypeRoutineRessource Routine, void* Donnee);

// For a Genre of 2 to 4 (any other answers False at once, visiting nothing), for each enrolment of that kind
// in the resource of record number Ressource, in the order of the students' record numbers, makes the
// student current and calls Routine (Donnee). The second form takes the current resource.
bool ParcourirElevesRessource(TypeGenreRessource Genre, std::uint32_t Ressource, TypeRoutineEleve Routine,
                              void* Donnee);
bool ParcourirElevesRessource(TypeGenreRessource Genre, TypeRoutineEleve Routine, void* Donnee);

// The record numbers those walks visit, read without moving any position: the resources of the student's
// enrolments of kind Genre (2 to 4), and the students enrolled with kind Genre in the resource; absent rows
// left out, empty for another kind.
std::vector<std::uint32_t> EnsemblesEleve(std::uint32_t Eleve, TypeGenreRessource Genre);
std::vector<std::uint32_t> ElevesRessource(TypeGenreRessource Genre, std::uint32_t Ressource);
