// The test program's environment: the object database's start-up (and so the foundation's), once, before the
// first test.
#include "dataengines/objectdb/module_objectdb.h"

#include <gtest/gtest.h>

#include "dataengines/objectdb/articles/parametre_reference_article.h"
#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/columns/custom_champ.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"

namespace {

class EnvironnementObjectDb : public ::testing::Environment {
  public:
    void SetUp() override { InitialiserObjectDb(); }
};

[[maybe_unused]] ::testing::Environment* const kEnvironnement =
    ::testing::AddGlobalTestEnvironment(new EnvironnementObjectDb);

// The start-up fills the column registry and the class names of both libraries, and a second call adds
// nothing to the registry.
TEST(InitialiserObjectDb, RegistersTheColumnKindsAndTheFoundationOnce) {
    const auto avant = EntreesRegistreChamps();
    EXPECT_EQ(TCustomChamp::ClassePourType("INT32"), TChampInteger::Classe());
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TParametreReferenceArticle"),
              TParametreReferenceArticle::Classe());
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TArrayOfTObject"), TArrayOfTObject::Classe());
    InitialiserObjectDb();
    EXPECT_EQ(EntreesRegistreChamps().size(), avant.size());
}

}  // namespace
