// The traversals of the courses of a resource and of the resources of a course (unit VelParco), on which the
// web composers, the occupancy grids and the sites build. Each calls a routine (one pointer-sized argument,
// a byte answer; non-zero stops the walk and is the traversal's answer) with the visited rows current.
//
// The multiple-room flag (SalleMultipleCourante) tells the routine whether the visited resource is a room
// standing for several rooms; every traversal saves it on entry, sets it for each visit and restores it.
// Positions are restored by re-reading the noted record numbers: a buffer edit left unwritten is lost.
//
// ParcourirCoursRessource (current resource): snapshot of its relations (key 1: by course, then record
// number) before the first call; relations deleted meanwhile, or no longer the resource's, are skipped. The
// week set W of a visit is the relation's Domaine, or, for a multiple room walked with ParRelation off, the
// union over the run of its relations to the same course (visited once, the last of them current). The
// course is current during the call; it is visited with ToutesSemaines, else when its DomainePotentiel meets
// W within Semaines. An empty Semaines with ToutesSemaines and AccepterVide off answers 0 at once. At the end
// the resource, course and relation noted on entry are current again.
//
// ParcourirCoursSalleEtRattachees: the same over the current room and every room attached to it.
// ParcourirRessourcesDuCours (current course): relations in key 2 order (kind, resource) collected first
// (ToutesSemaines or Domaine meets Semaines); a multiple room's following relations come with it (each with
// ParRelation, else only the last). ParcourirRessourcesCoursParGenre: one kind, no snapshot (the next
// relation noted before each call); for a multiple room of kind 5 one call per run, the last current.
//
// The forms by record number (…Lus) walk the same rows in the same order with the same filters, but read
// them through the row readers: they move no table's cursor, leave the multiple-room flag alone, and hand
// the visited rows to the action instead of making them current (a non-zero answer of the action stops the
// walk and is the walk's answer). A row that does not exist is passed over as the cursor forms pass over a
// row they cannot read. Any thread may run them while nothing changes the tables.
//
// The cursor forms are for the main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "dataengines/xi/methode.h"
#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/resources/ressource.h"

using TypeRoutineParcours = std::uint8_t (*)(void* Donnee);

// The process-wide multiple-room flag.
bool& SalleMultipleCourante();

std::uint8_t ParcourirCoursRessource(TypeRoutineParcours Routine, void* Donnee, bool ParRelation,
                                     const TypeDomaineHebdomadaire& Semaines, bool AccepterVide,
                                     bool ToutesSemaines);
// The method form (a non-zero result of the method stops the walk; its low byte is the answer).
std::uint8_t ParcourirCoursRessourceMethode(TMethode Methode, void* Donnee, bool ParRelation,
                                            const TypeDomaineHebdomadaire& Semaines, bool AccepterVide,
                                            bool ToutesSemaines);
std::uint8_t ParcourirCoursSalleEtRattachees(TypeRoutineParcours Routine, void* Donnee, bool ParRelation,
                                             const TypeDomaineHebdomadaire& Semaines, bool AccepterVide,
                                             bool ToutesSemaines);
std::uint8_t ParcourirRessourcesDuCours(TypeRoutineParcours Routine, void* Donnee, bool ParRelation,
                                        const TypeDomaineHebdomadaire& Semaines, bool ToutesSemaines);
std::uint8_t ParcourirRessourcesCoursParGenre(TypeGenreRessource Genre, TypeRoutineParcours Routine,
                                              void* Donnee, const TypeDomaineHebdomadaire& Semaines,
                                              bool ToutesSemaines);
std::int32_t NombreRessourcesDuCours();

// A visit of a by-number walk: the relation, the course and the resource visited (record numbers and rows,
// valid until the tables next change), and whether the resource is a room standing for several rooms.
struct TVisiteCoursRessource {
    std::uint32_t Relation = 0;
    const TypeArticleRelationCours* LigneRelation = nullptr;
    std::uint32_t Cours = 0;
    const TypeArticleCours* LigneCours = nullptr;
    std::uint32_t Ressource = 0;
    const TypeArticleRessource* LigneRessource = nullptr;
    bool SalleMultiple = false;
};
using TActionVisite = std::function<std::uint8_t(const TVisiteCoursRessource&)>;

// ParcourirCoursRessource of resource Ressource (the course and relation of each visit given, the resource
// too).
std::uint8_t ParcourirCoursRessourceLus(std::uint32_t Ressource, bool ParRelation,
                                        const TypeDomaineHebdomadaire& Semaines, bool AccepterVide,
                                        bool ToutesSemaines, const TActionVisite& Action);
// ParcourirRessourcesDuCours of course Cours (the relation and resource of each visit given, the course too).
std::uint8_t ParcourirRessourcesDuCoursLus(std::uint32_t Cours, bool ParRelation,
                                           const TypeDomaineHebdomadaire& Semaines, bool ToutesSemaines,
                                           const TActionVisite& Action);
// ParcourirRessourcesCoursParGenre of course Cours.
std::uint8_t ParcourirRessourcesCoursParGenreLus(std::uint32_t Cours, TypeGenreRessource Genre,
                                                 const TypeDomaineHebdomadaire& Semaines, bool ToutesSemaines,
                                                 const TActionVisite& Action);
// Adds one to the std::int32_t it is given; answers 0.
std::uint8_t CompterUn(void* Donnee);
