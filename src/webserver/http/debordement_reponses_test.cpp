#include "webserver/http/debordement_reponses.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/streams/flux_erreurs.h"

namespace {

// A folder of its own under the system's temporary one, removed at the end.
class DebordementReponses : public ::testing::Test {
  protected:
    DebordementReponses() {
        std::string modele = (std::filesystem::temp_directory_path() / "debordement-XXXXXX").string();
        dossier = ::mkdtemp(modele.data());
    }
    ~DebordementReponses() override { std::filesystem::remove_all(dossier); }
    bool DossierVide() const { return std::filesystem::is_empty(dossier); }
    std::string dossier;
};

// The rest of the answer, from Depuis, is read back byte for byte from the stream's position, at the same
// offsets; the bytes already sent take no disk; the file has no name left in the folder.
TEST_F(DebordementReponses, LeResteDeLaReponseRevientALOctetPres) {
    std::string corps(300 * 1024, '\0');
    for (std::size_t i = 0; i < corps.size(); ++i)
        corps[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    plateforme::TMemoryStream memoire;
    memoire.WriteBuffer(corps.data(), static_cast<std::int64_t>(corps.size()));
    const std::int64_t taille = static_cast<std::int64_t>(corps.size());
    for (const std::int64_t depuis : {std::int64_t{0}, std::int64_t{1}, std::int64_t{256 * 1024}, taille}) {
        SCOPED_TRACE(depuis);
        const std::unique_ptr<TFluxDebordement> flux = DeborderReponse(memoire, depuis, dossier);
        EXPECT_TRUE(DossierVide());
        EXPECT_EQ(flux->OctetsDisque(), taille - depuis);
        EXPECT_EQ(flux->Position(), depuis);
        std::string relu(static_cast<std::size_t>(taille - depuis), '\0');
        if (!relu.empty()) flux->ReadBuffer(relu.data(), static_cast<std::int64_t>(relu.size()));
        EXPECT_EQ(relu, corps.substr(static_cast<std::size_t>(depuis)));
        // What was sent before is a hole: the file holds about the rest only.
        struct stat etat {};
        ASSERT_EQ(::fstat(flux->Descripteur(), &etat), 0);
        EXPECT_LE(static_cast<std::int64_t>(etat.st_blocks) * 512, taille - depuis + 64 * 1024);
    }
    EXPECT_EQ(memoire.Size(), taille);
}

// A folder that cannot take the file: an error that says why, nothing left behind.
TEST_F(DebordementReponses, UnDossierImpossibleLeveUneErreurClaire) {
    plateforme::TMemoryStream memoire;
    memoire.WriteBuffer("abc", 3);
    try {
        DeborderReponse(memoire, 0, dossier + "/absent");
        FAIL() << "no error";
    } catch (const plateforme::EStreamError& e) {
        const std::string texte = e.what();
        EXPECT_NE(texte.find(dossier + "/absent"), std::string::npos) << texte;
        EXPECT_NE(texte.find("No such file"), std::string::npos) << texte;
    }
    EXPECT_TRUE(DossierVide());
}

}  // namespace
