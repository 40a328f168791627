// Collection of transient tables and article factories through the collectables service and the garbage
// collector, as the main loop runs them (TServicesApplication::Executer(0)).
#include <gtest/gtest.h>

#include <memory>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/articles/fabrique_articles.h"
#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/tables/table.h"
#include "dataengines/objectdb/tables/table_de_transitoires.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/rtti.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/resultat.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/services/ramasse_miettes_etat_test.h"
#include "foundation/services/service_collectables.h"
#include "foundation/services/services_application.h"

namespace {

class TArticleCollecte : public TArticle {
    TV_DECLARER_CLASSE(TArticleCollecte)

  public:
    explicit TArticleCollecte(TConstructionVierge v) : TArticle(v) {}
};

TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleCollecte, TArticle, Publiee("Code", TypesPublies::Integer, 0))

// The collectables service and the collector as the program has them; the service is taken out of the
// registry after each test, the transient tables freed, and the collector put back as it was found.
class CollecteTransitoires : public ::testing::Test {
  protected:
    void SetUp() override {
        TGestionnaireTablesTransitoires::Finaliser();
        TSingletonCollectables::Finaliser();
        collecteur_.Activer();
        servicesPriorite2_ = TServicesApplication::NombreServices(0, 2);
        TSingletonCollectables::GetService();
    }
    void TearDown() override {
        TGestionnaireTablesTransitoires::Finaliser();
        TSingletonRamasseMiettes::Executer();
        TSingletonCollectables::Finaliser();
        EXPECT_EQ(TServicesApplication::NombreServices(0, 2), servicesPriorite2_);
        collecteur_.Restaurer();
    }

    static TTableDeTransitoires* Table() {
        return TGestionnaireTablesTransitoires::TableExistante(TArticleCollecte::Classe());
    }
    static bool DansLeCollecteur(TTableDeTransitoires* Table) {
        return TSingletonRamasseMiettes::IndiceDe(Table) >= 0;
    }
    // A working copy given back at once: its row stays until its factory is collected.
    static TTableDeTransitoires* CopieRendue() {
        TArticle* copie = TArticle::NouveauTransitoire(TArticleCollecte::Classe(), nullptr, kAucunArticle);
        copie->LibererTransitoire();
        return Table();
    }

  private:
    TEtatRamasseMiettesSauve collecteur_;
    int32_t servicesPriorite2_ = 0;
};

TEST_F(CollecteTransitoires, TheTableAndItsFactoryAnswerICollectable) {
    TTableDeTransitoires* table = CopieRendue();
    ASSERT_NE(table, nullptr);
    ICollectable* collectable = nullptr;
    EXPECT_TRUE(Supports(static_cast<IInterface*>(table), collectable));
    TFabriqueArticles fabrique(table);
    EXPECT_TRUE(Supports(static_cast<IInterface*>(&fabrique), collectable));
}

TEST_F(CollecteTransitoires, AnEmptiedTableGoesToTheCollectorThenIsDestroyedAtTheNextPass) {
    TTableDeTransitoires* table = CopieRendue();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetNombre(), 1);

    // The factory comes first and frees the copy's row; the table, then empty, hands itself over.
    TServicesApplication::Executer(0);
    ASSERT_EQ(Table(), table);
    EXPECT_EQ(table->GetNombre(), 0);
    EXPECT_TRUE(DansLeCollecteur(table));
    EXPECT_FALSE(table->Collectable().GetCollecteActive());

    TServicesApplication::Executer(0);
    EXPECT_EQ(Table(), nullptr);

    // A new request builds a new table, collected the same way.
    table = CopieRendue();
    ASSERT_NE(table, nullptr);
    TServicesApplication::Executer(0);
    TServicesApplication::Executer(0);
    EXPECT_EQ(Table(), nullptr);
}

TEST_F(CollecteTransitoires, ATableHoldingAnArticleStays) {
    TTableDeTransitoires* table = CopieRendue();
    ASSERT_NE(table, nullptr);
    int32_t index = kAucunArticle;
    ASSERT_TRUE(table->NouvelArticle(index));  // a row no handle owns
    for (int passe = 0; passe < 3; ++passe) {
        TServicesApplication::Executer(0);
        ASSERT_EQ(Table(), table) << passe;
        EXPECT_EQ(table->GetNombre(), 1);
        EXPECT_FALSE(DansLeCollecteur(table));
    }
}

TEST_F(CollecteTransitoires, ATableRequestedAgainWhileInTheCollectorIsTakenBack) {
    TTableDeTransitoires* table = CopieRendue();
    TServicesApplication::Executer(0);
    ASSERT_TRUE(DansLeCollecteur(table));

    TArticle* copie = TArticle::NouveauTransitoire(TArticleCollecte::Classe(), nullptr, kAucunArticle);
    ASSERT_EQ(copie->Table, table);
    EXPECT_FALSE(DansLeCollecteur(table));
    EXPECT_TRUE(table->Collectable().GetCollecteActive());

    // The pass collects the live copy (reported to the default tracer) and the table, empty again, goes
    // back to the collector; it is not destroyed under its copy.
    TServicesApplication::Executer(0);
    EXPECT_EQ(Table(), table);
    EXPECT_TRUE(DansLeCollecteur(table));
    TServicesApplication::Executer(0);
    EXPECT_EQ(Table(), nullptr);
}

TEST_F(CollecteTransitoires, TheRegistryFinalisationTakesTablesBackFromTheCollector) {
    TTableDeTransitoires* table = CopieRendue();
    TServicesApplication::Executer(0);
    ASSERT_TRUE(DansLeCollecteur(table));
    TGestionnaireTablesTransitoires::Finaliser();
    EXPECT_FALSE(DansLeCollecteur(table));
    TServicesApplication::Executer(0);  // nothing left to destroy twice
}

TEST_F(CollecteTransitoires, ATableIsNotCollectedWhileTheServiceIsInactive) {
    TTableDeTransitoires* table = CopieRendue();
    TSingletonCollectables::SetActif(false);
    TServicesApplication::Executer(0);
    EXPECT_EQ(table->GetNombre(), 1);
    EXPECT_FALSE(DansLeCollecteur(table));
    TSingletonCollectables::SetActif(true);
}

TEST_F(CollecteTransitoires, FactoriesAndTablesDestroyedAfterTheServiceDoNotRecreateIt) {
    const int32_t avant = TServicesApplication::NombreServices(0, 2);
    auto fabrique = std::make_unique<TFabriqueArticles>(nullptr);
    ASSERT_NE(CopieRendue(), nullptr);
    TSingletonCollectables::Finaliser();
    ASSERT_EQ(TSingletonCollectables::ServiceExistant(), nullptr);

    fabrique.reset();
    TGestionnaireTablesTransitoires::Finaliser();
    EXPECT_EQ(TSingletonCollectables::ServiceExistant(), nullptr);
    EXPECT_EQ(TServicesApplication::NombreServices(0, 2), avant - 1);
}

}  // namespace
