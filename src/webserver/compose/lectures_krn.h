// The reads of the replica that the timetable answers and the course card make, through the row readers:
// none moves a table's cursor, so several calls may compose at once while nothing changes the replica. Each
// answers what the routine named beside it answers from the current rows, given the record numbers instead.
//
// IndisponibilitesLues(R, Genre, Semaine, Action): Action(row) for each unavailability of the resource of
//   that kind whose weeks hold Semaine, in the order of ParcourirIndisponibilitesRessource.
// NumeroCoursLieLu(Cours, Semaine): the session number of the course that holds course Cours's place in
//   week Semaine (ChercherCoursLieSurSemaine then NumeroSeanceCours), 0 when none or not numbered.
// MemoCoursLu(Cours, Mode): LibelleMemoCours(Mode) of that course.
// LibelleLongSalleLu(Salle, Libelle): the room's long label in the room labels table (False: none).
// CiviliteLue(Civilite): TexteCiviliteRessources, the name of the civility of a resource's Civilite (a record
//   number in the civilities table; empty when none).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dataengines/xi/liste_numeros.h"
#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/resources/ressource.h"
#include "timetable/unavailabilities/indisponibilites.h"

void IndisponibilitesLues(std::uint32_t Ressource, std::uint8_t Genre, std::int32_t Semaine,
                          const std::function<void(const TypeArticleIndisponibilite&)>& Action);
std::int32_t NumeroCoursLieLu(std::uint32_t Cours, std::int32_t Semaine);
std::string MemoCoursLu(std::uint32_t Cours, std::int32_t Mode);
bool LibelleLongSalleLu(std::uint32_t Salle, std::string& Libelle);
std::string CiviliteLue(std::uint32_t Civilite);
