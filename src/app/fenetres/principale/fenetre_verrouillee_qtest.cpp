// A locked main window with its widgets (offscreen), as a passer-by finds it after a lost link: the
// connection settings' real frame over the client data module, a stand-in HTTP data module and a stand-in of
// the local users' checks whose administrator dialog ("Connexion") is counted and answered by the test. Every
// control the locked window offers is driven (the menu's entries, Ctrl+Q, the frame's fields, radio button
// and button): what changes what protects the program or where it connects waits for an administrator's
// login; "Se connecter" to the saved server does not. A message box over it holds no step of the connection.
// The rules themselves are tested without widgets in app_tests (regles_ecran_principal_test.cpp).
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/admin/parametres/fiche_parametres_client.h"
#include "app/environnement_test.h"
#include "app/fenetres/ecran_licence.h"
#include "clientserver/userbase/essai_lignes_utilisateurs_test.h"
#include "app/fenetres/principale/fenetre_client_nouveau.h"
#include "app/fenetres/principale/regles_ecran_principal.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "app/publication/machine_etats_client.h"
#include "app/registre.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/transport/minuteur.h"
#include "platform/attente_test.h"
#include "ui/controls/cases/cases_a_cocher.h"
#include "ui/controls/menus/fenetre_menu.h"
#include "ui/controls/menus/main_menu.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/dialogs/messages/message_en_cours.h"
#include "ui/lists/saisie/saisie_en_place.h"
#include "ui/lists/saisie_en_cours.h"
#include "ui/module_francais_essai_test.h"

