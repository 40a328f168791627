/*
 * Tests the precedence of DossierProgramme's three sources. The fixture clears the option and the
 * variable before each test and restores the variable afterwards, so each test starts from the
 * executable's folder.
 */
#include "platform/files/dossier_programme.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace plateforme {
namespace {

// Saves the option and the variable, and puts them back after each test.
class DossierProgrammeTest : public testing::Test {
  protected:
    void SetUp() override {
        if (const char* v = std::getenv("TV_DOSSIER_PROGRAMME")) variable_ = v;
        unsetenv("TV_DOSSIER_PROGRAMME");
        DefinirDossierProgramme("");
        temporaire_ = std::filesystem::temp_directory_path().string();
        // Kept without its slash so the tests can add one themselves and check that
        // DossierProgramme adds a missing slash and does not double one.
        if (temporaire_.back() == '/') temporaire_.pop_back();
    }
    void TearDown() override {
        DefinirDossierProgramme("");
        if (variable_)
            setenv("TV_DOSSIER_PROGRAMME", variable_->c_str(), 1);
        else
            unsetenv("TV_DOSSIER_PROGRAMME");
    }

    std::string temporaire_;  // without its trailing "/"

  private:
    // Empty when the variable was unset at SetUp, so TearDown unsets it rather than setting it to
    // empty text.
    std::optional<std::string> variable_;
};

TEST_F(DossierProgrammeTest, ExecutableFolderByDefault) {
    const std::string executable = CheminExecutable();
    ASSERT_FALSE(executable.empty());
    EXPECT_EQ(executable.front(), '/');
    // Holds only when the tests run from an executable named platform_tests.
    EXPECT_EQ(std::filesystem::path(executable).filename(), "platform_tests");
    EXPECT_EQ(DossierProgramme(), std::filesystem::path(executable).parent_path().string() + "/");
}

TEST_F(DossierProgrammeTest, VariableThenOptionTakePrecedence) {
    // Taken with neither the option nor the variable set, so it is the executable's folder.
    const std::string parDefaut = DossierProgramme();

    setenv("TV_DOSSIER_PROGRAMME", temporaire_.c_str(), 1);
    EXPECT_EQ(DossierProgramme(), temporaire_ + "/") << "a trailing slash is added";
    setenv("TV_DOSSIER_PROGRAMME", (temporaire_ + "/").c_str(), 1);
    EXPECT_EQ(DossierProgramme(), temporaire_ + "/") << "and not doubled";
    setenv("TV_DOSSIER_PROGRAMME", "", 1);
    EXPECT_EQ(DossierProgramme(), parDefaut) << "an empty variable counts as unset";

    setenv("TV_DOSSIER_PROGRAMME", temporaire_.c_str(), 1);
    // The option takes precedence over a variable that is set at the same time.
    DefinirDossierProgramme(temporaire_ + "/option");
    EXPECT_EQ(DossierProgramme(), temporaire_ + "/option/");
    DefinirDossierProgramme("");
    EXPECT_EQ(DossierProgramme(), temporaire_ + "/") << "clearing the option gives the variable back";
    unsetenv("TV_DOSSIER_PROGRAMME");
    EXPECT_EQ(DossierProgramme(), parDefaut);
}

}  // namespace
}  // namespace plateforme
