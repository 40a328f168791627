// The ties between this theme and the courses: the course side of ServicesPartitions built on the course
// units (current course, its resources by kind, relation week sets, taking a resource out, changing a
// relation's weeks, the course conflict test (placed: B's occupancy row; not placed: B attending), the
// students of a resource), and the hooks of the course relations and traversals that reach this theme
// (LiensRelationsCours: SalleDeRattachement, RessourcesAssociees, the partitions of a diploma, the current
// partition, a partition's member count).
//
// InstallerLiaisonsPartitionsCours sets each of those routines that is unset.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

void InstallerLiaisonsPartitionsCours();

// The resources whose course relations count with those of Ressource: a group's members (a diploma
// member's related resources, another member's attaching resource; with linked parts the links of part and
// option members); a diploma's related resources (with attachments); a part's or option's diploma (with
// attachments) and linked parts (with linked parts). Appended to Ressources without duplicates.
void RessourcesAssociees(std::uint32_t Ressource, bool AvecPartiesLiees, bool AvecRattachements,
                         std::vector<std::uint32_t>& Ressources);
