// The course relations table (".RLC", unit VelRelationCours, network class TNetRelationCours): which resource
// attends which course in which weeks; and the kinship table (".RPC", unit VelRelationParenteCours): each
// child course tied to its parent.
//
// .RLC row TypeArticleRelationCours: Numero; Ressource and Cours (record numbers); GenreRessource (copied
// from the resource); Domaine (weeks attended); Transitoire (local, never written). Keys: 1 (Ressource,
// Cours) unsigned; 2 (Cours unsigned, GenreRessource byte, Ressource unsigned); 3 Numero signed; none unique,
// so a course may hold several relations to one room row standing for several rooms. Network record (16
// bytes): the resource's Numero at 0, the course's Numero at 4, Domaine at 8, one unused byte at 15. Reading
// (not for a deletion order) refuses a record whose resource or course is missing, with "Impossible d'accéder
// à la ressource" / "Impossible d'accéder au cours" under "Export TNetRelationCours"; writing a transient
// relation answers a TErreurAnnulation (the row is not written).
//
// .RPC row TypeArticleParenteCours: Numero; Parent; Enfant (course record numbers). Keys: 1 Numero signed;
// 2 (Parent, Enfant) unsigned; 3 Enfant unsigned, unique (a child has one parent). Network record (8 bytes):
// the parent's Numero at 0, the child's at 4; a record whose parent or child is missing is refused.
//
// Both tables' reset callbacks run their reset operations (0x801a0000, 0x801b0000) unless network base 0 is
// merging or reading a whole-base stream.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "clientserver/data/net_xi.h"
#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/base/code_traitement.h"
#include "timetable/base/declarations_table.h"
#include "timetable/resources/ressource.h"

struct TypeArticleRelationCours {
    std::int32_t Numero;
    std::uint32_t Ressource;
    std::uint32_t Cours;
    TypeGenreRessource GenreRessource;
    TypeDomaineHebdomadaire Domaine;
    std::uint8_t Transitoire;
};

struct TypeArticleParenteCours {
    std::int32_t Numero;
    std::uint32_t Parent;
    std::uint32_t Enfant;
};

inline constexpr std::int32_t kIndiceTableRelationsCours = 28;
inline constexpr std::int32_t kIndiceTableParentesCours = 29;
inline constexpr std::int32_t kTailleNetRelationCours = 16;
inline constexpr std::int32_t kTailleNetParenteCours = 8;

inline constexpr std::int32_t kCleRelationRessourceCours = 1;
inline constexpr std::int32_t kCleRelationCoursGenre = 2;
inline constexpr std::int32_t kCleRelationNumero = 3;

// The operation codes of both tables (families 0x1a and 0x1b).
inline constexpr TypeCodeTraitement kReinitialiserRelationsCours =
    CodeTraitement(kFamilleCoursRessource, 0, 0);
inline constexpr TypeCodeTraitement kCreerRelationCours = CodeTraitement(kFamilleCoursRessource, 0x01, 0x00);
inline constexpr TypeCodeTraitement kReporterRelationsCours =
    CodeTraitement(kFamilleCoursRessource, 0x01, 0x02);
inline constexpr TypeCodeTraitement kModifierDomaineRelationCours =
    CodeTraitement(kFamilleCoursRessource, 0x02, 0x00);
inline constexpr TypeCodeTraitement kSupprimerRelationCours =
    CodeTraitement(kFamilleCoursRessource, 0x03, 0x00);
inline constexpr TypeCodeTraitement kSupprimerRelationsDuCours =
    CodeTraitement(kFamilleCoursRessource, 0x03, 0x02);
inline constexpr TypeCodeTraitement kRetirerRessourceDuCours =
    CodeTraitement(kFamilleCoursRessource, 0x05, 0x00);
inline constexpr TypeCodeTraitement kReinitialiserParentesCours =
    CodeTraitement(kFamilleCoursParentEnfant, 0, 0);
inline constexpr TypeCodeTraitement kCreerRelationParente =
    CodeTraitement(kFamilleCoursParentEnfant, 0x01, 0x00);
