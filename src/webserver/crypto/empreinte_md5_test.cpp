/*
 * Tests MD5 digests against reference values, over a memory stream and over files. The file tests
 * use a fixture that creates a fresh temporary directory for each test and removes it afterwards.
 * One test first holds the file open exclusively, then, when running as root with a second account
 * available, has that account hold it as well. Each time it checks that the checksum still reads
 * the content.
 */
#include "webserver/crypto/empreinte_md5.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/files/compte_essai_test.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_fichier.h"
#include "platform/streams/flux_memoire.h"
#include "platform/streams/partage_tenu_test.h"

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
    // Each byte is i * 7 cut to a char, so the content varies and needs more than three 64 KiB
    // reads.
    for (std::size_t i = 0; i < texte.size(); ++i)
        texte[i] = static_cast<char>(i * 7);
    flux.WriteBuffer(texte.data(), static_cast<std::int64_t>(texte.size()));
    // Starting at 12 checks that bytes 0 to 11 are still summed, since CalculerMD5Flux rewinds
    // first.
    flux.SetPosition(12);
    EXPECT_EQ(CalculerMD5Flux(flux), CalculerMD5(texte));
    EXPECT_EQ(flux.Position(), static_cast<std::int64_t>(texte.size()));
    plateforme::TMemoryStream vide;
    // An empty stream never enters the read loop and gives the digest of the empty text.
    EXPECT_EQ(CalculerMD5Flux(vide), CalculerMD5(""));
}

class EmpreinteMd5Fichier : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random seed and this object's address make the directory name differ between runs
        // and between fixture instances.
        dossier_ = std::filesystem::temp_directory_path() /
                   ("md5_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                    std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(dossier_);
    }
    void TearDown() override { std::filesystem::remove_all(dossier_); }
    std::filesystem::path dossier_;
};

TEST_F(EmpreinteMd5Fichier, ContenuAbsentOuPresent) {
    const std::string chemin = (dossier_ / "f.bin").string();
    // The file is not yet written, so the answer is empty rather than an exception.
    EXPECT_EQ(CalculerMD5Fichier(chemin), "");
    std::ofstream(chemin, std::ios::binary) << "message digest";
    EXPECT_EQ(CalculerMD5Fichier(chemin), "F96B697D7CB7938D525A2F31AAF161D0");
}

// The files summed are replaced whole, never written in place: no sharing of another opening, of this
// program or of another account that may read the file, stops the checksum.
TEST_F(EmpreinteMd5Fichier, AucunPartageNArreteLEmpreinte) {
    const std::string chemin = (dossier_ / "f.bin").string();
    std::ofstream(chemin, std::ios::binary) << "message digest";
    {
        // The exclusive read-write handle lives only in this block, so it is closed before the
        // other-account part.
        plateforme::TFileStream exclusif(chemin, plateforme::fmOpenReadWrite | plateforme::fmShareExclusive);
        EXPECT_EQ(CalculerMD5Fichier(chemin), "F96B697D7CB7938D525A2F31AAF161D0");
    }
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a child as another account";
    const std::optional<compte_essai::TCompte> autre = compte_essai::AutreCompte();
    if (!autre) GTEST_SKIP() << "no account \"daemon\" on this machine";
    const partage_essai::TPartageTenu tenu(chemin, *autre);
    // ASSERT ends the test if the other account took no hold, since the final check would then
    // prove nothing.
    ASSERT_TRUE(tenu.Tenu());
    EXPECT_EQ(CalculerMD5Fichier(chemin), "F96B697D7CB7938D525A2F31AAF161D0");
}

}  // namespace
