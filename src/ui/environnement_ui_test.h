// Test support of the toolkit: the widget application on the offscreen platform (unless the caller chose a
// platform in QT_QPA_PLATFORM) with a private runtime folder and private settings folders (the machine's and
// the user's scopes of the settings store), made once for the test program by EnvironnementUi (registered in
// application_fenetree_test.cpp; under /tmp when TMPDIR is too long for the runtime folder's sockets). Tests
// never need a display, and never read or write the settings of the user who runs them (a last login code
// found there would change what a dialog shows).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/application_plateforme.h"
#include "ui/application_fenetree.h"

class EnvironnementUi : public testing::Environment {
  public:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Under /tmp when a long TMPDIR would push the path of a local socket made in the runtime folder
        // ("<32-byte digest>.instance") past the system's 107 bytes.
        std::string modele = (std::filesystem::temp_directory_path() / "ui_tests_XXXXXX").string();
        if (modele.size() + std::string("/0123456789abcdef0123456789abcdef.instance").size() > 107)
            modele = "/tmp/ui_tests_XXXXXX";
        if (mkdtemp(modele.data()) == nullptr) throw std::runtime_error("mkdtemp");
        Dossier_ = modele;
        setenv("XDG_RUNTIME_DIR", Dossier_.c_str(), 1);
        setenv("TV_REGLAGES_MACHINE", (Dossier_ + "/reglages/machine").c_str(), 1);
        setenv("TV_REGLAGES_UTILISATEUR", (Dossier_ + "/reglages/utilisateur").c_str(), 1);
        static int argc = 1;
        static char nom[] = "ui_tests";
        static char* argv[] = {nom, nullptr};
        plateforme::TApplicationPlateforme::Creer(argc, argv, &CreerApplicationFenetree);
    }
    void TearDown() override {
        std::error_code e;
        std::filesystem::remove_all(Dossier_, e);
    }

  private:
    std::string Dossier_;
};
