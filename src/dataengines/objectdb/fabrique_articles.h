// TFabriqueArticles: the article handles of one table: live handles (at the article index for a persistent
// table; sorted, no duplicates for a transient one) and released handles (reused by NouveauTransitoire).
// Collecter frees every handle (a live transient one is first reported as "Attention : Collecter d'une
// instance valide : Class = %s; Handle = %d" to the default tracer). Handles stay valid until their factory
// is collected. TFabriqueTransitoires: the factory of a transient table.
#pragma once

#include <cstdint>
#include <memory>

class TArticle;
class TCustomTable;
class TArrayOfArticle;

class TFabriqueArticles {
  public:
    explicit TFabriqueArticles(TCustomTable* Table_);
    virtual ~TFabriqueArticles();

    virtual void Collecter();
    virtual TArticle* CreerArticle(int32_t Index);

    TArticle* Article(int32_t Index);
    void Detacher(int32_t Index);
    TArticle* NouveauTransitoire(TCustomTable* Table_, int32_t Numero);
    void Rendre(TArticle* Article);

    TCustomTable* Table = nullptr;
    std::unique_ptr<TArrayOfArticle> Vivants;
    std::unique_ptr<TArrayOfArticle> Liberes;
};

class TFabriqueTransitoires : public TFabriqueArticles {
  public:
    using TFabriqueArticles::TFabriqueArticles;
    TArticle* CreerArticle(int32_t Index) override;
};