namespace {

class TPublicationVerrou : public IPublicationFenetre {
  public:
    bool Publie = false;
    std::vector<std::string> Commandes;
    bool ServiceWebActif() override { return Publie; }
    void SetControleLoginRequis(bool) override {}
    bool VerifierLoginAdministrateur(std::int32_t) override { return true; }
    void DesActivationServiceWeb() override { Publie = false; }
    bool FormCloseQuery() override { return true; }
    void ActualiserMenusServiceNT() override {}
    void OublierOuvertureAuto() override {}
    void Commande(std::string_view Nom) override { Commandes.emplace_back(Nom); }
};

// The local users: ADM administers, USR does not; the dialog "Connexion" answers Reponse (empty: cancelled).
class TUtilisateursVerrou : public IControleUtilisateurs {
  public:
    std::string Reponse;
    std::vector<int> Modes;  // the dialogs asked, by mode
    bool EstSuperviseur(const std::string& Code) override { return Code == "KXF"; }
    bool AutoriseAdministration(const std::string& Code) override { return Code == "ADM" || Code == "KXF"; }
    bool AdministrateurSurProfil(const std::string& Code, std::int32_t) override {
        return AutoriseAdministration(Code);
    }
    bool ControlerConnexion(int Mode, std::int32_t, std::string& Code) override {
        Modes.push_back(Mode);
        if (Reponse.empty() || (Mode == 2 && !AutoriseAdministration(Reponse))) return false;
        Code = Reponse;
        return true;
    }
};

class FenetreVerrouillee : public testing::Test {
  protected:
    void SetUp() override {
        std::string modele = (std::filesystem::temp_directory_path() / "tv-fenetre-verrou-XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        Reglages = modele;
        Machine.emplace("TV_REGLAGES_MACHINE", (Reglages / "machine").c_str());
        Utilisateur.emplace("TV_REGLAGES_UTILISATEUR", (Reglages / "utilisateur").c_str());
        auto fiche = std::make_unique<TFicheNetClient>(&Horloge);
        Etat = std::make_unique<TEcranClientNouveau>(fiche.get());
        Module = std::make_unique<TFicheNetClientHttp>(std::move(fiche), *Etat);
        Module->DesActivationServiceWeb = [] {};
        Module->Fiche().ClientDonnees().SetAdresseIpServeur("10.0.0.5");
        Module->Fiche().ClientDonnees().SetPortTcpServeur("49300");
        // A base was read before the link was lost: its users came (the checks are the stand-in's).
        for (const auto& [numero, code] : {std::pair{1, "KXF"}, std::pair{2, "ADM"}, std::pair{3, "USR"}})
            essai_lignes::Utilisateur(Module->Fiche().BaseUtilisateurs(), numero, code, code,
                                      std::string_view(code) != "USR");
        TDependancesFenetreClient d;
        d.Client = Module.get();
        d.Publication = &Publication;
        d.Utilisateurs = &Utilisateurs;
        d.CreerFrame = [this](const std::string& Classe, QWidget* Parent,
                              IEcranPrincipal& Ecran) -> QWidget* {
            if (Classe != "TFicheParametresClient") return nullptr;
            return new TFicheParametresClient(Parent, *Module, Ecran);
        };
        d.DefinirDelaiInactivite = [this](int Secondes) { Delai = Secondes; };
        d.AfficherAPropos = [this] { ++APropos; };
        d.Terminer = [this] { ++Terminaisons; };
        Fenetre = std::make_unique<TFenetreClientNouveau>(*Etat, std::move(d));
        Fenetre->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Fenetre.get(), attente_essais::kPlafondMs));
        Securite.setSingleShot(true);
        QObject::connect(&Securite, &QTimer::timeout, [] {
            ADD_FAILURE() << "an entry was still open";
            TerminerSaisie(true);
        });
        Securite.start(20000);
        Verrouiller();
    }
    void TearDown() override {
        Securite.stop();
        Fenetre.reset();
        Module.reset();
        Utilisateur.reset();
        Machine.reset();
        std::error_code e;
        std::filesystem::remove_all(Reglages, e);
    }
    // The window as a lost link leaves it: stopped, locked, the connection settings shown.
    void Verrouiller() {
        Fenetre->Regles().Verrouiller(true);
        Etat->SetEtatClient(1);
        ASSERT_TRUE(Fenetre->Regles().Verrouille());
        ASSERT_NE(Frame(), nullptr);
        Utilisateurs.Modes.clear();
        Utilisateurs.Reponse.clear();
    }
    TFicheParametresClient* Frame() {
        return dynamic_cast<TFicheParametresClient*>(Fenetre->FrameCourante());
    }
    // Clicks (or double-clicks) the control; an in-place entry it opens gets Texte and Enter.
    void Cliquer(QWidget* Controle, const char* Texte, bool Double = false) {
        QTimer::singleShot(0, Fenetre.get(), [Texte] {
            if (QLineEdit* champ = ChampSaisieOuvert()) {
                champ->selectAll();
                QTest::keyClicks(champ, QString::fromUtf8(Texte));
                QTest::keyClick(champ, Qt::Key_Return);
            }
        });
        if (Double)
            QTest::mouseDClick(Controle, Qt::LeftButton);
        else
            QTest::mouseClick(Controle, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    std::string Adresse() { return Module->Fiche().ClientDonnees().AdresseIpServeur(); }
    std::string Port() { return Module->Fiche().ClientDonnees().PortTcpServeur(); }

    TModuleFrancaisEssai Francais;
    std::filesystem::path Reglages;
    std::optional<TVariableTemporaire> Machine, Utilisateur;
    THorlogeManuelle Horloge;
    std::unique_ptr<TEcranClientNouveau> Etat;
    std::unique_ptr<TFicheNetClientHttp> Module;
    TPublicationVerrou Publication;
    TUtilisateursVerrou Utilisateurs;
    int Delai = -1, APropos = 0, Terminaisons = 0;
    std::unique_ptr<TFenetreClientNouveau> Fenetre;
    QTimer Securite;
};

// The connection settings a locked window shows: the address, the port and the mode wait for an
// administrator's login; refused, nothing changes and no entry opens; given, the login unlocks the window and
// the change is made. "Se connecter" connects to the saved server without a login.
TEST_F(FenetreVerrouillee, TheConnectionSettingsWaitForAnAdministrator) {
    struct TCas {
        const char* Nom;
        QWidget* (*Controle)(TFicheParametresClient&);
        const char* Texte;
    };
    const TCas cas[] = {
        {"adresse", [](TFicheParametresClient& F) -> QWidget* { return F.PanelSaisieAdresseIpServeur; },
         "192.168.9.9"},
        {"port", [](TFicheParametresClient& F) -> QWidget* { return F.PanelSaisiePortTcpServeur; }, "50999"},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        Verrouiller();
        // A passer-by, or a user who may not administer, with a click or a double-click: refused.
        for (const char* reponse : {"", "USR"}) {
            for (const bool double_ : {false, true}) {
                Utilisateurs.Reponse = reponse;
                Utilisateurs.Modes.clear();
                Cliquer(c.Controle(*Frame()), c.Texte, double_);
                EXPECT_FALSE(EntreeEnCours());
                EXPECT_EQ(Adresse(), "10.0.0.5");
                EXPECT_EQ(Port(), "49300");
                EXPECT_TRUE(Fenetre->Regles().Verrouille());
                // A click asked the administrator's login (a double-click at most once per click).
                if (double_) {
                    EXPECT_LE(Utilisateurs.Modes.size(), 2u);
                    EXPECT_EQ(std::count(Utilisateurs.Modes.begin(), Utilisateurs.Modes.end(), 2),
                              static_cast<long>(Utilisateurs.Modes.size()));
                } else {
                    EXPECT_EQ(Utilisateurs.Modes, std::vector<int>{2});
                }
            }
        }
        // An administrator: unlocked, and the entry opens.
        Utilisateurs.Reponse = "ADM";
        Cliquer(c.Controle(*Frame()), c.Texte);
        EXPECT_FALSE(Fenetre->Regles().Verrouille());
        EXPECT_EQ(Etat->UtilisateurConnecte(), "ADM");
        EXPECT_EQ(std::string(c.Nom) == "adresse" ? Adresse() : Port(), c.Texte);
        Module->Fiche().ClientDonnees().SetAdresseIpServeur("10.0.0.5");
        Module->Fiche().ClientDonnees().SetPortTcpServeur("49300");
    }
    // The mode: another one kept while locked.
    Verrouiller();
    Module->ModeConnexion = 1;
    Frame()->Actualiser();
    Frame()->RBConnexionAuServeur->Cliquer();
    EXPECT_EQ(Module->ModeConnexion, 1);
    EXPECT_FALSE(Frame()->RBConnexionAuServeur->Checked());
    EXPECT_EQ(Utilisateurs.Modes, std::vector<int>{2});
    Module->ModeConnexion = 2;
    Frame()->Actualiser();
    // "Se connecter": the saved server, no login asked, the window still locked.
    Utilisateurs.Modes.clear();
    Frame()->BtnConnecter->Cliquer();
    EXPECT_EQ(Etat->EtatClient(), 2);
    EXPECT_TRUE(Utilisateurs.Modes.empty());
    EXPECT_TRUE(Fenetre->Regles().Verrouille());
    EXPECT_EQ(Adresse(), "10.0.0.5");
    // Leaving the display writes what the connection uses: the saved server, in both scopes.
    Fenetre.reset();
    TRegistre r;
    r.SetRacine("Software\\Ombrelys\\Torvendalique\\Serveur Http\\Connexion");
    EXPECT_EQ(r.LireChaineMachine("Adresse IP du Serveur", ""), "10.0.0.5");
    EXPECT_EQ(r.LireChaineUtilisateur("Adresse IP du Serveur", ""), "10.0.0.5");
}

// Every entry of the menu as a locked window offers it (through the menu's own handler, when the entry is
// enabled), and Ctrl+Q: disabled, waiting for an administrator's login, or free because it changes nothing
// of what protects the program or where it connects.
TEST_F(FenetreVerrouillee, EveryMenuEntryDoesWhatALockedWindowAllows) {
    enum TAttendu { Desactivee, SansLiaison, LoginAdministrateur, Libre };
    struct TCas {
        const char* Nom;
        TAttendu Attendu;
    };
    const TCas cas[] = {
        {"CmdOuvrirPlanning", SansLiaison},  // disabled without a link (opening waits for an administrator)
        {"Activerleserveur1", Desactivee},
        {"CmdCreerRaccourci", Desactivee},
        {"CmdEnregistrerServiceNT", Desactivee},
        {"CmdDesenregistrerServiceNT", Desactivee},
        {"CmdDesenregistrerServicesNTZR", Desactivee},
        {"CmdActiverDesactiverVerrouillageAuto", LoginAdministrateur},
        {"CmdMessagerieElectronique", Desactivee},
        {"CmdEnvoiBaseAssistance", Desactivee},
        {"CmdFichierExemple", Desactivee},
        {"CmdAppelSvcW", Desactivee},
        {"CmdAfficherSuiviConnections", Desactivee},
        {"CmdAPropos", Libre},
        {"CmdQuitter", Libre},
    };
    for (const bool avecLogin : {false, true}) {
        for (const TCas& c : cas) {
            SCOPED_TRACE(std::string(c.Nom) + (avecLogin ? " ADM" : ""));
            Verrouiller();
            Fenetre->ActiverCommande("CmdEnregistrerServiceNT", true);
            Utilisateurs.Reponse = avecLogin ? "ADM" : "";
            TKSMenuItem* item = Fenetre->Entree(c.Nom);
            ASSERT_NE(item, nullptr);
            const bool autoAvant = Fenetre->Regles().VerrouillageAuto();
            const int aPropos = APropos, fins = Terminaisons;
            EXPECT_EQ(item->Enabled, c.Attendu != Desactivee && c.Attendu != SansLiaison);
            if (item->Enabled) item->OnClick();
            // Asked directly, a disabled entry runs nothing either.
            item->Enabled = true;
            if (c.Attendu == Desactivee) item->OnClick();
            EXPECT_TRUE(Publication.Commandes.empty());
            EXPECT_EQ(Utilisateurs.Modes.size(), c.Attendu == LoginAdministrateur ? 1u : 0u);
            const bool agit = c.Attendu == Libre || (c.Attendu == LoginAdministrateur && avecLogin);
            EXPECT_EQ(Fenetre->Regles().Verrouille(), !(c.Attendu == LoginAdministrateur && avecLogin));
            if (std::string_view(c.Nom) == "CmdActiverDesactiverVerrouillageAuto")
                EXPECT_EQ(Fenetre->Regles().VerrouillageAuto(), agit ? !autoAvant : autoAvant);
            if (std::string_view(c.Nom) == "CmdAPropos") EXPECT_EQ(APropos, aPropos + 1);
            if (std::string_view(c.Nom) == "CmdQuitter") {
                // Not publishing, the program quits at once.
                EXPECT_EQ(Terminaisons, fins + 1);
                Fenetre->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(Fenetre.get(), attente_essais::kPlafondMs));
            }
            // Auto-lock back on for the next case.
            if (!Fenetre->Regles().VerrouillageAuto()) {
                Etat->DefinirUtilisateurConnecte("ADM");
                Fenetre->Regles().BasculerVerrouillageAuto();
            }
        }
    }
    // Ctrl+Q is CmdQuitter.
    Verrouiller();
    QTest::keyClick(Fenetre.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(Fenetre->isVisible());
    EXPECT_TRUE(Utilisateurs.Modes.empty());
}

// The auto-lock a passer-by tried to turn off from the locked window's menu (with the keyboard) stays on:
// once an administrator unlocks, the session locks itself again after the delay.
TEST_F(FenetreVerrouillee, AfterAnAdministratorUnlocksTheSessionLocksItselfAgain) {
    TKSBarreMenu* barre = Fenetre->BarreMenu;
    barre->setFocus();
    QTest::keyClick(barre, Qt::Key_Down);
    ASSERT_NE(barre->DropDown(), nullptr);
    QTest::keyClick(barre->DropDown(), Qt::Key_Right);
    ASSERT_NE(barre->DropDown(), nullptr);
    EXPECT_EQ(&barre->DropDown()->Menu(), Fenetre->Entree("MenuPreferences"));
    QTest::keyClick(barre->DropDown(), Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Fenetre->Regles().VerrouillageAuto());
    EXPECT_EQ(Utilisateurs.Modes, std::vector<int>{2});
    // An administrator unlocks (his login asked for administration): the countdown runs.
    Utilisateurs.Reponse = "ADM";
    ASSERT_TRUE(Fenetre->Regles().DemanderLogin(true, false, false));
    EXPECT_FALSE(Fenetre->Regles().Verrouille());
    EXPECT_EQ(Delai, TReglesEcranPrincipal::kDelaiInactivite);
}

// "Identification" offers the last user who logged in: the one who unlocked the window with the dialog
// "Connexion" after the login typed in "Identification".
TEST_F(FenetreVerrouillee, IdentificationOffersTheLastUserWhoLoggedIn) {
    Module->MemoriserCodeAccepte("KXF");
    Utilisateurs.Reponse = "ADM";
    ASSERT_TRUE(Fenetre->Regles().DemanderLogin(true, false, false));
    ASSERT_EQ(Etat->UtilisateurConnecte(), "ADM");
    EXPECT_EQ(Module->DernierCodeAccepte, "ADM");
    TRegistre r;
    r.SetRacine("Software\\Ombrelys\\Torvendalique\\Serveur Http\\Connexion");
    EXPECT_EQ(r.LireChaineUtilisateur("Dernier Code Utilisateur", ""), "ADM");
    TEcranLicence dialogue(*Module);
    Etat->SetEtatClient(24);
    dialogue.show();
    EXPECT_EQ(dialogue.EditLogin->text(), QStringLiteral("ADM"));
    dialogue.hide();
}

class TPublicationMachine : public IModulePublication {
  public:
    std::string NomPlanning() override { return {}; }
    bool ControleLoginRequis() override { return false; }
    void SetControleLoginRequis(bool) override {}
    bool Activation() override { return false; }
    void ActualiserCommandes() override {}
};

// A message box over the window (a base not read, a link interrupted) holds the connection's steps only while
// a person who may answer it is at the window: over the locked window the stop goes on (0 to 1) while the box
// shows; over the window an administrator unlocked, it waits for the box to close.
TEST_F(FenetreVerrouillee, AMessageBoxHoldsTheConnectionOnlyOverTheUnlockedWindow) {
    TPublicationMachine publication;
    TMachineEtatsClient machine(*Etat, *Module, publication, [](int, std::function<void()>) {});
    machine.Fenetre = Fenetre.get();
    const auto pas = [&] {
        bool fait = true;
        machine.TraiterEtatClient(fait);
        return Etat->EtatClient();
    };
    for (const bool verrouillee : {true, false}) {
        SCOPED_TRACE(verrouillee ? "locked" : "unlocked");
        Verrouiller();
        // The connection stops (which locks the window); an administrator may have unlocked it since.
        Etat->SetEtatClient(0);
        if (!verrouillee) {
            Utilisateurs.Reponse = "ADM";
            ASSERT_TRUE(Fenetre->Regles().DemanderLogin(true, false, false));
            ASSERT_FALSE(Fenetre->Regles().Verrouille());
        }
        {
            const TAffichageMessageEnCours boite;
            EXPECT_EQ(Fenetre->MessageEnCours(), !verrouillee);
            EXPECT_EQ(pas(), verrouillee ? 1 : 0);
        }
        EXPECT_FALSE(Fenetre->MessageEnCours());
        EXPECT_EQ(pas(), 1);
    }
}

// The question on refused records waiting for an administrator counts as a box shown to a person: it holds
// the connection's steps and its silence check (the server is not silent, a person is awaited), and only
// while it waits. While the base is published nothing waits: a base would be served without its answer.
TEST_F(FenetreVerrouillee, TheQuestionWaitingForAnAdministratorHoldsTheConnection) {
    Etat->SetEtatClient(28);
    int appels = 0;
    bool tenue = false;
    // Without a link to the server the wait ends at once, having held the connection meanwhile.
    EXPECT_FALSE(Fenetre->AttendreAdministrateur([&] {
        ++appels;
        tenue = Fenetre->MessageEnCours();
        return false;
    }));
    EXPECT_GT(appels, 0);
    EXPECT_TRUE(tenue);
    EXPECT_FALSE(Fenetre->MessageEnCours());
    Publication.Publie = true;
    appels = 0;
    EXPECT_FALSE(Fenetre->AttendreAdministrateur([&] {
        ++appels;
        return false;
    }));
    EXPECT_EQ(appels, 0);
}

}  // namespace
