// What the course relations and the traversals need from units built elsewhere in the model, as replaceable
// routines (each unset routine has the default stated beside it; tests install their own). Kept in one
// place so that these units link before those units exist.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/system/domaine_hebdomadaire.h"

struct TPartitionDiplome {
    std::uint32_t Partition = 0;
    bool NomVide = false;  // the options partition
};

struct TLiensRelationsCours {
    // The connected user's right to modify courses. Unset: AutorisationModifierCours.
    std::function<bool()> DroitModifierCours;
    // The connected user may use this room (protected rooms). Unset: True.
    std::function<bool(std::uint32_t Salle)> SalleUtilisable;
    // The attaching room of a room (0: none). Unset: 0.
    std::function<std::uint32_t(std::uint32_t Salle)> SalleDeRattachement;
    // The resources whose relations to a course count with those of Ressource in DomaineRessourceDansCours
    // (members of a group, related resources of a diploma, reference resource of a part or option, linked
    // parts). Unset: none.
    std::function<void(std::uint32_t Ressource, bool AvecPartiesLiees, bool AvecRattachements,
                       std::vector<std::uint32_t>& Ressources)>
        RessourcesAssociees;
    // The partitions of a diploma in their key 1 order. Unset: none.
    std::function<std::vector<TPartitionDiplome>(std::uint32_t Diplome)> PartitionsDiplome;
    // The current partition (0: none) and making one current. Unset: 0 / nothing.
    std::function<std::uint32_t()> PartitionCourante;
    std::function<void(std::uint32_t Partition)> RendrePartitionCourante;
    // The number of members of a partition. Unset: 0.
    std::function<std::int32_t(std::uint32_t Partition)> NombreMembresPartition;
};

TLiensRelationsCours& LiensRelationsCours();
void DefinirLiensRelationsCours(TLiensRelationsCours Liens);

// The wrappers with their defaults.
bool DroitModifierCoursRelations();
bool SalleUtilisableRelations(std::uint32_t Salle);
// Widens the week sets of the resources of a course after a relation is created (add flag 1, unforced:
// EtendreDomainesRessourcesCours of the courses with that course current); the current course is kept.
void EtendreDomainesRessourcesCoursRelations(std::uint32_t Cours);
std::uint32_t SalleDeRattachementRelations(std::uint32_t Salle);
void RessourcesAssocieesRelations(std::uint32_t Ressource, bool AvecPartiesLiees, bool AvecRattachements,
                                  std::vector<std::uint32_t>& Ressources);