inline constexpr TypeCodeTraitement kSupprimerRelationParente =
    CodeTraitement(kFamilleCoursParentEnfant, 0x03, 0x00);
inline constexpr TypeCodeTraitement kSupprimerParentesDuCours =
    CodeTraitement(kFamilleCoursParentEnfant, 0x03, 0x03);

inline constexpr std::int32_t kCleParenteNumero = 1;
inline constexpr std::int32_t kCleParenteParentEnfant = 2;
inline constexpr std::int32_t kCleParenteEnfant = 3;

struct VelRelationCours : TDeclarationsTable<TypeArticleRelationCours, kIndiceTableRelationsCours> {
    static constexpr std::int32_t TailleNet = kTailleNetRelationCours;
    static constexpr std::int32_t NombreCles = 3;

    static void Creer();
    static void Liberer();
    static void Declarer();
    static bool TrouverParNumero(std::uint32_t Numero);
    static bool ApresChargement();
    // Creates the table empty with the .RLC keys (also the layout of the walker's private tables).
    static void CreerTable(TypeTableXi& Table);
};

struct VelRelationParenteCours : TDeclarationsTable<TypeArticleParenteCours, kIndiceTableParentesCours> {
    static constexpr std::int32_t TailleNet = kTailleNetParenteCours;
    static constexpr std::int32_t NombreCles = 3;

    static void Creer();
    static void Liberer();
    static void Declarer();
    static bool TrouverParNumero(std::uint32_t Numero);
    static bool ApresChargement();
    static bool NetVersLigne(const void* Net, void* Ligne, std::uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, std::uint32_t Numero, TypeGenreModif Genre);
};

inline TypeArticleRelationCours* LigneRelationCours() {
    return VelRelationCours::Ligne();
}
inline TypeArticleParenteCours* LigneParenteCours() {
    return VelRelationParenteCours::Ligne();
}

class TNetRelationCours : public TNetXi {
    TV_DECLARER_CLASSE(TNetRelationCours)
    using TNetXi::TNetXi;
    TErreur* DeserialiserArticle(const std::uint8_t* NetRecord, std::uint8_t* Ligne,
                                 TypeGenreModif Genre) override;
    TErreur* SerialiserArticle(const std::uint8_t* Ligne, std::uint8_t* NetRecord,
                               TypeGenreModif Genre) override;
};

// The .RLC cursor routines (record store position stack) and find-by-number (key 3).
void SauverRelationCoursCourante();
void RestaurerRelationCoursCourante();
bool ChercherRelationCoursParNumero(std::uint32_t Numero);
// The row reset: the whole row zeroed.
void ReinitialiserLigneRelationCours(TypeArticleRelationCours& Ligne);
// The record number of the current relation (0: none).
std::uint32_t RelationCoursCourante();

// The .RPC find-by-number (key 1); its cursor routines are the generic ones of unite_table.h.
bool ChercherParenteCoursParNumero(std::uint32_t Numero);

// The walks the other course units (operations, splitting and compaction, protections) make over the
// relations:
// For a child course, makes its parent current and answers True; False otherwise (position unchanged).
bool PositionnerSurParentCours();
// Calls Action with each child of the current course current, in the relations' order, until it answers
// True; the current course is current again afterwards.
void ParcourirEnfantsCours(const std::function<bool()>& Action);
// Calls Action(resource record, relation's week set) for each resource of the current course whose relation
// meets Semaines.
void ParcourirRessourcesCoursCourant(
    const TypeDomaineHebdomadaire& Semaines,
    const std::function<void(std::uint32_t Ressource, const TypeDomaineHebdomadaire& Domaine)>& Action);
// Calls Action with each course of the current resource whose relation meets Semaines current; the
// positions are restored afterwards.
void ParcourirCoursRessourceCourante(const TypeDomaineHebdomadaire& Semaines,
                                     const std::function<void()>& Action);

void InstallerUnitesRelationsCours();
