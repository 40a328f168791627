// End to end on the offscreen platform: the main window over the client data module and the state machine,
// connected to the database-server test peer serving the sample base on loopback. The window's sentence
// follows the connection up to publication (state 30); a user-base order pushed by the peer refreshes the
// hosted frame; a locked window stays locked across a lost link, a reconnection with the kept login and
// the server's order of reconnection; a second copy of the program started from the same folder brings the
// window to the front. Every wait is bounded.
#include <QDeadlineTimer>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/admin/frame_affichage.h"
#include "app/environnement_test.h"
#include "app/fenetres/principale/fenetre_client_nouveau.h"
#include "app/fenetres/principale/groupe_travail_zr.h"
#include "app/fenetres/principale/navigation_principale.h"
#include "app/fenetres/principale/regles_ecran_principal.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "app/publication/machine_etats_client.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/dataclient/ks_client_donnees.h"
#include "clientserver/session/resultat_reponse_login.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "i18n/dictionnaire.h"
#include "platform/attente_test.h"
#include "platform/instance_unique.h"
#include "ui/controls/bouton_image_plat.h"
#include "ui/module_francais_essai_test.h"
#include "ui/navigation/affichages/groupe_de_travail.h"
#include "webserver/crypto/empreinte_md5.h"

namespace {

std::filesystem::path DossierTemporairePair(const std::string& Prefixe) {
    std::string modele = (std::filesystem::temp_directory_path() / (Prefixe + "_XXXXXX")).string();
    if (mkdtemp(modele.data()) == nullptr) return {};
    return modele;
}

// The HTTP data module as far as the window and the machine see it: publication on or off.
class TPublicationPair : public IPublicationFenetre, public IModulePublication {
  public:
    bool Publie = false;
    bool ServiceWebActif() override { return Publie; }
    void SetControleLoginRequis(bool) override {}
    bool VerifierLoginAdministrateur(std::int32_t) override { return true; }
    void DesActivationServiceWeb() override { Publie = false; }
    bool FormCloseQuery() override { return true; }
    void ActualiserMenusServiceNT() override {}
    void OublierOuvertureAuto() override {}
    void Commande(std::string_view) override {}
    std::string NomPlanning() override { return {}; }
    bool ControleLoginRequis() override { return false; }
    int Activations = 0;
    bool Activation() override {
        Publie = true;
        ++Activations;
        return true;
    }
    void ActualiserCommandes() override {}
};

// One line command on the peer's control port; its answer line (the tests' cap at most).
std::string CommandePair(quint16 Port, const std::string& Ligne) {
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), Port);
    if (!s.waitForConnected(attente_essais::kPlafondMs)) return {};
    s.write(QByteArray::fromStdString(Ligne + "\n"));
    s.flush();
    std::string r;
    const QDeadlineTimer limite(attente_essais::kPlafondMs);
    while (r.find('\n') == std::string::npos && !limite.hasExpired())
        if (s.waitForReadyRead(100)) r += s.readAll().toStdString();
    return r;
}

class TFramePair : public QWidget, public IFrameAffichage {
  public:
    using QWidget::QWidget;
    void Actualiser() override { ++Actualisations; }
    int Actualisations = 0;
};

