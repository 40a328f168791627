// The rights of the user logged in through the client data module (the test peer's user base).
#include <gtest/gtest.h>

#include "timetable/base/essai_chemin_test.h"
#include "timetable/global/autorisations.h"
#include "timetable/global/essai_autorisations_test.h"

namespace {

class AutorisationsFiche : public essai_chemin::TEssaiChemin {
  protected:
    void TearDown() override {
        RetablirContexteAutorisationsEssai();
        TEssaiChemin::TearDown();
    }
};

TEST_F(AutorisationsFiche, TheLoggedInCodeOfTheModuleChoosesTheRights) {
    BrancherAutorisations(*Fiche);
    TypeBooleensAutorisations b{}, attendu{};
    AutorisationsUtilisateurConnecte(b);
    AutorisationsUtilisateurConnecte(Fiche->BaseUtilisateurs(), Fiche->CodeUtilisateurConnecte(), attendu);
    EXPECT_EQ(b, attendu);
    Fiche->SetCodeUtilisateurConnecte("ZZZ");  // unknown: consultation only
    EXPECT_FALSE(AutorisationModifierSalles());
    Fiche->SetCodeUtilisateurConnecte("");  // no one logged in
    EXPECT_TRUE(AutorisationModifierSalles());
    // Unbranched: no user base, every right refused.
    DebrancherAutorisations();
    Fiche->SetCodeUtilisateurConnecte("");
    EXPECT_FALSE(AutorisationModifierSalles());
}

}  // namespace
