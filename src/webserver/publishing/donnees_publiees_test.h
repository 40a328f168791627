// Test support of the HTTP data module: a replica of a few rows behind IDonneesPubliees, counting the
// cursor saves and restores. As the replica's own view does, it finds and walks only the rows published on
// the web (Publie).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "webserver/publishing/dependances_serveur_http.h"

namespace publication::test {

// A replica for tests whose public vectors a test may edit before calling the module, for instance
// by clearing Publie to hide a row. Each lookup is a linear scan that answers the first published
// match, so among duplicate names the earlier row wins.
class TDonneesEssai : public IDonneesPubliees {
  public:
    struct TRessource {
        std::int32_t Numero;
        std::uint8_t Genre;
        TLigneExportRessource Ligne;
        bool Publie = true;
    };
    // DiplomeIdentifiant ties the student to a diploma by the identifier text, not by its number,
    // which is how ParcourirElevesDiplome matches it.
    struct TEleve {
        std::int32_t Numero;
        TLigneExportEleve Ligne;
        std::string DiplomeIdentifiant;  // the diploma it is a member of
        bool Publie = true;
    };
    // Rows in name order already.
    std::vector<TRessource> Ressources = {
        {1, kGenreEnseignant, {"DUP", "DUPONT", "Marie", "ENS1"}},
        {2, kGenreEnseignant, {"MAR", "MARTIN", "Paul", ""}},
        {3, kGenreDiplome, {"L1", "Licence 1", "", "DIP1"}},
        {4, kGenreDiplome, {"M2", "Master ]]> 2", "", "DIP2"}},
        {5, kGenreSalle, {"A101", "Salle A101", "", "SAL1"}},
    };
    // BERNARD and PETIT share DIP1, Durand is in mixed case, and PETIT has no identifier.
    std::vector<TEleve> Eleves = {
        {10, {"BERNARD", "Luc", "01/02/2005", "ELE1"}, "DIP1"},
        {11, {"Durand", "Eve", "", "ELE2"}, "DIP2"},
        {12, {"PETIT", "Jean", "", ""}, "DIP1"},
    };
    // Only the two calls below move these counts, and no lookup here calls them. A test compares
    // the counts to see that the module itself saved and restored around its reads.
    int Sauvegardes = 0;
    int Restaurations = 0;

    void SauverCurseursTables() override { ++Sauvegardes; }
    void RestaurerCurseursTables() override { ++Restaurations; }
    std::optional<std::int32_t> RessourceParNom(std::uint8_t Genre, const std::string& Nom) override {
        for (const auto& r : Ressources)
            if (r.Publie && r.Genre == Genre && r.Ligne.Nom == Nom) return r.Numero;
        return {};
    }
    // An empty Id never matches, so MARTIN, whose identifier is empty, can only be found by name.
    std::optional<std::int32_t> RessourceParIdentifiant(std::uint8_t Genre, const std::string& Id) override {
        for (const auto& r : Ressources)
            if (r.Publie && r.Genre == Genre && !Id.empty() && r.Ligne.Identifiant == Id) return r.Numero;
        return {};
    }
    std::optional<std::int32_t> EleveParNom(const std::string& Nom) override {
        for (const auto& e : Eleves)
            if (e.Publie && e.Ligne.Nom == Nom) return e.Numero;
        return {};
    }
    std::optional<std::int32_t> EleveParIdentifiant(const std::string& Id) override {
        for (const auto& e : Eleves)
            if (e.Publie && !Id.empty() && e.Ligne.Identifiant == Id) return e.Numero;
        return {};
    }
    std::string NomRessourcePubliee(std::int32_t Numero) override {
        for (const auto& r : Ressources)
            if (r.Publie && r.Numero == Numero) return r.Ligne.Nom;
        return {};
    }
    // The name, a space, then the first name: 10 gives "BERNARD Luc". A row without a first name
    // gives its name alone.
    std::string NomElevePublie(std::int32_t Numero) override {
        for (const auto& e : Eleves)
            if (e.Publie && e.Numero == Numero)
                return e.Ligne.Prenom.empty() ? e.Ligne.Nom : e.Ligne.Nom + " " + e.Ligne.Prenom;
        return {};
    }
    // Walks in vector order, so the promised name order holds only while the rows are kept sorted.
    void ParcourirRessourcesGenreParNom(std::uint8_t Genre,
                                        const std::function<void(const TLigneExportRessource&)>& F) override {
        for (const auto& r : Ressources)
            if (r.Publie && r.Genre == Genre) F(r.Ligne);
    }
    void ParcourirEleves(const std::function<void(const TLigneExportEleve&)>& F) override {
        for (const auto& e : Eleves)
            if (e.Publie) F(e.Ligne);
    }
    bool ParcourirElevesDiplome(const std::string& Id,
                                const std::function<void(const TLigneExportEleve&)>& F) override {
        // The diploma must be published and carry the identifier. An unknown or unpublished one
        // answers false before any call. A known one answers true even with no member: DIP1 calls
        // F for BERNARD, then PETIT.
        if (!RessourceParIdentifiant(kGenreDiplome, Id)) return false;
        for (const auto& e : Eleves)
            if (e.Publie && e.DiplomeIdentifiant == Id) F(e.Ligne);
        return true;
    }
};

}  // namespace publication::test
