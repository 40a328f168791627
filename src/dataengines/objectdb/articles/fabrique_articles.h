// TFabriqueArticles: the article handles of one table: live handles (at the article index for a persistent
// table; sorted, no duplicates for a transient one) and released handles (reused by NouveauTransitoire).
// Collecter frees every handle (a live transient one is first reported as "Attention : Collecter d'une
// instance valide : Class = %s; Handle = %d" to the default tracer). Handles stay valid until their factory
// is collected. TFabriqueTransitoires: the factory of a transient table. The factory owns every handle it
// holds; the destructor frees them all without report (a persistent handle loses its table first).
//
// A factory is collectable: it registers with the collectables service (service_collectables.h) when built
// and leaves it when destroyed (without bringing back a service already shut down). The service's
// Collecter(Options, Erreur) runs Collecter() when collection is on and Options share an option with the
// factory's own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/services/collectable.h"

class TArticle;
class TCustomTable;

class TFabriqueArticles : public TCustomCollectable {
    TV_DECLARER_CLASSE(TFabriqueArticles)

    explicit TFabriqueArticles(TCustomTable* Table_);
    ~TFabriqueArticles() override;

    // Frees every handle, reporting the live transient ones.
    virtual void Collecter();
    void Collecter(TypeOptionsCollecte Options, TErreur*& Erreur) override;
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
    TV_DECLARER_CLASSE(TFabriqueTransitoires)

    using TFabriqueArticles::TFabriqueArticles;
    TArticle* CreerArticle(int32_t Index) override;
};
