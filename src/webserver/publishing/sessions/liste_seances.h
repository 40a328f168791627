// ComposerListeSeances: the answer of "FonctionListeDeSeance", the sessions (one per week) of a course with
// the resources present each week, read from the timetable through ISourceSeances.
//
// Request: the typed integer "NumeroCours". The courses considered: the course alone when it is a simple
// course (TypeGenreCours 2); otherwise the child courses of its parent (of the course itself when it has no
// parent) that are in a placed state 2 or 5 and whose week sets meet weeks 1 to 52. For each week w from 1 to
// 52 the resources present are those that attend any considered course in week w (kinds 0 to 5 of the
// resources table). Answer: an element "ListeSeances", and in it, for each week w and each considered course
// whose week set holds w, an element "Seance" with the typed date "Date" (first date of the year + 7 (w - 1)
// + start place div places per day), the typed texts "Heure" (place label without end hour) and "Typologie",
// and one element "Ressource" (L = name, G = kind) per resource present in week w.
//
// A missing "NumeroCours" or a course that does not exist answers nothing (the empty root). The source's
// current rows are its own business: it reads and restores them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/system/domaine_hebdomadaire.h"
#include "webserver/publishing/sessions/composeurs_xml.h"

struct TCoursSeances {
    std::int32_t Numero = 0;
    std::int32_t TypeGenreCours = 0;  // 2: a simple course
    std::int32_t Parent = 0;          // 0: none
    std::uint8_t Etat = 0;            // placed state
    TypeDomaineHebdomadaire Semaines;
    std::int32_t Place = 0;    // start place
    std::string LibellePlace;  // LibellePlaceCours without end hour
    std::string Typologie;
};

struct TRessourceSeances {
    std::int32_t Genre = 0;  // kind 0 to 5 of the resources table
    std::string Nom;
    TypeDomaineHebdomadaire Semaines;  // the weeks over which it attends the course
};

class ISourceSeances {
  public:
    virtual ~ISourceSeances() = default;
    virtual bool LireCours(std::int32_t Numero, TCoursSeances& Cours) = 0;
    virtual std::vector<std::int32_t> CoursFils(std::int32_t Parent) = 0;
    virtual std::vector<TRessourceSeances> RessourcesCours(std::int32_t Cours) = 0;
    virtual double PremiereDate() = 0;  // days since 30/12/1899
    virtual std::int32_t PlacesParJour() = 0;
};

void ComposerListeSeances(ISourceSeances& Source, pugi::xml_node Requete, pugi::xml_node Racine);

// The composer to install as TComposeursXml::ListeSeances (Source must outlive it).
TComposeurXml ComposeurListeSeances(ISourceSeances& Source);
