// The unavailabilities of resources (".IRS", table 30, unit VelDisponibiliteRessource) and of courses
// (".ICR", table 31, unit VelDisponibiliteCours): ranges of places of the week, in given weeks, in which
// the owner cannot be used. Both tables share one row layout and one unit template.
//
// Row TypeArticleIndisponibilite (28 bytes): Numero; Genre (1 unavailability, 0 the second kind that the
// occupancy grids count apart); Proprietaire (record number of the resource in .RES or of the course in
// .CRS); PremierePlace..DernierePlace inclusive (a range whose last place is below its first covers
// nothing); Semaines.
// Keys: 1 Numero (signed, not unique); 2 (Proprietaire unsigned, Genre unsigned), not unique: the rows of
// one owner and one kind are contiguous.
//
// Network records, by base version: below 3.0.0, 20 bytes (+0 owner's Numero, +4 first place, +8 last
// place, +12 weeks, +19 padding; the kind is 1); from 3.0.0, 24 bytes (+0 owner's Numero, +4 kind, +8 first
// place, +12 last place, +16 weeks, +23 padding). Reading looks the owner up by its Numero (the owner
// table's current row kept) and refuses a record naming an unknown owner. Rows are always written in the
// 24-byte layout.
//
// Operations (change path of chemin_modification.h):
//   0x801d0000 / 0x801e0000 reset (request mode: the bare code; local mode: nothing);
//   CopierIndisponibilites 0x801f0101: request data 12 bytes (+0 table number byte, 3 zeros, +4 source's
//     Numero, +8 target's Numero); answers False and sends nothing when the source or the target is
//     missing; local mode copies every row of the source (any kind) to the target and answers True. The
//     same source and target is refused (False, nothing sent or changed): the copies would land in the run
//     being walked.
//   SupprimerIndisponibilites 0x801f0301: request data 8 bytes (+0 owner's Numero, +4 table number byte,
//     3 zeros); False when the owner is missing; local mode deletes every row of the owner.
// Table 30 names the resources table; any other value the courses table. In request mode the owner table is
// left on the target (copy) or the owner (deletion).
//
// ParcourirIndisponibilitesRessource: the .IRS rows of the current resource and the given kind (only those
// whose weeks meet Semaines unless Toutes), each current during its call; stops at the first True, answers
// the last result (False when none was visited). The current resource and .IRS row are restored. When the
// routine deletes the row it was called for, the walk ends after that call.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "clientserver/data/custom_net_donnee.h"
#include "dataengines/xi/xi.h"
#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/base/code_traitement.h"
#include "timetable/base/declarations_table.h"
#include "timetable/base/tables_replique.h"
#include "timetable/courses/memos/fiche_cours.h"

struct TypeArticleIndisponibilite {
    std::int32_t Numero;
    std::uint8_t Genre;
    std::uint8_t Inutilise[3];
    std::uint32_t Proprietaire;
    std::int32_t PremierePlace;
    std::int32_t DernierePlace;
    TypeDomaineHebdomadaire Semaines;
    std::uint8_t Fin;
};
static_assert(sizeof(TypeArticleIndisponibilite) == 28);

inline constexpr std::int32_t kIndiceIndisposRessources = 30;
inline constexpr std::int32_t kIndiceIndisposCours = 31;
inline constexpr std::int32_t kCleIndispoNumero = 1;
inline constexpr std::int32_t kCleIndispoProprietaire = 2;
inline constexpr std::uint8_t kGenreIndisponibilite = 1;

inline constexpr TypeCodeTraitement kReinitialiserIndisposRessources =
    CodeTraitement(kFamilleIndisposRessources, 0, 0);
inline constexpr TypeCodeTraitement kReinitialiserIndisposCours = CodeTraitement(kFamilleIndisposCours, 0, 0);
inline constexpr TypeCodeTraitement kCopierIndisponibilites =
    CodeTraitement(kFamilleEditionIndispos, kOperationCreer, 1);
inline constexpr TypeCodeTraitement kSupprimerIndisponibilites =
    CodeTraitement(kFamilleEditionIndispos, kOperationSupprimer, 1);

// The unit of one of the two tables (Indice 30 or 31).
template <std::int32_t Indice>
struct UIndisponibilite : TDeclarationsTable<TypeArticleIndisponibilite, Indice> {
    using Base = TDeclarationsTable<TypeArticleIndisponibilite, Indice>;
    using Base::IndiceTable;
    using Base::Ligne;
    using Base::Table;
    using Base::Tag;
    using Base::TailleLigne;

    static inline std::int32_t TailleNet = 24;
    static constexpr std::int32_t NombreCles = 2;
    static void (*const Reinitialiser)();
    static void DefinirCles();
    static void Declarer();
    static bool NetVersLigne(const void* Net, void* Ligne, std::uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, std::uint32_t Numero, TypeGenreModif Genre);
};

using VelDisponibiliteRessource = UIndisponibilite<kIndiceIndisposRessources>;
using VelDisponibiliteCours = UIndisponibilite<kIndiceIndisposCours>;

bool TrouverIndisponibiliteRessourceParNumero(std::uint32_t Numero);
bool TrouverIndisponibiliteCoursParNumero(std::uint32_t Numero);

void ReinitialiserIndisponibilitesRessource();
void ReinitialiserIndisponibilitesCours();

using TypeRoutineIndisponibilite = bool (*)(void* Donnee);
bool ParcourirIndisponibilitesRessource(TypeRoutineIndisponibilite Routine, void* Donnee, std::uint8_t Genre,
                                        const TypeDomaineHebdomadaire& Semaines, bool Toutes);

bool CopierIndisponibilites(std::int32_t Table, std::uint32_t Source, std::uint32_t Cible);
bool SupprimerIndisponibilites(std::uint32_t Proprietaire, std::int32_t Table);

// Every unavailability of the current resource (both kinds, every week) as the occupancy row of a resource
// takes it.
void ParcourirIndisponibilitesOccupation(
    const std::function<void(const TIndisponibiliteOccupation&)>& Visiter);

// The installer traces the units' initialisation once per process ("Initialisation du module
// VelDisponibiliteRessource." and likewise VelDisponibiliteCours, VelAutorisation); the finaliser their
// finalisation.
void InstallerUnitesIndisponibilites();
void FinaliserUnitesIndisponibilites();
