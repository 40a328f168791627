// The context of one composer call: what the timetable composers and the course card keep while they
// compose one answer (the placed courses of the week, the members of a multiple block, the values read
// over and over, scratch rows). The caller (the session layer) makes one for the call beside the view of
// the replica (spacesettings/vue_replique.h) and passes both down; nothing of a call is kept at file scope,
// so that two contexts compose two answers independently, in any interleaving of their calls.
//
// TCacheKrn: what one composition reads over and over (settings, subject rows, translated texts and texts
// made from rows), kept only within a scope. A TPorteeKrn over the context opens it (the outermost one) and
// drops it at its end, so that the next call through the same context sees the settings and rows as they
// are then. Outside a scope nothing is cached (the composers' helpers read every time). The course lists are
// emptied by the composer that filled them at the end of its answer; every container keeps its storage.
//
// A context belongs to one call at a time; it is neither copied nor shared between threads.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "timetable/curricula/vel_matiere.h"

// A course list: the network numbers with the record number beside each, sorted without duplicates once
// collected.
using TListeCours = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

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

struct TCacheKrn {
    bool Actif = false;
    std::map<std::int32_t, TReglagesWeb> Reglages;
    // The subject rows read (empty: no row at that record number), in reading order; the index gives the
    // rank of each record number's row, sorted by record number.
    std::vector<std::optional<TypeArticleMatiere>> Matieres;
    std::vector<std::pair<std::uint32_t, std::size_t>> IndexMatieres;
    std::map<std::string, std::string, std::less<>> Textes;
    // Texts made from rows and settings as they are during the call: a course's dates by (first week, last
    // week, day), a typology's label by record number, the displayed resource's entry in a list of names by
    // (kind, resource, separator, civility).
    std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, std::string> Dates;
    std::map<std::uint32_t, std::string> Typologies;
    std::map<std::int32_t, std::string> MoisCourts;  // the months' short names
    std::map<std::tuple<std::int32_t, std::uint32_t, std::string, bool>, std::string> Entrees;
};

struct TContexteAppel {
    TContexteAppel() = default;
    TContexteAppel(const TContexteAppel&) = delete;
    TContexteAppel& operator=(const TContexteAppel&) = delete;

    // The teacher authenticated in the session (record number, 0 when none): the contents and cards of the
    // courses he teaches name all their resources, published on the web or not.
    std::uint32_t EnseignantConnecte = 0;
    TListeCours CoursPlaces;   // the qualifying placed courses of the week being composed
    TListeCours CoursMembres;  // the members of the multiple block being composed
    TCacheKrn Cache;
    // Scratch of the helpers: a subject row read outside a scope, the settings read outside a scope, the
    // relation records of a course.
    TypeArticleMatiere Matiere{};
    TReglagesWeb Reglages;
    std::vector<std::uint32_t> Relations;
};

class TPorteeKrn {
  public:
    explicit TPorteeKrn(TContexteAppel& Contexte);
    ~TPorteeKrn();
    TPorteeKrn(const TPorteeKrn&) = delete;
    TPorteeKrn& operator=(const TPorteeKrn&) = delete;

  private:
    TContexteAppel& contexte_;
    bool exterieure_;
};
