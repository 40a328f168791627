// The connection settings frame's rules over the real client data module: the settings written to both
// scopes when the model is freed, the button, panel and gauge by state, connecting and disconnecting, and
// the address typed in place.
#include "app/admin/parametres/modele_parametres_client.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/admin/frame_affichage.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "app/registre.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/transport/minuteur.h"

namespace {

// The main window as the frame reads it: the state of the module's window-less state object.
class TEcranPrincipalClientEssai : public IEcranPrincipal {
  public:
    explicit TEcranPrincipalClientEssai(TEcranClientNouveau& Ecran) : ecran_(Ecran) {}
    std::uint8_t EtatClient() const override { return ecran_.EtatClient(); }
    std::string TexteEtat() const override { return "phrase " + std::to_string(ecran_.EtatClient()); }
    std::string UtilisateurConnecte() const override { return {}; }
    void ChangerPlanning(std::int32_t) override {}

  private:
    TEcranClientNouveau& ecran_;
};

class ModeleParametresClient : public testing::Test {
  protected:
    void SetUp() override {
        auto fiche = std::make_unique<TFicheNetClient>(&Horloge);
        EcranClient = std::make_unique<TEcranClientNouveau>(fiche.get());
        Module = std::make_unique<TFicheNetClientHttp>(std::move(fiche), *EcranClient);
        Module->DesActivationServiceWeb = [this] { ++Arrets; };
        Principal = std::make_unique<TEcranPrincipalClientEssai>(*EcranClient);
        Modele = std::make_unique<TModeleParametresClient>(*Module, *Principal);
    }
    void TearDown() override {
        Modele.reset();
        Module.reset();
    }
    THorlogeManuelle Horloge;
    std::unique_ptr<TEcranClientNouveau> EcranClient;
    std::unique_ptr<TFicheNetClientHttp> Module;
    std::unique_ptr<TEcranPrincipalClientEssai> Principal;
    std::unique_ptr<TModeleParametresClient> Modele;
    int Arrets = 0;
};

TEST_F(ModeleParametresClient, APortChangedWhileDisconnectedIsWrittenToBothScopesWhenFreed) {
    TRegistre r;
    r.SetRacine("Software\\Ombrelys\\Torvendalique\\Serveur Http\\Connexion");
    for (auto ecrire : {&TRegistre::EcrireChaineMachine, &TRegistre::EcrireChaineUtilisateur}) {
        (r.*ecrire)("Derniere Sauvegarde", "01/01/2000 00:00:00");
        (r.*ecrire)("Port TCP du Serveur", "41000");
    }
    EcranClient->SetEtatClient(1);
    Modele->AppliquerPort("41234");
    EXPECT_EQ(Modele->Port(), "41234");
    // Nothing is written before the frame goes.
    EXPECT_EQ(r.LireChaineMachine("Port TCP du Serveur", ""), "41000");
    Modele.reset();
    for (auto lire : {&TRegistre::LireChaineMachine, &TRegistre::LireChaineUtilisateur}) {
        EXPECT_EQ((r.*lire)("Port TCP du Serveur", ""), "41234");
        const std::string date = (r.*lire)("Derniere Sauvegarde", "");
        EXPECT_NE(date, "01/01/2000 00:00:00");
        EXPECT_EQ(date.size(), 19u) << date;
        EXPECT_EQ(r.LireEntierMachine("Mode Connexion Serveur", 0), 2);
    }
}

TEST_F(ModeleParametresClient, ButtonPanelAndGaugeFollowTheState) {
    struct TCas {
        std::uint8_t Etat;
        const char* Bouton;
        bool CouleurSkin, Jauge;
    };
    const char* connecter = "EcrParametresServeurSeConnecter";
    const char* deconnecter = "EcrParametresServeurSeDeconnecter";
    for (const TCas c : {TCas{0, connecter, false, false}, TCas{1, connecter, false, false},
                         TCas{2, connecter, false, false}, TCas{8, deconnecter, true, false},
                         TCas{9, deconnecter, false, true}, TCas{10, deconnecter, true, false},
                         TCas{20, deconnecter, false, true}, TCas{21, deconnecter, false, true},
                         TCas{22, deconnecter, true, false}, TCas{24, deconnecter, true, false},
                         TCas{30, deconnecter, true, false}, TCas{31, deconnecter, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.Etat));
        EcranClient->SetEtatClient(c.Etat);
        EXPECT_STREQ(Modele->CleBouton(), c.Bouton);
        EXPECT_EQ(Modele->CouleurRechercheSkin(), c.CouleurSkin);
        EXPECT_EQ(Modele->JaugeVisible(), c.Jauge);
        EXPECT_EQ(Modele->TexteEtat(), "phrase " + std::to_string(c.Etat));
    }
}

TEST_F(ModeleParametresClient, ConnectClearsTheErrorsAndStartsFromStateTwo) {
    for (const std::uint8_t etat : {0, 1, 2}) {
        EcranClient->SetEtatClient(etat);
        Module->ErreurConnexion = Module->ConnexionRefusee = Module->LoginRefuse = true;
        Modele->Connecter();
        EXPECT_EQ(EcranClient->EtatClient(), 2);
        EXPECT_FALSE(Module->ErreurConnexion || Module->ConnexionRefusee || Module->LoginRefuse);
    }
    EXPECT_EQ(Arrets, 0);
}

TEST_F(ModeleParametresClient, DisconnectStopsPublicationAndLeavesTheStateStopped) {
    EcranClient->SetEtatClient(30);
    Module->BaseRecue = true;
    Module->ErreurConnexion = true;
    Modele->Connecter();
    EXPECT_EQ(EcranClient->EtatClient(), 0);
    EXPECT_FALSE(Module->Fiche().ClientDonnees().TcpActif());
    EXPECT_FALSE(Module->BaseRecue);
    EXPECT_FALSE(Module->ErreurConnexion);
    EXPECT_EQ(Arrets, 1);
    EXPECT_STREQ(Modele->CleBouton(), "EcrParametresServeurSeConnecter");
}

TEST_F(ModeleParametresClient, AValidIPv4AddressIsStoredDottedAnyOtherTextAsTyped) {
    struct TCas {
        std::string Saisie, Adresse;
    };
    for (const TCas& c :
         {TCas{"192.168.001.010", "192.168.1.10"}, TCas{" 10 . 0 . 0 . 1 ", "10.0.0.1"},
          TCas{"10.1", "10.0.0.1"}, TCas{"127.0.0.1", "127.0.0.1"},
          TCas{"serveur.lycee.fr", "serveur.lycee.fr"}, TCas{" mon serveur ", " mon serveur "},
          TCas{"256.1.1.1", "256.1.1.1"}, TCas{std::string(150, 'a'), std::string(100, 'a')}}) {
        SCOPED_TRACE(c.Saisie);
        Modele->AppliquerAdresse(c.Saisie);
        EXPECT_EQ(Modele->Adresse(), c.Adresse);
    }
}

TEST_F(ModeleParametresClient, TheServerRadioButtonSelectsModeTwo) {
    Module->ModeConnexion = 0;
    EXPECT_FALSE(Modele->ConnexionAuServeur());
    Modele->ChoisirConnexionAuServeur();
    EXPECT_EQ(Module->ModeConnexion, 2);
    EXPECT_TRUE(Modele->ConnexionAuServeur());
}

}  // namespace
