// The walks over course relations and the kinship routines.
//
// TParcoursRelationsCours collects course relations into a private table of the .RLC layout and keys (each
// row's Numero replaced by its record number in .RLC), then visits them in the order of one of its keys
// (0: collection order), making each relation current in .RLC before calling the routine. A relation that
// can no longer be read is passed over (its visit answers 0). With the save flag .RLC's position is saved
// before each visit and restored after it. The collecting routines read .RLC without moving its cursor.
//
// Walk routines take one pointer-sized argument and answer a byte; a non-zero answer stops the walk and is
// the walk's answer.
//
// The kinship routines work on the courses table's current row (CoursCourant) and the .RPC table.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "dataengines/xi/liste_numeros.h"
#include "dataengines/xi/xi.h"
#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/courses/relations/relation_cours.h"

using TypeRoutineRelationCours = std::uint8_t (*)(void* Donnee);

class TParcoursRelationsCours {
  public:
    TParcoursRelationsCours();
    ~TParcoursRelationsCours();
    TParcoursRelationsCours(const TParcoursRelationsCours&) = delete;
    TParcoursRelationsCours& operator=(const TParcoursRelationsCours&) = delete;

    void AjouterRelationCourante();
    // The relation of record Numero in .RLC, Ligne its row.
    void AjouterRelation(std::uint32_t Numero, const TypeArticleRelationCours& Ligne);
    void AjouterRelationsDeRessource(std::uint32_t Ressource);
    void AjouterRelationsDuCours(std::uint32_t Cours);
    void AjouterRelationsRessourceCours(std::uint32_t Ressource, std::uint32_t Cours);
    std::uint8_t Parcourir(std::int32_t Cle, TypeRoutineRelationCours Routine, void* Donnee);
    std::uint8_t Visiter(void* Donnee);

    bool Sauver = false;

  private:
    static bool VisiterXi(void* Objet);

    TypeTableXi Table_ = nullptr;
    TypeRoutineRelationCours Routine_ = nullptr;
    void* Donnee_ = nullptr;
    std::uint8_t Reponse_ = 0;
};

std::uint8_t ParcourirRelationsCoursDeRessource(std::uint32_t Ressource, TypeRoutineRelationCours Routine,
                                                void* Donnee, bool Sauver);
std::uint8_t ParcourirRelationsCoursDuCours(std::uint32_t Cours, TypeRoutineRelationCours Routine,
                                            void* Donnee, bool Sauver);
std::uint8_t ParcourirRelationsCoursCourant(TypeRoutineRelationCours Routine, void* Donnee, bool Sauver);
std::uint8_t ParcourirRelationsRessourceCours(std::uint32_t Ressource, std::uint32_t Cours,
                                              TypeRoutineRelationCours Routine, bool Sauver, void* Donnee);
// The pair of the current resource and Cours.
std::uint8_t ParcourirRelationsRessourceCourante(std::uint32_t Cours, TypeRoutineRelationCours Routine,
                                                 bool Sauver, void* Donnee);
// The record numbers of the resource's relations: sorted insert, or appended (key 1 order) when not Trie.
void ParcourirCoursDeRessource(std::uint32_t Ressource, TypeListeNumeros& Liste, bool Trie);
// The pair's relation record numbers, sorted.
void ListerRelationsRessourceCours(std::uint32_t Ressource, std::uint32_t Cours, TypeListeNumeros& Liste);
// 1-based position of the current relation among its pair's relations by record number (0: none current).
std::int32_t RangRelationCourante();
// Makes current the pair's relation of that rank; False (position kept) when none.
bool RelationDeRang(std::uint32_t Cours, std::uint32_t Ressource, std::int32_t Rang);
// Relations of the course to kinds 2, 3 and 4.
std::int32_t NombreEnsemblesDuCours(std::uint32_t Cours);
// For the current resource: False for a group; else True when Semaines within the course's effective week
// set meet the Domaine of one of the resource's relations to the course.
bool RessourceAssisteAuCours(std::uint32_t Cours, const TypeDomaineHebdomadaire& Semaines);
// The union of the Domaine of the resource's relations to the course, with those of its associated resources
// (RessourcesAssociees, liaisons_partitions_cours.h) when either flag is set, intersected with the course's
// Domaine (SemainesPropres) or DomainePotentiel. An absent course gives the empty set.
void DomaineRessourceDansCours(std::uint32_t Ressource, std::uint32_t Cours, bool SemainesPropres,
                               bool AvecPartiesLiees, bool AvecRattachements,
                               TypeDomaineHebdomadaire& Domaine);
// The course's effective week set: Domaine when placed (states 1, 2, 5), else DomainePotentiel.
TypeDomaineHebdomadaire DomaineEffectifDuCours(std::uint32_t Cours);

// Kinship.
// For a child, makes its parent the current course (True when found); True for a parent; False otherwise.
bool CoursParentCourant();
// The parent's record number for a child, else the course itself.
std::uint32_t CoursParentDe(std::uint32_t Cours);
// The parent of a child course when it exists (0: not a child, no parent, or a parent that is gone), read
// without moving a cursor (what PositionnerSurParentCours would make current).
std::uint32_t ParentExistantDe(std::uint32_t Cours);
// Makes the first child (key 2 order) of the current course current; False (position kept) when none.
bool EstParentCourantAvecEnfant();
// For a parent (the current course): inserts each child whose Etat is in Etats (bit n: state n) and whose
// DomainePotentiel meets Semaines.
void CoursEnfantsDansDomaine(TypeListeNumeros& Liste, std::uint8_t Etats,
                             const TypeDomaineHebdomadaire& Semaines);
// The children of the current course by record number, each current (with its kinship row) during its call;
// with SoiDAbord the routine is first called on the course itself. The parent is current again at the end.
std::uint8_t ParcourirEnfantsDuCours(TypeRoutineRelationCours Routine, void* Donnee, bool SoiDAbord);
std::int32_t NombreEnfantsDuCours();
// For a child (the current course): its parent's children in key 2 order, itself left out unless
// AvecSoiMeme; the child is current again at the end.
std::uint8_t ParcourirFreresDuCours(TypeRoutineRelationCours Routine, void* Donnee, bool AvecSoiMeme);
// Every kinship row where the current course is parent or child, each current during its call.
std::uint8_t ParcourirLiensParente(TypeRoutineRelationCours Routine, void* Valeur);
// The union of Domaine over the placed children of the current course / its placed siblings.
void DomaineEnfantsPlaces(TypeDomaineHebdomadaire& Domaine);
void DomaineFreresPlaces(TypeDomaineHebdomadaire& Domaine);

// The record numbers of the .RLC rows of a resource in key 1 order (by course, then record number), of a
// course in key 2 order (by kind, then resource), of a pair in record order; .RLC's position is kept.
void RelationsDeRessource(std::uint32_t Ressource, std::vector<std::uint32_t>& Relations);
void RelationsDuCours(std::uint32_t Cours, std::vector<std::uint32_t>& Relations);
void RelationsRessourceCours(std::uint32_t Ressource, std::uint32_t Cours,
                             std::vector<std::uint32_t>& Relations);
// The children of a parent course by record number (.RPC's position kept).
void EnfantsDuCours(std::uint32_t Parent, std::vector<std::uint32_t>& Enfants);
