// What the partitions, resource relations, part links and group functions need from the course units and
// the students, as replaceable routines installed by those units when they are built (each unset routine
// has the default stated beside it; tests install their own; InstallerUnitesPartitions installs the
// course side). Kept here so that this theme links without
// them.
//
// Rights of the connected user used here (by index of the user rights): 20 link diplomas, 23 link parts and
// options; read through the resources' AutorisationRessources.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/system/domaine_hebdomadaire.h"

inline constexpr std::int32_t kDroitLierDiplomes = 20;
inline constexpr std::int32_t kDroitLierParties = 23;

struct TServicesPartitions {
    // The count of the students enrolled in Ressource (current) with enrolments of kind Genre, as the
    // students' walk gives them (ParcourirElevesRessource). Unset: 0.
    std::function<std::int32_t(std::uint32_t Ressource, std::uint8_t Genre)> CompterElevesRessource;
    // CompatibiliteLienPartie's course test: a course of A (over all weeks) whose relation weeks meet the
    // course's week set conflicts with B (placed: a place already occupied for B in those weeks; not
    // placed: B attends it in those weeks). Unset: no conflict.
    std::function<bool(std::uint32_t A, std::uint32_t B)> CoursEnConflit;

    // The current course, for RegrouperCours and GroupeDuCours. Unset: none. InstallerUnitesPartitions sets
    // the unset ones on the course units (liaisons_partitions_cours.h).
    // Kind of the current course (0: none).
    std::function<std::uint8_t()> GenreCoursCourant;
    // The current course's record number (0: none).
    std::function<std::uint32_t()> CoursCourant;
    // Makes the course current (its record number); False when absent.
    std::function<bool(std::uint32_t Cours)> LireCours;
    // The course's potential week set.
    std::function<TypeDomaineHebdomadaire()> SemainesPotentielles;
    // The course has a relation to a group (key 2 of the course-resource relations).
    std::function<bool()> CoursAUnGroupe;
    // The resources of kind Genre attending the current course in the weeks Semaines
    // (ParcourirRessourcesCoursParGenre), in walk order.
    std::function<std::vector<std::uint32_t>(std::uint8_t Genre, const TypeDomaineHebdomadaire& Semaines)>
        RessourcesCoursParGenre;
    // The week set of the relation (current course, Ressource); empty when none.
    std::function<TypeDomaineHebdomadaire(std::uint32_t Ressource)> SemainesRelationCours;
    // Takes Ressource out of the current course over all weeks (course-resource operation 0x801a0500).
    std::function<bool(std::uint32_t Ressource)> RetirerRessourceCours;
    // Sets the week set of the relation (current course, Ressource) (operation 0x801a0200).
    std::function<bool(std::uint32_t Ressource, const TypeDomaineHebdomadaire& Semaines)>
        ModifierSemainesRelationCours;
};

TServicesPartitions& ServicesPartitions();
