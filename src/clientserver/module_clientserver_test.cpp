// The test program's environment: the client/server layer's start-up (and so the object database's and the
// foundation's), once, before the first test.
#include "clientserver/module_clientserver.h"

#include <gtest/gtest.h>

#include "clientserver/codec/codage.h"
#include "clientserver/data/commande_modification.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"

namespace {

class EnvironnementClientServer : public ::testing::Environment {
  public:
    void SetUp() override { InitialiserClientServer(); }
};

[[maybe_unused]] ::testing::Environment* const kEnvironnement =
    ::testing::AddGlobalTestEnvironment(new EnvironnementClientServer);

TEST(InitialiserClientServer, RegistersTheLayersClassesByName) {
    InitialiserClientServer();
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TLogin"), TLogin::Classe());
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TCommandeModificationArticle"),
              TCommandeModificationArticle::Classe());
}

}  // namespace
