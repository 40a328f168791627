#include "dataengines/objectdb/articles/array_of_article.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/tables/table.h"
#include "dataengines/objectdb/tables/table_de_transitoires.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/rtti.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/resultat.h"
#include "foundation/trace/traceur.h"

namespace {

// Two article classes: TArticleInstAbc sorts before TArticleInstXyz by name.
class TArticleInstAbc : public TArticle {
    TV_DECLARER_CLASSE(TArticleInstAbc)
  public:
    explicit TArticleInstAbc(TConstructionVierge v) : TArticle(v) {}
};
class TArticleInstXyz : public TArticle {
    TV_DECLARER_CLASSE(TArticleInstXyz)
  public:
    explicit TArticleInstXyz(TConstructionVierge v) : TArticle(v) {}
};
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleInstAbc, TArticle, Publiee("Code", TypesPublies::Integer, 0))
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleInstXyz, TArticle, Publiee("Code", TypesPublies::Integer, 0))

class ArrayOfArticleTest : public ::testing::Test {
  protected:
    static void TearDownTestSuite() { TGestionnaireTablesTransitoires::Finaliser(); }

    void SetUp() override {
        Table = std::make_unique<TTable>(TArticleInstAbc::Classe(), 1024, true, nullptr);
        for (int32_t code : {30, 10, 20}) {
            TArticle* copie = TArticle::NouveauTransitoire(TArticleInstAbc::Classe(), nullptr, kAucunArticle);
            copie->EcrireEntier(0, code);
            ASSERT_NE(Table->AjouterArticle(copie), kAucunArticle);
            copie->LibererTransitoire();
        }
    }

    // The handle of the article holding Code (one per article, owned by the table's factory).
    TArticle* Article(int32_t Code) {
        for (int32_t n = 1; n <= Table->GetNombre(); ++n)
            if (TArticle* a = Table->Article(n, false); a->LireEntier(0) == Code) return a;
        return nullptr;
    }

    std::unique_ptr<TTable> Table;
};

TEST_F(ArrayOfArticleTest, ComparisonFollowsTheCriterion) {
    std::unique_ptr<TArticle> autreClasse(
        TArticle::CreerHandle(TArticleInstXyz::Classe(), nullptr, nullptr, 1, GA_Persistant));
    // A second handle of the article holding 10: same row, another object, created later.
    std::unique_ptr<TArticle> alias(TArticle::CreerHandle(TArticleInstAbc::Classe(), Table.get(), nullptr,
                                                          Article(10)->IndiceArticle + 1, GA_Alias));
    TArticle* dix = Article(10);
    TArticle* vingt = Article(20);
    struct Cas {
        const char* nom;
        TArticle* a;
        TArticle* b;
        std::intptr_t critere;
        int8_t attendu;
    };
    const Cas cas[] = {
        {"0: rows in column order", dix, vingt, 0, -1},
        {"0: rows in column order, reversed", vingt, dix, 0, 1},
        {"0: same row through two handles", dix, alias.get(), 0, 0},
        {"0: same handle", vingt, vingt, 0, 0},
        {"0: class names without case", vingt, autreClasse.get(), 0, -1},
        {"0: class names without case, reversed", autreClasse.get(), vingt, 0, 1},
        {"0: no article first", nullptr, dix, 0, -1},
        {"1: same handle", dix, dix, 1, 0},
        {"1: same row, later handle", dix, alias.get(), 1, -1},
        {"1: serial numbers, reversed", alias.get(), dix, 1, 1},
        {"1: no article first", vingt, nullptr, 1, 1},
        {"2: always equal", dix, vingt, 2, 0},
        {"-1: always equal", autreClasse.get(), nullptr, -1, 0},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TMethodesArticle::Comparer(c.a, c.b, c.critere, 0), c.attendu) << c.nom;
}

TEST_F(ArrayOfArticleTest, SortedByTheRowsUnderCriterionZero) {
    TArrayOfArticle articles(32, true, false, false);
    articles.SetToujoursTrie(true);
    for (int32_t code : {30, 10, 20})
        articles.Ajouter(Article(code));
    ASSERT_EQ(articles.GetNombreElements(), 3);
    EXPECT_EQ(articles.Lire(0), Article(10));
    EXPECT_EQ(articles.Lire(2), Article(30));
}

TEST_F(ArrayOfArticleTest, CopiesHoldNoArticleAndTheDumpIsTheArticles) {
    TArrayOfArticle articles(32, true, false, false);
    articles.Ajouter(Article(10));
    TArrayOfArticle copie(32, true, false, false);
    copie.Assigner(&articles, nullptr);
    EXPECT_EQ(copie.LirePlace(0), nullptr);

    EXPECT_EQ(TMethodesArticle::Tracer(nullptr, false, nullptr), "");
    TCustomTraceur traceur;
    const std::string attendu = Article(10)->Tracer(false, &traceur);
    EXPECT_EQ(TMethodesArticle::Tracer(Article(10), false, &traceur), attendu);
}

}  // namespace