class FenetreContrePair : public testing::Test {
  protected:
    void SetUp() override {
        Dossier = DossierTemporairePair("fenetre_pair");
        ASSERT_FALSE(Dossier.empty());
        for (const char* d : {"machine", "utilisateur"})
            std::filesystem::create_directories(Dossier / d);
        // The connection settings the window saves go to the test's own store.
        ReglagesMachine.emplace("TV_REGLAGES_MACHINE", (Dossier / "machine").c_str());
        ReglagesUtilisateur.emplace("TV_REGLAGES_UTILISATEUR", (Dossier / "utilisateur").c_str());

        Pair.start(QStringLiteral(TV_DBPEER),
                   {"--port", "0", "--base", QStringLiteral(TV_ECHANTILLON "/DEMO.flux"), "--users",
                    QStringLiteral(TV_ECHANTILLON "/DEMO.scenario.json")});
        ASSERT_TRUE(Pair.waitForStarted(attente_essais::kPlafondMs));
        std::string sortie;
        // Its start under the sanitizers on busy cores: the tests' cap at most.
        const QDeadlineTimer limite(attente_essais::kPlafondMs);
        while (sortie.find("UDP") == std::string::npos && !limite.hasExpired() &&
               Pair.state() == QProcess::Running) {
            Pair.waitForReadyRead(100);
            sortie += Pair.readAllStandardOutput().toStdString();
        }
        const auto port = sortie.find("port=");
        const auto controle = sortie.find("control=");
        ASSERT_TRUE(port != std::string::npos && controle != std::string::npos) << sortie;
        PortPair = std::stoi(sortie.substr(port + 5));
        PortControle = static_cast<quint16>(std::stoi(sortie.substr(controle + 8)));

        auto fiche = std::make_unique<TFicheNetClient>();
        Etat = std::make_unique<TEcranClientNouveau>(fiche.get());
        Client = std::make_unique<TFicheNetClientHttp>(std::move(fiche), *Etat);
        TFicheNetClient& f = Client->Fiche();
        f.ClientDonnees().SetAdresseIpServeur("127.0.0.1");
        f.ClientDonnees().SetPortTcpServeur(std::to_string(PortPair));
        // The replica is not what is tested here: the base and the user information are taken as read.
        f.TraiterStreamBase = [](plateforme::TStream&) { return true; };
        f.TraiterStreamInfosUtilisateurs = [](plateforme::TStream&) {};
        Etat->CodeLogin = "HWK";
        Machine = std::make_unique<TMachineEtatsClient>(*Etat, *Client, Publication);

        TDependancesFenetreClient d;
        d.Client = Client.get();
        d.Publication = &Publication;
        d.LibelleVersion = "TORVENDALIQUE.net 2008 - 6.0.7.2";
        d.CreerFrame = [](const std::string&, QWidget* Parent, IEcranPrincipal&) -> QWidget* {
            return new TFramePair(Parent);
        };
        Fenetre = std::make_unique<TFenetreClientNouveau>(*Etat, std::move(d));
        Machine->Fenetre = Fenetre.get();
        TFenetreClientNouveau* fenetre = Fenetre.get();
        Client->SurOrdreUtilisateur = [fenetre] { fenetre->ActualiserFrameCourante(); };
        auto precedent = Etat->SurChangementEtat;
        Etat->SurChangementEtat = [this, precedent](std::uint8_t Ancien, std::uint8_t Nouveau) {
            if (precedent) precedent(Ancien, Nouveau);
            Phrases.emplace_back(Nouveau, Fenetre->TexteEtatAffiche());
        };
        Fenetre->show();
        // The idle step of the running program.
        QObject::connect(&Repos, &QTimer::timeout, [this] {
            bool done = true;
            Machine->TraiterEtatClient(done);
        });
        Repos.start(2);
    }
    void TearDown() override {
        Repos.stop();
        if (Machine != nullptr) Machine->Fenetre = nullptr;
        Fenetre.reset();
        if (Client != nullptr) Client->Fiche().ClientDonnees().Desactiver(0, 3, false);
        Machine.reset();
        Client.reset();
        Etat.reset();
        for (QProcess* p : {&Pair, &Copie}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->kill();
            p->waitForFinished(attente_essais::kPlafondMs);
        }
        ReglagesUtilisateur.reset();
        ReglagesMachine.reset();
        std::error_code e;
        std::filesystem::remove_all(Dossier, e);
    }
    std::string Texte(const char* Cle) {
        std::string t;
        Traduire(Cle, t);
        return t;
    }
    TModuleFrancaisEssai Francais;
    std::filesystem::path Dossier;
    std::optional<TVariableTemporaire> ReglagesMachine, ReglagesUtilisateur;
    QProcess Pair, Copie;
    int PortPair = 0;
    quint16 PortControle = 0;
    TPublicationPair Publication;
    std::unique_ptr<TEcranClientNouveau> Etat;
    std::unique_ptr<TFicheNetClientHttp> Client;
    std::unique_ptr<TMachineEtatsClient> Machine;
    std::unique_ptr<TFenetreClientNouveau> Fenetre;
    std::vector<std::pair<int, std::string>> Phrases;
    QTimer Repos;
};

