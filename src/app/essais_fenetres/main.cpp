// The entry point of the tests of the application's windows that need a widget application (the *_qtest.cpp
// files beside their units): the offscreen widget application of the toolkit's tests, then every test.
#include <gtest/gtest.h>

#include "app/options_asan.h"
#include "ui/environnement_ui_test.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new EnvironnementUi);
    return RUN_ALL_TESTS();
}
