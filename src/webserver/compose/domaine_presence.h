// The presence domain answer: the weeks in which a teacher, diploma (part, option), student or room has
// courses, with the name the timetable's heading shows.
//
// Request (typed children; missing or mistyped ones read as 0): NumeroRessource (T=1, the record number of
// the resource row, of the student row for kind 2), GenreRessource (T=1, 0 teacher, 1 diploma / part /
// option, 2 student, 3 room), PositionRessource (T=1, 0 for the whole diploma or the whole student).
//
// Answer: INFOSRESSOURCE holding DOMAINEPRESENCE (T=8) and NOMRESSOURCE (T=3); for a room, when the setting
// "AfficherLibelleLongSurBandeau" of "Ressource"[3] is on and the room has a long label, NOMLONGRESSOURCE
// (T=3). A kind above 3 appends nothing. A row that does not exist, or whose kind is not one the web kind
// names (so that the rights checked for one kind never show another kind's rows), gives the empty set and
// an empty name.
//
// The presence domain of a resource row: the union, over its course relations, of the course's weeks
// intersected with the relation's, for courses that are not parents, are placed (states 1, 2, 5) and whose
// subject is published (Presence); weeks 1 to 52. A student's: the union of those of his diplomas, parts and
// options.
//
// Only reads the replica, through the row readers and the walks by record number: it positions no table, so
// several threads may compose at once while nothing changes the replica.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>

#include "foundation/system/domaine_hebdomadaire.h"
#include "webserver/spacesettings/vue_replique.h"

TypeDomaineHebdomadaire DomaineDePresenceRessource(std::uint32_t Ressource);
TypeDomaineHebdomadaire DomaineDePresenceEleve(std::uint32_t Eleve);
std::string NomRessource(std::uint32_t Ressource);
std::string NomEleve(std::uint32_t Eleve, bool AvecPrenom);

void ComposerDomaineDePresence(const TVueReplique& Vue, pugi::xml_node Requete, pugi::xml_node Parent);
