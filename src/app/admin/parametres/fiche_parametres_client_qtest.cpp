// The connection settings frame with its widgets (offscreen): the display by state, the address and the port
// typed in place (Enter validates, Escape cancels), the button, the settings written when the frame goes,
// and the layout on resizing.
#include "app/admin/parametres/fiche_parametres_client.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/admin/parametres/modele_parametres_client.h"
#include "app/environnement_test.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "app/registre.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/transport/minuteur.h"
#include "platform/interface_utilisateur.h"
#include "ui/controls/cases/cases_a_cocher.h"
#include "ui/controls/cases/groupe_box.h"
#include "ui/controls/panel_titre.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/dialogs/messages/messages_krn.h"
#include "ui/dialogs/patience/gauge_infinie.h"
#include "ui/lists/saisie/saisie_en_place.h"
#include "ui/lists/saisie_en_cours.h"
#include "ui/module_francais_essai_test.h"

namespace {

class TEcranPrincipalFrameClient : public IEcranPrincipal {
  public:
    explicit TEcranPrincipalFrameClient(TEcranClientNouveau& Ecran) : ecran_(Ecran) {}
    std::uint8_t EtatClient() const override { return ecran_.EtatClient(); }
    std::string TexteEtat() const override { return "Etat " + std::to_string(ecran_.EtatClient()); }
    std::string UtilisateurConnecte() const override { return {}; }
    void ChangerPlanning(std::int32_t) override {}

