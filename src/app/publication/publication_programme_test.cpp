// The program run headless against the database-server test peer serving the sample base, on ports the test
// reserved (TPortReserve): the state trace goes from 2 to 30, the home page answers from the base; killing
// the peer stops publication (state 0, listener closed), restarting it brings publication back after the
// reconnection delay (set to one second). Every wait is bounded; a failed case writes what the program and
// the test peer did up to the failure (RapporterExecution).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/application_serveur_http.h"
#include "app/environnement_test.h"
#include "app/identite_produit.h"
#include "clientserver/codec/octets_le.h"
#include "platform/attente_test.h"
#include "webserver/crypto/charge_session.h"
#include "webserver/crypto/empreinte_md5.h"

namespace {

// Asks Condition again every 50 ms until it holds or the tests' cap has passed; answers Condition.
bool JusquA(const std::function<bool()>& Condition) {
    const auto fin = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(PlafondBorne(attente_essais::kPlafondMs));
    while (!Condition()) {
        if (std::chrono::steady_clock::now() >= fin) return Condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// One "appelfonction" call in a session without its key yet (the payload in its checked coding; session 0
// opens one): the decoded answer, or empty; Session takes the session number of the answer.
std::string AppelerFonction(std::uint16_t Port, const std::string& Fonction, const std::string& Xml,
                            std::string& Session, const std::string& Ordre) {
    const std::string corps = "session=" + Session + "&cryptage=&numeroordrecommunication=" + Ordre +
                              "&nomdefonction=" + Fonction +
                              "&parametre=" + ChiffrerChargeSession(Xml, "", 2);
    const std::string r = EchangeHttp(Port,
                                      "POST /appelfonction HTTP/1.0\r\nHost: 127.0.0.1\r\n"
                                      "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                          std::to_string(corps.size()) + "\r\n\r\n" + corps);
    const auto corpsReponse = r.find("\r\n\r\n");
    if (corpsReponse == std::string::npos) return {};
    const std::string trame = r.substr(corpsReponse + 4);
    const auto charge = trame.find("&&");
    const auto numero = trame.find("##");
    if (numero == std::string::npos || charge == std::string::npos) return {};
    Session = trame.substr(0, numero);
    return DechiffrerChargeSession(trame.substr(charge + 2), "", 2);
}

class PublicationProgramme : public testing::Test {
  protected:
    void SetUp() override {
        Dossier = std::make_unique<TDossierTemporaire>("publication");
        for (const char* d : {"bin", "machine", "utilisateur"})
            std::filesystem::create_directories(Dossier->Chemin / d);
        Execution = DossierExecution();
        const auto bin = Dossier->Chemin / "bin";
        std::filesystem::copy_file(TV_MODULE_FR, bin / "Traduction-fr.rcc");
        std::filesystem::copy_file(TV_CONFIG_LNG, bin / "Config.lng");
        std::filesystem::create_directory_symlink(TV_WWWROOT, bin / "wwwroot");
        ReserveHttp = std::make_unique<TPortReserve>();
        ReservePair = std::make_unique<TPortReserve>();
        PortHttp = ReserveHttp->Port;
        PortPair = ReservePair->Port;
        SignauxParDefaut(Serveur);
        SignauxParDefaut(Pair);
        std::ofstream(bin / "parametreNet.txt")
            << "version1.0;STRING:Port:" << PortHttp << ";BOOLEAN:IntegrerLesKRNPourLesEnseignants:1;\r\n";
        EcrireReglages(10);
        Environnement = QProcessEnvironment::systemEnvironment();
        Environnement.insert("XDG_RUNTIME_DIR", QString::fromStdString(Execution->Chemin.string()));
        Environnement.insert("TV_REGLAGES_MACHINE", Chemin("machine"));
        Environnement.insert("TV_REGLAGES_UTILISATEUR", Chemin("utilisateur"));
        Environnement.insert("TV_DOSSIER_PROGRAMME", Chemin("bin"));
        Environnement.insert("LC_ALL", "fr_FR.UTF-8");
        Environnement.remove("INVOCATION_ID");
        Environnement.remove("CREDENTIALS_DIRECTORY");
    }
    void TearDown() override {
        // The failures since the last report: a test that runs its cases one after the other (TearDown, then
        // SetUp) reports each case that failed.
        if (EchecsDuTest() > echecsRapportes_) {
            echecsRapportes_ = EchecsDuTest();
            RapporterExecution(Cas, Serveur, Sonde, Journal, Dossier->Chemin / "bin" / "journaux",
                               {{"the test peer", &Pair}});
        }
        for (QProcess* p : {&Serveur, &Pair}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->kill();
            p->waitForFinished(PlafondBorne(attente_essais::kPlafondMs));
        }
    }
    // The connection settings: the peer's address and port, a reconnection delay of 1 s and the given
    // response delay.
    void EcrireReglages(int DelaiReponse) {
        std::ofstream(Dossier->Chemin / "machine" / "Reglages.ini")
            << "[Software]\n"
               "Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Adresse%20IP%20du%20Serveur=127.0.0.1\n"
               "Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Port%20TCP%20du%20Serveur="
            << PortPair
            << "\n"
               "Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Delai%20Reconnexion=1\n"
               "Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Delai%20Reponse="
            << DelaiReponse
            << "\n"
               "Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Derniere%20Sauvegarde=01/01/2030 "
               "00:00:00\n";
    }
    QString Chemin(const char* Nom) { return QString::fromStdString((Dossier->Chemin / Nom).string()); }

    void DemarrerPair(const QString& Base = QStringLiteral(TV_ECHANTILLON "/DEMO.flux")) {
        Pair.setProcessEnvironment(Environnement);
        Pair.start(QStringLiteral(TV_DBPEER),
                   QStringList{"--port", QString::number(PortPair), "--base", Base, "--users",
                               QStringLiteral(TV_ECHANTILLON "/DEMO.scenario.json")} +
                       ArgumentsPair);
        ASSERT_TRUE(Pair.waitForStarted(PlafondBorne(attente_essais::kPlafondMs)));
        std::string sortie;
        const QDeadlineTimer limite(PlafondBorne(attente_essais::kPlafondMs));
        while (sortie.find("LISTENING") == std::string::npos && !limite.hasExpired() &&
               Pair.state() == QProcess::Running) {
            Pair.waitForReadyRead(100);
            sortie += Pair.readAllStandardOutput().toStdString();
        }
        sortie += Pair.readAllStandardOutput().toStdString();
        ASSERT_NE(sortie.find("LISTENING"), std::string::npos) << Pair.readAllStandardError().toStdString();
        const auto controle = sortie.find("control=");
        ASSERT_NE(controle, std::string::npos);
        PortControle = static_cast<std::uint16_t>(std::stoi(sortie.substr(controle + 8)));
    }
    // A whole start of the program (connection, login, the base read, publication) under the sanitizers on
    // busy cores, with the window offscreen: minutes.
    static constexpr int kPlafondDemarrage = 5 * attente_essais::kPlafondMs;

    // Reads the server's log until it holds Texte for the N-th time (at most the tests' cap, or PlafondMs: a
    // wait that covers a start of the program, or a new read of the base, has kPlafondDemarrage).
    bool Attendre(const std::string& Texte, int N = 1, int PlafondMs = attente_essais::kPlafondMs) {
        NoterEtape(Cas + (Cas.empty() ? "" : ": ") + "waiting for \"" + Texte + "\" (" + std::to_string(N) +
                   ") on the standard error");
        const QDeadlineTimer limite(PlafondBorne(PlafondMs));
        for (bool dernier = false; !dernier;) {
            dernier = limite.hasExpired();
            std::size_t position = 0;
            int vus = 0;
            while ((position = Journal.find(Texte, position)) != std::string::npos) {
                ++vus;
                position += Texte.size();
            }
            if (vus >= N) return true;
            Serveur.waitForReadyRead(100);
            Journal += Serveur.readAllStandardError().toStdString();
        }
        return false;
    }

    std::unique_ptr<TDossierTemporaire> Dossier, Execution;
    QProcessEnvironment Environnement;
    // The program's HTTP port and the test peer's, the test's own until the next SetUp or the end.
    std::unique_ptr<TPortReserve> ReserveHttp, ReservePair;
    std::uint16_t PortHttp = 0, PortPair = 0, PortControle = 0;
    QStringList ArgumentsPair;
    QProcess Pair, Serveur;
    // What the program wrote on its standard error and (with the window: the probe's lines) its standard
    // output, as read; the case running (for the report of a failure).
    std::string Journal, Sonde, Cas;

  private:
    int echecsRapportes_ = 0;
};

TEST_F(PublicationProgramme, ConnectsLoadsPublishesAndComesBackAfterTheServerReturns) {
    DemarrerPair();
    Serveur.setProcessEnvironment(Environnement);
    Serveur.start(QStringLiteral(TV_PROGRAMME), {});
    ASSERT_TRUE(Serveur.waitForStarted(PlafondBorne(attente_essais::kPlafondMs)));
    ASSERT_TRUE(Attendre("de BaseChargee \xC3\xA0 EnEdition", 1, kPlafondDemarrage)) << Journal;

    // The state trace from 2 to 30, in order.
    const char* const etats[] = {"DeconnecteDuControleur",
                                 "ServeurSelectionne",
                                 "EnCoursDeConnexionAuServeur",
                                 "ConnecteAuServeur",
                                 "ConnexionServeurPrete",
                                 "EnCoursDeSaisieDuLogin",
                                 "LoginSaisi",
                                 "EnCoursDeLogin",
                                 "Logue",
                                 "EnCoursDeChargementBase",
                                 "BaseChargee",
                                 "EnEdition"};
    std::size_t position = 0;
    for (std::size_t i = 0; i + 1 < std::size(etats); ++i) {
        const std::string ligne = std::string("de ") + etats[i] + " \xC3\xA0 " + etats[i + 1];
        position = Journal.find(ligne, position);
        ASSERT_NE(position, std::string::npos) << ligne << "\n" << Journal;
    }

    // The home page: for a supported browser the home script page; for another one the page naming the
    // establishment, read from the base.
    // The listener opens when the publication starts, just after the state changed: asked a few times.
    std::string page;
    JusquA([&] { return !(page = Get(PortHttp, "/")).empty(); });
    EXPECT_EQ(page.rfind("HTTP/1.0 200 ", 0), 0u) << page;
    EXPECT_NE(page.find("onload=\"Start (3, 0, 0)\""), std::string::npos) << page;
    EXPECT_NE(Get(PortHttp, "/", false).find("Universit\xE9 de D\xE9monstration"), std::string::npos);

    // A teacher's direct page, found by name in the replica's resources; an unknown name is unavailable.
    page = Get(PortHttp, "/krn?genre=ENSEIGNANT&identifiant=MARTIN");
    const std::string debut = "onload=\"Start (4, 2, ";
    const auto start = page.find(debut);
    ASSERT_NE(start, std::string::npos) << page;
    const std::string martin =
        page.substr(start + debut.size(), page.find(')', start) - start - debut.size());
    EXPECT_NE(Get(PortHttp, "/krn?genre=ENSEIGNANT&identifiant=NOBODY").find("Impossible d'afficher la page"),
              std::string::npos);

    // A space's parameters through the function protocol, then the teacher's password checked in that
    // session against the replica's row.
    std::string session = "0";
    const std::string parametres =
        AppelerFonction(PortHttp, "FonctionParametres",
                        "<FonctionParametres><Espace G=\"0\"/></FonctionParametres>", session, "0");
    EXPECT_NE(parametres.find("<FonctionParametresReponse>"), std::string::npos) << parametres;
    EXPECT_NE(parametres.find("<NomEtablissement T=\"3\"><![CDATA[Universit\xE9 de D\xE9monstration]]>"),
              std::string::npos)
        << parametres;
    EXPECT_NE(parametres.find("<NumeroGenreEspace T=\"1\"><![CDATA[0]]>"), std::string::npos) << parametres;
    // Later calls prove the second challenge, which only the opener of the session received.
    const std::string challengeBis =
        parametres.substr(parametres.find("<ChallengeBis T=\"3\"><![CDATA[") + 29, 16);
    const std::string identification =
        AppelerFonction(PortHttp, "FonctionIdentification",
                        "<FonctionIdentification><NumeroRessource T=\"1\"><![CDATA[" + martin +
                            "]]></NumeroRessource><Password T=\"3\"><![CDATA[" +
                            CalculerMD5Minuscules("martin2024") + "]]></Password></FonctionIdentification>",
                        session, ChiffrerChargeSession("2", challengeBis, 1));
    EXPECT_NE(identification.find("<ISIDENTIFIED T=\"2\"><![CDATA[true]]>"), std::string::npos)
        << identification;

    // A modification order pushed by the server (the publication-settings row holding the establishment's
    // name deleted: network number 1120 of table 38, see the sample's manifest) shows in the next answer.
    ASSERT_EQ(CommandePairControle(PortControle, "ordre_modif 2 38 1120").rfind("ok", 0), 0u);
    EXPECT_TRUE(JusquA([&] {
        return Get(PortHttp, "/", false).find("Universit\xE9 de D\xE9monstration") == std::string::npos;
    }));

    // The server gone: publication stops and the listener closes.
    Pair.kill();
    ASSERT_TRUE(Pair.waitForFinished(PlafondBorne(attente_essais::kPlafondMs)));
    ASSERT_TRUE(Attendre("de EnEdition \xC3\xA0 SuspendreRechercheControleur")) << Journal;
    EXPECT_TRUE(Get(PortHttp, "/", false).empty());

    // Back again: after the delay the server connects, loads and publishes again.
    DemarrerPair();
    ASSERT_TRUE(Attendre("de BaseChargee \xC3\xA0 EnEdition", 2, kPlafondDemarrage)) << Journal;
    // The listener opens again when the publication starts: asked a few times.
    EXPECT_TRUE(JusquA(  // the base read again
        [&] {
            return Get(PortHttp, "/", false).find("Universit\xE9 de D\xE9monstration") != std::string::npos;
        }));

    Serveur.terminate();
    ASSERT_TRUE(Serveur.waitForFinished(PlafondBorne(attente_essais::kPlafondMs)));
    EXPECT_EQ(Serveur.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Serveur.exitCode(), 0);
}

TEST_F(PublicationProgramme, ASilentServerIsLeftAndTriedAgain) {
    EcrireReglages(1);
    DemarrerPair();
    ASSERT_EQ(CommandePairControle(PortControle, "silence 1").rfind("ok", 0), 0u);
    Serveur.setProcessEnvironment(Environnement);
    Serveur.start(QStringLiteral(TV_PROGRAMME), {});
    ASSERT_TRUE(Serveur.waitForStarted(PlafondBorne(attente_essais::kPlafondMs)));
    ASSERT_TRUE(
        Attendre("ne r\xC3\xA9pond plus depuis 1 s : d\xC3\xA9"
                 "connexion, nouvel essai dans 1 s."))
        << Journal;
    ASSERT_TRUE(Attendre("de ConnecteAuServeur \xC3\xA0 SuspendreRechercheControleur")) << Journal;
    EXPECT_EQ(Journal.find("EnEdition"), std::string::npos);
    ASSERT_EQ(CommandePairControle(PortControle, "silence 0").rfind("ok", 0), 0u);
    ASSERT_TRUE(Attendre("de BaseChargee \xC3\xA0 EnEdition", 1, kPlafondDemarrage)) << Journal;
    Serveur.terminate();
    ASSERT_TRUE(Serveur.waitForFinished(PlafondBorne(attente_essais::kPlafondMs)));
    EXPECT_EQ(Serveur.exitCode(), 0);
}

// The bytes of the hex text the peer answers ("ok <connection> <hex>"); empty when it answered otherwise.
std::vector<std::uint8_t> OctetsRecus(const std::string& Reponse) {
    std::vector<std::uint8_t> o;
    const auto blanc = Reponse.rfind(' ');
    if (Reponse.rfind("ok ", 0) != 0 || blanc == std::string::npos) return o;
    const std::string hex = Reponse.substr(blanc + 1, Reponse.find_last_not_of("\r\n") - blanc);
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        o.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return o;
}

// The server killed and started again, sending its host record unasked or only when asked (after the version
// the program asks for): each time the program connects again after the reconnection delay, checks the
// version, loads and publishes, and its login carries the server-profile number of the host record, the
// same in both modes; the host record of the opening is no event of the session and leaves no line. The
// silence check is two minutes here, so a connection left waiting would not be rescued by it within the
// waits.
TEST_F(PublicationProgramme, AKilledServerStartedAgainIsPublishedAgainWhicheverWayItSendsItsHost) {
    EcrireReglages(120);
    std::optional<std::int32_t> profilHostALOuverture;
    for (const char* mode : {"1", "0"}) {
        SCOPED_TRACE(mode);
        Journal.clear();
        ArgumentsPair = QStringList{"--host-ident", mode};
        DemarrerPair();
        Serveur.setProcessEnvironment(Environnement);
        Serveur.start(QStringLiteral(TV_PROGRAMME), {});
        ASSERT_TRUE(Serveur.waitForStarted(PlafondBorne(attente_essais::kPlafondMs)));
        ASSERT_TRUE(Attendre("de BaseChargee \xC3\xA0 EnEdition", 1, kPlafondDemarrage)) << Journal;
        // The server-profile number the login carries (its first four bytes).
        const auto profilLogin = [this]() -> std::optional<std::int32_t> {
            const std::string r = CommandePairControle(PortControle, "recu CM_LOGIN");
            const std::vector<std::uint8_t> login = OctetsRecus(r);
            if (login.size() != 8) {
                ADD_FAILURE() << r;
                return std::nullopt;
            }
            return octets_le::LireI32(login.data());
        };
        const std::optional<std::int32_t> profil = profilLogin();
        ASSERT_TRUE(profil.has_value());
        EXPECT_NE(*profil, 0);
        if (profilHostALOuverture)
            EXPECT_EQ(*profil, *profilHostALOuverture);
        else
            profilHostALOuverture = profil;

        Pair.kill();
        ASSERT_TRUE(Pair.waitForFinished(PlafondBorne(attente_essais::kPlafondMs)));
        ASSERT_TRUE(Attendre("de EnEdition \xC3\xA0 SuspendreRechercheControleur")) << Journal;
        DemarrerPair();
        ASSERT_TRUE(Attendre("de BaseChargee \xC3\xA0 EnEdition", 2, kPlafondDemarrage)) << Journal;
        EXPECT_EQ(Journal.find("ne r\xC3\xA9pond plus"), std::string::npos) << Journal;
        EXPECT_EQ(profilLogin(), profil);
        EXPECT_EQ(Journal.find("Host du serveur re\xC3\xA7u en cours de session"), std::string::npos)
            << Journal;
        // The listener opens again when the publication starts: asked a few times.
        EXPECT_TRUE(JusquA([&] {
            return Get(PortHttp, "/", false).find("Universit\xE9 de D\xE9monstration") != std::string::npos;
        }));

        Serveur.terminate();
        ASSERT_TRUE(Serveur.waitForFinished(PlafondBorne(attente_essais::kPlafondMs)));
        EXPECT_EQ(Serveur.exitCode(), 0);
        Pair.kill();
        Pair.waitForFinished(PlafondBorne(attente_essais::kPlafondMs));
    }
}

// While publishing, what the server sends of its own accord: the program's host record holds its version;
// a dropped order, an order it cannot apply and a server message each leave one line; a login answer nobody
// asked for, a broadcast naming its own connection, a new connection number and a host record again change
// nothing; a host record with a refused version ends the connection (the cause sent) and the unattended
// program (exit 1).
TEST_F(PublicationProgramme, WhatTheServerSendsInTheSessionIsCheckedIgnoredOrLogged) {
    DemarrerPair();
    Serveur.setProcessEnvironment(Environnement);
    Serveur.start(QStringLiteral(TV_PROGRAMME), {});
    ASSERT_TRUE(Serveur.waitForStarted(PlafondBorne(attente_essais::kPlafondMs)));
    ASSERT_TRUE(Attendre("de BaseChargee \xC3\xA0 EnEdition", 1, kPlafondDemarrage)) << Journal;
    ASSERT_TRUE(Attendre("base : DEMO")) << Journal;
    const auto commande = [this](const std::string& Ligne) {
        const std::string r = CommandePairControle(PortControle, Ligne);
        EXPECT_EQ(r.rfind("ok", 0), 0u) << Ligne << " : " << r;
        return r;
    };

    // The host record: the process kind, then the program's version record from byte 33 on.
    const std::vector<std::uint8_t> host = OctetsRecus(commande("recu CM_ENVOYER_HOST"));
    ASSERT_EQ(host.size(), 305u);
    std::vector<std::uint8_t> version(272);
    EncoderVersion(version.data(), VersionProgramme());
    EXPECT_EQ(std::vector<std::uint8_t>(host.begin() + 33, host.end()), version);

    // A login answer of the wrong size is dropped, one of the right size but unasked for ignored: both
    // logged, the program goes on publishing.
    commande("brut CM_REPONDRE_LOGIN 000000");
    ASSERT_TRUE(
        Attendre("Trame abandonn\xC3\xA9"
                 "e (TCP) : CM_REPONDRE_LOGIN de 3 octets (attendu 2 \xC3\xA0 2)"))
        << Journal;
    commande("brut CM_REPONDRE_LOGIN 0603");
    ASSERT_TRUE(
        Attendre("R\xC3\xA9ponse de login 3 ignor\xC3\xA9"
                 "e (\xC3\xA9tat EnEdition)"))
        << Journal;

    // The broadcast naming this connection is its own change: not applied (the establishment's row is still
    // there); an order for a table the base lacks is refused with its reason.
    commande("adr=3 ordre_modif 2 38 1120");
    commande("ordre_modif 1 99 5");
    ASSERT_TRUE(Attendre(
        "Ordre de modification refus\xC3\xA9 : table 99, article 5, modification : la base n'a que "))
        << Journal;
    // Those lines are errors of the program: its daily journal "Erreurs" keeps them (CP1252).
    std::string erreurs;
    for (const auto& f :
         std::filesystem::directory_iterator(Dossier->Chemin / "bin" / "journaux" / "Erreurs")) {
        std::ifstream entree(f.path(), std::ios::binary);
        erreurs.append(std::istreambuf_iterator<char>(entree), std::istreambuf_iterator<char>());
    }
    EXPECT_NE(erreurs.find("Journal : Ordre de modification refus\xE9 : table 99, article 5"),
              std::string::npos)
        << erreurs;
    EXPECT_NE(erreurs.find("Journal : Trame abandonn\xE9"
                           "e (TCP) : CM_REPONDRE_LOGIN de 3 octets"),
              std::string::npos)
        << erreurs;
    EXPECT_NE(Get(PortHttp, "/", false).find("Universit\xE9 de D\xE9monstration"), std::string::npos);

    // A server message: its title once.
    commande("message Bonjour");
    ASSERT_TRUE(Attendre("Message du serveur : Bonjour")) << Journal;
    EXPECT_EQ(Journal.find("Message du serveur : Message du serveur"), std::string::npos);

    // A new connection number, then the host record again: the base and the publication stay.
    commande("adr=2:77 brut CM_ENVOYER_IDENT_CONNEXION 000000004d000000");
    commande("host");
    ASSERT_TRUE(Attendre("Host du serveur re\xC3\xA7u en cours de session (\xC3\xA9tat EnEdition)"))
        << Journal;
    EXPECT_NE(Get(PortHttp, "/", false).find("Universit\xE9 de D\xE9monstration"), std::string::npos);
    EXPECT_EQ(Journal.find("de EnEdition \xC3\xA0"), std::string::npos) << Journal;

    // A host record with a refused version: the cause goes to the server, the program ends with a failure.
    commande("version 6.0.8.2");
    commande("host");
    ASSERT_TRUE(Serveur.waitForFinished(PlafondBorne(attente_essais::kPlafondMs)));
    Journal += Serveur.readAllStandardError().toStdString();
    EXPECT_EQ(Serveur.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Serveur.exitCode(), 1) << Journal;
    const std::vector<std::uint8_t> deconnexion = OctetsRecus(commande("recu CM_DECONNEXION"));
    ASSERT_EQ(deconnexion.size(), 16u);
    EXPECT_EQ(deconnexion[0], 4);  // MDA_VersionsIncompatibles
    EXPECT_NE(Journal.find("de EnEdition \xC3\xA0 SuspendreRechercheControleur"), std::string::npos)
        << Journal;
}

// The server orders a reconnection and refuses the login the program sends again (the account already
// logged): the publication stops at once (the listener closed) and the journal says why; the program tries
// again after its delay, refused while the server refuses, and publishes again once a login is accepted.
TEST_F(PublicationProgramme, ALoginRefusedAfterAReconnectionOrderStopsThePublicationUntilOneIsAccepted) {
    DemarrerPair();
    Serveur.setProcessEnvironment(Environnement);
    Serveur.start(QStringLiteral(TV_PROGRAMME), {});
    ASSERT_TRUE(Serveur.waitForStarted(PlafondBorne(attente_essais::kPlafondMs)));
    ASSERT_TRUE(Attendre("de BaseChargee \xC3\xA0 EnEdition", 1, kPlafondDemarrage)) << Journal;
    ASSERT_TRUE(
        Attendre("Journal : Publication d\xC3\xA9marr\xC3\xA9"
                 "e"))
        << Journal;
    const auto repond = [this](bool Attendu) {
        return JusquA([&] {
            return (Get(PortHttp, "/", false).find("Universit\xE9 de D\xE9monstration") !=
                    std::string::npos) == Attendu;
        });
    };
    ASSERT_TRUE(repond(true));

    ASSERT_EQ(CommandePairControle(PortControle, "login HWK 1 0").rfind("ok", 0), 0u);
    ASSERT_EQ(CommandePairControle(PortControle, "reconnexion").rfind("ok", 0), 0u);
    ASSERT_TRUE(
        Attendre("Journal : Login refus\xC3\xA9 par le serveur de donn\xC3\xA9"
                 "es : r\xC3\xA9ponse 1 (\xC3\xA9tat EnEdition)"))
        << Journal;
    ASSERT_TRUE(
        Attendre("Journal : Publication arr\xC3\xAAt\xC3\xA9"
                 "e : login refus\xC3\xA9 (r\xC3\xA9ponse 1)"))
        << Journal;
    ASSERT_TRUE(Attendre("de EnEdition \xC3\xA0 EnCoursDeSaisieDuLogin")) << Journal;
    EXPECT_TRUE(repond(false));
    EXPECT_EQ(Journal.find("ponse de login 1 ignor"), std::string::npos) << Journal;
    // Tried again after the delay, refused again: the login of the next connection.
    ASSERT_TRUE(Attendre("de EnCoursDeLogin \xC3\xA0 EnCoursDeSaisieDuLogin")) << Journal;
    EXPECT_EQ(Serveur.state(), QProcess::Running);

    ASSERT_EQ(CommandePairControle(PortControle, "login HWK 0 0").rfind("ok", 0), 0u);
    ASSERT_TRUE(Attendre("Journal : Publication reprise")) << Journal;
    EXPECT_TRUE(repond(true));
    Serveur.terminate();
    ASSERT_TRUE(Serveur.waitForFinished(PlafondBorne(attente_essais::kPlafondMs)));
    EXPECT_EQ(Serveur.exitCode(), 0);
}

// A server not listening yet: the connection error names its address. A base that cannot be read ends the
// connection at once (the disconnection order sent) and publishes nothing; the next try comes after the
// reconnection delay, not after the silence check. The errors journal gives the cause once; the log's lines
// of the tries come once within their minute.
TEST_F(PublicationProgramme, ARefusedBaseEndsTheConnectionAndIsTriedAgainAfterTheDelay) {
    const std::string transcript = (Dossier->Chemin / "transcript.jsonl").string();
    ArgumentsPair = {"--transcript", QString::fromStdString(transcript)};
    // The disconnection orders the peer received.
    const auto deconnexions = [&transcript] {
        std::ifstream f(transcript);
        int n = 0;
        for (std::string ligne; std::getline(f, ligne);)
            if (ligne.find("\"recu\"") != std::string::npos &&
                ligne.find("CM_DECONNEXION") != std::string::npos)
                ++n;
        return n;
    };
    std::ifstream entree(TV_ECHANTILLON "/DEMO.flux", std::ios::binary);
    std::string flux((std::istreambuf_iterator<char>(entree)), std::istreambuf_iterator<char>());
    ASSERT_GT(flux.size(), 1000u);
    flux.resize(flux.size() / 2);
    const auto abime = Dossier->Chemin / "DEMO.flux";
    std::ofstream(abime, std::ios::binary) << flux;
    // Started before the server listens: the connection error names the server's address.
    Serveur.setProcessEnvironment(Environnement);
    Serveur.start(QStringLiteral(TV_PROGRAMME), {});
    ASSERT_TRUE(Serveur.waitForStarted(PlafondBorne(attente_essais::kPlafondMs)));
    ASSERT_TRUE(Attendre("Erreur de connexion avec le serveur '127.0.0.1:")) << Journal;
    DemarrerPair(QString::fromStdString(abime.string()));
    ASSERT_TRUE(Attendre("de EnCoursDeChargementBase \xC3\xA0 SuspendreRechercheControleur")) << Journal;
    // The order is sent as the state changes; the peer reads it after (asked again until it has).
    std::string r;
    JusquA(
        [&] { return (r = CommandePairControle(PortControle, "recu CM_DECONNEXION")).rfind("ok", 0) == 0; });
    const std::vector<std::uint8_t> deconnexion = OctetsRecus(r);
    ASSERT_EQ(deconnexion.size(), 16u) << r;
    EXPECT_EQ(deconnexion[0], 3);  // MDA_ArretFonctionServeur
    // Tried again after the one-second delay (the silence check is ten seconds here), refused again, and
    // again.
    ASSERT_TRUE(JusquA([&] { return deconnexions() >= 3; })) << Journal;
    Serveur.waitForReadyRead(200);
    Journal += Serveur.readAllStandardError().toStdString();
    EXPECT_EQ(Journal.find("ne r\xC3\xA9pond plus"), std::string::npos) << Journal;
    EXPECT_EQ(Journal.find("EnEdition"), std::string::npos) << Journal;
    // Within the minute, each line of a try once: the state change, the message and the cause.
    const auto fois = [this](const std::string& Texte) {
        int n = 0;
        for (std::size_t p = 0; (p = Journal.find(Texte, p)) != std::string::npos; p += Texte.size())
            ++n;
        return n;
    };
    EXPECT_EQ(fois("de EnCoursDeChargementBase \xC3\xA0 SuspendreRechercheControleur"), 1) << Journal;
    EXPECT_EQ(fois("[message] La base re\xC3\xA7ue du serveur n'a pas pu \xC3\xAAtre lue"), 1) << Journal;
    EXPECT_EQ(fois("Journal : Liaison avec le serveur de donn\xC3\xA9"
                   "es perdue : base re\xC3\xA7ue illisible"),
              1)
        << Journal;
    Serveur.terminate();
    ASSERT_TRUE(Serveur.waitForFinished(PlafondBorne(attente_essais::kPlafondMs)));
    EXPECT_EQ(Serveur.exitCode(), 0);
    // At the end, the counts of the lines left out.
    Journal += Serveur.readAllStandardError().toStdString();
    EXPECT_NE(Journal.find("de EnCoursDeChargementBase \xC3\xA0 SuspendreRechercheControleur : "),
              std::string::npos)
        << Journal;
    EXPECT_NE(Journal.find("ligne(s) semblable(s) omise(s) en une minute"), std::string::npos) << Journal;
}

// A base with a record the replica refuses (one .RLC record whose course does not exist): headless, the
// machine setting AccepterArticlesRefuses answers the question. At 1 (its default, here written) the base is
// published without the record; at 0 it is not published, the journal saying so and why, and the connection
// ends as for a base that cannot be read.
TEST_F(PublicationProgramme, TheSettingAnswersTheQuestionOnARefusedRecord) {
    DemarrerPair(QStringLiteral(TV_ECHANTILLON "/refus/DEMO.flux"));
    for (const int accepter : {1, 0}) {
        SCOPED_TRACE(accepter);
        Journal.clear();
        EcrireReglages(10);
        std::ofstream(Dossier->Chemin / "machine" / "Reglages.ini", std::ios::app)
            << "Ombrelys\\Reseau\\AccepterArticlesRefuses=" << accepter << "\n";
        Serveur.setProcessEnvironment(Environnement);
        Serveur.start(QStringLiteral(TV_PROGRAMME), {});
        ASSERT_TRUE(Serveur.waitForStarted(PlafondBorne(attente_essais::kPlafondMs)));
        ASSERT_TRUE(Attendre(".RLC n'ont pas pu \xC3\xAAtre charg\xC3\xA9s. Voulez-vous")) << Journal;
        ASSERT_TRUE(Attendre("1 article(s) refus\xC3\xA9(s) : table .RLC")) << Journal;
        if (accepter == 1) {
            ASSERT_TRUE(Attendre("de BaseChargee \xC3\xA0 EnEdition", 1, kPlafondDemarrage)) << Journal;
            EXPECT_NE(Journal.find(" -> Oui (AccepterArticlesRefuses)"), std::string::npos) << Journal;
        } else {
            ASSERT_TRUE(
                Attendre("elle n'est pas publi\xC3\xA9"
                         "e. Des articles de la table .RLC ont \xC3\xA9t\xC3\xA9 refus\xC3\xA9s et la "
                         "lecture n'a pas \xC3\xA9t\xC3\xA9 poursuivie (Non, AccepterArticlesRefuses)."))
                << Journal;
            EXPECT_NE(Journal.find(" -> Non (AccepterArticlesRefuses)"), std::string::npos) << Journal;
            ASSERT_TRUE(Attendre("de EnCoursDeChargementBase \xC3\xA0 SuspendreRechercheControleur"))
                << Journal;
            EXPECT_EQ(Journal.find("EnEdition"), std::string::npos) << Journal;
        }
        Serveur.terminate();
        ASSERT_TRUE(Serveur.waitForFinished(PlafondBorne(attente_essais::kPlafondMs)));
        EXPECT_EQ(Serveur.exitCode(), 0);
    }
}

// Publication marks the published planning in service: the server-profile record of the profile the login
// connected to goes back to the server with its in-service flag set.
TEST_F(PublicationProgramme, PublishingSendsTheProfileMarkedInService) {
    const std::string transcript = (Dossier->Chemin / "transcript.jsonl").string();
    ArgumentsPair = {"--transcript", QString::fromStdString(transcript)};
    DemarrerPair();
    Serveur.setProcessEnvironment(Environnement);
    Serveur.start(QStringLiteral(TV_PROGRAMME), {});
    ASSERT_TRUE(Serveur.waitForStarted(PlafondBorne(attente_essais::kPlafondMs)));
    ASSERT_TRUE(Attendre("de BaseChargee \xC3\xA0 EnEdition", 1, kPlafondDemarrage)) << Journal;
    bool envoye = false;
    for (int i = 0; i < 50 && !envoye; ++i) {
        std::ifstream f(transcript);
        for (std::string ligne; std::getline(f, ligne);)
            if (ligne.find("\"recu\"") != std::string::npos &&
                ligne.find("CM_MODIFIER_PROFIL_SRV") != std::string::npos)
                envoye = true;
        if (!envoye) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(envoye) << Journal;
    Serveur.terminate();
    ASSERT_TRUE(Serveur.waitForFinished(PlafondBorne(attente_essais::kPlafondMs)));
    EXPECT_EQ(Serveur.exitCode(), 0);
}

// Another client takes the exclusive mode and releases it validated: the whole base is asked again and read
// (the state goes back through BaseChargee), and publication goes on.
TEST_F(PublicationProgramme, AValidatedReleaseOfAnotherClientsExclusiveModeReadsTheBaseAgain) {
    DemarrerPair();
    Serveur.setProcessEnvironment(Environnement);
    Serveur.start(QStringLiteral(TV_PROGRAMME), {});
    ASSERT_TRUE(Serveur.waitForStarted(PlafondBorne(attente_essais::kPlafondMs)));
    ASSERT_TRUE(Attendre("de BaseChargee \xC3\xA0 EnEdition", 1, kPlafondDemarrage)) << Journal;
    ASSERT_EQ(CommandePairControle(PortControle, "mode_exclusif 3 1 0 0 4242 Poste de Jean").rfind("ok", 0),
              0u);
    ASSERT_EQ(CommandePairControle(PortControle, "mode_exclusif 3 0 1 0 4242 Poste de Jean").rfind("ok", 0),
              0u);
    ASSERT_TRUE(Attendre("de BaseChargee \xC3\xA0 EnEdition", 2, kPlafondDemarrage)) << Journal;
    EXPECT_NE(Get(PortHttp, "/", false).find("Universit\xE9 de D\xE9monstration"), std::string::npos);
    Serveur.terminate();
    ASSERT_TRUE(Serveur.waitForFinished(PlafondBorne(attente_essais::kPlafondMs)));
    EXPECT_EQ(Serveur.exitCode(), 0);
}

// The sample base with one byte damaged: the node number of the first space's publication folder (node 19,
// parent 0, named "Espace"; its network row found in the stream) made 0, which puts that folder among its own
// children. The base loads and publishes; the
// folder is left out (and logged), so the teachers' space is not published and answers the empty
// parameters, and every space answers FonctionParametres.
TEST_F(PublicationProgramme, ALoopInThePublicationTreeIsLeftOutAndEverySpaceAnswers) {
    std::ifstream source(TV_ECHANTILLON "/DEMO.flux", std::ios::binary);
    std::string flux((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    // The row's node number, parent and name (a length byte and the text) as the stream holds them.
    const std::string ligne = std::string("\x13\0\0\0\0\0\0\0\x06", 9) + "Espace";
    const std::size_t kNumeroPremierEspace = flux.find(ligne);
    ASSERT_NE(kNumeroPremierEspace, std::string::npos);
    ASSERT_EQ(flux.find(ligne, kNumeroPremierEspace + 1), std::string::npos);
    flux[kNumeroPremierEspace] = '\0';
    const auto abimee = Dossier->Chemin / "DEMO.flux";
    std::ofstream(abimee, std::ios::binary) << flux;
    DemarrerPair(QString::fromStdString(abimee.string()));
    Serveur.setProcessEnvironment(Environnement);
    Serveur.start(QStringLiteral(TV_PROGRAMME), {});
    ASSERT_TRUE(Serveur.waitForStarted(PlafondBorne(attente_essais::kPlafondMs)));
    ASSERT_TRUE(Attendre("de BaseChargee \xC3\xA0 EnEdition", 1, kPlafondDemarrage)) << Journal;
    // The listener opens just after the state changed; its line says it is open.
    ASSERT_TRUE(Attendre("ServeurHttp : publication en cours")) << Journal;

    for (int espace = 0; espace <= 4; ++espace) {
        std::string session = "0";
        const std::string r = AppelerFonction(
            PortHttp, "FonctionParametres",
            "<FonctionParametres><Espace G=\"" + std::to_string(espace) + "\"/></FonctionParametres>",
            session, "0");
        EXPECT_NE(r.find("<FonctionParametresReponse"), std::string::npos) << espace << "\n" << r;
        // Every space but the teachers' is published (their folder is gone).
        const bool publie = espace != 0;
        EXPECT_EQ(r.find("<ParametreGeneral>") != std::string::npos, publie) << espace << "\n" << r;
    }
    EXPECT_EQ(Serveur.state(), QProcess::Running);
    ASSERT_TRUE(Attendre("n\xC5\x93ud 0 (parent 0, nom \"Espace\") hors de l'arbre")) << Journal;
    EXPECT_NE(Get(PortHttp, "/", false).find("Universit\xE9 de D\xE9monstration"), std::string::npos);

    Serveur.terminate();
    ASSERT_TRUE(Serveur.waitForFinished(PlafondBorne(attente_essais::kPlafondMs)));
    EXPECT_EQ(Serveur.exitCode(), 0);
}

// A refused server version, at the first connection (the host record right after the connection number, or
// only when asked) or at a reconnection (the version asked again, in both modes): the connection is never
// accepted, the login never asked, and the unattended program ends at once with exit code 1 (not after the
// silence check, ten seconds here), the cause sent to the server and given in the errors journal. A host
// record of a refused version sent after the connection was accepted ends it the same way.
TEST_F(PublicationProgramme, ARefusedVersionEndsTheRunAtOnceWithoutALogin) {
    const struct {
        const char* Nom;
        std::vector<std::string> Avant;  // peer commands before the program starts
        const char* Etape;               // the trace line to wait for before the refusal
        std::vector<std::string> Apres;  // peer commands that refuse then
        int Acceptations;                // "à ConnexionServeurPrete" lines expected
    } cas[] = {
        {"host a l'ident", {"version 6.0.8.2"}, nullptr, {}, 0},
        {"host seulement sur demande", {"host_ident 0", "version 6.0.8.2"}, nullptr, {}, 0},
        // Refused once the publication has started (its server profile updated: the line of the base).
        {"host refuse plus tard", {"host_ident 0"}, "base : DEMO", {"host 6.0.8.2"}, 1},
        {"host a l'ident refuse plus tard", {}, "base : DEMO", {"host 6.0.8.2"}, 1},
        {"reconnexion", {}, "de BaseChargee \xC3\xA0 EnEdition", {"version 6.0.8.2", "fermer"}, 1},
        {"reconnexion, host seulement sur demande",
         {"host_ident 0"},
         "de BaseChargee \xC3\xA0 EnEdition",
         {"version 6.0.8.2", "fermer"},
         1},
    };
    int fins = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        Journal.clear();
        DemarrerPair();
        for (const std::string& l : c.Avant)
            ASSERT_EQ(CommandePairControle(PortControle, l).rfind("ok", 0), 0u) << l;
        Serveur.setProcessEnvironment(Environnement);
        Serveur.start(QStringLiteral(TV_PROGRAMME), {});
        ASSERT_TRUE(Serveur.waitForStarted(PlafondBorne(attente_essais::kPlafondMs)));
        if (c.Etape != nullptr) ASSERT_TRUE(Attendre(c.Etape)) << Journal;
        for (const std::string& l : c.Apres)
            ASSERT_EQ(CommandePairControle(PortControle, l).rfind("ok", 0), 0u) << l;
        ASSERT_TRUE(Serveur.waitForFinished(PlafondBorne(attente_essais::kPlafondMs))) << Journal;
        Journal += Serveur.readAllStandardError().toStdString();
        EXPECT_EQ(Serveur.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Serveur.exitCode(), 1) << Journal;
        std::size_t acceptations = 0;
        for (std::size_t p = 0; (p = Journal.find("\xC3\xA0 ConnexionServeurPrete", p)) != std::string::npos;
             ++p)
            ++acceptations;
        EXPECT_EQ(acceptations, static_cast<std::size_t>(c.Acceptations)) << Journal;
        EXPECT_EQ(Journal.find("ne r\xC3\xA9pond plus"), std::string::npos) << Journal;
        // The program has sent the cause before it ended; the peer may read it after this question comes:
        // asked again until it has (bounded).
        std::string deconnexion;
        JusquA([&] {
            return (deconnexion = CommandePairControle(PortControle, "recu CM_DECONNEXION")).rfind("ok", 0) ==
                   0;
        });
        const std::vector<std::uint8_t> cause = OctetsRecus(deconnexion);
        ASSERT_EQ(cause.size(), 16u) << deconnexion;
        EXPECT_EQ(cause[0], 4);  // MDA_VersionsIncompatibles
        // The errors journal gives the cause of the end (CP1252), once more for each run.
        std::string erreurs;
        for (const auto& f :
             std::filesystem::directory_iterator(Dossier->Chemin / "bin" / "journaux" / "Erreurs")) {
            std::ifstream entree(f.path(), std::ios::binary);
            erreurs.append(std::istreambuf_iterator<char>(entree), std::istreambuf_iterator<char>());
        }
        ++fins;
        const std::string ligne =
            "Arr\xEAt du programme : version du serveur refus\xE9"
            "e (6.0.8.2)";
        int vues = 0;
        for (std::size_t p = 0; (p = erreurs.find(ligne, p)) != std::string::npos; p += ligne.size())
            ++vues;
        EXPECT_EQ(vues, fins) << erreurs;
        EXPECT_NE(erreurs.find("Liaison avec le serveur de donn\xE9"
                               "es perdue : version du serveur refus\xE9"
                               "e (6.0.8.2)"),
                  std::string::npos)
            << erreurs;
        Pair.kill();
        Pair.waitForFinished(PlafondBorne(attente_essais::kPlafondMs));
    }
}

// The HTTP port held by another program when publication starts: the unattended program ends with exit code 1
// and the message naming the port, so that the service manager starts it again.
TEST_F(PublicationProgramme, APortHeldByAnotherProgramEndsTheUnattendedRun) {
    // Beside the test's reservation of the port, as another program's listener binds it.
    const int occupant = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(occupant, 0);
    const int oui = 1;
    ASSERT_EQ(::setsockopt(occupant, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui), 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_ANY);
    adresse.sin_port = htons(PortHttp);
    ASSERT_EQ(::bind(occupant, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    ASSERT_EQ(::listen(occupant, 1), 0);
    struct Fermer {
        int s;
        ~Fermer() { ::close(s); }
    } fermer{occupant};
    DemarrerPair();
    Serveur.setProcessEnvironment(Environnement);
    Serveur.start(QStringLiteral(TV_PROGRAMME), {});
    ASSERT_TRUE(Serveur.waitForStarted(PlafondBorne(attente_essais::kPlafondMs)));
    ASSERT_TRUE(Serveur.waitForFinished(PlafondBorne(60000))) << Journal;
    Journal += Serveur.readAllStandardError().toStdString();
    EXPECT_EQ(Serveur.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Serveur.exitCode(), 1) << Journal;
    EXPECT_NE(Journal.find("Le port HTTP " + std::to_string(PortHttp) +
                           " est utilis\xC3\xA9 par une autre application."),
              std::string::npos)
        << Journal;
}

// A guest login refused for good: the program ends with exit code 1 without publishing anything.
class RefusProgramme : public PublicationProgramme, public testing::WithParamInterface<const char*> {};

TEST_P(RefusProgramme, EndsTheProgramWithAFailure) {
    DemarrerPair();
    ASSERT_EQ(CommandePairControle(PortControle, GetParam()).rfind("ok", 0), 0u);
    Serveur.setProcessEnvironment(Environnement);
    Serveur.start(QStringLiteral(TV_PROGRAMME), {});
    ASSERT_TRUE(Serveur.waitForStarted(PlafondBorne(attente_essais::kPlafondMs)));
    ASSERT_TRUE(Serveur.waitForFinished(PlafondBorne(attente_essais::kPlafondMs)));
    Journal += Serveur.readAllStandardError().toStdString();
    EXPECT_EQ(Serveur.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(Serveur.exitCode(), 0) << Journal;
    EXPECT_EQ(Journal.find("EnEdition"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Refus, RefusProgramme, testing::Values("login HWK 3 6"));

}  // namespace

// What the journals say, event by event, headless and with the window (offscreen, the probe acting as the
// user: "sonde_fenetre --verrou" logs in as the supervisor through the login dialog, answers "Non" to the
// program's questions and stops the publication by its button; "--annuler" cancels the login dialog): the
// lines of the daily journal "Erreurs" (without their time) and the journal lines and messages of the
// standard error stream, exactly, in order; with the window, the message boxes the user read (the probe's
// lines). The ports are written <http> and <pair>, and the counts of lines left out <n> (they depend on how
// many tries the run made). A row's first wait after the start covers the whole start (the connection, the
// login, the base read, with the window offscreen: minutes under the sanitizers on busy cores,
// kPlafondDemarrage); every later wait is capped at a minute. A failed row writes what the program and the
// test peer did (RapporterExecution, under the row's name). The program starts with the default disposition
// of the signals that stop it (SignauxParDefaut), so that the rows stopped by SIGHUP or SIGINT hold under
// nohup or in a shell's background job.
class JournauxProgramme : public PublicationProgramme {
  protected:
    // Reads both streams until one holds Texte (the standard error, or the probe's lines) or the program
    // ends (a minute at most).
    bool AttendreLigne(const std::string& Texte, int PlafondMs = attente_essais::kPlafondMs) {
        NoterEtape(Cas + (Cas.empty() ? "" : ": ") + "waiting for \"" + Texte + "\" on either stream");
        return Jusqua(
            [&] {
                return Journal.find(Texte) != std::string::npos || Sonde.find(Texte) != std::string::npos;
            },
            PlafondMs);
    }
    // Reads both streams until Condition holds or the program ends (a minute at most, unless told).
    bool Jusqua(const std::function<bool()>& Condition, int PlafondMs = attente_essais::kPlafondMs) {
        const QDeadlineTimer limite(PlafondBorne(PlafondMs));
        while (!Condition() && !limite.hasExpired() && Serveur.state() == QProcess::Running) {
            Serveur.waitForReadyRead(100);
            Lire();
        }
        Lire();
        return Condition();
    }
    void Lire() {
        Journal += Serveur.readAllStandardError().toStdString();
        Sonde += Serveur.readAllStandardOutput().toStdString();
    }
    // A command to the probe (--verrou); true once it answered with its state line (a line that begins with
    // "etat ": a box's line names the state too).
    bool Piloter(const std::string& Commande) {
        const std::size_t debut = Sonde.size();
        NoterEtape(Cas + (Cas.empty() ? "" : ": ") + "the probe's answer to \"" + Commande + "\"");
        Serveur.write(QByteArray::fromStdString(Commande + "\n"));
        const auto repondu = [&] {
            for (std::size_t p = debut; (p = Sonde.find("etat ", p)) != std::string::npos; ++p)
                if ((p == 0 || Sonde[p - 1] == '\n') && Sonde.find('\n', p) != std::string::npos) return true;
            return false;
        };
        const QDeadlineTimer limite(PlafondBorne(attente_essais::kPlafondMs));
        while (!repondu() && !limite.hasExpired() && Serveur.state() == QProcess::Running) {
            Serveur.waitForReadyRead(100);
            Lire();
        }
        return repondu();
    }
    std::string Normaliser(std::string Ligne) const {
        for (const auto& [port, nom] : {std::pair{PortHttp, "<http>"}, std::pair{PortPair, "<pair>"}})
            for (std::size_t p; (p = Ligne.find(std::to_string(port))) != std::string::npos;)
                Ligne.replace(p, std::to_string(port).size(), nom);
        const std::string omises = " ligne(s) semblable(s) omise(s)";
        if (const auto o = Ligne.find(omises); o != std::string::npos) {
            const auto debut = Ligne.rfind(" : ", o);
            Ligne.replace(debut + 3, o - debut - 3, "<n>");
        }
        return Ligne;
    }
    // The journal's lines (UTF-8), without their time.
    std::vector<std::string> Erreurs() {
        std::vector<std::string> lignes;
        const auto dossier = Dossier->Chemin / "bin" / "journaux" / "Erreurs";
        if (!std::filesystem::exists(dossier)) return lignes;
        for (const auto& f : std::filesystem::directory_iterator(dossier)) {
            std::ifstream entree(f.path(), std::ios::binary);
            for (std::string l; std::getline(entree, l);) {
                if (!l.empty() && l.back() == '\r') l.pop_back();
                std::string utf8;
                for (const unsigned char c : l.substr(l.find(" | ") + 3)) {
                    if (c < 0x80) {
                        utf8 += static_cast<char>(c);
                    } else {
                        utf8 += static_cast<char>(0xC0 | (c >> 6));
                        utf8 += static_cast<char>(0x80 | (c & 0x3F));
                    }
                }
                lignes.push_back(Normaliser(utf8));
            }
        }
        return lignes;
    }
    // The lines of Flux that begin with one of Debuts (a message of two lines, CR LF inside, is one).
    std::vector<std::string> Lignes(const std::string& Flux,
                                    std::initializer_list<const char*> Debuts) const {
        std::vector<std::string> lignes;
        std::istringstream entree(Flux);
        for (std::string l; std::getline(entree, l);) {
            for (std::string suite; !l.empty() && l.back() == '\r' && std::getline(entree, suite);)
                l = l.substr(0, l.size() - 1) + " " + suite;
            for (const char* debut : Debuts)
                if (l.rfind(debut, 0) == 0) lignes.push_back(Normaliser(l));
        }
        return lignes;
    }
    // The standard error's journal lines and messages (not the state trace).
    std::vector<std::string> Sortie() const {
        return Lignes(Journal, {"Journal : ", "ServeurHttp : ", "[message] ", "Lecture de la base"});
    }
    // The message boxes the probe read (without the connection state then, which the box may show before or
    // after the state machine's step), and its answers.
    std::vector<std::string> Boites() const {
        std::vector<std::string> lignes = Lignes(Sonde, {"boite", "reponse "});
        for (std::string& l : lignes)
            if (const auto e = l.find(" | etat "); e != std::string::npos)
                l.erase(e, l.find(" | ", e + 3) - e);
        return lignes;
    }
};

TEST_F(JournauxProgramme, EachEventIsJournaledOnceWhenItHappens) {
    const std::string publie[] = {"ServeurHttp : publication en cours",
                                  "ServeurHttp : titre : TORVENDALIQUE.net - base publi\xC3\xA9"
                                  "e",
                                  "ServeurHttp : base : DEMO",
                                  "Journal : Publication d\xC3\xA9marr\xC3\xA9"
                                  "e"};
    const std::string arrete[] = {
        "ServeurHttp : publication arr\xC3\xAAt\xC3\xA9"
        "e",
        "ServeurHttp : titre : TORVENDALIQUE.net - service arr\xC3\xAAt\xC3\xA9"};
    // The expected lines of a run: its exit code, the journal "Erreurs", the standard error, and (with the
    // window) the boxes.
    struct TAttendu {
        int Code;
        std::vector<std::string> Erreurs, Sortie, Boites{};
    };
    struct TCas {
        const char* Nom;
        const char* Port = nullptr;        // the settings' HTTP port; nullptr: the free one
        bool PortTenu = false;             // another program listens on it
        const char* Base = "DEMO.flux";    // the peer's base; nullptr: no peer (the server down)
        const char* Reglage = nullptr;     // a machine setting added
        const char* Avant = nullptr;       // to the peer before the start
        const char* Pilote = nullptr;      // to the probe once published (with the window)
        const char* Commande = nullptr;    // to the peer once published
        bool TuerPair = false;             // the peer killed once published
        const char* Fin = nullptr;         // the line after which the run is stopped (or ends by itself)
        const char* FinFenetre = nullptr;  // the same with the window (a box's line too); nullptr: Fin
        const char* Sonde = "--verrou";    // how the probe acts with the window
        int Signal = SIGTERM;              // how a run that does not end by itself is stopped
        bool Quitte = false;               // the run ends by itself with exit code 0 (the user quits)
        std::optional<TAttendu> SansFenetre, Fenetre;  // the modes it runs in
    };
    const std::string refus = "Des articles de la table .RLC";
    const std::vector<std::string> demarrage = {publie[0], publie[1], publie[2], publie[3]};
    const auto suite = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::string portInvalide =
        "Le port HTTP \"99999\" n'est pas valide : pas un port de 1 \xC3\xA0 65535.";
    // The value refused as the file is read: named, the default kept, the publication not started.
    const std::string portRefuse =
        "ServeurHttp : parametreNet.txt : " + portInvalide +
        " Valeur par d\xC3\xA9"
        "faut 80 gard\xC3\xA9"
        "e ; la publication ne d\xC3\xA9marre pas tant qu'un port n'est pas saisi.";
    const std::string ecoute =
        "ServeurHttp : Impossible d'\xC3\xA9"
        "couter sur 0.0.0.0:<http> : The bound address is already in use";
    const std::string portTenu = "Le port HTTP <http> est utilis\xC3\xA9 par une autre application.";
    const std::string perdue =
        "Journal : Liaison avec le serveur de donn\xC3\xA9"
        "es perdue : ";
    const std::string arretee =
        "Journal : Publication arr\xC3\xAAt\xC3\xA9"
        "e : ";
    const std::string fin = "Journal : Arr\xC3\xAAt du programme : ";
    const std::string adresse =
        "adresse refus\xC3\xA9"
        "e par le serveur";
    const std::string adresseRefusee =
        "L'adresse IP de ce serveur Http n'est pas autoris\xC3\xA9"
        "e par le serveur de donn\xC3\xA9"
        "es.";
    const std::string omises = " : <n> ligne(s) semblable(s) omise(s) en une minute";
    // The read of the base with its refused record, answered "Non" by Qui (the setting, or the operator).
    const auto lectureRefusee = [&refus](const std::string& Qui) {
        return std::vector<std::string>{
            "Journal : Article refus\xC3\xA9 : table .RLC, article 752 : LireArticle .RLC : Erreur de "
            "convertion : "
            "Export TNetRelationCours : Impossible d'acc\xC3\xA9"
            "der au cours",
            "Journal : 1 article(s) refus\xC3\xA9(s) : table .RLC",
            "Journal : " + refus +
                " n'ont pas pu \xC3\xAAtre charg\xC3\xA9s. Voulez-vous poursuivre la lecture de "
                "la base sans ces articles ? -> Non (" +
                Qui + ")"};
    };
    const auto nonLue = [&refus](const std::string& Qui) {
        return "La base re\xC3\xA7ue du serveur n'a pas pu \xC3\xAAtre lue : elle n'est pas publi\xC3\xA9"
               "e. " +
               refus +
               " ont \xC3\xA9t\xC3\xA9 refus\xC3\xA9s et la lecture n'a pas \xC3\xA9t\xC3\xA9 "
               "poursuivie (Non, " +
               Qui + ").";
    };
    const std::string reglage = "AccepterArticlesRefuses", operateur = "r\xC3\xA9ponse \xC3\xA0 la question";
    const std::vector<std::string> lecture = lectureRefusee(reglage);
    const std::string illisible = nonLue(reglage);
    const std::string abandon = perdue +
                                "lecture de la base abandonn\xC3\xA9"
                                "e (articles refus\xC3\xA9s)";
    const std::string lectureImpossible =
        "Lecture de la base impossible : TNetFichier.Lire : Erreur de lecture";
    const std::string boite = "boite Information - TORVENDALIQUE 2008 | &Fermer | ";
    const std::string interrompue =
        "La connexion avec le serveur de donn\xC3\xA9"
        "es est interrompue.";
    const std::string loginRefuse =
        "Journal : Login refus\xC3\xA9 par le serveur de donn\xC3\xA9"
        "es : r\xC3\xA9ponse 5 (\xC3\xA9tat EnCoursDeLogin)";
    const std::string refuseArret =
        "[message] Le serveur de donn\xC3\xA9"
        "es refuse ce serveur Http : arr\xC3\xAAt.";
    const std::string parUtilisateur = "arr\xC3\xAAt demand\xC3\xA9 par l'utilisateur";
    // With the window, the program's end while publishing says the stop before its last line, as the
    // headless run's "publication arrêtée" does.
    const std::string parLaFin = arretee + "arr\xC3\xAAt du programme";
    const std::string erreurConnexion = "Erreur de connexion avec le serveur '127.0.0.1:<pair>'.";
    const std::string suspendue = "de SuspendreRechercheControleur \xC3\xA0 RechercheControleurSuspendue";
    const TCas cas[] = {
        // Publication never starts: the reason, the end, and no "Publication démarrée".
        {.Nom = "port invalide",
         .Port = "99999",
         .Fin = "Arr\xC3\xAAt du programme",
         .FinFenetre = "| Le port HTTP",
         .SansFenetre = TAttendu{1, {portRefuse, fin + portInvalide}, {portRefuse, fin + portInvalide}},
         // With the window: the value refused as the file is read, then the start of publication, which
         // shows why.
         .Fenetre = TAttendu{0,
                             {portRefuse, "ServeurHttp : " + portInvalide},
                             {portRefuse, "ServeurHttp : " + portInvalide},
                             {boite + portInvalide + " | oui"}}},
        {.Nom = "port tenu",
         .PortTenu = true,
         .Fin = "Arr\xC3\xAAt du programme",
         .FinFenetre = "| Choisissez un autre port",
         .SansFenetre =
             TAttendu{1,
                      {ecoute, "ServeurHttp : base : DEMO", fin + portTenu},
                      {ecoute,
                       "[message] " + portTenu +
                           " : Choisissez un autre port dans les param\xC3\xA8tres de publication, "
                           "puis publiez la base \xC3\xA0 nouveau.",
                       "ServeurHttp : base : DEMO", fin + portTenu}},
         .Fenetre =
             TAttendu{0,
                      {ecoute},
                      {ecoute},
                      {boite + "Choisissez un autre port dans les param\xC3\xA8tres de publication, puis "
                               "publiez la base \xC3\xA0 nouveau. | oui"}}},
        // Started, then stopped by the end of the program (the listener closed). With the window, the start
        // is the first line of the journals.
        {.Nom = "publication",
         .Fin = "Publication d\xC3\xA9marr\xC3\xA9",
         .SansFenetre =
             TAttendu{0, suite(demarrage, {arrete[0], arrete[1]}), suite(demarrage, {arrete[0], arrete[1]})},
         .Fenetre = TAttendu{0, {publie[3], parLaFin}, {publie[3], parLaFin}}},
        // Ctrl+C in a terminal: the end says so.
        {.Nom = "publication (Ctrl+C)",
         .Fin = "Publication d\xC3\xA9marr\xC3\xA9",
         .Signal = SIGINT,
         .SansFenetre =
             TAttendu{0, suite(demarrage, {arrete[0], arrete[1]}), suite(demarrage, {arrete[0], arrete[1]})}},
        // The terminal or the session that started it gone (SIGHUP): an end in order too, which says so.
        {.Nom = "publication (SIGHUP)",
         .Fin = "Publication d\xC3\xA9marr\xC3\xA9",
         .Signal = SIGHUP,
         .SansFenetre =
             TAttendu{0, suite(demarrage, {arrete[0], arrete[1]}), suite(demarrage, {arrete[0], arrete[1]})}},
        {.Nom = "liaison perdue",
         .TuerPair = true,
         .Fin = "Publication arr\xC3\xAAt\xC3\xA9"
                "e : ",
         .SansFenetre = TAttendu{0,
                                 suite(demarrage, {perdue + "liaison interrompue", arrete[0], arrete[1],
                                                   arretee + "liaison interrompue"}),
                                 suite(demarrage, {"[message] " + interrompue, perdue + "liaison interrompue",
                                                   arrete[0], arrete[1], arretee + "liaison interrompue"})},
         .Fenetre = TAttendu{0,
                             {publie[3], perdue + "liaison interrompue", arretee + "liaison interrompue"},
                             {publie[3], perdue + "liaison interrompue", arretee + "liaison interrompue"},
                             {boite + interrompue + " | oui"}}},
        // The server's order and its close in the same read: the order's cause, once.
        {.Nom = "ordre puis fermeture",
         .Commande = "deconnexion 6",
         .Fin = "Arr\xC3\xAAt du programme",
         .FinFenetre = "Publication arr\xC3\xAAt\xC3\xA9"
                       "e : ",
         .SansFenetre =
             TAttendu{
                 1,
                 suite(demarrage, {perdue + adresse, arrete[0], arrete[1], arretee + adresse, fin + adresse}),
                 suite(demarrage, {perdue + adresse, arrete[0], arrete[1], arretee + adresse,
                                   "[message] " + adresseRefusee, refuseArret, fin + adresse})},
         .Fenetre = TAttendu{0,
                             {publie[3], perdue + adresse, arretee + adresse},
                             {publie[3], perdue + adresse, arretee + adresse},
                             {boite + adresseRefusee + " | oui"}}},
        // The records refused, headless by the setting at each try (each line once, then its count), with
        // the window by the operator's "Non" (the program then waits for its user).
        {.Nom = "base refusee",
         .Base = "refus/DEMO.flux",
         .Reglage = "Ombrelys\\Reseau\\AccepterArticlesRefuses=0",
         .FinFenetre = "Journal : Liaison avec le serveur",
         .SansFenetre =
             TAttendu{
                 0,
                 suite(lecture, {"Journal : " + illisible, abandon, lecture[1] + omises, lecture[0] + omises,
                                 lecture[2] + omises, "Journal : " + illisible + omises, abandon + omises}),
                 suite(lecture, {lectureImpossible, "[message] " + illisible, "Journal : " + illisible,
                                 abandon, lecture[1] + omises, lecture[0] + omises, lecture[2] + omises,
                                 "Journal : " + illisible + omises, abandon + omises,
                                 lectureImpossible + omises, "[message] " + illisible + omises})},
         .Fenetre = TAttendu{0,
                             suite(lectureRefusee(operateur), {"Journal : " + nonLue(operateur), abandon}),
                             suite(lectureRefusee(operateur),
                                   {lectureImpossible, "Journal : " + nonLue(operateur), abandon}),
                             {"boite Confirmation - TORVENDALIQUE 2008 | &Oui &Non | " + refus +
                                  " n'ont pas pu \xC3\xAAtre charg\xC3\xA9s.  | oui",
                              "reponse non", boite + nonLue(operateur) + " | oui"}}},
        // The server down: its message once (then its count, when another try came before the end).
        {.Nom = "panne",
         .Base = nullptr,
         .FinFenetre = suspendue.c_str(),
         .SansFenetre =
             TAttendu{0,
                      {},
                      {"[message] " + erreurConnexion +
                       " V\xC3\xA9rifiez les param\xC3\xA8tres r\xC3\xA9seau de ce poste et l'adresse du "
                       "serveur de donn\xC3\xA9"
                       "es."}},
         .Fenetre = TAttendu{0, {}, {}, {boite + erreurConnexion + " | oui"}}},
        // The guest's login refused for its planning: the message names the code sent.
        {.Nom = "login refuse (groupe inconnu)",
         .Avant = "login HWK 5 0",
         .Fin = "Arr\xC3\xAAt du programme",
         .SansFenetre =
             TAttendu{1,
                      {loginRefuse, perdue + "login refus\xC3\xA9 (r\xC3\xA9ponse 5)",
                       fin + "login refus\xC3\xA9 (r\xC3\xA9ponse 5)"},
                      {loginRefuse,
                       "[message] Acc\xC3\xA8s \xC3\xA0 la base impossible : L'utilisateur HWK n'a pas de "
                       "profil d'utilisation sur le planning D\xC3\xA9monstration. Demandez \xC3\xA0 un "
                       "administrateur de l'affecter \xC3\xA0 ce planning.",
                       perdue + "login refus\xC3\xA9 (r\xC3\xA9ponse 5)", refuseArret,
                       fin + "login refus\xC3\xA9 (r\xC3\xA9ponse 5)"}}},
        // The user stops the publication, then the link is lost: the stop is the user's, and the lost link
        // stops nothing more.
        {.Nom = "arret par l'utilisateur puis liaison perdue",
         .Pilote = "arreter",
         .Commande = "fermer",
         .Fin = suspendue.c_str(),
         .Fenetre = TAttendu{0,
                             {publie[3], arretee + parUtilisateur, perdue + "liaison interrompue"},
                             {publie[3], arretee + parUtilisateur, perdue + "liaison interrompue"},
                             {boite + interrompue + " | oui"}}},
        // The user quits while publishing: the end of the publication, then the end's cause.
        {.Nom = "quitter",
         .Pilote = "quitter",
         .Fin = "Arr\xC3\xAAt du programme",
         .Quitte = true,
         .Fenetre = TAttendu{0,
                             {publie[3], parLaFin,
                              fin + "fen\xC3\xAAtre principale ferm\xC3\xA9"
                                    "e"},
                             {publie[3], parLaFin,
                              fin + "fen\xC3\xAAtre principale ferm\xC3\xA9"
                                    "e"}}},
        // The desktop session ends (a log-out): the session manager's order to end while publishing.
        {.Nom = "fin de session",
         .Pilote = "session fin",
         .Fin = "Arr\xC3\xAAt du programme",
         .Quitte = true,
         .Fenetre = TAttendu{0,
                             {publie[3], parLaFin, fin + "fin de la session du bureau"},
                             {publie[3], parLaFin, fin + "fin de la session du bureau"}}},
        // The user cancels the login dialog: a close of the user's, no lost link.
        {.Nom = "identification annulee",
         .Fin = suspendue.c_str(),
         .Sonde = "--annuler",
         .Fenetre = TAttendu{0, {}, {}, {}}},
    };
    for (const TCas& c : cas)
        for (const bool fenetre : {false, true}) {
            const std::optional<TAttendu>& attendu = fenetre ? c.Fenetre : c.SansFenetre;
            if (!attendu) continue;
            SCOPED_TRACE(std::string(c.Nom) + (fenetre ? " (fen\xC3\xAAtre)" : " (sans fen\xC3\xAAtre)"));
            TearDown();
            SetUp();
            Cas = std::string(c.Nom) + (fenetre ? " (fen\xC3\xAAtre)" : " (sans fen\xC3\xAAtre)");
            Journal.clear();
            Sonde.clear();
            std::ofstream(Dossier->Chemin / "bin" / "parametreNet.txt")
                << "version1.0;STRING:Port:"
                << (c.Port != nullptr ? std::string(c.Port) : std::to_string(PortHttp)) << ";\r\n";
            EcrireReglages(60);
            if (c.Reglage != nullptr)
                std::ofstream(Dossier->Chemin / "machine" / "Reglages.ini", std::ios::app)
                    << c.Reglage << "\n";
            const std::string transcript = (Dossier->Chemin / "transcript.jsonl").string();
            ArgumentsPair = {"--transcript", QString::fromStdString(transcript)};
            if (c.Base != nullptr)
                DemarrerPair(QString::fromStdString(std::string(TV_ECHANTILLON "/") + c.Base));
            if (c.Avant != nullptr) ASSERT_EQ(CommandePairControle(PortControle, c.Avant).rfind("ok", 0), 0u);
            int tenu = -1;
            if (c.PortTenu) {
                // Beside the test's reservation of the port, as another program's listener binds it.
                tenu = ::socket(AF_INET, SOCK_STREAM, 0);
                const int oui = 1;
                ASSERT_EQ(::setsockopt(tenu, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui), 0);
                sockaddr_in a{};
                a.sin_family = AF_INET;
                a.sin_port = htons(PortHttp);
                a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                ASSERT_EQ(::bind(tenu, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
                ASSERT_EQ(::listen(tenu, 1), 0);
            }
            if (fenetre) {
                // The window offscreen, its skin beside it; the probe answers "Non" to the boxes that ask.
                std::filesystem::copy_file(TV_SKIN_FICHIER, Dossier->Chemin / "bin" / "ZRSkin2008.skn");
                Environnement.insert("QT_QPA_PLATFORM", "offscreen");
                Environnement.insert("DISPLAY", ":0");
                Environnement.insert("LSAN_OPTIONS", "suppressions=" TV_LSAN_UI);
                if (std::string(c.Sonde) == "--verrou") Environnement.insert("TV_SONDE_QUESTION", "non");
                Serveur.setProcessEnvironment(Environnement);
                Serveur.start(QStringLiteral(TV_SONDE_FENETRE),
                              std::string(c.Sonde) == "--verrou" ? QStringList{"--verrou", "kxf", "kxf"}
                                                                 : QStringList{QString::fromLatin1(c.Sonde)});
            } else {
                Environnement.remove("DISPLAY");
                Serveur.setProcessEnvironment(Environnement);
                Serveur.start(QStringLiteral(TV_PROGRAMME), {});
            }
            ASSERT_TRUE(Serveur.waitForStarted(PlafondBorne(attente_essais::kPlafondMs)));
            // The first wait covers the start: the base loaded and published, or the row's end when it comes
            // before or without them.
            const bool publiee = c.Commande != nullptr || c.TuerPair || c.Pilote != nullptr;
            if (publiee) {
                ASSERT_TRUE(AttendreLigne("Journal : Publication d\xC3\xA9marr\xC3\xA9", kPlafondDemarrage))
                    << Journal;
                if (c.Pilote != nullptr) ASSERT_TRUE(Piloter(c.Pilote)) << Sonde << Journal;
                if (c.Commande != nullptr)
                    ASSERT_EQ(CommandePairControle(PortControle, c.Commande).rfind("ok", 0), 0u);
                if (c.TuerPair) {
                    Pair.kill();
                    Pair.waitForFinished(PlafondBorne(attente_essais::kPlafondMs));
                }
            }
            const char* finRun = fenetre && c.FinFenetre != nullptr ? c.FinFenetre : c.Fin;
            if (finRun != nullptr) {
                ASSERT_TRUE(AttendreLigne(finRun, publiee ? attente_essais::kPlafondMs : kPlafondDemarrage))
                    << Journal << Sonde;
            } else if (c.Base != nullptr) {
                // Three tries refused: the disconnection orders the peer received.
                const QDeadlineTimer limite(PlafondBorne(kPlafondDemarrage));
                const auto refusees = [&transcript] {
                    std::ifstream f(transcript);
                    int n = 0;
                    for (std::string l; std::getline(f, l);)
                        n += l.find("\"recu\"") != std::string::npos &&
                             l.find("CM_DECONNEXION") != std::string::npos;
                    return n;
                };
                while (refusees() < 3 && !limite.hasExpired()) {
                    Serveur.waitForReadyRead(100);
                    Lire();
                }
                ASSERT_GE(refusees(), 3) << Journal;
            } else {
                // Against nobody: the first try, and the state trace of the next one.
                ASSERT_TRUE(AttendreLigne("de RechercheControleurSuspendue \xC3\xA0 DeconnecteDuControleur",
                                          kPlafondDemarrage))
                    << Journal;
            }
            // With the window, the boxes expected shown too: a box may show before or after the last line.
            if (fenetre) Jusqua([&] { return Boites().size() >= attendu->Boites.size(); });
            // A run that ends by itself (exit code 1) is let end, its cause said when it stopped; the others
            // are stopped by the signal, which their last line gives.
            const bool arrete = attendu->Code == 0 && !c.Quitte && Serveur.state() == QProcess::Running;
            if (arrete) ::kill(static_cast<pid_t>(Serveur.processId()), c.Signal);
            if (Serveur.state() != QProcess::NotRunning)
                ASSERT_TRUE(Serveur.waitForFinished(PlafondBorne(attente_essais::kPlafondMs)));
            Lire();
            if (tenu >= 0) ::close(tenu);
            EXPECT_EQ(Serveur.exitCode(), attendu->Code) << Journal;
            TAttendu attenduFin = *attendu;
            if (arrete)
                for (auto* lignes : {&attenduFin.Erreurs, &attenduFin.Sortie})
                    lignes->push_back(fin + (c.Signal == SIGINT   ? "signal SIGINT re\xC3\xA7u"
                                             : c.Signal == SIGHUP ? "signal SIGHUP re\xC3\xA7u"
                                                                  : "signal SIGTERM re\xC3\xA7u"));
            std::string e, s, b;
            for (const auto& l : Erreurs())
                e += "        \"" + l + "\",\n";
            for (const auto& l : Sortie())
                s += "        \"" + l + "\",\n";
            for (const auto& l : Boites())
                b += "        \"" + l + "\",\n";
            EXPECT_EQ(Erreurs(), attenduFin.Erreurs) << "Erreurs:\n" << e;
            std::vector<std::string> sortie = Sortie();
            // The server down: whether a try came after the first one before the end is the scheduler's.
            if (c.Base == nullptr && sortie.size() == 3 && attendu->Sortie.size() == 1 &&
                sortie[1] == attendu->Sortie[0] + omises)
                sortie.erase(sortie.begin() + 1);
            EXPECT_EQ(sortie, attenduFin.Sortie) << "Sortie:\n" << s;
            if (fenetre) EXPECT_EQ(Boites(), attendu->Boites) << "Boites:\n" << b;
        }
}

namespace {

// A teacher's session of the script client over HTTP in the teachers' space: the parameters, the secure
// identification and authentication with the teacher's password, then calls under the session key, each with
// the next order number.
class TSessionEnseignant {
  public:
    explicit TSessionEnseignant(std::uint16_t Port) : port_(Port) {}

    // Logs in as the teacher of record Numero; true once authenticated.
    bool Authentifier(const std::string& Numero, const std::string& MotDePasse) {
        if (Appeler("FonctionParametres", "<FonctionParametres><Espace G=\"0\"/></FonctionParametres>")
                .empty())
            return false;
        cle3_ = Valeur(dernier_, "ChallengeBis");
        const std::string challenge =
            Valeur(Appeler("FonctionIdentificationSecurise",
                           "<FonctionIdentificationSecurise></FonctionIdentificationSecurise>"),
                   "Challenge");
        const std::string a = Appeler("FonctionAuthentificationSecurise",
                                      "<FonctionAuthentificationSecurise><NumeroRessource T=\"1\"><![CDATA[" +
                                          Numero + "]]></NumeroRessource><Challenge T=\"3\"><![CDATA[" +
                                          ChiffrerChargeSession(challenge, MotDePasse, 1) +
                                          "]]></Challenge></FonctionAuthentificationSecurise>");
        if (a.find("<ISIDENTIFIED T=\"2\"><![CDATA[true]]>") == std::string::npos) return false;
        cle1_ = DechiffrerChargeSession(Valeur(a, "Cle"), MotDePasse, 1);
        return !cle1_.empty();
    }

    // The decoded answer of a call; empty when the call got no answer.
    std::string Appeler(const std::string& Fonction, const std::string& Xml) {
        std::string charge, ordre;
        if (cle1_.empty()) {
            charge = ChiffrerChargeSession(Xml, "", 2);
            ordre = cle3_.empty() ? "0" : ChiffrerChargeSession(std::to_string(++ordre_), cle3_, 1);
        } else {
            ordre = ChiffrerChargeSession(std::to_string(++ordre_), cle1_, 1);
            charge = ChiffrerChargeSession(Xml, cle1_, 2);
        }
        const std::string corps = "espace=0&utilisateur=&nomdefonction=" + Fonction +
                                  "&parametre=" + Encoder(charge) + "&session=" + session_ +
                                  "&numeroordrecommunication=" + Encoder(ordre) + "&cryptage=MD5";
        const std::string r = EchangeHttp(port_,
                                          "POST /appelfonction HTTP/1.0\r\nHost: 127.0.0.1\r\n"
                                          "Content-Type: application/x-www-form-urlencoded\r\n"
                                          "Content-Length: " +
                                              std::to_string(corps.size()) + "\r\n\r\n" + corps);
        dernier_.clear();
        const auto debut = r.find("\r\n\r\n");
        if (debut == std::string::npos) return {};
        const std::string trame = r.substr(debut + 4);
        const auto numero = trame.find("##");
        const auto suite = trame.find("&&", numero == std::string::npos ? 0 : numero);
        if (numero == std::string::npos || suite == std::string::npos) return {};
        session_ = trame.substr(0, numero);
        const std::string o = DechiffrerChargeSession(trame.substr(numero + 2, suite - numero - 2), cle1_, 1);
        if (!o.empty()) ordre_ = static_cast<std::uint32_t>(std::stoul(o));
        dernier_ = DechiffrerChargeSession(trame.substr(suite + 2), cle1_, 2);
        return dernier_;
    }

    // An unavailability entry (no half-day changed): its sequence number, -1 when it was not queued.
    int Saisir() {
        return Numero(Appeler("SaisieIndisponibilites",
                              "<SaisieIndisponibilites><ListeJour/></SaisieIndisponibilites>"),
                      "Traitement");
    }
    // The answer of the queue check for the entry N.
    std::string TraitementEnCours(int N) {
        return Appeler("TraitementEnCours", "<TraitementEnCours><Traitement N=\"" + std::to_string(N) +
                                                "\"/></TraitementEnCours>");
    }
    // The attribute N of the element Nom of an answer; -1 when absent.
    static int Numero(const std::string& Xml, const std::string& Nom) {
        const std::string debut = "<" + Nom + " N=\"";
        const auto p = Xml.find(debut);
        return p == std::string::npos ? -1 : std::stoi(Xml.substr(p + debut.size()));
    }

  private:
    static std::string Valeur(const std::string& Xml, const std::string& Nom) {
        const auto p = Xml.find("<" + Nom + " T=");
        const auto debut = p == std::string::npos ? p : Xml.find("<![CDATA[", p);
        if (debut == std::string::npos) return {};
        return Xml.substr(debut + 9, Xml.find("]]>", debut) - debut - 9);
    }
    static std::string Encoder(const std::string& Texte) {
        static const char* const kHexa = "0123456789ABCDEF";
        std::string s;
        for (const unsigned char c : Texte) {
            if (std::isalnum(c)) {
                s += static_cast<char>(c);
            } else {
                s += '%';
                s += kHexa[c >> 4];
                s += kHexa[c & 15];
            }
        }
        return s;
    }

    std::uint16_t port_;
    std::string session_ = "0";
    std::string cle1_, cle3_;
    std::uint32_t ordre_ = 0;
    std::string dernier_;
};

}  // namespace

// The web entries written back to the database server while it is silent (the peer's "silence 1").
class SaisiesProgramme : public JournauxProgramme {
  protected:
    // Starts the program (headless, or with the window through the probe logged in) and the peer, waits for
    // the publication, and logs the teacher MARTIN in. The program's weekly update of the passed weeks, a
    // timer's single run 400 ms after its start, must run before the base is read, when it sends nothing: run
    // once the base is read, its request could be the one a test's silence leaves unanswered, the entry
    // waiting behind it until the link is given up. Headless, the program may connect and read the base
    // within that time, so the peer starts only once the program has tried to connect and begun its
    // reconnection delay (1 s, longer than the timer's wait). With the window, the first connection comes
    // after the windows are made and the probe has logged in (a refused connection would show a box that
    // holds the retry): the peer starts first.
    void Publier(bool Fenetre) {
        if (Fenetre) DemarrerPair();
        // The stop signals reach the program as a terminal's would, even when the tests run under nohup.
        Serveur.setChildProcessModifier([] { ::signal(SIGHUP, SIG_DFL); });
        if (Fenetre) {
            std::filesystem::copy_file(TV_SKIN_FICHIER, Dossier->Chemin / "bin" / "ZRSkin2008.skn");
            Environnement.insert("QT_QPA_PLATFORM", "offscreen");
            Environnement.insert("DISPLAY", ":0");
            Environnement.insert("LSAN_OPTIONS", "suppressions=" TV_LSAN_UI);
            Environnement.insert("TV_SONDE_QUESTION", "non");
            Serveur.setProcessEnvironment(Environnement);
            Serveur.start(QStringLiteral(TV_SONDE_FENETRE), QStringList{"--verrou", "kxf", "kxf"});
        } else {
            Environnement.remove("DISPLAY");
            Serveur.setProcessEnvironment(Environnement);
            Serveur.start(QStringLiteral(TV_PROGRAMME), {});
        }
        ASSERT_TRUE(Serveur.waitForStarted(PlafondBorne(attente_essais::kPlafondMs)));
        if (!Fenetre) {
            ASSERT_TRUE(AttendreLigne("de RechercheControleurSuspendue \xC3\xA0 DeconnecteDuControleur",
                                      kPlafondDemarrage))
                << Journal;
            DemarrerPair();
        }
        // A whole start (connection, login, the base read, publication) under the sanitizers on busy cores,
        // with the window: minutes.
        ASSERT_TRUE(AttendreLigne("Journal : Publication d\xC3\xA9marr\xC3\xA9", kPlafondDemarrage))
            << Journal;
        Authentifier();
    }
    void Authentifier() {
        session = std::make_unique<TSessionEnseignant>(PortHttp);
        std::string page;
        ASSERT_TRUE(JusquA([&] {
            page = Get(PortHttp, "/krn?genre=ENSEIGNANT&identifiant=MARTIN");
            return page.find("onload=\"Start (4, 2, ") != std::string::npos;
        })) << page;
        const std::string debut = "onload=\"Start (4, 2, ";
        const auto start = page.find(debut) + debut.size();
        ASSERT_TRUE(session->Authentifier(page.substr(start, page.find(')', start) - start), "martin2024"));
    }
    // Sends "silence 1" to the peer, queues an entry and waits until the peer has its request: the program
    // then waits for the answer. Answers the entry's number.
    int SaisirSansReponse() {
        EXPECT_EQ(CommandePairControle(PortControle, "silence 1").rfind("ok", 0), 0u);
        const int n = session->Saisir();
        EXPECT_GE(n, 0);
        EXPECT_TRUE(JusquA([&] {
            const std::vector<std::uint8_t> d =
                OctetsRecus(CommandePairControle(PortControle, "recu CM_ENVOYER_REQUETE"));
            return std::string(d.begin(), d.end()).find("<SaisieIndisponibilites>") != std::string::npos;
        }));
        return n;
    }
    // The entries the error journal of the web entries holds (each line an entry not saved).
    int EntreesNonEnregistrees() {
        int n = 0;
        const auto dossier = Dossier->Chemin / "bin" / "journaux" / "ErreursSaisies";
        if (!std::filesystem::exists(dossier)) return 0;
        for (const auto& f : std::filesystem::directory_iterator(dossier)) {
            std::ifstream entree(f.path(), std::ios::binary);
            for (std::string l; std::getline(entree, l);)
                n += l.find("<SaisieIndisponibilites>") != std::string::npos;
        }
        return n;
    }

    std::unique_ptr<TSessionEnseignant> session;
};

// A stop while the program waits for the database server's answer to a teacher's entry (the server silent)
// ends the program in its usual order, with its last line and exit code 0, within the tests' cap: the wait
// ends, nothing spins; the entry the server never confirmed goes to the error journal of the entries. With
// the window, the quit command of the File menu does the same.
TEST_F(SaisiesProgramme, AStopDuringAWriteTheServerDoesNotAnswerEndsTheProgram) {
    struct TCas {
        const char* Nom;
        bool Fenetre;
        int Signal;            // 0: the probe's command below
        const char* Commande;  // to the probe (with the window)
        const char* Cause;
    };
    const TCas cas[] = {
        {"SIGTERM", false, SIGTERM, nullptr, "signal SIGTERM re\xC3\xA7u"},
        {"SIGHUP", false, SIGHUP, nullptr, "signal SIGHUP re\xC3\xA7u"},
        {"SIGTERM (fen\xC3\xAAtre)", true, SIGTERM, nullptr, "signal SIGTERM re\xC3\xA7u"},
        {"quitter (fen\xC3\xAAtre)", true, 0, "quitter",
         "fen\xC3\xAAtre principale ferm\xC3\xA9"
         "e"},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        TearDown();
        SetUp();
        Journal.clear();
        Sonde.clear();
        // The answer's wait is left to the stop: the silence is taken as a lost link only after ten minutes.
        EcrireReglages(600);
        Publier(c.Fenetre);
        SaisirSansReponse();
        if (c.Signal != 0)
            ::kill(static_cast<pid_t>(Serveur.processId()), c.Signal);
        else
            Serveur.write(QByteArray(c.Commande) + "\n");
        ASSERT_TRUE(Serveur.waitForFinished(PlafondBorne(attente_essais::kPlafondMs))) << Journal << Sonde;
        Lire();
        EXPECT_EQ(Serveur.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Serveur.exitCode(), 0) << Journal;
        const std::vector<std::string> sortie = Sortie();
        ASSERT_FALSE(sortie.empty());
        EXPECT_EQ(sortie.back(), std::string("Journal : Arr\xC3\xAAt du programme : ") + c.Cause) << Journal;
        EXPECT_EQ(EntreesNonEnregistrees(), 1);
    }
}

// A write the database server leaves unanswered for "Delai Reponse" ends as a lost link: the connection is
// left and tried again, the entry and the one sent behind it to the still silent server are journaled as not
// confirmed and the queue check says so of each (never "not saved": the server may have taken them); once the
// server answers again, the next entry is saved and said saved.
TEST_F(SaisiesProgramme, AWriteLeftUnansweredIsALostLinkAndItsEntryIsSaidNotConfirmed) {
    EcrireReglages(5);
    Publier(false);
    const int premiere = SaisirSansReponse();
    const int seconde = session->Saisir();
    ASSERT_EQ(seconde, premiere + 1);
    ASSERT_TRUE(
        AttendreLigne("Le serveur de donn\xC3\xA9"
                      "es ne r\xC3\xA9pond plus depuis 5 s : d\xC3\xA9"
                      "connexion, nouvel essai dans 1 s."))
        << Journal;
    ASSERT_TRUE(
        AttendreLigne("Journal : Liaison avec le serveur de donn\xC3\xA9"
                      "es perdue : le serveur ne r\xC3\xA9pond plus"))
        << Journal;
    // Both entries given up while the server is still silent.
    ASSERT_TRUE(Jusqua([&] { return EntreesNonEnregistrees() == 2; })) << Journal;
    ASSERT_EQ(CommandePairControle(PortControle, "silence 0").rfind("ok", 0), 0u);
    ASSERT_TRUE(Attendre("de BaseChargee \xC3\xA0 EnEdition", 2, kPlafondDemarrage)) << Journal;
    Authentifier();
    for (const int n : {premiere, seconde}) {
        const std::string r = session->TraitementEnCours(n);
        EXPECT_EQ(TSessionEnseignant::Numero(r, "NonConfirme"), n) << r;
        EXPECT_EQ(TSessionEnseignant::Numero(r, "NonEnregistre"), -1) << r;
        EXPECT_EQ(TSessionEnseignant::Numero(r, "Traitement"), -1) << r;
    }
    // The server answers again: the next entry is saved, and the queue check says nothing more of it.
    const int troisieme = session->Saisir();
    ASSERT_EQ(troisieme, seconde + 1);
    std::string r;
    ASSERT_TRUE(JusquA([&] {
        r = session->TraitementEnCours(troisieme);
        return TSessionEnseignant::Numero(r, "Traitement") == -1;
    })) << r;
    EXPECT_EQ(TSessionEnseignant::Numero(r, "NonEnregistre"), -1) << r;
    EXPECT_EQ(TSessionEnseignant::Numero(r, "NonConfirme"), -1) << r;
    EXPECT_EQ(EntreesNonEnregistrees(), 2);
    Serveur.terminate();
    ASSERT_TRUE(Serveur.waitForFinished(PlafondBorne(attente_essais::kPlafondMs)));
    EXPECT_EQ(Serveur.exitCode(), 0);
}
