/*
 * Checks the start-up and shutdown texts, and that the hook writes no line: the default tracer's
 * counter stays unchanged.
 */
#include "foundation/trace/trace_module.h"

#include <gtest/gtest.h>

#include "foundation/trace/traceur_par_defaut.h"

namespace {

TEST(TraceModule, TheModuleTextsAndAHookThatDoesNothing) {
    EXPECT_EQ(TexteInitialisationModule("Debug"), "Initialisation du module Debug.");
    EXPECT_EQ(TexteInitialisationModule("Version"), "Initialisation du module Version.");
    EXPECT_EQ(TexteFinalisationModule("Debug"), "Finalisation du module Debug.");
    const int32_t avant = TraceurParDefaut()->Compteur();
    TracerModule(TexteInitialisationModule("Debug"));
    EXPECT_EQ(TraceurParDefaut()->Compteur(), avant);
}

}  // namespace
