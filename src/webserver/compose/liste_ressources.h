// The resource list answer: the entries of the script client's selection lists (teachers, diplomas, students
// or rooms), by code or by name with a typed-in prefix.
//
// Request (typed children; a missing or mistyped one reads as 0, False or empty): GenreRecherche (T=1, 0 by
// code, 1 by name), GenreRessource (T=1, 0 teachers, 1 diplomas, 2 students, 3 rooms), NumeroRessource (T=1,
// record number of the logged-in teacher, 0 when none), NomRessource (T=3, the filter: a prefix, "*" for
// everything, empty for nothing), AvecPublicationForcee (T=2).
//
// Answer: LISTE holding DIMENSIONLISTE (T=1, the longest label in characters, at least 5 by code and 10 by
// name), NOM and NUMERO (T=3, labels and record numbers joined by "!!"), ANOMRESSOURCE (T=3, the filter as
// received) and ANUMEROGENRERECHERCHE (T=1). A search kind above 1 appends nothing; a resource kind above 3
// appends a LISTE without entries.
//
// Publication: rows whose web publication flag is off (resources: Publie; students: IndicateurEleve3) are
// left out. The client's AvecPublicationForcee is honoured only for the teachers' list in the teachers' space
// (the list a teacher identifies from); everywhere else unpublished rows never leave the server.
//
// Restricted lists: in the teachers' space, with NumeroRessource not 0 and kind 1 or 2, the tab "Onglet" of
// position 2 (diplomas) or 3 (students) under "Espace"[0] restricts the list to the teacher's own diplomas
// (or their students) when its "FiltreEditable" (by code) or "AvecFiltre" (by name) is set and its "Actif"
// is not.
//
// Lists by code: teachers, diplomas and rooms in code order, students by their student code (each once, in
// code order). A row without a code is listed by the filter "*" alone, labelled by its name and first name
// (the sample's teachers have none: "*" still shows them all, as the field's hint says).
//
// Labels keep whole field texts (code 16, names 30 or 25 characters). The composers only read the replica,
// through the row readers and the lists by record number: they position no table, so several threads may
// compose at once while nothing changes the replica.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "webserver/spacesettings/vue_replique.h"

// One row as the labelling reads it.
struct TLigneListeRessource {
    std::uint32_t Numero = 0;  // record number
    std::string Code;
    std::string Nom;
    std::string Prenom;
    std::string Naissance;  // students: the birth date in the short date form
    bool Publie = true;
};

// One entry of the answer.
struct TEntreeListeRessource {
    std::string Libelle;
    std::uint32_t Numero = 0;
    bool operator==(const TEntreeListeRessource&) const = default;
};

// Kinds of web resource as the lists number them.
inline constexpr std::uint32_t kListeEnseignants = 0;
inline constexpr std::uint32_t kListeDiplomes = 1;
inline constexpr std::uint32_t kListeEleves = 2;
inline constexpr std::uint32_t kListeSalles = 3;

// True when Filtre is "*" and Texte is not empty; False when either is empty; otherwise True when Texte
// starts with Filtre, compared case-insensitively in the locale order (plateforme::ComparerTexteLocale).
bool FiltreNomRessource(std::string_view Texte, std::string_view Filtre);

// The labels of the list by code of rows in code order and of the list by name of rows in name order
// (GenreListe: 0 teachers, 2 students, 1 or 3 diplomas and rooms). Rows not published and not Forcee, or
// whose code / name fails the filter, give no entry; the look-ahead reads the next row whatever its flag or
// filter. By code, a row without a code passes the filter "*" only, when it has a name, and is labelled
// name, " ", first name (the name alone without a first name).
std::vector<TEntreeListeRessource> EtiquetterListeParCode(const std::vector<TLigneListeRessource>& Lignes,
                                                          std::string_view Filtre, bool Forcee);
std::vector<TEntreeListeRessource> EtiquetterListeParNom(std::uint32_t GenreListe,
                                                         const std::vector<TLigneListeRessource>& Lignes,
                                                         std::string_view Filtre, bool Forcee);

// The diplomas of the courses of a resource: for each course of its course relations, each diploma, part or
// option related to the course, taken as its diploma; sorted record numbers without duplicates.
void DiplomesDesCoursDeRessource(std::uint32_t Ressource, std::vector<std::uint32_t>& Diplomes);
// For each of those diplomas (ascending), the record numbers of the students enrolled in it, appended in
// that order (a student of two such diplomas appears twice).
void ElevesDesDiplomesDeRessource(std::uint32_t Ressource, std::vector<std::uint32_t>& Eleves);

// The composers. Espace: the session's space (0 teachers, 1 students, 2 guests, 3 home page).
void ComposerListeRessources(const TVueReplique& Vue, pugi::xml_node Requete, pugi::xml_node Parent,
                             int Espace);
void ComposerListeRessourcesParCode(pugi::xml_node Requete, pugi::xml_node Parent, int Espace);
void ComposerListeRessourcesParNom(pugi::xml_node Requete, pugi::xml_node Parent, int Espace);
