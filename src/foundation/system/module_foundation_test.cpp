// The test program's environment: the foundation's start-up, once, before the first test. Many tests here
// finalise the class-level singletons, which empties the registries and clears the start-up's mark; so every
// test also starts with the start-up, which runs again only after such a finalisation. Tests that finalise in
// their own SetUp register what they use themselves.
#include "foundation/system/module_foundation.h"

#include <gtest/gtest.h>

#include "foundation/object/classe_finalisable.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"

namespace {

class EnvironnementFoundation : public ::testing::Environment {
  public:
    void SetUp() override { InitialiserFoundation(); }
};

class RedemarrageFoundation : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo&) override { InitialiserFoundation(); }
};

[[maybe_unused]] ::testing::Environment* const kEnvironnement = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new RedemarrageFoundation);
    return ::testing::AddGlobalTestEnvironment(new EnvironnementFoundation);
}();

// A class of each kind of unit the start-up runs: results, trees, array families, weekly values.
bool ToutEnregistre() {
    for (const char* nom : {"TErreur", "TArbre", "TArrayOfString", "TArrayOfInt64", "TArrayOfTObject",
                            "TFixedArrayOfValeurHebdomadaire", "TArrayOfClasses"})
        if (TGestionnaireNomsDeClasse::Trouver(nom) == nullptr) return false;
    return true;
}

TEST(InitialiserFoundation, RunsOnceAndAgainAfterTheSingletonsAreFinalised) {
    InitialiserFoundation();
    EXPECT_TRUE(ToutEnregistre());
    FinaliserClassesFinalisables();
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TArrayOfString"), nullptr);
    InitialiserFoundation();
    EXPECT_TRUE(ToutEnregistre());
    InitialiserFoundation();
    EXPECT_TRUE(ToutEnregistre());
}

}  // namespace
