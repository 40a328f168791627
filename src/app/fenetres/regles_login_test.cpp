// The login dialog's rules over the client data module: what "Valider" gives the login fields and the
// state machine, what it changes without a profile number, and "Annuler" (the band's close alike).
#include "app/fenetres/regles_login.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/environnement_test.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "clientserver/codec/envoi_host.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/session/ks_client.h"
#include "clientserver/transport/minuteur.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"

namespace {

class ReglesLogin : public testing::Test {
  protected:
    void SetUp() override {
        auto fiche = std::make_unique<TFicheNetClient>(&Horloge);
        Ecran = std::make_unique<TEcranClientNouveau>(fiche.get());
        Module = std::make_unique<TFicheNetClientHttp>(std::move(fiche), *Ecran);
        Ecran->SetEtatClient(24);
        Ecran->LoginEnvoye = true;
        Module->BaseRecue = true;
    }
    void TearDown() override {
        Module.reset();
        DefinirCodeUtilisateurOperation(std::string(kCodeSuperviseur));
    }
    TKsClientDonnees& Client() { return Module->Fiche().ClientDonnees(); }
    THorlogeManuelle Horloge;
    std::unique_ptr<TEcranClientNouveau> Ecran;
    std::unique_ptr<TFicheNetClientHttp> Module;
};

TEST_F(ReglesLogin, ValidatingFillsTheLoginInUpperCaseAndAsksTheStateMachineToSendIt) {
    Client().SetParametreLogin(5);
    TSaisieLogin saisie{"adm", "s\xE9same", "", ""};
    ASSERT_TRUE(ValiderLogin(*Module, saisie, "second"));
    EXPECT_EQ(saisie.Code, "ADM");
    EXPECT_EQ(saisie.CodeSaisi, "ADM");
    EXPECT_EQ(saisie.MotDePasseSaisi, saisie.MotDePasse);
    EXPECT_EQ(saisie.MotDePasse.substr(0, 1), "S");
    // The guest code logs in; the typed code identifies the user and stamps the changes he makes.
    EXPECT_EQ(Ecran->CodeLogin, std::string(kCodeInvite));
    EXPECT_EQ(Ecran->MotDePasseCode, "second");
    EXPECT_EQ(Ecran->IdentifiantLogin, "ADM");
    EXPECT_EQ(Ecran->MotDePasseLogin, saisie.MotDePasse);
    EXPECT_EQ(CodeUtilisateurOperation(), "ADM");
    EXPECT_EQ(Module->Fiche().CodeUtilisateurConnecte(), std::string(kCodeInvite));
    EXPECT_EQ(Module->Fiche().ProfilServeurConnecte(), 5);
    EXPECT_FALSE(Ecran->LoginEnvoye);
    EXPECT_FALSE(Module->BaseRecue);
    // Typed by a person: once accepted, it connects that user to the window.
    EXPECT_TRUE(Ecran->LoginSaisiParUtilisateur);
    EXPECT_EQ(Ecran->EtatClient(), 25);
}

TEST_F(ReglesLogin, ValidatingWithoutAProfileNumberOnlyTurnsTheEditsToUpperCase) {
    Ecran->IdentifiantLogin = "OLD";
    Ecran->MotDePasseLogin = "ancien";
    TSaisieLogin saisie{"abcd", "mdp", "KXF", ""};
    EXPECT_FALSE(ValiderLogin(*Module, saisie));
    EXPECT_EQ(saisie.Code, "ABCD");
    EXPECT_EQ(saisie.MotDePasse, "MDP");
    EXPECT_EQ(saisie.CodeSaisi, "KXF");
    EXPECT_EQ(saisie.MotDePasseSaisi, "");
    EXPECT_EQ(Ecran->IdentifiantLogin, "OLD");
    EXPECT_EQ(Ecran->MotDePasseLogin, "ancien");
    EXPECT_TRUE(Module->BaseRecue);
    EXPECT_FALSE(Ecran->LoginSaisiParUtilisateur);
    EXPECT_EQ(Ecran->EtatClient(), 24);
}

TEST_F(ReglesLogin, CancellingStopsTheConnectionWithoutReconnecting) {
    AnnulerLogin(*Module);
    EXPECT_FALSE(Client().TcpActif());
    EXPECT_EQ(Ecran->EtatClient(), 0);
}

TEST_F(ReglesLogin, ThePlanningLineNamesAnUnknownProfileWithQuestionMarks) {
    EXPECT_EQ(TexteNomPlanning(Module->Fiche().BaseUtilisateurs(), 0, "Lycee"), "??? - Lycee");
    EXPECT_EQ(TexteNomPlanning(Module->Fiche().BaseUtilisateurs(), 42, ""), "??? - ");
}

// The planning line: the profile's name and the file name of the base its row names (the server's path,
// with either separator, the extension left out); without a row or a path, the name given.
TEST(ReglesLoginNomPlanning, TheBaseNameComesFromTheProfilesRow) {
    TBaseUtilisateurs base;
    const auto profil = [&base](std::int32_t Numero, const std::string& Nom, const std::string& Chemin) {
        std::uint8_t ligne[kTailleLigneProfilServeur];
        InitialiserProfilServeur(ligne);
        octets_le::EcrireI32(ligne + champs_profil_serveur::Numero, Numero);
        EcrireChaineCourte(ligne + champs_profil_serveur::Nom, Nom, 32);
        EcrireChaineCourte(ligne + champs_profil_serveur::Chemin, Chemin, 255);
        // The port text is a unique key of the table.
        EcrireChaineCourte(ligne + champs_profil_serveur::Port, std::to_string(49300 + Numero), 30);
        ASSERT_TRUE(base.CreerLigneProfilServeur(ligne));
    };
    profil(1, "D\xE9monstration", "C:\\Bases\\DEMO.SMP");
    profil(2, "Lyc\xE9\x65", "/srv/bases/lycee.v2.smp");
    profil(3, "Sans chemin", "");
    profil(4, "Sans extension", "Bases\\ANNEE");
    struct TCas {
        std::int32_t Profil;
        const char* Donne;
        const char* Attendu;
    };
    for (const TCas& c : {TCas{1, "", "D\xE9monstration - DEMO"}, TCas{1, "AUTRE", "D\xE9monstration - DEMO"},
                          TCas{2, "", "Lyc\xE9\x65 - lycee.v2"}, TCas{3, "AUTRE", "Sans chemin - AUTRE"},
                          TCas{4, "", "Sans extension - ANNEE"}, TCas{9, "AUTRE", "??? - AUTRE"},
                          TCas{0, "", "??? - "}}) {
        EXPECT_EQ(TexteNomPlanning(base, c.Profil, c.Donne), c.Attendu) << c.Profil << " " << c.Donne;
    }
    EXPECT_EQ(NomBaseProfilServeur(base, 1), "DEMO");
    EXPECT_EQ(NomBaseProfilServeur(base, 9), "");
}

}  // namespace
