// The access of the connection kept by the client data module: the exclusive mode of another client
// switches it to consultation and its release gives the saved access back, each applied to the rights
// queries (AppliquerModeConnexion); a notice about this client's own connection changes nothing.
#include <gtest/gtest.h>

#include <memory>

#include "app/environnement_test.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/session/ks_client.h"
#include "clientserver/transport/minuteur.h"
#include "timetable/global/autorisations.h"

namespace {

class AccesFicheNetClientHttp : public testing::Test {
  protected:
    void SetUp() override {
        auto fiche = std::make_unique<TFicheNetClient>(&Horloge);
        Ecran = std::make_unique<TEcranClientNouveau>(fiche.get());
        Module = std::make_unique<TFicheNetClientHttp>(std::move(fiche), *Ecran);
    }
    void TearDown() override {
        Module.reset();
        AppliquerModeConnexion(true);
    }
    THorlogeManuelle Horloge;
    std::unique_ptr<TEcranClientNouveau> Ecran;
    std::unique_ptr<TFicheNetClientHttp> Module;
};

TEST_F(AccesFicheNetClientHttp, AnotherClientsExclusiveModeSwitchesToConsultationUntilItIsReleased) {
    struct TCas {
        const char* Nom;
        std::uint8_t Acces;  // of the login answer
    };
    for (const TCas c : {TCas{"modification", AutoriseModif}, TCas{"restricted", AutoriseModifRestreinte},
                         TCas{"consultation", AutoriseConsult}}) {
        SCOPED_TRACE(c.Nom);
        Module->Acces = c.Acces;
        AppliquerModeConnexion(c.Acces < 2);
        Module->ClientDonneesSurChangementModeExclusif(true, 77, false);
        // A second notice while held (the other process kind) keeps the access saved first.
        Module->ClientDonneesSurChangementModeExclusif(true, 77, false);
        EXPECT_TRUE(Module->ModeExclusif);
        EXPECT_EQ(Module->ConnexionModeExclusif, 77u);
        EXPECT_FALSE(Module->ModeExclusifEnAttente);
        EXPECT_EQ(Module->Acces, AutoriseConsult);
        EXPECT_FALSE(ModeConnexionModification());
        TypeBooleensAutorisations droits{};
        AutorisationsUtilisateurConnecte(droits);
        for (std::size_t i = 0; i < droits.size(); ++i) {
            if (droits[i] != 0) {
                EXPECT_TRUE(BitAutorisation(MasqueAutorisationsConsultation(), kBitsAutorisations[i])) << i;
            }
        }

        // Released, validated: the base is asked again only once it was received (none here).
        Module->ClientDonneesSurChangementModeExclusif(false, 77, true);
        EXPECT_FALSE(Module->ModeExclusif);
        EXPECT_FALSE(Module->RedemanderBaseExclusif);
        EXPECT_EQ(Module->Acces, c.Acces);
        EXPECT_EQ(ModeConnexionModification(), c.Acces < 2);
    }
}

TEST_F(AccesFicheNetClientHttp, ADeferredChangeWaitsForActualiserCommandes) {
    Module->Acces = AutoriseModif;
    Module->ModeExclusif = true;
    Module->ModeExclusifEnAttente = true;
    Module->ExecuterChangementExclusifDiffere();
    EXPECT_FALSE(Module->ModeExclusifEnAttente);
    EXPECT_EQ(Module->Acces, AutoriseConsult);
    EXPECT_FALSE(ModeConnexionModification());
    // Nothing waits: nothing changes.
    Module->ExecuterChangementExclusifDiffere();
    EXPECT_EQ(Module->Acces, AutoriseConsult);
    EXPECT_EQ(Module->AccesSauve, AutoriseModif);
}

TEST_F(AccesFicheNetClientHttp, AUserBaseOrderRecomputesTheAdministrationRightOnlyWhileLoggedIn) {
    Module->AdministrationProfil = true;
    for (const std::uint8_t etat : {2, 24, 26}) {
        Ecran->SetEtatClient(etat);
        Module->ClientRecoitOrdreLicenceTcp();
        EXPECT_TRUE(Module->AdministrationProfil) << int(etat);
    }
    // Logged in: no user of that code in the (empty) user base, so no right.
    Ecran->SetEtatClient(29);
    Module->ClientRecoitOrdreLicenceTcp();
    EXPECT_FALSE(Module->AdministrationProfil);
}

}  // namespace
