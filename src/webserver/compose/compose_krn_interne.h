// The pieces of the timetable composer that the course card and the tests share (compose_krn.h).
//
// TParametresKrn: the request's parameters (missing ones 0; Semaines = {NumeroSemaine}, or Domaine when it
// is 0). EnsembleRessources: the sorted record numbers whose courses make up a timetable (empty when the row
// does not exist). CollecterMembres: the qualifying placed courses of week p.Semaine whose place or last
// place lies within [p.Debut, p.Fin], into the unit's member list. RangeeAfficheeExiste: the displayed row
// exists (a resource for kinds 0, 1, 3, a student for 2; False for other kinds).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/curricula/vel_matiere.h"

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
void CollecterMembres(const TParametresKrn& p);
bool RangeeAfficheeExiste(std::int32_t Genre, std::uint32_t Numero);
bool GestionSitesWeb();
std::uint32_t LireGenreCouleurCoursWeb(std::int32_t Dossier);
// "NonPlacé" for an unplaced current course, else its dates ("tiret dd mmm").
std::string LibelleDatesCours();

// The settings of node "Ressource"[kind] that the composers read per course, index 0 for the simple form
// (the folder itself, display "Affichage"[0]) and 1 for the detailed form (display "Affichage"[2]).
struct TReglagesWeb {
    std::int32_t Dossier = 0;
    std::uint32_t GenreCouleur = 0;  // LireGenreCouleurCoursWeb
    bool SitesGeres = false;
    bool Complets[2] = {};  // form 0 / 1: its Civilite, Actif and Autre read (and Code[1], Libelle[1])
    bool Code[2] = {};
    bool Libelle[2] = {};
    bool Civilite[2] = {};
    bool Actif[2][11] = {};  // the "Genre" lines' active flags
    bool Autre[2][11] = {};
};

// What one composition reads over and over (subject rows, translated texts), kept for the time of
// one composer call: a TPorteeKrn opens it (the outermost one) and drops it at its end, so that the next call
// sees the settings and rows as they are then. Outside a scope nothing is kept (the subject lists keep their
// storage, empty).
struct TCacheKrn {
    bool Actif = false;
    // The subject rows read (empty: no row at that record number), in reading order; the index gives the
    // rank of each record number's row, sorted by record number.
    std::vector<std::optional<TypeArticleMatiere>> Matieres;
    std::vector<std::pair<std::uint32_t, std::size_t>> IndexMatieres;
    std::map<std::string, std::string, std::less<>> Textes;
    // Texts made from rows and settings as they are during the call: a course's dates by (first week, last
    // week, day),
    // a typology's label by record number, the displayed resource's entry in a list of names by (kind,
    // resource, separator, civility).
    std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, std::string> Dates;
    std::map<std::uint32_t, std::string> Typologies;
    std::map<std::int32_t, std::string> MoisCourts;  // the months' short names
    std::map<std::tuple<std::int32_t, std::uint32_t, std::string, bool>, std::string> Entrees;
};
TCacheKrn& CacheKrn();

class TPorteeKrn {
  public:
    TPorteeKrn();
    ~TPorteeKrn();
    TPorteeKrn(const TPorteeKrn&) = delete;
    TPorteeKrn& operator=(const TPorteeKrn&) = delete;

  private:
    bool Exterieure_;
};

// Forme 0 or 1: with that form's content lines' settings (Civilite, Actif, Autre, and Code and Libelle of the
// detailed form); another value: the folder's own settings only. Read from the settings tree once, then kept
// across answers until the publication settings table changes (XiVersion) or the sites setting does; the
// reference holds until then. Main thread only.
const TReglagesWeb& ReglagesWeb(std::int32_t GenreWeb, int Forme);
