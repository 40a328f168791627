// The client data module's handlers with the windows of a desktop run (a recording IFenetresClient): the
// request wait window around the requests that ask for it, the secondary windows closed when the TCP
// communication goes down, the login dialog refreshed, the exclusive-mode change deferred while windows
// have to close, the question on an older base read closed when a base read begins.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/environnement_test.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "clientserver/data/net_base.h"
#include "clientserver/data/net_xi.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/session/ks_client.h"
#include "clientserver/transport/minuteur.h"
#include "clientserver/transport/socket_client_tcp.h"
#include "foundation/results/puits_erreurs.h"
#include "platform/files/magasin_reglages.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "platform/text/valeurs_reglages.h"
#include "timetable/global/autorisations.h"

namespace {

class TFenetresEnregistrees : public IFenetresClient {
  public:
    void AfficherAttenteRequete() override { Appels.push_back("attente"); }
    void MasquerAttenteRequete() override { Appels.push_back("fin attente"); }
    void FermerFenetresSecondaires() override { Appels.push_back("fermer"); }
    bool FenetresAFermer() override {
        Appels.push_back("a fermer");
        return AFermer;
    }
    void ActualiserLogin() override { Appels.push_back("login"); }
    void AfficherSuiviConnexions() override { Appels.push_back("suivi"); }
    std::vector<std::string> Appels;
    bool AFermer = false;
};

using TAppels = std::vector<std::string>;

class FenetresFicheNetClientHttp : public testing::Test {
  protected:
    void SetUp() override {
        auto fiche = std::make_unique<TFicheNetClient>(&Horloge);
        Ecran = std::make_unique<TEcranClientNouveau>(fiche.get());
        Module = std::make_unique<TFicheNetClientHttp>(std::move(fiche), *Ecran);
        Module->Fenetres = &Fenetres;
    }
    void TearDown() override {
        Module.reset();
        AppliquerModeConnexion(true);
    }
    TKsClientDonnees& Client() { return Module->Fiche().ClientDonnees(); }
    THorlogeManuelle Horloge;
    TFenetresEnregistrees Fenetres;
    std::unique_ptr<TEcranClientNouveau> Ecran;
    std::unique_ptr<TFicheNetClientHttp> Module;
};

TEST_F(FenetresFicheNetClientHttp, OnlyARequestThatAsksForItWaitsUnderTheWaitWindow) {
    std::uint32_t parametre = 0;
    Client().AfficherAttenteRequete = 0;
    Client().OnPreRequeteAuServeur(Client(), parametre);
    EXPECT_EQ(Fenetres.Appels, TAppels{});
    Client().AfficherAttenteRequete = 1;
    Client().OnPreRequeteAuServeur(Client(), parametre);
    Client().OnPostRequeteAuServeur(Client(), parametre);
    EXPECT_EQ(Fenetres.Appels, (TAppels{"attente", "fin attente"}));
}

TEST_F(FenetresFicheNetClientHttp, TheTcpCommunicationDownClosesTheSecondaryWindows) {
    Client().SurDesactivationTcp(Client());
    EXPECT_EQ(Fenetres.Appels, TAppels{"fermer"});
}

TEST_F(FenetresFicheNetClientHttp, EveryLoginAnswerAndUserBaseOrderRefreshesTheLoginDialog) {
    for (const std::uint8_t reponse : {std::uint8_t(LoginOk), std::uint8_t(MotDePasseIncorrect)}) {
        SCOPED_TRACE(int(reponse));
        Fenetres.Appels.clear();
        Ecran->SetEtatClient(26);
        Module->ClientDonneesSurReponseLogin(reponse);
        EXPECT_EQ(Fenetres.Appels, TAppels{"login"});
    }
    Fenetres.Appels.clear();
    Module->ClientRecoitOrdreLicenceTcp();
    EXPECT_EQ(Fenetres.Appels, TAppels{"login"});
    // An answer to another login changes nothing.
    Fenetres.Appels.clear();
    Ecran->SetEtatClient(30);
    Module->ClientDonneesSurReponseLogin(LoginOk);
    EXPECT_EQ(Fenetres.Appels, TAppels{});
    Module->AfficherSuiviConnexions();
    EXPECT_EQ(Fenetres.Appels, TAppels{"suivi"});
}

TEST_F(FenetresFicheNetClientHttp, AnExclusiveModeChangeWaitsWhileWindowsHaveToClose) {
    Module->Acces = AutoriseModif;
    Fenetres.AFermer = true;
    Module->ClientDonneesSurChangementModeExclusif(true, 77, false);
    EXPECT_TRUE(Module->ModeExclusif);
    EXPECT_TRUE(Module->ModeExclusifEnAttente);
    EXPECT_EQ(Module->Acces, AutoriseModif);
    // Still a window to close at the next refresh: it waits again.
    Module->ExecuterChangementExclusifDiffere();
    EXPECT_TRUE(Module->ModeExclusifEnAttente);
    EXPECT_EQ(Module->Acces, AutoriseModif);
    Fenetres.AFermer = false;
    Module->ExecuterChangementExclusifDiffere();
    EXPECT_FALSE(Module->ModeExclusifEnAttente);
    EXPECT_EQ(Module->Acces, AutoriseConsult);
    EXPECT_FALSE(ModeConnexionModification());
    // Nothing to close: applied at once.
    Module->ClientDonneesSurChangementModeExclusif(false, 77, false);
    EXPECT_FALSE(Module->ModeExclusifEnAttente);
    EXPECT_EQ(Module->Acces, AutoriseModif);
}

// A base read that begins while the question on an older read's refused records shows (a stream received
// while its box waits) closes that box with the secondary windows, and the older question decides nothing:
// whatever its box answers, nothing is journaled and the base is left to the newer read. A base read with no
// question shown closes nothing.
TEST_F(FenetresFicheNetClientHttp, ABaseReadBegunWhileAnOlderQuestionShowsClosesItAndDecidesNothing) {
    class TBoiteDepassee : public plateforme::TInterfaceUtilisateurEnregistreuse {
      public:
        explicit TBoiteDepassee(TFicheNetClient& F) : Fiche(F) {}
        int AfficherMessage(const plateforme::TDemandeMessage& Demande) override {
            if (Fiche.AvantLectureBase) Fiche.AvantLectureBase();
            return TInterfaceUtilisateurEnregistreuse::AfficherMessage(Demande);
        }
        TFicheNetClient& Fiche;
    } boites(Module->Fiche());
    Module->Fiche().AvantLectureBase();
    EXPECT_EQ(Fenetres.Appels, TAppels{});
    QuestionsArticlesRefuses() = {{"Des articles de la table .RLC n'ont pas pu \xEAtre charg\xE9s.", ".RLC"}};
    CauseAbandonLecture().clear();
    boites.RepondreProchain(plateforme::MR_Non);
    EXPECT_TRUE(RepondreQuestionsArticlesRefuses());
    EXPECT_EQ(boites.Messages().size(), 1u);
    EXPECT_EQ(Fenetres.Appels, TAppels{"fermer"});
    EXPECT_EQ(boites.Journal(), std::vector<std::string>{});
    EXPECT_TRUE(CauseAbandonLecture().empty());
}

// The box that names the server tried says, with the window, which of its address and port stands in for a
// value the settings file holds and its rule refused; one that was typed or is the file's own adds nothing,
// nor does a run without the window (the log has the notice).
TEST(FenetresServeurRemplace, TheBoxNamingTheServerSaysWhichValueStandsInForARefusedOne) {
    using plateforme::EPorteeReglages;
    const std::string cle = "Software\\Ombrelys\\Torvendalique\\Serveur Http\\Connexion";
    enum class EBoite { ErreurSocket, HoteRefuse };
    struct TCas {
        const char* Nom;
        const char* Texte;  // in the user's file
        bool Fenetre;
        bool Saisi;  // the port typed again: the administrator's
        EBoite Boite;
        bool Avis;  // the box quotes the file's value
    };
    const TCas cas[] = {
        {"Port TCP du Serveur", "18313\\", true, false, EBoite::ErreurSocket, true},
        {"Port TCP du Serveur", "18313\\", true, false, EBoite::HoteRefuse, true},
        {"Adresse IP du Serveur", "10.0.0.5\\", true, false, EBoite::ErreurSocket, true},
        {"Port TCP du Serveur", "18313\\", false, false, EBoite::ErreurSocket, false},
        {"Port TCP du Serveur", "18313\\", true, true, EBoite::ErreurSocket, false},
        {"Port TCP du Serveur", "41000", true, false, EBoite::ErreurSocket, false},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(std::string(c.Nom) + " " + c.Texte + (c.Fenetre ? " fenetre" : "") +
                     (c.Saisi ? " saisi" : "") + (c.Boite == EBoite::HoteRefuse ? " hote" : " socket"));
        TDossierTemporaire dossier{"serveur_remplace"};
        TVariableTemporaire machine{plateforme::kVariableReglagesMachine,
                                    (dossier.Chemin / "machine").c_str()};
        TVariableTemporaire utilisateur{plateforme::kVariableReglagesUtilisateur,
                                        (dossier.Chemin / "utilisateur").c_str()};
        ASSERT_TRUE(plateforme::EcrireTexteReglage(EPorteeReglages::Utilisateur, cle, c.Nom, c.Texte));
        TPuitsErreursCollecteur puits;
        THorlogeManuelle horloge;
        auto fiche = std::make_unique<TFicheNetClient>(&horloge);
        TEcranClientNouveau ecran(fiche.get());
        TFicheNetClientHttp module(std::move(fiche), ecran);
        TFenetresEnregistrees fenetres;
        if (c.Fenetre) module.Fenetres = &fenetres;
        if (c.Saisi) module.ReglageChoisi(c.Nom);
        plateforme::TInterfaceUtilisateurEnregistreuse boites;
        if (c.Boite == EBoite::ErreurSocket)
            module.ClientDonneesSurErreurSocketTcp(static_cast<int>(TErrorEvent::eeConnect));
        else
            module.ClientDonneesSurReceptionHostServeur(false);
        ASSERT_EQ(boites.Messages().size(), 1u);
        const std::string texte = boites.Messages()[0];
        const std::string lu = plateforme::LireTexteReglage(EPorteeReglages::Utilisateur, cle, c.Nom, "?");
        EXPECT_EQ(texte.find(std::string(c.Nom) + " " + plateforme::CitationReglage(lu)) != std::string::npos,
                  c.Avis)
            << texte;
        module.Fenetres = nullptr;
    }
}

}  // namespace
