// The entry point of the tests of the application's windows that need a widget application (the *_qtest.cpp
// files beside their units): the offscreen widget application of the toolkit's tests, then every test.
#include <gtest/gtest.h>

#include "ui/environnement_ui_test.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The leak checker's scan of each thread's dynamic TLS reads a range that does not exist for one of the
// widget library's threads when a main-window test runs alone, and the checker itself crashes at exit. The
// dynamic TLS is not followed: what it alone holds would be reported, never hidden.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif
#endif

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new EnvironnementUi);
    return RUN_ALL_TESTS();
}
