/*
 * Tests TErreurDExecution against a logging "previous" handler that each test starts with. Each
 * handler appends to journal_, so every test checks which handlers ran, and in what order, by
 * comparing one string.
 */
#include "foundation/trace/pile_appels_erreur_execution.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

class TErreurDExecutionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The logger captures this fixture, so it must not stay on the event after the test ends.
        EvenementExceptionApplication() = [this](TObject*, const std::exception& E) {
            journal_ += std::string("precedent:") + E.what() + ";";
        };
    }
    // Clears the event so no handler from this test reaches the next one.
    void TearDown() override { EvenementExceptionApplication() = nullptr; }

    void Lever(const std::exception& E) {
        // Mimics the application: it raises only when the event holds a handler.
        if (EvenementExceptionApplication()) EvenementExceptionApplication()(nullptr, E);
    }

    std::string journal_;
};

TEST_F(TErreurDExecutionTest, InstalledItSendsExceptionsToItsCallbackAndIgnoresAborts) {
    TErreurDExecution hook;
    TObject emetteur;
    hook.Rappel = [&](TObject* Sender, const std::exception& E) {
        journal_ += std::string("rappel:") + E.what() + (Sender == &emetteur ? "(emetteur)" : "") + ";";
    };
    hook.Installer(true);
    EXPECT_TRUE(hook.Actif());
    EvenementExceptionApplication()(&emetteur, std::runtime_error("a"));
    // An EAbort adds nothing to the journal while the hook is installed.
    Lever(EAbort());
    EXPECT_EQ(journal_, "rappel:a(emetteur);");
}

TEST_F(TErreurDExecutionTest, WithoutCallbackThePreviousHandlerIsCalled) {
    TErreurDExecution hook;
    hook.Installer(true);
    Lever(std::runtime_error("b"));
    Lever(EAbort());
    EXPECT_EQ(journal_, "precedent:b;");

    // With an empty event, the next hook saves an empty previous handler and has no Rappel, so
    // Traiter has nothing to call.
    EvenementExceptionApplication() = nullptr;
    TErreurDExecution sansPrecedent;
    sansPrecedent.Installer(true);
    Lever(std::runtime_error("c"));  // nothing to call: nothing happens
    EXPECT_EQ(journal_, "precedent:b;");
}

TEST_F(TErreurDExecutionTest, RemovingOrDestroyingPutsThePreviousHandlerBack) {
    {
        TErreurDExecution hook;
        hook.Rappel = [this](TObject*, const std::exception&) { journal_ += "rappel;"; };
        hook.Installer(true);
        // Had this second call saved the hook's own handler as the previous one, removing it would
        // leave the hook in place.
        hook.Installer(true);  // a second installation does not save itself as the previous handler
        hook.Installer(false);
        EXPECT_FALSE(hook.Actif());
        Lever(std::runtime_error("d"));
        hook.Installer(false);
        // The hook is removed here, so the abort reaches the logger, which logs the EAbort text.
        Lever(EAbort());  // the previous handler is called with aborts too
        hook.Installer(true);
        Lever(std::runtime_error("e"));
    }
    // Runs after the hook's destructor has put the logger back.
    Lever(std::runtime_error("f"));
    EXPECT_EQ(journal_, "precedent:d;precedent:Opération abandonnée;rappel;precedent:f;");
}

}  // namespace
