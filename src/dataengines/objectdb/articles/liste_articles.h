// TListeArticles: a list of article references (the article-reference array) with a state (EI_Valide after
// construction, EI_Detruite from the start of destruction), temporary or not through the collector's object
// service. Parcourir(Traiteur, Debut) walks the list in place: an entry whose article no longer exists (no
// table, not a TTable, or deleted) is removed and the walk goes on with the same position; a visitor that
// deletes the article it visits has its entry removed too; a visitor answering True stops the walk.
// Parcourir raises std::invalid_argument for no visitor and std::out_of_range for a negative Debut;
// CopierDepuis(Source, Debut) puts Source's slots Debut.. at 0.. (an empty list when Debut is not below
// Source's count; Source may be the list itself), with the same errors.
//
// The article visitors (TCustomTraiterArticle and its subclasses TListerArticleSupprimable, TVerifierArticle,
// TTracerArticle, TTesterSuppressionImpossible, TTraiterDestruction) and the filters of referencing
// articles (TCustomFiltreArticle, TFiltreSuppressionReferencant, TFiltreDestructionReferencant) are
// temporary objects based on TArticleEtReference.
//
// Cascading references that form a cycle: TTesterSuppressionImpossible meets again an article whose deletion
// test is under way and answers the error "Suppression article Impossible : références en cascade
// circulaires (%s)" (%s: the article's class name), so the deletion test fails and the table refuses the
// deletion (ET_SuppressionImpossible); TTraiterDestruction likewise refuses to delete again an article whose
// deletion it is running. Nothing recurses without end.
#pragma once

#include <cstdint>
#include <string>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/articles/methodes_reference_article.h"

class TChampReference;
class TResultat;
class TCustomTraceur;

class TListeArticles : public TArrayOfReferenceArticle {
    TV_DECLARER_CLASSE(TListeArticles)

    TListeArticles(bool Temporaire, int32_t ElementsParPage, bool Dynamique);
    TListeArticles(TListeArticles* Source, bool Temporaire);
    explicit TListeArticles(TConstructionVierge v);
    ~TListeArticles() override;

    void CopierDepuis(TListeArticles* Source, int32_t Debut);
    bool Parcourir(class TCustomTraiterArticle* Traiteur, int32_t Debut);
    void AjouterNumero(int32_t Indice, TCustomTable* Table);
    void AjouterArticle(TArticle* Article);
    void RetirerNumero(int32_t Indice, TCustomTable* Table);

    TypeEtatInstance Etat = EI_Valide;
};

class TCustomTraiterArticle : public TArticleEtReference {
    TV_DECLARER_CLASSE(TCustomTraiterArticle)
    TCustomTraiterArticle();
    // True stops the traversal; False here.
    virtual bool Traiter(TListeArticles* Liste);
    int32_t Position = 0;
};

class TListerArticleSupprimable : public TCustomTraiterArticle {
    TV_DECLARER_CLASSE(TListerArticleSupprimable)
    TListerArticleSupprimable();
    bool Traiter(TListeArticles* Liste) override;
    TListeArticles* Supprimables = nullptr;
};

class TVerifierArticle : public TCustomTraiterArticle {
    TV_DECLARER_CLASSE(TVerifierArticle)
    TVerifierArticle(int32_t Options_, TResultat* Resultat_);
    bool Traiter(TListeArticles* Liste) override;
    int32_t Options = 0;
    TResultat* Resultat = nullptr;
};

class TTracerArticle : public TCustomTraiterArticle {
    TV_DECLARER_CLASSE(TTracerArticle)
    TTracerArticle(TCustomTraceur* Traceur_, bool Detail_, bool AvecTexteTrace_);
    bool Traiter(TListeArticles* Liste) override;
    TCustomTraceur* Traceur = nullptr;
    bool Detail = false;
    std::string Texte;
    bool AvecTexteTrace = false;
};

class TTesterSuppressionImpossible : public TCustomTraiterArticle {
    TV_DECLARER_CLASSE(TTesterSuppressionImpossible)
    TTesterSuppressionImpossible();
    bool Traiter(TListeArticles* Liste) override;
    TResultat* Resultat = nullptr;
};

class TTraiterDestruction : public TCustomTraiterArticle {
    TV_DECLARER_CLASSE(TTraiterDestruction)
    TTraiterDestruction();
    bool Traiter(TListeArticles* Liste) override;
};

class TCustomFiltreArticle : public TArticleEtReference {
    TV_DECLARER_CLASSE(TCustomFiltreArticle)
    explicit TCustomFiltreArticle(bool IgnorerTransitoires_);
    // Asked with the filter positioned on the referencing article; True here.
    virtual bool Accepter(TChampReference* Champ);
    bool IgnorerTransitoires = false;
};

class TFiltreSuppressionReferencant : public TCustomFiltreArticle {
    TV_DECLARER_CLASSE(TFiltreSuppressionReferencant)
    TFiltreSuppressionReferencant();
    bool Accepter(TChampReference* Champ) override;
    bool SuppressionInterdite = false;
};

class TFiltreDestructionReferencant : public TCustomFiltreArticle {
    TV_DECLARER_CLASSE(TFiltreDestructionReferencant)
    TFiltreDestructionReferencant();
    bool Accepter(TChampReference* Champ) override;
};
