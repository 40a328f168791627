// What the course relations and the traversals take from the rest of the model, called directly: the
// connected user's right to modify courses (AutorisationModifierCours), a protected room's use
// (RessourceInterdite), the resources' week sets after a relation is created, a room's attaching room and
// the resources that count with a resource (the partitions theme).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

// The connected user may modify courses (AutorisationModifierCours).
bool DroitModifierCoursRelations();
// The connected user may use this room (not a protected room forbidden to the user: RessourceInterdite).
bool SalleUtilisableRelations(std::uint32_t Salle);
// Widens the week sets of the resources of a course after a relation is created (add flag 1, unforced:
// EtendreDomainesRessourcesCours of the courses with that course current); the current course is kept.
void EtendreDomainesRessourcesCoursRelations(std::uint32_t Cours);
// The attaching room of a room (0: none) (SalleDeRattachement).
std::uint32_t SalleDeRattachementRelations(std::uint32_t Salle);
// The resources whose relations to a course count with those of Ressource in DomaineRessourceDansCours
// (RessourcesAssociees: members of a group, related resources of a diploma, reference resource of a part or
// option, linked parts), appended to Ressources.
void RessourcesAssocieesRelations(std::uint32_t Ressource, bool AvecPartiesLiees, bool AvecRattachements,
                                  std::vector<std::uint32_t>& Ressources);
