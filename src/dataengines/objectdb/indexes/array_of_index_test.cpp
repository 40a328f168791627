/*
 * Tests the index-array element rules against real tables. Names compare as text with case
 * ignored, and no index compares as the empty name. Copying the array with a
 * TParametreAssignationIndex gives new indexes of the same class and name, bound to the target
 * table and its fields. Without a context the references are copied, and a context of another
 * class throws EInvalidCast. Each test gets a fresh source table holding an index on Nom, and a
 * target table of the same article class.
 */
#include "dataengines/objectdb/indexes/array_of_index.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/columns/parametre_assignation_champ.h"
#include "dataengines/objectdb/indexes/index.h"
#include "dataengines/objectdb/tables/table.h"
#include "dataengines/objectdb/tables/table_de_transitoires.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/rtti.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/resultat.h"

namespace {

// Article class giving both tables two published columns, Code (integer) and Nom (string).
class TArticleInstIndex : public TArticle {
    TV_DECLARER_CLASSE(TArticleInstIndex)
  public:
    explicit TArticleInstIndex(TConstructionVierge v) : TArticle(v) {}
};
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleInstIndex, TArticle, Publiee("Code", TypesPublies::Integer, 0),
                                 Publiee("Nom", TypesPublies::String, 1))

class ArrayOfIndexTest : public ::testing::Test {
  protected:
    // Runs once after the suite's last test, when every fixture and its tables are already
    // destroyed.
    static void TearDownTestSuite() { TGestionnaireTablesTransitoires::Finaliser(); }

    void SetUp() override {
        Source = std::make_unique<TTable>(TArticleInstIndex::Classe(), 1024, true, nullptr);
        Source->AjouterIndex("Nom", {1, 1, 0}, ruiSansRegle);
        Cible = std::make_unique<TTable>(TArticleInstIndex::Classe(), 1024, false, nullptr);
    }

    std::unique_ptr<TTable> Source;
    std::unique_ptr<TTable> Cible;
};

TEST_F(ArrayOfIndexTest, NamesCompareWithoutCase) {
    TIndex abc("ABC", ruiSansRegle, std::vector<int32_t>{0, 0, 0}, Source.get());
    TIndex abcMinuscules("abc", ruiSansRegle, std::vector<int32_t>{0, 0, 0}, Source.get());
    TIndex abd("abd", ruiSansRegle, std::vector<int32_t>{0, 0, 0}, Source.get());
    struct Cas {
        const char* nom;
        TIndex* a;
        TIndex* b;
        int8_t attendu;
    };
    const Cas cas[] = {
        {"same name in other case", &abc, &abcMinuscules, 0},
        {"lower name", &abcMinuscules, &abd, -1},
        {"higher name, case ignored", &abd, &abc, 1},
        {"no index as the empty name", nullptr, &abc, -1},
        {"no index against no index", nullptr, nullptr, 0},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TMethodesIndex::Comparer(c.a, c.b, 0, 0), c.attendu) << c.nom;

    TArrayOfIndex indexes(32, true, false, false);
    indexes.Ajouter(&abd);
    indexes.Ajouter(&abc);
    int32_t position = -1;
    // Chercher finds abc although the name searched differs in case, since elements compare by
    // name alone.
    EXPECT_TRUE(indexes.Chercher(&abcMinuscules, position, -1));
    EXPECT_EQ(position, 1);
    EXPECT_EQ(TMethodesIndex::Tracer(&abc, true, nullptr), "");
}

TEST_F(ArrayOfIndexTest, CopyOfATableGivesNewIndexesOnTheTargetTable) {
    TArrayOfIndex indexes(32, true, false, false);
    for (int32_t n = 0; n < Source->NombreIndex(); ++n)
        indexes.Ajouter(Source->GetIndex(n));
    ASSERT_EQ(indexes.GetNombreElements(), 2);

    // The context names Source and Cible, so Copier builds each copy with its class's Assigner and
    // binds it to Cible.
    TParametreAssignationIndex contexte(0, nullptr, Source.get(), Cible.get());
    TArrayOfIndex copies(32, true, false, false);
    copies.Assigner(&indexes, &contexte);
    ASSERT_EQ(copies.GetNombreElements(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        // The array was created with LibererElements false, so the test owns each copy and frees
        // it through this pointer.
        std::unique_ptr<TIndex> copie(copies.Lire(i));
        ASSERT_NE(copie.get(), indexes.Lire(i));
        EXPECT_EQ(copie->ClassType(), indexes.Lire(i)->ClassType());
        EXPECT_EQ(copie->Nom, indexes.Lire(i)->Nom);
        EXPECT_EQ(copie->Table, Cible.get());
        ASSERT_EQ(copie->Champs.size(), indexes.Lire(i)->Champs.size());
        // Each copied field must be Cible's field of the same number, never Source's.
        for (const TIndex::TItemChamp& item : copie->Champs)
            EXPECT_EQ(item.Champ, Cible->GetChamp(item.NumeroChamp));
    }

    // Without context the references are copied; any other context is refused.
    TArrayOfIndex memes(32, true, false, false);
    memes.Assigner(&indexes, nullptr);
    EXPECT_EQ(memes.Lire(1), indexes.Lire(1));
    // A field-assignment context is not a TParametreAssignationIndex, so the first element's copy
    // throws.
    TParametreAssignationChamp autre(nullptr, nullptr, Source.get(), Cible.get());
    TArrayOfIndex refus(32, true, false, false);
    EXPECT_THROW(refus.Assigner(&indexes, &autre), EInvalidCast);
}

}  // namespace
