// What publication reads of the replica, from the tables' own units: the HTTP data module's view
// (TDonneesPubliees, IDonneesPubliees of dependances_serveur_http.h) and the teachers the sessions'
// identification reads (TSourceRessourcesReplique, ISourceRessourcesWeb of sessions/composeurs_xml.h). The
// publication settings' sources and the password answers' resources are installed at start-up by
// spacesettings/sources_replique.h.
//
// Resources are named by their record number in the resources table (".RES"). RessourceParNom /
// RessourceParIdentifiant: the first row of the kind, in name order, whose name (resp. text identifier)
// equals the text exactly; the kind's blank default row is never answered. ParcourirRessourcesGenreParNom
// gives each row of the kind in name order (the default row left out). The students' table is not part of
// the replica's units yet: no student is found and the student walks give nothing (ParcourirElevesDiplome
// answers False, as for an unknown diploma).
// The current rows are saved and restored around every lookup. The password is never logged.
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
    std::optional<std::int32_t> EleveParNom(const std::string&) override { return std::nullopt; }
    std::optional<std::int32_t> EleveParIdentifiant(const std::string&) override { return std::nullopt; }
    void ParcourirRessourcesGenreParNom(std::uint8_t Genre,
                                        const std::function<void(const TLigneExportRessource&)>& F) override;
    void ParcourirEleves(const std::function<void(const TLigneExportEleve&)>&) override {}
    bool ParcourirElevesDiplome(const std::string&,
                                const std::function<void(const TLigneExportEleve&)>&) override {
        return false;
    }
};

// The teachers as the sessions' identification reads them: the web password and the external number
// (NumeroExterne) of a teacher's record; False for another kind or no row.
class TSourceRessourcesReplique : public ISourceRessourcesWeb {
  public:
    bool LireEnseignant(std::int32_t NumeroRessource, std::string& MotDePasse,
                        std::int32_t& NumeroIdent) override;
};
