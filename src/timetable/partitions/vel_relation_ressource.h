// The resource relations (".RLR", table 21, unit VelRelationRessource): a group's members, a diploma's
// related resources (its parts and options), rooms attached to other rooms, and each resource's relation
// with itself. A row reads: A contains, or is related to, B.
//
// Row (TypeArticleRelationRessource, 128 bytes): Numero; Tri1 to Tri3 (sort fields in keys 3, 6, 8, 9 and
// 10, left at 0: no network record carries them); Propre (A = B, neither a part nor an option); Valeur;
// Visible (0 only for a room related to another room); GenreA, RessourceA, CodeA, NomA; GenreB,
// RessourceB, CodeB, NomB (kind, code and name copied when the row is made, not refreshed).
// Keys: 1 (GenreA, RessourceA, GenreB, RessourceB) unique; 2 (GenreB, RessourceB, GenreA, RessourceA);
// 3 (Visible, Propre, GenreA, Tri3, Tri2, Tri1, NomA, GenreB, NomB); 4 (GenreA, NomA, GenreB, NomB);
// 5 Numero; 6 (GenreA, Tri3, Tri2, Tri1, NomA, GenreB, NomB); 7 (GenreA, GenreB, Visible, Propre);
// 8 (GenreA, GenreB, Tri3, Tri2, Tri1); 9 (Visible, GenreA, Tri3, Tri2, Tri1, NomA, GenreB, NomB);
// 10 (Visible, GenreA, GenreB, Tri3, Tri2, Tri1). Texts case-insensitive, bytes unsigned, record numbers
// unsigned, the other Int32 signed.
// Network record: below 3.0.0 12 bytes (+0 A's Numero, +4 B's, +8 ignored); below 3.1.99 8 bytes; else 12
// bytes (+8 Valeur). Reading refuses a record whose A or B is unknown; a creation (and every record of the
// oldest layout) gets Propre 0 and Visible 1.
//
// Operations: 0x80140000 ReinitialiserRelationsRessources (request mode only); 0x80140100
// CreerRelationRessource (request: 12 bytes, the Numero of A and B, then 0; the answer is the new row's
// Numero).
//
// Walks call an action with the visited resource current; an action answering True stops the walk, which
// then answers True. Each walk restores the current rows it moves. The forms that take a record number and a
// TActionNumeroRessource give the visited resource's record number instead and move no position: several
// threads may run them at once.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "clientserver/data/custom_net_donnee.h"
#include "dataengines/xi/xi.h"
#include "timetable/base/code_traitement.h"
#include "timetable/resources/ressource.h"
#include "timetable/resources/texte_court.h"
#include "timetable/resources/unite_ligne.h"

struct TypeArticleRelationRessource {
    std::int32_t Numero;
    std::int32_t Tri1, Tri2, Tri3;
    std::uint8_t Propre;
    std::uint8_t Valeur;
    std::uint8_t Visible;
    TypeGenreRessource GenreA;
    std::uint32_t RessourceA;
    TTexteCourt<16> CodeA;
    TTexteCourt<30> NomA;
    TypeGenreRessource GenreB;
    std::uint8_t Inutilise[3];
    std::uint32_t RessourceB;
    TTexteCourt<16> CodeB;
    TTexteCourt<30> NomB;
};
static_assert(sizeof(TypeArticleRelationRessource) == 128);

inline constexpr std::int32_t kIndiceTableRelationsRessources = 21;

inline constexpr TypeCodeTraitement kReinitialiserRelationsRessources =
    CodeTraitement(kFamilleRessourceRessource, 0, 0);
inline constexpr TypeCodeTraitement kCreerRelationRessource =
    CodeTraitement(kFamilleRessourceRessource, 1, 0);

struct URelationRessource
    : TRoutinesUnite<URelationRessource, TypeArticleRelationRessource, kIndiceTableRelationsRessources> {
    static inline std::int32_t TailleNet = 12;
    static constexpr std::int32_t NombreCles = 10;
    static constexpr std::int32_t CleNumero = 5;

    static void Creer();
    static void Liberer();
    static void Declarer();
    static bool NetVersLigne(const void* Net, void* Ligne, std::uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, std::uint32_t Numero, TypeGenreModif Genre);
};

void SauverRelationRessourceCourante();
void RestaurerRelationRessourceCourante();

// Called with the visited resource current; True stops the walk.
using TActionRessource = std::function<bool()>;
// Called with the visited resource's record number, no row made current; True stops the walk.
using TActionNumeroRessource = std::function<bool(std::uint32_t Ressource)>;

void ReinitialiserRelationsRessources();
// Relation (A, B) (record numbers). Refused (False) when A is absent, when A is a part or an option other
// than B, when B is absent or on a duplicate. A local creation sets A's computed head count: a group's grows
// by B's head count, any other's becomes the count of the students enrolled in B with B's kind.
bool CreerRelationRessource(std::uint32_t A, std::uint32_t B);

// The resources related to the current resource R: teachers none; groups, diplomas and rooms their
// relations (R, B) of the next kind (rooms: rooms), a room's relation to itself skipped, then, with Mode,
// for a diploma the resources part-linked to it under another diploma; parts and options themselves, then
// their part links under the same diploma (every one with Mode).
bool ParcourirRessourcesLiees(bool Mode, const TActionRessource& Action);
// The same walk from the resource of record number Ressource, giving each related resource's record number
// (absent rows skipped); it moves no table's position.
bool ParcourirRessourcesLiees(std::uint32_t Ressource, bool Mode, const TActionNumeroRessource& Action);
// The resources of kind Genre related to the current resource R (R a diploma or of kind Genre), each with
// its partition current (none when it has none); those whose partition is Partition (a record number, 0:
// no filter) are left out.
bool ParcourirMembresParGenre(TypeGenreRessource Genre, std::uint32_t Partition,
                              const TActionRessource& Action);
// The resources A of kind Genre with a relation (A, R), R the current resource.
bool ParcourirRessourcesContenant(TypeGenreRessource Genre, const TActionRessource& Action);
bool ParcourirRessourcesContenant(std::uint32_t Ressource, TypeGenreRessource Genre,
                                  const TActionNumeroRessource& Action);
// The members B of Groupe (relations (Groupe, B)) that are not groups.
bool ParcourirMembresGroupe(std::uint32_t Groupe, const TActionRessource& Action);

// The diploma of the current resource: itself for a diploma, its partition's diploma for a part or an
// option, 0 otherwise. The second form for the row Ligne of record number Ressource (read without a
// position).
std::uint32_t DiplomeDeRessourceCourante();
std::uint32_t DiplomeDeLigneRessource(std::uint32_t Ressource, const TypeArticleRessource& Ligne);
// The room that Salle is attached to (the first relation (A, Salle) among rooms, its relation to itself
// skipped); 0 when none or when Salle is not a room.
std::uint32_t SalleDeRattachement(std::uint32_t Salle);
// A part's or option's diploma; a room's attaching room, or the room itself; any other resource itself;
// 0 when absent. Both read without a position.
std::uint32_t RessourceDeRattachement(std::uint32_t Ressource);
