// The client data module without a server: the state it owns and registers, the user-base hooks it
// forwards, and the session adapter of its user base. (Its life against the test peer is in
// ks_client_donnees_test.cpp.)
#include "clientserver/dataclient/fiche_net_client.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "clientserver/codec/protocole.h"
#include "clientserver/dataclient/base_utilisateurs_session.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "clientserver/transport/essai_transport_test.h"
#include "clientserver/userbase/essai_base_utilisateurs_test.h"
#include "clientserver/userbase/operations_utilisateurs.h"

namespace {

using Paires = std::vector<std::pair<TTableUtilisateurs, std::uint8_t>>;

class FicheNetClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        essai_transport::Application();
        InitialiserModuleSession();
        InitialiserCodage();
    }
    THorlogeManuelle horloge;
};

TEST_F(FicheNetClientTest, OwnsOneCopyOfTheStateAndClearsItsRegistrations) {
    DefinirCodeUtilisateurOperation("ZZZ");
    DefinirProfilServeurConnecte(8);
    SetBaseChargee(true);
    {
        TFicheNetClient fiche(&horloge);
        EXPECT_EQ(CodeUtilisateurOperation(), "KXF");  // reset at creation
        EXPECT_EQ(ProfilServeurConnecte(), 0);
        EXPECT_FALSE(fiche.BaseChargee());
        EXPECT_FALSE(BaseChargee());

        EXPECT_EQ(ClientDonneesCourant(), &fiche.ClientDonnees());
        EXPECT_EQ(ClientRequetes(), &fiche.ClientDonnees());
        EXPECT_EQ(fiche.ClientDonnees().BaseUtilisateurs, &fiche.BaseUtilisateursSession());

        // One store each: what the module sets is what the free routines read, and back.
        fiche.SetProfilServeurConnecte(5);
        EXPECT_EQ(ProfilServeurConnecte(), 5);
        EXPECT_EQ(fiche.ProfilServeurConnecte(), 5);
        DefinirProfilServeurConnecte(6);
        EXPECT_EQ(fiche.ProfilServeurConnecte(), 6);
        fiche.SetBaseChargee(true);
        EXPECT_TRUE(BaseChargee());
        SetBaseChargee(false);
        EXPECT_FALSE(fiche.BaseChargee());

        fiche.SetCodeUtilisateurConnecte("ABCD");
        EXPECT_EQ(fiche.CodeUtilisateurConnecte(), "ABC");
    }
    EXPECT_EQ(ProfilServeurConnecte(), 0);  // cleared at destruction
    EXPECT_FALSE(BaseChargee());
    EXPECT_EQ(ClientBaseUtilisateur(), nullptr);
    EXPECT_EQ(ClientDonneesCourant(), nullptr);
    EXPECT_EQ(ClientRequetes(), nullptr);
}

TEST_F(FicheNetClientTest, TheUserBaseOrdersGoThroughTheHooks) {
    TFicheNetClient fiche(&horloge);
    Paires avant, apres;
    fiche.AvantOrdreUtilisateur = [&](TTableUtilisateurs t, std::uint8_t g) { avant.emplace_back(t, g); };
    fiche.ApresOrdreUtilisateur = [&](TTableUtilisateurs t, std::uint8_t g) { apres.emplace_back(t, g); };
    essai_base::Recevoir(fiche.BaseUtilisateurs(), dbpeer::ScenarioEssai());
    std::uint8_t ordre[9] = {2, 4, 0, 0, 0, 9, 0, 0, 0};  // delete assignment 9
    fiche.BaseUtilisateursSession().AppliquerOrdreModifUtilisateur(ordre, sizeof ordre);
    const Paires attendu{{TTableUtilisateurs::Affectations, std::uint8_t{2}}};
    EXPECT_EQ(avant, attendu);
    EXPECT_EQ(apres, attendu);
    EXPECT_EQ(fiche.BaseUtilisateurs().Nombre(TTableUtilisateurs::Affectations), 0u);
}

TEST_F(FicheNetClientTest, TheSessionAdapterCountsWhatTheBaseRefuses) {
    TBaseUtilisateurs base;
    TBaseUtilisateursSession session(base);
    const auto e = dbpeer::EnregistrementUtilisateur(dbpeer::ScenarioEssai().Utilisateurs.front());
    const auto n = static_cast<std::uint32_t>(e.size());
    session.AppliquerEnregistrement(CM_ENVOYER_UTILISATEUR, e.data(), n);
    EXPECT_EQ(session.Refus(), 0u);
    EXPECT_EQ(base.Nombre(TTableUtilisateurs::Utilisateurs), 1u);

    session.AppliquerEnregistrement(CM_ENVOYER_ORDRE_MODIF, e.data(), n);  // not a user-base record
    session.AppliquerEnregistrement(CM_ENVOYER_UTILISATEUR, e.data(), 3);  // cut short
    const std::uint8_t court[8] = {};
    session.AppliquerOrdreModifUtilisateur(court, sizeof court);
    std::uint8_t absent[9] = {2, 2, 0, 0, 0, 77, 0, 0, 0};  // delete a user that is not there
    session.AppliquerOrdreModifUtilisateur(absent, sizeof absent);
    EXPECT_EQ(session.Refus(), 4u);
    EXPECT_EQ(base.Nombre(TTableUtilisateurs::Utilisateurs), 1u);

    // The fill window: a user not sent again goes when the fill ends.
    session.MarquerInfosUtilisateursNonRecues();
    session.SupprimerInfosUtilisateursNonRecues();
    EXPECT_EQ(base.Nombre(TTableUtilisateurs::Utilisateurs), 0u);
}

}  // namespace
