// TFabriqueArticles: the article handles of one table: live handles (at the article index for a persistent
// table; sorted, no duplicates for a transient one) and released handles (reused by NouveauTransitoire).
// Collecter frees every handle (a live transient one is first reported as "Attention : Collecter d'une
// instance valide : Class = %s; Handle = %d" to the default tracer). Handles stay valid until their factory
// is collected. TFabriqueTransitoires: the factory of a transient table. The factory owns every handle it
// holds; the destructor frees them all without report (a persistent handle loses its table first).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TArticle;
class TCustomTable;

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
    // Persistent table: the handle of article index i at place i (nullptr when none). Transient table: the
    // live copies in address order.
    std::vector<TArticle*> Vivants;
    std::vector<TArticle*> Liberes;

  protected:
    void LibererTout(bool AvecRapport);
    bool Transitoire() const;
};

class TFabriqueTransitoires : public TFabriqueArticles {
  public:
    using TFabriqueArticles::TFabriqueArticles;
    TArticle* CreerArticle(int32_t Index) override;
};
