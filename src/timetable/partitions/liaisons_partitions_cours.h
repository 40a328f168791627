// The ties between this theme and the courses, both ways, as plain calls: the current course as the group
// functions and the part links see it (its kind, record number, potential weeks, its resources by kind,
// relation week sets, taking a resource out, changing a relation's weeks), the course conflict test of
// CompatibiliteLienPartie (placed: B's occupancy row; not placed: B attending), the students of a resource;
// and what the course relations and traversals take from this theme (the resources that count with a
// resource, the partitions of a diploma, a partition's member count).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/courses/relations/parcours_cours.h"
#include "timetable/resources/ressource.h"

// The current course (the courses table's current row): its kind (0: none) and record number (0: none).
std::uint8_t GenreCoursCourantPartitions();
std::uint32_t CoursCourantPartitions();
// Makes the course of record number Cours current; False when absent (or without the courses table).
bool LireCoursPartitions(std::uint32_t Cours);
// The current course's potential week set (empty without a current course).
TypeDomaineHebdomadaire SemainesPotentiellesCoursCourant();
// The current course has a relation to a group over some week.
bool CoursCourantAvecGroupe();
// The resources of kind Genre attending the current course in the weeks Semaines
// (ParcourirRessourcesCoursParGenre), in walk order, without duplicates; the current rows kept.
std::vector<std::uint32_t> RessourcesCoursCourantParGenre(std::uint8_t Genre,
                                                          const TypeDomaineHebdomadaire& Semaines);
// The week set of the relations (current course, Ressource); empty when none.
TypeDomaineHebdomadaire SemainesRelationCoursCourant(std::uint32_t Ressource);
// Takes Ressource out of the current course over all weeks (course-resource operation 0x801a0500).
bool RetirerRessourceCoursCourant(std::uint32_t Ressource);
// Sets the week set of the relation (current course, Ressource) (operation 0x801a0200); False when none.
bool ModifierSemainesRelationCoursCourant(std::uint32_t Ressource, const TypeDomaineHebdomadaire& Semaines);

// A course of A (over all weeks) whose relation weeks meet the course's week set conflicts with B (placed: a
// place already occupied for B in those weeks; not placed: B attends it in those weeks). The current rows
// kept.
bool CoursEnConflit(std::uint32_t A, std::uint32_t B);
// The count of the students enrolled in Ressource with enrolments of kind Genre (ParcourirElevesRessource).
std::int32_t CompterElevesRessource(std::uint32_t Ressource, std::uint8_t Genre);

// The resources whose course relations count with those of Ressource: a group's members (a diploma
// member's related resources, another member's attaching resource; with linked parts the links of part and
// option members); a diploma's related resources (with attachments); a part's or option's diploma (with
// attachments) and linked parts (with linked parts). Appended to Ressources without duplicates.
void RessourcesAssociees(std::uint32_t Ressource, bool AvecPartiesLiees, bool AvecRattachements,
                         std::vector<std::uint32_t>& Ressources);

// For the current diploma, its named partitions (Genre GR_Partie) or its options partition (GR_Option, the
// one without a name), in key 1 order, each made current in turn while Routine (Donnee) answers 0; the
// answer that stopped the walk (0: none). The current diploma and partition are kept. Not a diploma: 0.
std::uint8_t ParcourirPartitionsDiplome(TypeGenreRessource Genre, TypeRoutineParcours Routine, void* Donnee);
// The number of members of a partition (0 when absent); the current partition kept.
std::int32_t NombreMembresPartition(std::uint32_t Partition);
