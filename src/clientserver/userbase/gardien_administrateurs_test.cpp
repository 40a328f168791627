// The keeper of the administrators: the thread that reads the base computes no digest and a re-read with
// the same administrators none at all; a newer list replaces the one being kept, which is never written
// after it; its failures are journaled once for one reason, in the program's code page; its end waits for a
// short list and gives up a long one past its bound, said.
#include "clientserver/userbase/gardien_administrateurs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "clientserver/userbase/essai_administrateurs_gardes_test.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "platform/text/texte_cp1252.h"

namespace {

class GardienAdministrateurs : public essai_gardes::TReglagesGardes {
  protected:
    // Nombre administrators more (at most 2,592), codes "Y00", "Y01", ... then "Z00", ... (passwords "P0",
    // "P1", ...).
    void AjouterAdministrateurs(int Nombre) {
        static const char kChiffres[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        for (int i = 0; i < Nombre; ++i) {
            const std::string code = {kChiffres[34 + i / 1296], kChiffres[i / 36 % 36], kChiffres[i % 36]};
            essai_lignes::Utilisateur(Base, 100 + i, code.c_str(), "P" + std::to_string(i), true);
        }
    }
    std::vector<std::string> Journal() const { return interface_.Journal(); }

    plateforme::TInterfaceUtilisateurEnregistreuse interface_;
};

TEST_F(GardienAdministrateurs, TheReadingThreadComputesNoDigestAndAReReadNone) {
    TGardienAdministrateurs gardien;
    // A base read: nothing computed on this thread, and the keeper's work is done once it is waited for.
    const auto garder = [&] {
        const std::uint64_t surCeFil = EmpreintesCalculeesSurCeFil();
        gardien.Garder(Base);
        gardien.Attendre();
        EXPECT_EQ(EmpreintesCalculeesSurCeFil(), surCeFil);
    };
    garder();
    std::string avis;
    std::optional<TAdministrateursGardes> lue = ChargerAdministrateursGardes(avis);
    ASSERT_TRUE(lue);
    EXPECT_EQ(lue->Verifier("ADM", "SECRET"), LoginOk);
    const std::uint64_t total = EmpreintesCalculees();
    garder();  // the base read again after a cut, the same administrators
    EXPECT_EQ(EmpreintesCalculees(), total);
    ChangerMotDePasse("ADM", "NOUVEAU");
    garder();
    EXPECT_EQ(EmpreintesCalculees(), total + 1);
    lue = ChargerAdministrateursGardes(avis);
    ASSERT_TRUE(lue);
    EXPECT_EQ(lue->Verifier("ADM", "NOUVEAU"), LoginOk);
    EXPECT_TRUE(Journal().empty());
}

// A list handed while the keeper works on another replaces it: the newer list is the one on disk, and what
// the older one computed is not computed again.
TEST_F(GardienAdministrateurs, ANewerListReplacesTheOneBeingKept) {
    AjouterAdministrateurs(40);
    TGardienAdministrateurs gardien;
    const std::uint64_t avant = EmpreintesCalculees();
    gardien.Garder(Base);
    ChangerMotDePasse("ADM", "NOUVEAU");
    gardien.Garder(Base);
    gardien.Attendre();
    // 43 administrators, and ADM once more when the first list reached him before it was given up.
    EXPECT_LE(EmpreintesCalculees() - avant, 44u);
    std::string avis;
    const std::optional<TAdministrateursGardes> lue = ChargerAdministrateursGardes(avis);
    ASSERT_TRUE(lue);
    EXPECT_EQ(lue->Administrateurs.size(), 43u);
    EXPECT_EQ(lue->Verifier("ADM", "NOUVEAU"), LoginOk);
    EXPECT_EQ(lue->Verifier("Y0Z", "P35"), LoginOk);
}

TEST_F(GardienAdministrateurs, FailuresAreJournaledOnceForOneReasonInTheProgramsCodePage) {
    const std::string ailleurs = dossier_ + "/ailleurs";
    { std::ofstream(ailleurs) << "x\n"; }
    std::filesystem::create_directories(std::filesystem::path(Machine()).parent_path());
    ASSERT_EQ(::symlink(ailleurs.c_str(), Machine().c_str()), 0);
    TGardienAdministrateurs gardien;
    for (int i = 0; i < 2; ++i) {
        gardien.Garder(Base);
        gardien.Attendre();
    }
    std::vector<std::string> journal = Journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].rfind("Administrateurs gard\xE9s non enregistr\xE9s : ", 0), 0u) << journal[0];
    EXPECT_NE(journal[0].find(Machine()), std::string::npos) << journal[0];
    EXPECT_NE(journal[0].find("(l'autre copie est \xE0 jour)"), std::string::npos) << journal[0];
    EXPECT_FALSE(plateforme::DejaUtf8(journal[0])) << journal[0];
    // Mended, then broken again: said again.
    std::filesystem::remove(Machine());
    gardien.Garder(Base);
    gardien.Attendre();
    EXPECT_EQ(Journal().size(), 1u);
    std::filesystem::remove(Machine());
    ASSERT_EQ(::symlink(ailleurs.c_str(), Machine().c_str()), 0);
    ChangerMotDePasse("ADM", "NOUVEAU");
    gardien.Garder(Base);
    gardien.Attendre();
    EXPECT_EQ(Journal().size(), 2u);
}

// The end waits for a short list (it is written) and gives a long one up past its bound: nothing of it
// written, said.
TEST_F(GardienAdministrateurs, TheEndWaitsForAShortListAndGivesUpALongOne) {
    {
        TGardienAdministrateurs gardien;
        gardien.Garder(Base);
    }
    std::string avis;
    ASSERT_TRUE(ChargerAdministrateursGardes(avis));
    EXPECT_TRUE(Journal().empty());
    const std::string avant = essai_gardes::LireTout(Machine());
    // Far more digests than the bound allows on any machine (each takes milliseconds).
    AjouterAdministrateurs(2000);
    {
        TGardienAdministrateurs gardien;
        gardien.Garder(Base);
    }
    EXPECT_EQ(essai_gardes::LireTout(Machine()), avant);
    const std::vector<std::string> journal = Journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_NE(journal[0].find("avant la fin de leur calcul"), std::string::npos) << journal[0];
}

}  // namespace