TEST_F(FenetreContrePair, TheSentenceFollowsTheConnectionUpToPublicationAndAPushedOrderRefreshesTheFrame) {
    ASSERT_TRUE(QTest::qWaitFor([this] { return Etat->EtatClient() == 30; }, attente_essais::kPlafondMs))
        << "state " << int(Etat->EtatClient());
    // The sentences shown on the way: searching while connecting, then the base published.
    const std::string recherche = Texte("EcrClientNouveauRechercheServeur");
    const std::string publiee = Texte("EcrHttpPrincipalBasePubliee");
    const std::string arrete = Texte("EcrHttpPrincipalServiceArrete");
    std::vector<int> etats;
    for (const auto& [etat, phrase] : Phrases) {
        etats.push_back(etat);
        SCOPED_TRACE(etat);
        const std::string attendue = etat == 20 || etat == 21 ? recherche : etat < 30 ? arrete : phrase;
        EXPECT_EQ(phrase, attendue);
    }
    EXPECT_EQ(etats, (std::vector<int>{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}));
    // The sample's supervisor and administrator, as the README gives them, open the local administrator
    // dialog too (the dialogs send the texts in upper case); a wrong password does not.
    TBaseUtilisateurs& utilisateurs = Client->Fiche().BaseUtilisateurs();
    EXPECT_EQ(utilisateurs.VerifierLoginUtilisateur("KXF", "KXF"), LoginOk);
    EXPECT_EQ(utilisateurs.VerifierLoginUtilisateur("ADM", "ADMIN2024"), LoginOk);
    EXPECT_EQ(utilisateurs.VerifierLoginUtilisateur("ADM", "KXF"), MotDePasseIncorrect);
    // Publication starts in the step that enters 30: the sentence says so at the next refresh.
    Fenetre->ActualiserEtat();
    EXPECT_EQ(Fenetre->TexteEtatAffiche(), publiee);
    // The publication settings are offered and shown, the connection settings withdrawn.
    EXPECT_TRUE(Fenetre->Navigation().OngletActif("PRM_PUB"));
    EXPECT_FALSE(Fenetre->Navigation().OngletActif("PRM_CNX"));
    // The greyed connection tab says why in its hint; the publication tab, available, has none.
    TOnglets& onglets = Fenetre->Navigation().Groupe().GetOnglets();
    EXPECT_EQ(onglets.ChercherParNom("PRM_CNX")->Bulle,
              TNavigationPrincipale::TexteOngletIndisponible("PRM_CNX"));
    EXPECT_NE(onglets.ChercherParNom("PRM_CNX")->Bulle.find("connect"), std::string::npos);
    EXPECT_TRUE(onglets.ChercherParNom("PRM_PUB")->Bulle.empty());
    EXPECT_EQ(Fenetre->Navigation().AffichageCourant(), "PUB_HTTP_ADRESSE");
    // The data client's login connects nobody: the display waits behind the home picture until a person's
    // login (an administrator's) unlocks the window.
    EXPECT_TRUE(Fenetre->Regles().Verrouille());
    EXPECT_EQ(Fenetre->FrameCourante(), nullptr);
    Fenetre->DefinirUtilisateurConnecte("KXF");
    ASSERT_TRUE(QTest::qWaitFor([this] { return Fenetre->FrameCourante() != nullptr; }, attente_essais::kPlafondMs));
    auto* frame = dynamic_cast<TFramePair*>(Fenetre->FrameCourante());
    ASSERT_NE(frame, nullptr);
    const int avant = frame->Actualisations;

    // A user-base order pushed by the peer (user 1 of the users' table removed).
    EXPECT_EQ(CommandePair(PortControle, "ordre_modif_util 2 2 1").rfind("ok", 0), 0u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->Actualisations > avant; }, attente_essais::kPlafondMs));
}

