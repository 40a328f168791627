// The timetable answers of the script client (unit VelHttpComposeKrn): a resource's timetable week by week as
// a list of course blocks with their content lines or as a compact grid, and the detail of a multiple course
// (the courses sharing one stretch of one week).
//
// Composers take the view of the replica and the context of the call (spacesettings/vue_replique.h,
// compose/contexte_appel.h), the request element (typed parameters; a missing one reads as 0) and append to
// the answer node. They read the replica through the row readers and the walks by record number only: they
// move no table's cursor and write nothing to the replica (the dispatcher runs them under the read-only
// mark). What a composition keeps while it runs (the placed courses, the members, the values read over and
// over) lives in the context.
//
// Requests: GenreRessource (0 teacher, 1 diploma / part / option, 2 student, 3 room), NumeroRessource (the
// record number of the resource row, of the student row for kind 2), PositionRessource (kind 1: 0 shows the
// diploma with its related diplomas, parts and options), NumeroSemaine (1..52; 0: the weeks of Domaine),
// Domaine, GenreAffichageKRN (2 grid, 1 detailed list, other simple list), Debut and Fin (the stretch of a
// multiple course), NombreCours (read, unused).
//
// Course numbers in the answers are the courses' network numbers (what the course card asks for). A course
// qualifies for week k when its week set holds k and its subject exists with its publication flag set; it
// is placed when its place lies in the week (the not-placed value and out-of-range places are not). Places
// that run past the week are cut to the week.
//
// Colours: CouleurSourceCours chooses, after "GenreCouleurCours" of node "Ressource"[kind], the subject's
// colour (0), the typology's (7) or the site's (10, sites managed), else none (0). CouleurCours writes it as
// "#RRGGBB", "#D9E9EC" with none; CouleurTexteCours its readable text colour, "#000000" with none.
//
// In a student's timetable the "Autre" settings remove nothing (a student is not a resource row).
//
// The content lines name only the resources published on the web (compose/publication_web.h).
//
// Reentrant through distinct contexts: two contexts may compose in any interleaving of their calls, on any
// threads, while nothing changes the replica.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>

#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/calendar/methodes_calendrier.h"
#include "webserver/compose/contexte_appel.h"
#include "webserver/spacesettings/vue_replique.h"

inline constexpr std::int32_t kGenreWebEnseignant = 0;
inline constexpr std::int32_t kGenreWebDiplome = 1;
inline constexpr std::int32_t kGenreWebEleve = 2;
inline constexpr std::int32_t kGenreWebSalle = 3;

void ComposerEmploiDuTempsCours(const TVueReplique& Vue, TContexteAppel& Contexte, pugi::xml_node Requete,
                                pugi::xml_node Parent);
void ComposerEmploiDuTempsGrille(const TVueReplique& Vue, TContexteAppel& Contexte, pugi::xml_node Requete,
                                 pugi::xml_node Parent);
void ComposerKRNCoursMultiple(const TVueReplique& Vue, TContexteAppel& Contexte, pugi::xml_node Requete,
                              pugi::xml_node Parent);
// Calls ComposerKRNCoursMultiple only for a kind 0..3, a week 1..52 and an existing row.
void VerifierEtComposerKRNCoursMultiple(const TVueReplique& Vue, TContexteAppel& Contexte,
                                        pugi::xml_node Requete, pugi::xml_node Parent);

// The pieces shared with the course card, within the caller's context. They describe the course of record
// number Cours (nothing, or no colour, when it does not exist).
// The settings folder "Ressource"[GenreWeb] (0 when absent).
std::int32_t DossierRessourceWeb(std::int32_t GenreWeb);
// The chosen colour of the course for the week (0: none).
std::int32_t CouleurSourceCours(TContexteAppel& Contexte, std::uint32_t Cours, std::int32_t Semaine,
                                std::int32_t GenreWeb);
std::string CouleurCours(TContexteAppel& Contexte, std::uint32_t Cours, std::int32_t Semaine,
                         std::int32_t GenreWeb);
std::string CouleurTexteCours(TContexteAppel& Contexte, std::uint32_t Cours, std::int32_t Semaine,
                              std::int32_t GenreWeb);
std::string LibelleMatiereCours(TContexteAppel& Contexte, std::uint32_t Cours, std::int32_t GenreWeb,
                                bool Detaille);
// The session number of the course holding the course's place in the week, as decimal text (empty: none).
std::string NumeroCoursLieSurSemaine(std::uint32_t Cours, std::int32_t Semaine);
// Appends the content lines of the course of network number Cours.
void ComposerContenuCours(TContexteAppel& Contexte, pugi::xml_node Parent, std::int32_t GenreWeb,
                          std::uint32_t RessourceAffichee, bool Detaille,
                          const TypeDomaineHebdomadaire& Semaines, std::int32_t Cours, std::int32_t Semaine);
// The course's site for the weeks: true with Site set when one site applies (SiteIndefini: none).
bool SiteUniqueDuCours(std::uint32_t Cours, std::uint32_t& Site, const TypeDomaineHebdomadaire& Semaines);
// The hour labels of a place in the day: start (entry q) and end (entry 145 + q).
std::string LibelleDebutPlace(std::int32_t PlaceJour);
std::string LibelleFinPlace(std::int32_t PlaceJour);

class TMethodesDomaineZR {
  public:
    TMethodesDomaineZR() = delete;
    // The dates of the week set, the first day and last day given as day numbers 1..7.
    static std::string EnChaineDatesJours(const TypeDomaineHebdomadaire& Semaines, std::int32_t PremierJour,
                                          std::int32_t DernierJour, const std::string& Format,
                                          TDateHeure PremiereDate);
};
