// The course card of the script client: FICHECOURS with the course's colours, its subject, the resources
// attending it in the week and the lines the space's settings ask for, then its duration, date and time.
//
// Request: GenreRessource (web kind of the timetable: 0 teacher, 1 diploma, 2 student, 3 room), NumeroCours
// (the course's network number), NumeroSemaine (1..52), RechercheNumeroRessource (record number of the
// displayed row: a resource, or a student for kind 2). Missing parameters read as 0.
//
// VerifierEtComposerFicheCours appends nothing for a kind above 3, a week outside 1..52 or a displayed row
// that does not exist; ComposerFicheCours nothing for an unknown course. The lines come from display
// "Affichage"[1] of node "Ressource"[kind], position by position (the sites line skipped and never written
// while sites are not managed); "Autre" leaves out the displayed row (never a student: a student is not a
// resource row). Resources that are not published on the web are never named (nor their long labels and
// sites), but on the card of the authenticated teacher's own course, which names them all. Colours: "#D9E9EC"
// / "#000000" without a colour source.
//
// LibelleSeancesCours: the dates line of a course ("au dd mmm yy" over the envelope of its weeks),
// escaped as HTML in US-ASCII (characters outside ASCII as entities; &, < and > escaped), line breaks as
// "<BR/>".
//
// Reads the replica only, through the caller's view; what the card keeps while it is composed lives in the
// call's context (compose/contexte_appel.h). Every row is read through the row readers: no table's cursor
// moves.
#pragma once

#include <pugixml.hpp>

#include <string>

#include "timetable/courses/vel_cours.h"
#include "webserver/compose/contexte_appel.h"
#include "webserver/spacesettings/vue_replique.h"

void VerifierEtComposerFicheCours(const TVueReplique& Vue, TContexteAppel& Contexte, pugi::xml_node Requete,
                                  pugi::xml_node Parent);
void ComposerFicheCours(const TVueReplique& Vue, TContexteAppel& Contexte, pugi::xml_node Requete,
                        pugi::xml_node Parent);
std::string LibelleSeancesCours(const TypeArticleCours& Cours);
