// The indeterminate gauge's tests on their own, for the ThreadSanitizer build: a widget application on the
// offscreen platform (unless the caller chose one), then the tests of gauge_infinie_test.cpp. The program
// is built from the gauge's units alone (src/ui/CMakeLists.txt), not from the whole toolkit library, so that
// the instrumented build stays small.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
