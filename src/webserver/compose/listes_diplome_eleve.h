// The selection lists of a diploma (the diploma with its parts and options) and of a student (his diplomas,
// each followed by his parts and options of it), which the script client offers above their timetables.
//
// Request (typed children; missing or mistyped ones read as 0): GenreRessource (T=1) and NumeroRessource
// (T=1, the record number of the diploma row for kind 1, of the student row for kind 2).
//
// ComposerListeDeTDEtOptionDuDiplome: kind 1 with a diploma row, ComposerListeTDOptionsDiplome; kind 2 with
// a student row, ComposerListeCoursEleve; anything else (another kind, a row that does not exist, a kind-1
// row that is not a diploma) appends nothing.
//
// Both append LISTE holding DIMENSIONLISTE (T=1), NOM and NUMERO (T=3, labels and record numbers joined by
// "!!"):
//   diploma: "<name> avec ses parties et options" and "<name>" (both the diploma's number), then its parts,
//   then its options, each in name order; DIMENSIONLISTE the number of entries;
//   student: "Tous les cours de <name>" (the student's number), then each of his diplomas in name order,
//   each followed by his parts and options of that diploma in name order as two spaces and the name;
//   DIMENSIONLISTE 1.
// Parts, options and diplomas that are not published on the web are not listed.
// The connecting texts are translated (translation module; French defaults).
//
// Only reads the replica, through the row readers and the walks by record number: it positions no table, so
// several threads may compose at once while nothing changes the replica.
#pragma once

#include <pugixml.hpp>

#include <cstdint>

#include "webserver/spacesettings/vue_replique.h"

void ComposerListeTDOptionsDiplome(std::uint32_t Diplome, pugi::xml_node Parent);
void ComposerListeCoursEleve(std::uint32_t Eleve, pugi::xml_node Parent);
void ComposerListeDeTDEtOptionDuDiplome(const TVueReplique& Vue, pugi::xml_node Requete,
                                        pugi::xml_node Parent);
