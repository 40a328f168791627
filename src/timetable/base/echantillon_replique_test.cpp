// The sample base read into the replica from its whole-base stream: the manifest's row count per table,
// and every block written back equal to the one read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "timetable/base/echantillon_test.h"

namespace {

TEST(EchantillonReplique, ReadsTheSampleAndWritesEveryBlockBack) {
    const std::vector<uint8_t> flux = echantillon::LireFlux();
    ASSERT_GT(flux.size(), 256u);

    TVelNetBase base;
    DefinirNetBaseZero(&base);
    EXPECT_EQ(echantillon::LireDansBase(base, flux, "echantillon_replique"), nullptr);
    ASSERT_EQ(base.NombreTables(), kNombreTablesReplique);
    EXPECT_EQ(base.Version.Majeur, 6u);
    EXPECT_EQ(base.Version.Release, 7u);
    EXPECT_EQ(base.Version.Build, 2u);

    int tables = 0;
    for (const std::string& ligne : echantillon::LignesManifeste()) {
        if (ligne.rfind("table ", 0) != 0) continue;
        std::istringstream l(ligne);
        std::string mot, tag, taille, lignes;
        int32_t numero = 0;
        l >> mot >> numero >> tag >> taille >> lignes;
        ASSERT_LT(numero, kNombreTablesReplique);
        auto* t = dynamic_cast<TNetXi*>(base.GetDonnee(numero));
        ASSERT_NE(t, nullptr) << tag;
        EXPECT_EQ(t->Nom, tag);
        EXPECT_EQ("size=" + std::to_string(t->TailleArticle), taille) << tag;
        EXPECT_EQ("rows=" + std::to_string(t->NombreArticles()), lignes) << tag;
        ++tables;
    }
    EXPECT_EQ(tables, kNombreTablesReplique);

    plateforme::TMemoryStream sortie;
    ASSERT_EQ(EcrireBaseDansFlux(base, sortie), nullptr);
    std::vector<uint8_t> ecrit(static_cast<size_t>(sortie.Size()));
    sortie.SetPosition(0);
    sortie.Read(ecrit.data(), static_cast<int64_t>(ecrit.size()));
    EXPECT_TRUE(std::equal(ecrit.begin(), ecrit.end(), flux.begin() + 256, flux.end()) &&
                ecrit.size() == flux.size() - 256)
        << "written " << ecrit.size() << " bytes, read " << flux.size() - 256;

    echantillon::Liberer("echantillon_replique");
}

// A control block too short for its 64-byte header keeps the defaults: no version is taken, so nothing is
// declared, and the read itself goes on.
TEST(EchantillonReplique, ShortControlBlockKeepsTheDefaults) {
    std::vector<uint8_t> flux(256, 0);
    const std::string nom = "COURT.SMP";
    flux[0] = static_cast<uint8_t>(nom.size());
    std::copy(nom.begin(), nom.end(), flux.begin() + 1);
    const std::vector<uint8_t> bloc{6, 0, 0, 0, 7, 0, 1, 2, 3, 4};
    for (int i = 0; i < 4; ++i)
        flux.push_back(static_cast<uint8_t>(bloc.size() >> (8 * i)));
    flux.insert(flux.end(), bloc.begin(), bloc.end());

    TVelNetBase base;
    DefinirNetBaseZero(&base);
    EXPECT_EQ(echantillon::LireDansBase(base, flux, "echantillon_court"), nullptr);
    EXPECT_EQ(base.NombreTables(), 0);
    EXPECT_EQ(base.Version.Majeur, 0u);
    DefinirNetBaseZero(nullptr);
    std::filesystem::remove_all(echantillon::Donnees("echantillon_court"));
}

}  // namespace
