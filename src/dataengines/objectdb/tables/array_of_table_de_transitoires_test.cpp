#include "dataengines/objectdb/tables/array_of_table_de_transitoires.h"

#include <gtest/gtest.h>

#include <memory>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/tables/table.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/rtti.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/resultat.h"

namespace {

// Two classes whose names differ only by case, and a third sorting after both.
class TArticleInstTrans : public TArticle {
    TV_DECLARER_CLASSE(TArticleInstTrans)
  public:
    explicit TArticleInstTrans(TConstructionVierge v) : TArticle(v) {}
};
class TARTICLEINSTTRANS : public TArticle {
    TV_DECLARER_CLASSE(TARTICLEINSTTRANS)
  public:
    explicit TARTICLEINSTTRANS(TConstructionVierge v) : TArticle(v) {}
};
class TArticleInstTransZ : public TArticle {
    TV_DECLARER_CLASSE(TArticleInstTransZ)
  public:
    explicit TArticleInstTransZ(TConstructionVierge v) : TArticle(v) {}
};
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleInstTrans, TArticle, Publiee("Code", TypesPublies::Integer, 0))
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TARTICLEINSTTRANS, TArticle, Publiee("Code", TypesPublies::Integer, 0))
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleInstTransZ, TArticle, Publiee("Code", TypesPublies::Integer, 0))

class ArrayOfTableDeTransitoiresTest : public ::testing::Test {
  protected:
    static void TearDownTestSuite() { TGestionnaireTablesTransitoires::Finaliser(); }
};

TEST_F(ArrayOfTableDeTransitoiresTest, SameClassEqualOtherwiseAStrictOrderOfNames) {
    const TClass a = TArticleInstTrans::Classe(), majuscules = TARTICLEINSTTRANS::Classe(),
                 z = TArticleInstTransZ::Classe();
    auto* table = reinterpret_cast<TTableDeTransitoires*>(0x100);
    struct Cas {
        const char* nom;
        TypeClasseEtTableDeTransitoires a;
        TypeClasseEtTableDeTransitoires b;
        int8_t attendu;
    };
    const Cas cas[] = {
        {"same class, other table", {a, table}, {a, nullptr}, 0},
        {"names without case", {a, nullptr}, {z, nullptr}, -1},
        {"names without case, reversed", {z, nullptr}, {majuscules, nullptr}, 1},
        // Names equal without case: never equal, and reversing the operands reverses the answer.
        {"names differing by case", {majuscules, nullptr}, {a, nullptr}, -1},
        {"names differing by case, reversed", {a, nullptr}, {majuscules, nullptr}, 1},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TMethodesTableDeTransitoires::Comparer(c.a, c.b, 0, 0), c.attendu) << c.nom;

    const TypeClasseEtTableDeTransitoires vide = TMethodesTableDeTransitoires::ValeurVide();
    EXPECT_EQ(vide.Classe, TArticle::Classe());
    EXPECT_EQ(vide.Table, nullptr);
}

TEST_F(ArrayOfTableDeTransitoiresTest, TheArrayDestroysItsTablesAndCopiesHoldNone) {
    auto tables = std::make_unique<TArrayOfTableDeTransitoires>(32, true, false, false);
    tables->SetAvecDoublons(false);
    tables->SetToujoursTrie(true);
    for (TClass classe :
         {TArticleInstTransZ::Classe(), TArticleInstTrans::Classe(), TARTICLEINSTTRANS::Classe()})
        ASSERT_GE(tables->Ajouter({classe, new TTableDeTransitoires(classe, 1024)}), 0);
    EXPECT_EQ(tables->Ajouter({TArticleInstTrans::Classe(), nullptr}), -1);
    ASSERT_EQ(tables->GetNombreElements(), 3);
    EXPECT_EQ(tables->Lire(0).Classe, TARTICLEINSTTRANS::Classe());
    EXPECT_EQ(tables->Lire(2).Classe, TArticleInstTransZ::Classe());
    int32_t position = -1;
    EXPECT_TRUE(tables->Chercher({TArticleInstTrans::Classe(), nullptr}, position, -1));
    EXPECT_EQ(position, 1);

    TArrayOfTableDeTransitoires copie(32, true, false, false);
    copie.Assigner(tables.get(), nullptr);
    for (int32_t p = 0; p < copie.GetNombreTotalElements(); ++p)
        EXPECT_EQ(copie.LirePlace(p).Table, nullptr);
    EXPECT_EQ(TMethodesTableDeTransitoires::Tracer(tables->Lire(0), true, nullptr), "");

    // The sanitizer reports a leak if the destructor forgets a table.
    tables.reset();
}

}  // namespace
