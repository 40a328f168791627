// The group functions (unit VelGroup): finding the group whose members are exactly the student sets of a
// course, and adjusting a course's group relations (RegrouperCours) on the current course of the courses
// table (liaisons_partitions_cours.h).
//
// Lists are of record numbers of .RES, sorted ascending without duplicates.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

// The resources related to A and to B (ParcourirRessourcesLiees, mode False) are the same.
bool MemesRessourcesLiees(std::uint32_t A, std::uint32_t B);
// Liste equals the diplomas, parts and options among Groupe's related resources.
bool GroupeCorrespond(const std::vector<std::uint32_t>& Liste, std::uint32_t Groupe);
// The first group by name, other than Exclu, that matches Liste; 0 when none.
bool ChercherGroupe(const std::vector<std::uint32_t>& Liste, std::uint32_t Exclu, std::uint32_t& Groupe);
// The group matching the diplomas, parts and options of Cours in its potential weeks; True when found.
bool GroupeDuCours(std::uint32_t Cours, std::uint32_t& Groupe);
// Whether the current course's group relations need adjusting; with Appliquer they are adjusted: two
// groups or more in its potential weeks are all taken out; groups without any diploma, part or option are
// taken out; a single group is kept on the weeks where the course's student sets are all present when it
// matches them (its relation's weeks reduced), else taken out.
bool RegrouperCours(bool Appliquer);