  private:
    TEcranClientNouveau& ecran_;
};

class FicheParametresClientQt : public testing::Test {
  protected:
    void SetUp() override {
        std::string modele =
            (std::filesystem::temp_directory_path() / "tv-parametres-client-XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        Reglages = modele;
        Machine.emplace("TV_REGLAGES_MACHINE", (Reglages / "machine").c_str());
        Utilisateur.emplace("TV_REGLAGES_UTILISATEUR", (Reglages / "utilisateur").c_str());
        auto fiche = std::make_unique<TFicheNetClient>(&Horloge);
        EcranClient = std::make_unique<TEcranClientNouveau>(fiche.get());
        Module = std::make_unique<TFicheNetClientHttp>(std::move(fiche), *EcranClient);
        Module->DesActivationServiceWeb = [] {};
        Principal = std::make_unique<TEcranPrincipalFrameClient>(*EcranClient);
        EcranClient->SetEtatClient(1);
        Frame = std::make_unique<TFicheParametresClient>(nullptr, *Module, *Principal);
        Frame->resize(600, 400);
        Frame->show();
        Securite.setSingleShot(true);
        QObject::connect(&Securite, &QTimer::timeout, [] {
            ADD_FAILURE() << "the entry was still open";
            TerminerSaisie(true);
        });
        Securite.start(5000);
    }
    void TearDown() override {
        Securite.stop();
        Frame.reset();
        Module.reset();
        Utilisateur.reset();
        Machine.reset();
        std::error_code e;
        std::filesystem::remove_all(Reglages, e);
    }
    // Clicks the edit and types into the entry it opens, ended by the key.
    void Saisir(QWidget* Edit, const char* Texte, Qt::Key Fin) {
        QTimer::singleShot(0, Frame.get(), [Texte, Fin] {
            QLineEdit* champ = ChampSaisieOuvert();
            if (champ == nullptr) {
                ADD_FAILURE() << "no field open";
                return;
            }
            champ->selectAll();
            QTest::keyClicks(champ, QString::fromUtf8(Texte));
            QTest::keyClick(champ, Fin);
        });
        QTest::mouseClick(Edit, Qt::LeftButton);
    }
    TModuleFrancaisEssai Francais;
    std::filesystem::path Reglages;
    // The test's own settings store; the previous one comes back at the end.
    std::optional<TVariableTemporaire> Machine, Utilisateur;
    THorlogeManuelle Horloge;
    std::unique_ptr<TEcranClientNouveau> EcranClient;
    std::unique_ptr<TFicheNetClientHttp> Module;
    std::unique_ptr<TEcranPrincipalFrameClient> Principal;
    std::unique_ptr<TFicheParametresClient> Frame;
    QTimer Securite;
};

TEST_F(FicheParametresClientQt, TheDisplayFollowsTheState) {
    struct TCas {
        std::uint8_t Etat;
        const char* Bouton;
        bool Jauge;
    };
    for (const TCas c : {TCas{1, "Se connecter", false}, TCas{2, "Se connecter", false},
                         TCas{20,
                              "Se d\xc3\xa9"
                              "connecter",
                              true},
                         TCas{30,
                              "Se d\xc3\xa9"
                              "connecter",
                              false}}) {
        SCOPED_TRACE(static_cast<int>(c.Etat));
        EcranClient->SetEtatClient(c.Etat);
        Frame->Actualiser();
        EXPECT_EQ(Frame->BtnConnecter->Caption(), QString::fromUtf8(c.Bouton));
        EXPECT_EQ(Frame->LabelTitre->text(), QStringLiteral("Etat %1").arg(c.Etat));
        EXPECT_EQ(Frame->JaugeRecherche->isVisibleTo(Frame.get()), c.Jauge);
    }
    EXPECT_TRUE(Frame->RBConnexionAuServeur->Checked());
    EXPECT_EQ(Frame->PanelSaisieAdresseIpServeur->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Frame->PanelSaisiePortTcpServeur->text(), QStringLiteral("49300"));
    EXPECT_TRUE(Frame->PanelSaisieAdresseIpServeur->isEnabled());
}

TEST_F(FicheParametresClientQt, AddressAndPortAreTypedInPlace) {
    Saisir(Frame->PanelSaisieAdresseIpServeur, "192.168.001.010", Qt::Key_Return);
    EXPECT_EQ(Frame->PanelSaisieAdresseIpServeur->text(), QStringLiteral("192.168.1.10"));
    EXPECT_EQ(Module->Fiche().ClientDonnees().AdresseIpServeur(), "192.168.1.10");
    Saisir(Frame->PanelSaisieAdresseIpServeur, "serveur.lycee.fr", Qt::Key_Escape);
    EXPECT_EQ(Frame->PanelSaisieAdresseIpServeur->text(), QStringLiteral("192.168.1.10"));
    Saisir(Frame->PanelSaisiePortTcpServeur, "50123", Qt::Key_Return);
    EXPECT_EQ(Frame->PanelSaisiePortTcpServeur->text(), QStringLiteral("50123"));
    EXPECT_EQ(Module->Fiche().ClientDonnees().PortTcpServeur(), "50123");
    // Leaving the display frees the frame: both scopes get the port.
    Frame.reset();
    TRegistre r;
    r.SetRacine("Software\\Ombrelys\\Torvendalique\\Serveur Http\\Connexion");
    EXPECT_EQ(r.LireChaineMachine("Port TCP du Serveur", ""), "50123");
    EXPECT_EQ(r.LireChaineUtilisateur("Port TCP du Serveur", ""), "50123");
    EXPECT_EQ(r.LireChaineUtilisateur("Adresse IP du Serveur", ""), "192.168.1.10");
}

// The message boxes the frame asks for, recorded instead of shown.
struct TMessageVu {
    std::string Texte;
    int Genre;
    int Boutons;
};
std::vector<TMessageVu> MessagesVus;
int EnregistrerMessage(bool, const std::string& Texte, const std::string&, std::uint8_t Genre,
                       std::uint8_t Boutons, QWidget*, std::int32_t, std::int32_t, void*, bool) {
    MessagesVus.push_back({Texte, Genre, Boutons});
    return 1;
}

// A port typed in place may be a service name the system knows; one it does not know is refused with one
// statement (an information box with its one button, the port entry's), never a question.
TEST_F(FicheParametresClientQt, AServiceNameIsAPortAndARefusalIsAStatement) {
    struct TRemise {
        ~TRemise() { ProcedureAfficherMessage = nullptr; }
    } remise;
    ProcedureAfficherMessage = &EnregistrerMessage;
    MessagesVus.clear();
    Saisir(Frame->PanelSaisiePortTcpServeur, "http-alt", Qt::Key_Return);
    EXPECT_EQ(Module->Fiche().ClientDonnees().PortTcpServeur(), "http-alt");
    EXPECT_EQ(Frame->PanelSaisiePortTcpServeur->text(), QStringLiteral("http-alt"));
    MessagesVus.clear();
    Saisir(Frame->PanelSaisiePortTcpServeur, "pas-un-service", Qt::Key_Return);
    EXPECT_EQ(Module->Fiche().ClientDonnees().PortTcpServeur(), "http-alt");
    ASSERT_EQ(MessagesVus.size(), 1u);
    const TMessageVu& refus = MessagesVus.back();
    EXPECT_EQ(refus.Texte, "Le service pas-un-service n'est pas connu de ce poste.");
    EXPECT_EQ(refus.Genre, plateforme::GM_Information);
    EXPECT_EQ(refus.Boutons, plateforme::BM_Ok);
}

// Whatever a port typed in place is refused or warned for, every box is a statement (an information box with
// its one button), and one box says it. A port written with a leading zero is refused under its own
// spelling, never read as another number first; a no-break space before a number goes as a space does.
TEST_F(FicheParametresClientQt, APortTypedInPlaceIsReadAsTypedAndEveryBoxIsAStatement) {
    struct TRemise {
        ~TRemise() { ProcedureAfficherMessage = nullptr; }
    } remise;
    ProcedureAfficherMessage = &EnregistrerMessage;
    const struct {
        const char* Tape;
        const char* Port;    // the client's port after it
        std::size_t Boites;  // the boxes shown
        const char* Cite;    // what every box quotes
    } cas[] = {
        {"50123", "50123", 0, nullptr},
        {"018305", "50123", 1, "018305"},
        {"\xC2\xA0"
         "50124",
         "50124", 0, nullptr},
        {"\xC2\xA0"
         "8080",
         "8080", 1, "8080"},
        {"pas-un-service", "8080", 1, "pas-un-service"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Tape);
        MessagesVus.clear();
        Saisir(Frame->PanelSaisiePortTcpServeur, c.Tape, Qt::Key_Return);
        EXPECT_EQ(Module->Fiche().ClientDonnees().PortTcpServeur(), c.Port);
        ASSERT_EQ(MessagesVus.size(), c.Boites);
        for (const TMessageVu& m : MessagesVus) {
            EXPECT_EQ(m.Genre, plateforme::GM_Information) << m.Texte;
            EXPECT_EQ(m.Boutons, plateforme::BM_Ok) << m.Texte;
            EXPECT_NE(m.Texte.find(c.Cite), std::string::npos) << m.Texte;
        }
    }
}

TEST_F(FicheParametresClientQt, TheButtonConnectsThenDisconnects) {
    Module->ErreurConnexion = true;
    Frame->BtnConnecter->Cliquer();
    EXPECT_EQ(EcranClient->EtatClient(), 2);
    EXPECT_FALSE(Module->ErreurConnexion);
    EcranClient->SetEtatClient(30);
    Frame->Actualiser();
    Frame->BtnConnecter->Cliquer();
    EXPECT_EQ(EcranClient->EtatClient(), 0);
    EXPECT_EQ(Frame->BtnConnecter->Caption(), QStringLiteral("Se connecter"));
}

// The frame's controls as it shows them: each visible one's rectangle in the frame.
std::vector<QRect> GeometrieFrame(const TFicheParametresClient& F) {
    std::vector<QRect> r;
    for (const QWidget* w : F.findChildren<QWidget*>())
        if (w->isVisible()) r.push_back(QRect(w->mapTo(&F, QPoint(0, 0)), w->size()));
    return r;
}

// Opening and closing the port box refreshes the frame: the button, whatever its caption, is placed by the
// frame's layout from the controls' sizes, the same each time, beside the state band and never under it.
TEST_F(FicheParametresClientQt, OpeningAndClosingThePortBoxLeavesTheControlsInPlace) {
    for (const std::uint8_t etat : {std::uint8_t{1}, std::uint8_t{30}}) {
        SCOPED_TRACE(int(etat));
        EcranClient->SetEtatClient(etat);
        Frame->Actualiser();
        QCoreApplication::processEvents();
        const std::vector<QRect> avant = GeometrieFrame(*Frame);
        for (int tour = 0; tour < 4; ++tour) {
            SCOPED_TRACE(tour);
            Saisir(Frame->PanelSaisiePortTcpServeur, "", Qt::Key_Escape);
            QCoreApplication::processEvents();
            EXPECT_EQ(GeometrieFrame(*Frame), avant);
            const QRect bouton = Frame->BtnConnecter->geometry();
            EXPECT_TRUE(Frame->rect().contains(bouton));
            EXPECT_LE(bouton.right(), Frame->PanelRecherche->geometry().left());
            EXPECT_GE(bouton.width(), Frame->BtnConnecter->LargeurCharte());
        }
    }
}

TEST_F(FicheParametresClientQt, TheBandAndTheGroupFollowTheWidth) {
    for (const int largeur : {500, 800}) {
        Frame->resize(largeur, 420);
        QCoreApplication::processEvents();
        EXPECT_EQ(Frame->PanelTitreListe->width(), largeur);
        EXPECT_EQ(Frame->GBConnexionServeur->width(), largeur - 16);
        EXPECT_EQ(Frame->PanelSaisieAdresseIpServeur->width(), 180);
    }
}

}  // namespace
