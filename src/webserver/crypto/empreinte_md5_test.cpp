#include "webserver/crypto/empreinte_md5.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_fichier.h"
#include "platform/streams/flux_memoire.h"

namespace {

// RFC 1321's test suite.
TEST(EmpreinteMd5, ValeursDeReference) {
    EXPECT_EQ(CalculerMD5(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(CalculerMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(CalculerMD5("message digest"), "F96B697D7CB7938D525A2F31AAF161D0");
    EXPECT_EQ(CalculerMD5Minuscules("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(EmpreinteMd5, FluxEntierQuellesQueSoientSaPositionEtSaTaille) {
    plateforme::TMemoryStream flux;
    std::string texte(200'000, 'x');
    for (std::size_t i = 0; i < texte.size(); ++i)
        texte[i] = static_cast<char>(i * 7);
    flux.WriteBuffer(texte.data(), static_cast<std::int64_t>(texte.size()));
    flux.SetPosition(12);
    EXPECT_EQ(CalculerMD5Flux(flux), CalculerMD5(texte));
    EXPECT_EQ(flux.Position(), static_cast<std::int64_t>(texte.size()));
    plateforme::TMemoryStream vide;
    EXPECT_EQ(CalculerMD5Flux(vide), CalculerMD5(""));
}

class EmpreinteMd5Fichier : public ::testing::Test {
  protected:
    void SetUp() override {
        dossier_ = std::filesystem::temp_directory_path() /
                   ("md5_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                    std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(dossier_);
    }
    void TearDown() override { std::filesystem::remove_all(dossier_); }
    std::filesystem::path dossier_;
};

TEST_F(EmpreinteMd5Fichier, ContenuAbsentOuVerrouille) {
    const std::string chemin = (dossier_ / "f.bin").string();
    EXPECT_EQ(CalculerMD5Fichier(chemin), "");
    std::ofstream(chemin, std::ios::binary) << "message digest";
    EXPECT_EQ(CalculerMD5Fichier(chemin), "F96B697D7CB7938D525A2F31AAF161D0");
    // Another opening that writes forbids the reading opening that denies writers.
    plateforme::TFileStream ecrivain(chemin, plateforme::fmOpenReadWrite | plateforme::fmShareDenyNone);
    EXPECT_THROW(CalculerMD5Fichier(chemin), plateforme::EFOpenError);
}

}  // namespace
