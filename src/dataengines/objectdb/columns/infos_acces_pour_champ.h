// TInfosAccesPourChamp: the companion of a computed column (a property given an access path). It
// subscribes to the change events of the columns on the path and keeps:
//   ARecalculer     set by every change event received; while set, the next read of the column discards
//                   every cached value; cleared at the end of each computation;
//   InfosAcces      the path (not owned);
//   Base            the base of the first article computed; nullptr until then;
//   TablesParEtape  step number -> the tables of Base holding articles of the step's class (owned, built on
//                   the first computation).
// ArticlesAtteints(R) answers the articles reached from R along the path (a temporary list). The companion
// withdraws its subscriptions when it is destroyed, so that no change event reaches it afterwards.
#pragma once

#include <memory>
#include <vector>

#include "dataengines/objectdb/articles/type_reference_article.h"
#include "foundation/object/abonnement.h"

class TInfosAcces;
class TBase;
class TListeArticles;
class TAssociationCardinalObjet;

class TInfosAccesPourChamp : public TObjetAbonne {
    TV_DECLARER_CLASSE(TInfosAccesPourChamp)

    explicit TInfosAccesPourChamp(TInfosAcces* InfosAcces_);
    ~TInfosAccesPourChamp() override;

    TListeArticles* ArticlesAtteints(const TypeReferenceArticle& Reference);
    void PreparerEtapes();
    // Sets ARecalculer; True so that the notification goes on.
    bool TraiterEvenement(TObject* Emetteur, TypeEventId EventId, TObject* Parametre) override;

    bool ARecalculer = false;
    TInfosAcces* InfosAcces = nullptr;
    TBase* Base = nullptr;
    std::unique_ptr<TAssociationCardinalObjet> TablesParEtape;
};
