// The pieces of the timetable composer that the course card and the tests share (compose_krn.h).
//
// TParametresKrn: the request's parameters (missing ones 0; Semaines = {NumeroSemaine}, or Domaine when it
// is 0). EnsembleRessources: the sorted record numbers whose courses make up a timetable (empty when the row
// does not exist). CollecterMembres: the qualifying placed courses of week p.Semaine whose place or last
// place lies within [p.Debut, p.Fin], into the context's member list (contexte_appel.h).
// RangeeAfficheeExiste: the displayed row exists (a resource for kinds 0, 1, 3, a student for 2; False for
// other kinds).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/courses/vel_cours.h"
#include "webserver/compose/contexte_appel.h"

struct TParametresKrn {
    std::int32_t Genre = 0;
    std::uint32_t Ressource = 0;
    std::int32_t Position = 0;
    std::int32_t Semaine = 0;
    TypeDomaineHebdomadaire Semaines;
    std::int32_t Affichage = 0;
    std::int32_t Debut = 0;
    std::int32_t Fin = 0;
};

TParametresKrn LireParametresKrn(pugi::xml_node Requete);
std::vector<std::uint32_t> EnsembleRessources(std::int32_t Genre, std::uint32_t Numero, bool AvecLiees,
                                              bool AvecDiplome);
void CollecterMembres(TContexteAppel& Contexte, const TParametresKrn& p);
bool RangeeAfficheeExiste(std::int32_t Genre, std::uint32_t Numero);
// The course (record number) has the context's authenticated teacher among its resources (False without
// one): its resources are then all named, published on the web or not.
bool CoursDeLEnseignantConnecte(const TContexteAppel& Contexte, std::uint32_t Cours);
bool GestionSitesWeb();
std::uint32_t LireGenreCouleurCoursWeb(std::int32_t Dossier);
// "NonPlacé" for an unplaced course, else its dates ("tiret dd mmm").
std::string LibelleDatesCours(TContexteAppel& Contexte, const TypeArticleCours& Cours);

// Forme 0 or 1: with that form's content lines' settings (Civilite, Actif, Autre, and Code and Libelle of the
// detailed form); another value: the folder's own settings only. Read from the settings tree once, then kept
// across answers until the publication settings table changes (XiVersion) or the sites setting does; each
// call gets its own copy, kept in the context's cache within a scope (outside one the answer lasts until the
// next call with that context).
const TReglagesWeb& ReglagesWeb(TContexteAppel& Contexte, std::int32_t GenreWeb, int Forme);
