/*
 * Checks how copying an array of article references treats each reference's table. With a copy
 * context naming a receiving base, each table is replaced by that base's table of the same article
 * class. With no context or no receiving base, the tables are kept. A receiving base lacking the
 * class leaves the copy without table. Two minimal published article classes give each base two
 * distinct tables.
 */
#include "dataengines/objectdb/articles/methodes_reference_article.h"

#include <gtest/gtest.h>

#include <memory>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/columns/parametre_assignation_champ.h"
#include "dataengines/objectdb/tables/base.h"
#include "dataengines/objectdb/tables/referentiel.h"
#include "dataengines/objectdb/tables/table.h"
#include "dataengines/objectdb/tables/table_de_transitoires.h"
#include "foundation/containers/arrays/array_of_classes.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/rtti.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/resultat.h"

namespace {

// Two article classes give each base two tables, so a copy that picked the other class's table
// would fail the check.
class TArticleInstRefP : public TArticle {
    TV_DECLARER_CLASSE(TArticleInstRefP)
  public:
    explicit TArticleInstRefP(TConstructionVierge v) : TArticle(v) {}
};
class TArticleInstRefQ : public TArticle {
    TV_DECLARER_CLASSE(TArticleInstRefQ)
  public:
    explicit TArticleInstRefQ(TConstructionVierge v) : TArticle(v) {}
};
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleInstRefP, TArticle, Publiee("Code", TypesPublies::Integer, 0))
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleInstRefQ, TArticle, Publiee("Code", TypesPublies::Integer, 0))

class MethodesReferenceArticleTest : public ::testing::Test {
  protected:
    // The registries are emptied before and after each test, and the transient tables after it, so
    // no table survives from one test into the next.
    void SetUp() override { TReferentielManager::Finaliser(); }
    void TearDown() override {
        TGestionnaireTablesTransitoires::Finaliser();
        TReferentielManager::Finaliser();
    }
};

TEST_F(MethodesReferenceArticleTest, CopiesOfATableCopyPointToTheTablesOfTheReceivingBase) {
    TBase source("source", false);
    TBase cible("cible", false);
    TCustomTable* p = source.CreerTable(TArticleInstRefP::Classe(), 0);
    TCustomTable* q = source.CreerTable(TArticleInstRefQ::Classe(), 0);
    TCustomTable* pCible = cible.CreerTable(TArticleInstRefP::Classe(), 0);
    TCustomTable* qCible = cible.CreerTable(TArticleInstRefQ::Classe(), 0);

    TArrayOfReferenceArticle references(32, true, false, false);
    references.Ajouter(TypeReferenceArticle(3, p));
    references.Ajouter(TypeReferenceArticle(0, q));
    // This reference has no table and must still have none after the copy.
    references.Ajouter(TypeReferenceArticle(7, nullptr));

    // The context names both bases and a pair of tables, and Copier reads only its receiving base.
    TParametreAssignationChamp contexte(&source, &cible, p, pCible);
    TArrayOfReferenceArticle copies(32, true, false, false);
    copies.Assigner(&references, &contexte);
    ASSERT_EQ(copies.GetNombreElements(), 3);
    struct Cas {
        int32_t indice;
        TCustomTable* table;
    };
    // Each copy is found by its article index rather than by position, so the check does not
    // depend on where Assigner places elements.
    for (const Cas& c : {Cas{3, pCible}, Cas{0, qCible}, Cas{7, nullptr}}) {
        int32_t position = -1;
        bool trouve = false;
        for (int32_t i = 0; i < copies.GetNombreElements() && !trouve; ++i)
            if (copies.Lire(i).IndiceArticle == c.indice) {
                trouve = true;
                position = i;
            }
        ASSERT_TRUE(trouve) << c.indice;
        EXPECT_EQ(copies.Lire(position).Table, c.table) << c.indice;
    }

    // Without a context, or without a receiving base, the tables are kept.
    TArrayOfReferenceArticle memes(32, true, false, false);
    memes.Assigner(&references, nullptr);
    // A context with nullptr as receiving base must behave like no context at all.
    TParametreAssignationChamp sansBase(&source, nullptr, p, pCible);
    TArrayOfReferenceArticle sansCible(32, true, false, false);
    sansCible.Assigner(&references, &sansBase);
    for (int32_t i = 0; i < references.GetNombreElements(); ++i) {
        EXPECT_EQ(memes.Lire(i).Table, references.Lire(i).Table);
        EXPECT_EQ(sansCible.Lire(i).Table, references.Lire(i).Table);
    }
}

TEST_F(MethodesReferenceArticleTest, AReceivingBaseWithoutTheClassLeavesTheReferenceWithoutTable) {
    TBase source("source", false);
    TBase cible("cible", false);
    TCustomTable* p = source.CreerTable(TArticleInstRefP::Classe(), 0);
    // The receiving base has no table at all, so the lookup for class P finds nothing.
    TParametreAssignationChamp contexte(&source, &cible, p, nullptr);
    TypeReferenceArticle copie;
    TMethodesReferenceArticle::Copier(TypeReferenceArticle(2, p), copie, &contexte);
    // The index is copied even when the table is dropped.
    EXPECT_EQ(copie.IndiceArticle, 2);
    EXPECT_EQ(copie.Table, nullptr);
}

}  // namespace