// Locked by its lock button or by inactivity, the window stays locked (home picture, no frame, no user)
// while the link is lost, connected again by its user's command and logged in again with the kept login (no
// dialog: the data client's login), and while the server orders a reconnection; the base is published
// again each time. Only an administrator's login unlocks it. A disconnected locked window shows its
// connection settings, from which its user connects again.
TEST_F(FenetreContrePair, ALockedWindowStaysLockedAcrossALostLinkAndAReconnection) {
    // The supervisor's login, kept and sent again at each connection (no dialog here).
    Etat->IdentifiantLogin = "KXF";
    Etat->MotDePasseLogin = "KXF";
    int reponses = 0;
    TKsClientDonnees& client = Client->Fiche().ClientDonnees();
    auto login = client.SurReponseLogin;
    client.SurReponseLogin = [&reponses, login](TKsClient& k, std::uint32_t n, std::int32_t u,
                                                TypeResultatReponseLogin r, TypeStatutConnection s) {
        if (login) login(k, n, u, r, s);
        ++reponses;
    };
    ASSERT_TRUE(QTest::qWaitFor([this] { return Etat->EtatClient() == 30; }, attente_essais::kPlafondMs))
        << "state " << int(Etat->EtatClient());
    const auto verrouillee = [this] {
        EXPECT_TRUE(Fenetre->Regles().Verrouille());
        EXPECT_EQ(Etat->UtilisateurConnecte(), "");
        EXPECT_EQ(Fenetre->FrameCourante(), nullptr);
        EXPECT_TRUE(Fenetre->ImageAccueil->isVisible());
        EXPECT_EQ(Fenetre->windowTitle(),
                  QStringLiteral("D\u00E9monstration - TORVENDALIQUE.net 2008 - 6.0.7.2"));
    };
    for (const bool inactivite : {false, true}) {
        SCOPED_TRACE(inactivite ? "inactivite" : "bouton");
        // An administrator unlocks; then the lock.
        Fenetre->DefinirUtilisateurConnecte("KXF");
        ASSERT_TRUE(QTest::qWaitFor([this] { return Fenetre->FrameCourante() != nullptr; }, attente_essais::kPlafondMs));
        if (inactivite)
            Fenetre->Regles().Verrouiller(true);  // what the inactivity controller does
        else
            QTest::mouseClick(Fenetre->BoutonVerrou, Qt::LeftButton);
        verrouillee();

        // The link lost: the locked window offers its connection settings.
        ASSERT_EQ(CommandePair(PortControle, "fermer").rfind("ok", 0), 0u);
        ASSERT_TRUE(QTest::qWaitFor([this] { return Etat->EtatClient() == 1; }, attente_essais::kPlafondMs))
            << "state " << int(Etat->EtatClient());
        EXPECT_TRUE(Fenetre->Regles().Verrouille());
        EXPECT_EQ(Etat->UtilisateurConnecte(), "");
        EXPECT_EQ(Fenetre->Navigation().OngletCourant(), "PRM_CNX");
        EXPECT_NE(Fenetre->FrameCourante(), nullptr);

        // The user's connect command: logged in again with the kept login, published again, still locked.
        const int activations = Publication.Activations;
        Client->EffacerErreurs();
        Etat->SetEtatClient(2);
        ASSERT_TRUE(QTest::qWaitFor([this] { return Etat->EtatClient() == 30; }, attente_essais::kPlafondMs))
            << "state " << int(Etat->EtatClient());
        QCoreApplication::processEvents();
        EXPECT_EQ(Publication.Activations, activations + 1);
        EXPECT_EQ(Fenetre->Navigation().AffichageCourant(), "PUB_HTTP_ADRESSE");
        verrouillee();

        // The server orders a reconnection: identified and logged in again on the open session.
        const int avant = reponses;
        ASSERT_EQ(CommandePair(PortControle, "reconnexion").rfind("ok", 0), 0u);
        ASSERT_TRUE(QTest::qWaitFor([&] { return reponses > avant; }, attente_essais::kPlafondMs));
        QCoreApplication::processEvents();
        EXPECT_EQ(Etat->EtatClient(), 30);
        verrouillee();
    }
    // An administrator's login unlocks, on the publication settings.
    Fenetre->DefinirUtilisateurConnecte("KXF");
    ASSERT_TRUE(QTest::qWaitFor([this] { return Fenetre->FrameCourante() != nullptr; }, attente_essais::kPlafondMs));
    EXPECT_FALSE(Fenetre->Regles().Verrouille());
    EXPECT_FALSE(Fenetre->ImageAccueil->isVisible());
}

TEST_F(FenetreContrePair, ASecondCopyFromTheSameFolderBringsTheWindowToTheFront) {
    // This process holds the program folder's instance, as the running program does.
    const std::filesystem::path programme = Dossier / "bin";
    std::filesystem::create_directories(programme);
    std::filesystem::copy_file(TV_MODULE_FR, programme / "Traduction-fr.rcc");
    std::filesystem::copy_file(TV_CONFIG_LNG, programme / "Config.lng");
    // The program's name for that folder: the digest of what the folder is.
    const std::string nom = CalculerMD5Minuscules(plateforme::IdentiteDossier(programme.string()));
    ASSERT_FALSE(plateforme::InstanceDejaLancee(nom, ""));
    TFenetreClientNouveau* fenetre = Fenetre.get();
    int demandes = 0;
    plateforme::SetSurDemandePremierPlan([fenetre, &demandes] {
        ++demandes;
        fenetre->AmenerAuPremierPlan();
    });
    Fenetre->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Fenetre->isMinimized(); }, attente_essais::kPlafondMs));

    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert("TV_DOSSIER_PROGRAMME", QString::fromStdString(programme.string()));
    environnement.insert("TV_REGLAGES_MACHINE", QString::fromStdString((Dossier / "machine").string()));
    environnement.insert("TV_REGLAGES_UTILISATEUR",
                         QString::fromStdString((Dossier / "utilisateur").string()));
    environnement.insert("LC_ALL", "fr_FR.UTF-8");
    environnement.remove("INVOCATION_ID");
    Copie.setProcessEnvironment(environnement);
    Copie.start(QStringLiteral(TV_PROGRAMME), {"--sans-fenetre"});
    ASSERT_TRUE(Copie.waitForStarted(attente_essais::kPlafondMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return demandes > 0; }, attente_essais::kPlafondMs))
        << Copie.readAllStandardError().toStdString();
    EXPECT_FALSE(Fenetre->isMinimized());
    EXPECT_TRUE(Fenetre->isVisible());
    // The copy ends with its message: the program cannot run twice from one folder.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Copie.state() == QProcess::NotRunning; }, attente_essais::kPlafondMs));
    EXPECT_NE(Copie.exitCode(), 0);
    plateforme::SetSurDemandePremierPlan(nullptr);
}

}  // namespace
