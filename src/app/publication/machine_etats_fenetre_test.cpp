// The state machine's window steps over a recording window: the wait window shown while connecting, the
// access display at state 8, the publication and connection settings tabs following the state, and no step
// while a message box is shown, nor a server taken as silent while one waits for its user. Without a window
// (the headless run) none of this happens: the machine's own tests (fiche_net_client_http_test.cpp) run
// without one.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "app/publication/machine_etats_client.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/transport/minuteur.h"

namespace {

class TModuleEssai : public IModulePublication {
  public:
    int Activations = 0;
    std::string Nom;  // the planning published (the HTTP data module's NomPlanning)
    bool Controle = false;
    std::string NomPlanning() override { return Nom; }
    bool ControleLoginRequis() override { return Controle; }
    void SetControleLoginRequis(bool Valeur) override { Controle = Valeur; }
    bool Activation() override {
        ++Activations;
        return true;
    }
    void ActualiserCommandes() override {}
};

class TFenetreEssai : public IFenetreMachineEtats {
  public:
    bool Message = false, Attente = false;
    std::set<std::string> Disponibles{"PLANGS", "UTLS", "PRM_CNX"};
    std::vector<std::string> Journal;
    std::string Courant = "PLANGS/LISTE";
    bool MessageEnCours() override { return Message; }
    void AfficherAttenteConnexion(bool Afficher) override { Attente = Afficher; }
    bool AfficherAffichage(const char* Onglet, const char* Affichage, bool Forcer) override {
        Journal.push_back(std::string("afficher ") + Onglet + "/" + Affichage + (Forcer ? " force" : ""));
        Courant = std::string(Onglet) + "/" + Affichage;
        return true;
    }
    bool OngletDisponible(const char* Onglet) override { return Disponibles.count(Onglet) != 0; }
    void SetOngletDisponible(const char* Onglet, bool Disponible) override {
        if (Disponible)
            Disponibles.insert(Onglet);
        else
            Disponibles.erase(Onglet);
    }
    bool VerifierAffichageCourant() override {
        const std::string onglet = Courant.substr(0, Courant.find('/'));
        if (Disponibles.count(onglet) != 0) return false;
        Journal.push_back("quitter " + Courant);
        Courant = "PLANGS/ACCES";
        return true;
    }
    void RafraichirOnglets() override { Journal.push_back("rafraichir"); }
    bool Consentement = true;
    std::vector<std::int32_t> LoginsDemandes;
    bool AutoriserLogin(std::int32_t Profil) override {
        LoginsDemandes.push_back(Profil);
        return Consentement;
    }
};

class MachineEtatsFenetre : public testing::Test {
  protected:
    void SetUp() override {
        auto fiche = std::make_unique<TFicheNetClient>(&Horloge);
        Ecran = std::make_unique<TEcranClientNouveau>(fiche.get());
        Module = std::make_unique<TFicheNetClientHttp>(std::move(fiche), *Ecran);
        Machine = std::make_unique<TMachineEtatsClient>(*Ecran, *Module, Publication,
                                                        [](int, std::function<void()>) {});
        Machine->Fenetre = &Fenetre;
    }
    std::uint8_t Pas() {
        bool done = true;
        Machine->TraiterEtatClient(done);
        return Ecran->EtatClient();
    }
    THorlogeManuelle Horloge;
    TModuleEssai Publication;
    TFenetreEssai Fenetre;
    std::unique_ptr<TEcranClientNouveau> Ecran;
    std::unique_ptr<TFicheNetClientHttp> Module;
    std::unique_ptr<TMachineEtatsClient> Machine;
};

TEST_F(MachineEtatsFenetre, NoStepWhileAMessageBoxIsShown) {
    Ecran->SetEtatClient(27);
    Fenetre.Message = true;
    EXPECT_EQ(Pas(), 27);
    EXPECT_TRUE(Ecran->GetEtatClientChange());  // the change is still to act on
    Ecran->ForcerChangementEtatClient();
    Fenetre.Message = false;
    EXPECT_EQ(Pas(), 28);
}

// The base's read waits for the question on refused records: the silence check that comes meanwhile is put
// off, not taken for a silent server; once no box is shown, a server still silent is left.
TEST_F(MachineEtatsFenetre, NoSilenceWhileAMessageBoxWaitsForItsUser) {
    std::vector<std::function<void()>> planifiees;
    Machine = std::make_unique<TMachineEtatsClient>(
        *Ecran, *Module, Publication,
        [&planifiees](int, std::function<void()> A) { planifiees.push_back(A); });
    Machine->Fenetre = &Fenetre;
    Ecran->SetEtatClient(27);
    ASSERT_EQ(Pas(), 28);  // the base asked: the silence check scheduled
    ASSERT_EQ(planifiees.size(), 1u);
    Fenetre.Message = true;
    planifiees.back()();
    EXPECT_EQ(Ecran->EtatClient(), 28);
    ASSERT_EQ(planifiees.size(), 2u);  // checked again later
    Fenetre.Message = false;
    planifiees.back()();
    EXPECT_EQ(Ecran->EtatClient(), 0);
}

// Before a login is sent the window is asked for its consent for the planning the data client holds (a
// planning its administrator closed asks for that administrator again). Refused, no login goes: the
// connection closes as a cancelled login (no lost link reported) and the machine stops.
TEST_F(MachineEtatsFenetre, ALoginWaitsForTheWindowsConsent) {
    Module->Fiche().ClientDonnees().SetParametreLogin(7);
    for (const bool consentement : {false, true}) {
        SCOPED_TRACE(consentement);
        Fenetre.Consentement = consentement;
        Fenetre.LoginsDemandes.clear();
        Ecran->LoginEnvoye = false;
        Ecran->DeconnexionDemandee = false;
        Ecran->SetEtatClient(25);
        const std::uint8_t etat = Pas();
        EXPECT_EQ(Fenetre.LoginsDemandes, std::vector<std::int32_t>{7});
        EXPECT_EQ(Ecran->LoginEnvoye, consentement);
        EXPECT_EQ(Ecran->DeconnexionDemandee, !consentement);
        if (consentement)
            EXPECT_GE(etat, 26);
        else
            EXPECT_EQ(etat, 0);
    }
}

TEST_F(MachineEtatsFenetre, TheWaitWindowShowsWhileConnecting) {
    Ecran->SetEtatClient(20);
    Pas();
    EXPECT_TRUE(Fenetre.Attente);
    Ecran->SetEtatClient(23);
    Pas();
    EXPECT_FALSE(Fenetre.Attente);
}

TEST_F(MachineEtatsFenetre, StateEightShowsTheAccessList) {
    Ecran->SetEtatClient(8);
    EXPECT_EQ(Pas(), 10);
    ASSERT_FALSE(Fenetre.Journal.empty());
    EXPECT_EQ(Fenetre.Journal.front(), "afficher PLANGS/ACCES");
}

TEST_F(MachineEtatsFenetre, TabsFollowTheConnection) {
    // Connected: the connection settings are left for the access list.
    Fenetre.Courant = "PRM_CNX/LISTE";
    Ecran->SetEtatClient(22);
    Pas();
    EXPECT_EQ(Fenetre.Disponibles.count("PRM_CNX"), 0u);
    EXPECT_EQ(Fenetre.Journal, std::vector<std::string>{"quitter PRM_CNX/LISTE"});
    // Base loaded: the publication settings offered and shown, publication started.
    Fenetre.Journal.clear();
    Ecran->SetEtatClient(29);
    EXPECT_EQ(Pas(), 30);
    EXPECT_EQ(Publication.Activations, 1);
    EXPECT_EQ(Fenetre.Disponibles.count("PRM_PUB"), 1u);
    EXPECT_EQ(Fenetre.Journal, std::vector<std::string>{"afficher PRM_PUB/PUB_HTTP_ADRESSE force"});
    // Lost: the publication settings withdrawn and left, the connection settings back.
    Fenetre.Journal.clear();
    Ecran->SetEtatClient(0);
    EXPECT_EQ(Pas(), 1);
    EXPECT_EQ(Fenetre.Disponibles.count("PRM_PUB"), 0u);
    EXPECT_EQ(Fenetre.Disponibles.count("PRM_CNX"), 1u);
    EXPECT_EQ(Fenetre.Journal, std::vector<std::string>{"quitter PRM_PUB/PUB_HTTP_ADRESSE"});
    // Nothing changed: no refresh.
    Fenetre.Journal.clear();
    Ecran->SetEtatClient(8);
    Pas();
    EXPECT_EQ(Fenetre.Journal, std::vector<std::string>{"afficher PLANGS/ACCES"});
}

// The link cut during the first read of the base (before anything was published) is tried again as a cut
// once published is: the login the server accepted for that planning goes again by itself, without a second
// "Identification", so that a console nobody watches publishes. What asks a login again: a login refused
// meanwhile, another planning held, and a base read (then, as before, the name of the planning published:
// none after "Arrêter la publication", and "Identification" is asked).
TEST_F(MachineEtatsFenetre, ACutDuringTheFirstReadIsRetriedWithTheAcceptedLogin) {
    struct TCas {
        const char* Nom;
        std::function<void()> Entre;  // between the accepted login and the cut
        bool Identification;          // asked again at the retry
    };
    const TCas cas[] = {
        {"the cut alone", [] {}, false},
        {"a login refused",
         [this] {
             Ecran->SetEtatClient(24);
             Pas();
         },
         true},
        {"another planning", [this] { Module->Fiche().ClientDonnees().SetParametreLogin(8); }, true},
        {"the base read, publication stopped by hand",
         [this] {
             Ecran->SetEtatClient(29);
             Pas();
             Publication.Nom.clear();
         },
         true},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        std::vector<std::function<void()>> planifiees;
        Machine = std::make_unique<TMachineEtatsClient>(
            *Ecran, *Module, Publication,
            [&planifiees](int, std::function<void()> A) { planifiees.push_back(std::move(A)); });
        Machine->Fenetre = &Fenetre;
        Machine->DialogueLogin = true;
        int identifications = 0;
        Machine->AfficherDialogueLogin = [&identifications](bool Afficher) { identifications += Afficher; };
        Module->Fiche().ClientDonnees().SetParametreLogin(7);
        Publication.Nom.clear();
        Ecran->LoginEnvoye = false;
        // A fresh start: "Identification" is asked, typed, the login sent and accepted, the base asked.
        Ecran->SetEtatClient(23);
        ASSERT_EQ(Pas(), 24);
        ASSERT_EQ(Pas(), 24);  // entered: the dialog shown
        ASSERT_EQ(identifications, 1);
        Ecran->IdentifiantLogin = "KXF";
        Ecran->MotDePasseLogin = "MAITRE";
        Ecran->LoginSaisiParUtilisateur = true;
        Ecran->SetEtatClient(25);
        ASSERT_GE(Pas(), 26);
        ASSERT_TRUE(Ecran->LoginEnvoye);
        Ecran->SetEtatClient(27);
        ASSERT_EQ(Pas(), 28);
        c.Entre();
        // The server falls silent during the read: the link cut here (its login forgotten by the lost
        // link), the stopped condition, and the retry the machine schedules by itself with the window too.
        Ecran->LoginEnvoye = false;
        Ecran->LoginSaisiParUtilisateur = false;
        Module->ReprendreApresCoupure = true;
        Ecran->SetEtatClient(0);
        ASSERT_EQ(Pas(), 1);
        ASSERT_FALSE(planifiees.empty());
        planifiees.back()();
        ASSERT_EQ(Ecran->EtatClient(), 2);
        // Connected again, the server accepted: the login goes again, or "Identification" is asked.
        const int avant = identifications;
        Ecran->SetEtatClient(23);
        const std::uint8_t etat = Pas();
        if (c.Identification) {
            EXPECT_EQ(etat, 24);
            Pas();
            EXPECT_EQ(identifications, avant + 1);
            EXPECT_FALSE(Ecran->LoginEnvoye);
        } else {
            EXPECT_GE(etat, 25);
            EXPECT_EQ(identifications, avant);
            if (etat == 25) Pas();
            EXPECT_TRUE(Ecran->LoginEnvoye);
            EXPECT_GE(Ecran->EtatClient(), 26);
            // The kept login connects nobody: the window stays as it was (locked).
            EXPECT_TRUE(Ecran->UtilisateurConnecte().empty());
        }
        Ecran->SetEtatClient(1);
        Pas();
    }
}

}  // namespace
