// TTableTraductions: the table of translations of the dictionary (traduction.h): articles of TTraduction,
// column pages of 1024 articles, the default index and the two indexes IDX_TraductionParCle and
// IDX_TraductionParIdRessource.
//
// Searches go through the table's own search model, a TTraduction handle that the table owns for its whole
// life. ChercherParCle and ChercherParRessource put the searched values in the model's own row (a row of a
// private, unindexed table of the same class), search the index and, when the search lands on an article,
// bind the model to that article, so that the caller reads the found article's columns through it (Article
// is then the model); they answer True only for an exact match. The model stays bound until the next search
// or addition. No transient working copy is made, so a search hands nothing to the garbage collector and
// leaves nothing for the collectables service: searches may run on any thread, one at a time (the dictionary
// serialises them with its lock).
//
// Ajouter files a new article with the given values (nullptr for its node) and answers its number; the table
// then owns the text object and Chaine is left empty. It answers 2147483647 when the table refuses the
// article, and Chaine keeps the text object.
// ModifierRessource sets the IdRessource and Module of an article through the table's checked write (unique
// rule and re-indexing); False when the table refuses.
//
// The destructor frees the ChaineUnicode and NoeudTexteSgml objects of every article, then the table.
//
// Keys are CP1252 texts compared without regard to case in the user's locale; equal keys are found in the
// order the articles were added (the first one added is found).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "dataengines/objectdb/tables/table.h"
#include "i18n/traduction.h"

class TTableTraductions : public TTable {
    TV_DECLARER_CLASSE(TTableTraductions)

    // REQUIRES: the column classes String, Integer, Cardinal and TObject are registered.
    TTableTraductions();
    ~TTableTraductions() override;

    bool ChercherParCle(const std::string& Cle, TTraduction*& Article);
    bool ChercherParRessource(std::int32_t IdRessource, std::uint32_t Module, TTraduction*& Article);

    std::int32_t Ajouter(const std::string& Cle, std::int32_t IdRessource, std::uint32_t Module,
                         std::unique_ptr<TChaineUnicode>& Chaine);
    // Calls Visiteur with every article in the order of index NumeroIndex, through the search model bound
    // to each in turn (as a search leaves it bound to the article found).
    void Parcourir(std::int32_t NumeroIndex, const std::function<void(TTraduction&)>& Visiteur);
    bool ModifierRessource(std::int32_t Numero, std::int32_t IdRessource, std::uint32_t Module);

  private:
    // Points the model at its own row, whose values are then the searched (or added) ones.
    TTraduction& ModeleVierge();
    bool Chercher(std::int32_t NumeroIndex, TTraduction*& Article);

    std::unique_ptr<TTable> Modeles_;  // one row: the model's own values; never indexed
    std::unique_ptr<TTraduction> Modele_;
};
