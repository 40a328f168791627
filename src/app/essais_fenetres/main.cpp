// The entry point of the tests of the application's windows that need a widget application (the *_qtest.cpp
// files beside their units): the offscreen widget application of the toolkit's tests, then every test; told
// CTest's limit (TV_LIMITE_CTEST), the program says where its test stood before it and ends.
#include <gtest/gtest.h>

#include "app/environnement_test.h"
#include "app/options_asan.h"
#include "ui/environnement_ui_test.h"

namespace {

// CTest's limit (TV_LIMITE_CTEST) near, the program says where its test stood and ends
// (environnement_test.h).
class EnvironnementLimite : public testing::Environment {
  public:
    void SetUp() override { surveillance_.Demarrer(); }
    void TearDown() override { surveillance_.Arreter(); }

  private:
    TSurveillanceLimite surveillance_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new EnvironnementLimite);
    testing::AddGlobalTestEnvironment(new EnvironnementUi);
    return RUN_ALL_TESTS();
}
