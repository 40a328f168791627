// What publication reads of the replica, from the tables' own units: the HTTP data module's view
// (TDonneesPubliees, IDonneesPubliees of dependances_serveur_http.h) and the teachers the sessions'
// identification reads (TSourceRessourcesReplique, ISourceRessourcesWeb of sessions/composeurs_xml.h). The
// publication settings' sources and the password answers' resources are installed at start-up by
// spacesettings/sources_replique.h.
//
// Only rows published on the web are answered or walked (a resource's Publie, a student's IndicateurEleve3):
// the direct pages and the direct exports never name an unpublished row, and a diploma that is not published
// has no student list.
// Resources are named by their record number in the resources table (".RES"). RessourceParNom /
// RessourceParIdentifiant: the first row of the kind, in name order, whose name (resp. text identifier)
// equals the text exactly; the kind's blank default row is never answered. ParcourirRessourcesGenreParNom
// gives each row of the kind in name order (the default row left out).
// Students are named by their record number in the students table (".ELE"). EleveParNom /
// EleveParIdentifiant: the first student, in the order of name and first name, whose name (resp. text
// identifier) equals the text exactly. ParcourirEleves gives every student in the order of key 2 (name, first
// name, birth date); ParcourirElevesDiplome the students enrolled in the first diploma whose text identifier
// is exactly the text, in the order of their record numbers (False, and no call, when no diploma has it). The
// birth date is the short French form, empty when not set. The current rows are saved and restored around
// every lookup. The password is never logged.
// NomRessourcePubliee / NomElevePublie: the name of a published resource, of a published student followed by
// the first name when there is one; empty for any other record number.
//
// Main thread only.
#pragma once

#include "webserver/publishing/dependances_serveur_http.h"
#include "webserver/publishing/sessions/composeurs_xml.h"

class TDonneesPubliees : public IDonneesPubliees {
  public:
    void SauverCurseursTables() override;
    void RestaurerCurseursTables() override;
    std::optional<std::int32_t> RessourceParNom(std::uint8_t Genre, const std::string& Nom) override;
    std::optional<std::int32_t> RessourceParIdentifiant(std::uint8_t Genre, const std::string& Id) override;
    std::optional<std::int32_t> EleveParNom(const std::string& Nom) override;
    std::optional<std::int32_t> EleveParIdentifiant(const std::string& Id) override;
    std::string NomRessourcePubliee(std::int32_t Numero) override;
    std::string NomElevePublie(std::int32_t Numero) override;
    void ParcourirRessourcesGenreParNom(std::uint8_t Genre,
                                        const std::function<void(const TLigneExportRessource&)>& F) override;
    void ParcourirEleves(const std::function<void(const TLigneExportEleve&)>& F) override;
    bool ParcourirElevesDiplome(const std::string& IdentifiantDiplome,
                                const std::function<void(const TLigneExportEleve&)>& F) override;
};

// The teachers as the sessions' identification reads them: the web password and the external number
// (NumeroExterne) of a teacher's record; False for another kind or no row.
class TSourceRessourcesReplique : public ISourceRessourcesWeb {
  public:
    bool LireEnseignant(std::int32_t NumeroRessource, std::string& MotDePasse,
                        std::int32_t& NumeroIdent) override;
};
