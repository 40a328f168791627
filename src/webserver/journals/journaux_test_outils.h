// Test helpers of the journals: a program folder in a fresh temporary folder, a clock set by hand, reading a
// whole file.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files/dossier_programme.h"
#include "webserver/journals/horloge_journal.h"

namespace journaux::test {

class THorlogeManuelle final : public THorlogeJournal {
  public:
    TInstantLocal Instant{2026, 3, 7, 9, 5, 3};
    TInstantLocal Maintenant() const override { return Instant; }
    void Regler(int Annee, int Mois, int Jour, int Heure, int Minute, int Seconde) {
        Instant = {Annee, Mois, Jour, Heure, Minute, Seconde};
    }
};

// Points the program folder at a temporary folder of its own for the test, removed afterwards.
class DossierProgrammeTemporaire : public testing::Test {
  protected:
    void SetUp() override {
        std::string modele = (std::filesystem::temp_directory_path() / "tv-journaux-XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        dossier_ = modele + "/";
        plateforme::DefinirDossierProgramme(dossier_);
    }
    void TearDown() override {
        plateforme::DefinirDossierProgramme("");
        std::error_code e;
        std::filesystem::remove_all(dossier_, e);
    }

    static std::string Lire(const std::string& Nom) {
        std::ifstream f(Nom, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    static bool Existe(const std::string& Nom) { return std::filesystem::exists(Nom); }

    std::string dossier_;  // with its trailing "/"
    THorlogeManuelle horloge_;
};

}  // namespace journaux::test
