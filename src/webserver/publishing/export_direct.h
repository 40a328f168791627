// The direct XML exports: plain lists of the resources with the links of their direct timetable pages, for
// the local tools (keyword emploidutemps, from 127.0.0.1 only) and the student list of one diploma (direct
// page LISTEETUDIANT).
//
// ComposerExportDirect(kind):
//   0 diplomas (xsl/diplome.xsl), 1 students (xsl/etudiant.xsl), 2 teachers (xsl/enseignant.xsl), 3 rooms
//   (xsl/salle.xsl): ExporterListeRessources of 1, 2, 0, 3; the resources in name order, the students in the
//   order of key 2 of their table;
//   4 diplomas with the link of their student list (ExporterDiplomesAvecListeEtudiants);
//   5 exactly "<XML></XML>";
//   any other: the ERREUR document of code "2" (ComposerErreurXML, compose/identification.h).
// Document (every line ends with CR LF): the XML declaration (ISO-8859-1), the stylesheet processing
// instruction, the inline DTD "<!DOCTYPE LISTE [" ... "]>", then "<LISTE>", the rows, "</LISTE>". A row is
// its opening tag line, one line per field <FIELD T="3"><![CDATA[value]]></FIELD> (EcrireNoeudPublication,
// spacesettings/composer_parametres.h), its closing tag line. The documents are valid against their DTD:
// LISTE holds any number of rows of the kinds it declares (kinds 0 to 3 the four row kinds, kind 4 DIPLOME,
// the student list ETUDIANT), each row its fields in order, each field element is declared once with its
// attribute T fixed to "3".
// Values are written in CDATA sections without escaping; a value holding "]]>" is split across consecutive
// sections ("]]" closes one, ">" opens the next), so that no value ends the section early.
//
// Links (relative, to the direct page keyword krn): "krn?genre=<ENSEIGNANT|DIPLOME|SALLE|ETUDIANT>&
// identifiant=" + the row's text identifier; a diploma's student list "krn?genre=LISTEETUDIANT&identifiant="
// + its identifier; a row without identifier has an empty link. The identifier is percent-encoded: every
// byte other than a letter, a digit, "-", ".", "_" or "~" is written "%XX" (upper-case hex), which the direct
// page decodes back (ExtractURLEncodedValue), so that "&", "#", "+" or "%" in an identifier keep the link.
//
// The rows come from the replica through IDonneesPubliees (dependances_serveur_http.h). Texts are CP1252.
#pragma once

#include <cstdint>
#include <string>

#include "webserver/publishing/dependances_serveur_http.h"

// ExporterListeRessources kinds.
inline constexpr int kExportEnseignants = 0;
inline constexpr int kExportDiplomes = 1;
inline constexpr int kExportEleves = 2;
inline constexpr int kExportSalles = 3;

std::string ComposerExportDirect(std::int32_t Genre, IDonneesPubliees& Donnees);
std::string ExporterListeRessources(int Genre, IDonneesPubliees& Donnees);
std::string ExporterDiplomesAvecListeEtudiants(IDonneesPubliees& Donnees);
std::string ExporterListeEtudiantsDiplome(const std::string& Identifiant, IDonneesPubliees& Donnees);
// The link of a row of ExporterListeRessources' kind; the student-list link of a diploma.
std::string LienPageRessource(const std::string& Identifiant, int Genre);
std::string LienListeEtudiantsDiplome(const std::string& Identifiant);
