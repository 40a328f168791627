// The publication settings written out: the space parameters and the general parameters of the answer of
// FonctionParametres (XML documents, webserver/compose), the display helpers of the composers, and the text
// writers of the direct exports.
//
// ComposerParametresEspace(Vue, Parent, Espace): from the top nodes down, the children of each folder in the
// order of their name and index, each node of the tree once and no deeper than kProfondeurMaxPublication
// (rows that break the tree are left out, controle_arbre_publication.h); an active folder that
// FiltrerNoeudPublication accepts becomes an element of its name holding its children; an active value node a
// typed value element (its name, T = its kind, its value text; a translated text (kind 9) gives the
// translation of its key; a Boolean its stored "vrai"/"faux"). A node named "MotDePasse" (a tab's password)
// is never written, whatever its flags. Sibling folders of one name carry no index. FiltrerNoeudPublication:
// below the top level everything passes; at the top level the home page (space 3) takes "Divers" and
// "PageAccueil" only, any other space every top node but "PageAccueil", and "Espace" only at the index equal
// to the space.
//
// ComposerParametresGeneraux(Vue, Parent, Espace | Parent, Espace, Donnees): the element "ParametreGeneral":
// for the home page a typed text "Url" per space 0 to 2 whose "Espace" folder is active (the space's page
// keyword); then, from the base's general data (Donnees; without it the replica's,
// ParametresGenerauxReplique), "PremiereDate", "DerniereDate", "JoursOuvres" (T=10, Monday first),
// "PeriodeCloturee", "NombreJoursOuvres", "JoursFeries" (T=8, one character per day), "PlacesParHeure",
// "PlacesParJour", "DebPauseDejeune", "FinPauseDejeune", "LibelleHeures" (each label followed by "!!", then
// the end label), and with a lunch break the elements "AvecPauseDejeune" G=0 (first option), G=1 and G=2
// (third option).
//
// Display helpers (the composers of timetables and course cards): GenreAffichageParPosition answers the
// "NumeroGenre" of the "Genre" folder shown at a position of display "Affichage"[Affichage] of a resource
// folder (-1 when none); NombreGenresAffichage and LireGenreCouleurCours as their settings, corrected when
// sites are not managed (GestionDesSitesReplique).
//
// Text writers: EcrireBaliseOuvrante "<name>" CR LF, EcrireBaliseFermante "</name>" CR LF,
// EcrireNoeudPublication "<name T="kind">value</name>" CR LF, the value in CDATA for kinds 3 and 9 (split
// around any "]]>").
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>

#include "webserver/spacesettings/vue_replique.h"

struct TDonneesParametresGeneraux;

// The names of the resource folders in the answers: 0 "Enseignants", 1 "Diplomes", 2 "Etudiants",
// 3 "Salles"; empty for another.
std::string NomNoeudPublication(std::int32_t Ressource);

bool FiltrerNoeudPublication(std::int32_t Espace, std::int32_t Parent, std::string_view Nom,
                             std::int32_t Index);
void ComposerParametresEspace(const TVueReplique& Vue, pugi::xml_node Parent, std::int32_t Espace);
pugi::xml_node ComposerParametresGeneraux(const TVueReplique& Vue, pugi::xml_node Parent,
                                          std::int32_t Espace);
pugi::xml_node ComposerParametresGeneraux(pugi::xml_node Parent, std::int32_t Espace,
                                          const TDonneesParametresGeneraux& Donnees);

std::int32_t GenreAffichageParPosition(std::int32_t DossierRessource, std::int32_t Affichage,
                                       std::int32_t Position, bool Editable);
std::int32_t NombreGenresAffichage(std::int32_t DossierRessource, std::int32_t Affichage);
std::uint32_t LireGenreCouleurCours(std::int32_t DossierRessource);

void EcrireBaliseOuvrante(std::string& Sortie, std::string_view Nom);
void EcrireBaliseFermante(std::string& Sortie, std::string_view Nom);
void EcrireNoeudPublication(std::string& Sortie, std::string_view Nom, std::uint8_t Genre,
                            std::string_view Valeur);
