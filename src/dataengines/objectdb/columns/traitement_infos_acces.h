// TTraitementInfosAcces: the article visitor that walks one step of an access path. It is handed to
// TListeArticles::Parcourir with the step's ClasseArticle, NumeroChamp and Filtre and the tables of the step
// (Tables: a list of TCustomTable, not owned), and gathers in Resultats what the step reaches from each
// article C of the list (K being column NumeroChamp of C's table):
//   forward step (C's class descends from ClasseArticle): the target is the article that K references when
//     K is a reference column, else C itself; the filter is positioned on the target and asked
//     Accepter(K); an accepted target is appended as a reference when K is a reference column or when the
//     visitor gathers references (ListeArticles), else its value in K is appended to a value array of K's
//     type. A null reference reaches no article and gathers nothing.
//   backward step (any other class): for each table of Tables, the articles whose column NumeroChamp
//     references C and that the filter accepts.
// Resultats is nullptr until the first item; a TListeArticles (temporary) when gathering references, else
// the value array of the step's column. The visitor destroys Resultats with itself when ListeArticles is
// set; otherwise the array is the caller's to take. Traiter always answers false (the walk goes on).
// A step without filter (Filtre nullptr) accepts every article.
#pragma once

#include <cstdint>

#include "dataengines/objectdb/articles/liste_articles.h"

class TArrayOfTObject;
class TCustomArray;

class TTraitementInfosAcces : public TCustomTraiterArticle {
    TV_DECLARER_CLASSE(TTraitementInfosAcces)

    explicit TTraitementInfosAcces(bool ListeArticles_);
    ~TTraitementInfosAcces() override;

    bool Traiter(TListeArticles* Liste) override;

    TClass ClasseArticle = nullptr;
    int32_t NumeroChamp = 0;
    TCustomFiltreArticle* Filtre = nullptr;
    TArrayOfTObject* Tables = nullptr;
    bool ListeArticles = false;
    TCustomArray* Resultats = nullptr;

  private:
    void AjouterReference(const TypeReferenceArticle& Reference);
    void AjouterListe(TListeArticles* Liste);
};
