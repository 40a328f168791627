// The dbpeer program started by hand (QProcess on loopback): it serves the sample base's whole-base stream,
// compressed, byte for byte, to the minimal client, logs in the sample scenario's users and takes line
// commands on its control port.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>

#include "clientserver/codec/octets_le.h"
#include "clientserver/codec/protocole.h"
#include "essai_pair_test.h"
#include "platform/attente_test.h"

namespace essai {
namespace {

const std::string kEchantillon = TV_DBPEER_ECHANTILLON;

// One line command on the control port; the answer's lines up to the one starting with "ok" or "erreur".
std::string Controle(std::uint16_t port, const std::string& ligne) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return "connexion impossible";
    const std::string l = ligne + "\n";
    ::send(fd, l.data(), l.size(), MSG_NOSIGNAL);
    std::string reponse;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(attente_essais::kPlafondMs);
    while (std::chrono::steady_clock::now() < fin) {
        const auto debut = reponse.rfind('\n', reponse.size() >= 2 ? reponse.size() - 2 : 0);
        const std::string derniere = reponse.substr(debut == std::string::npos ? 0 : debut + 1);
        if (!reponse.empty() && reponse.back() == '\n' &&
            (derniere.rfind("ok", 0) == 0 || derniere.rfind("erreur", 0) == 0))
            break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        char b[4096];
        const ssize_t n = ::recv(fd, b, sizeof b, 0);
        if (n <= 0) break;
        reponse.append(b, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return reponse;
}

class ProgrammeTest : public ::testing::Test {
  protected:
    void SetUp() override { Application(); }
    void TearDown() override {
        if (programme_.state() != QProcess::NotRunning) {
            programme_.kill();
            programme_.waitForFinished(attente_essais::kPlafondMs);
        }
    }

    bool Demarrer(const QStringList& arguments) {
        programme_.start(TV_DBPEER_PROGRAMME, arguments);
        if (!programme_.waitForStarted(attente_essais::kPlafondMs)) return false;
        while (!programme_.canReadLine())
            if (!programme_.waitForReadyRead(attente_essais::kPlafondMs)) return false;
        const QString ligne = QString::fromUtf8(programme_.readLine()).trimmed();
        const QStringList mots = ligne.split(' ');
        if (mots.size() != 3 || mots[0] != "LISTENING") return false;
        port_ = static_cast<std::uint16_t>(mots[1].section('=', 1).toUInt());
        controle_ = static_cast<std::uint16_t>(mots[2].section('=', 1).toUInt());
        return port_ != 0 && controle_ != 0;
    }

    QProcess programme_;
    std::uint16_t port_ = 0, controle_ = 0;
};

TEST_F(ProgrammeTest, ServitLaBaseExempleOctetPourOctet) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString transcription = dossier.filePath("transcription.jsonl");
    ASSERT_TRUE(Demarrer({"--port", "0", "--base", QString::fromStdString(kEchantillon + "/DEMO.flux"),
                          "--users", QString::fromStdString(kEchantillon + "/DEMO.scenario.json"),
                          "--control", "0", "--transcript", transcription}))
        << programme_.readAllStandardError().toStdString();
    const dbpeer::TScenario scenario = dbpeer::LireScenario(kEchantillon + "/DEMO.scenario.json");
    ASSERT_FALSE(scenario.Utilisateurs.empty());
    const auto& u = scenario.Utilisateurs[0];

    TClientMinimal c;
    ASSERT_TRUE(c.Connecter(port_));
    TOrdre o;
    ASSERT_TRUE(c.Lire(o)) << c.Erreur;
    EXPECT_EQ(o.Code, 0x110002u);
    c.Numero = U32(o.Donnees.data() + 4);
    ASSERT_TRUE(c.Lire(o));
    EXPECT_EQ(o.Code, 0x6u);
    ASSERT_EQ(c.Connexion(u.Code, u.Identifiant, u.TexteAcces, u.MotDePasse), 0) << c.Erreur;

    Octets compresse;
    int morceaux = 0;
    ASSERT_TRUE(c.LireStream(0, compresse, morceaux)) << c.Erreur;
    QFile fichier(QString::fromStdString(kEchantillon + "/DEMO.flux"));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QByteArray b = fichier.readAll();
    const Octets flux(b.begin(), b.end());
    EXPECT_EQ(compresse, Compresser(flux, Z_DEFAULT_COMPRESSION));
    EXPECT_EQ(morceaux, static_cast<int>((compresse.size() + 4095) / 4096));
    Octets relu;
    ASSERT_TRUE(Decompresser(compresse.data(), compresse.size(), relu));
    EXPECT_TRUE(relu == flux);

    // The control port: state, a push, help, an error, then the end.
    EXPECT_EQ(Controle(controle_, "etat"), "ok 1:" + u.Code + ":connectee\n");
    EXPECT_EQ(Controle(controle_, "ordre_modif 1 2 3"), "ok\n");
    ASSERT_TRUE(c.Lire(o)) << c.Erreur;
    EXPECT_EQ(o.Code, 0x90001u);
    const std::string aide = Controle(controle_, "help");
    EXPECT_NE(aide.find("pause_morceaux"), std::string::npos);
    EXPECT_EQ(aide.substr(aide.size() - 3), "ok\n");
    EXPECT_EQ(Controle(controle_, "rien").rfind("erreur", 0), 0u);
    EXPECT_EQ(Controle(controle_, "quitter"), "ok\n");
    ASSERT_TRUE(programme_.waitForFinished(attente_essais::kPlafondMs));
    EXPECT_EQ(programme_.exitCode(), 0);

    QFile lignes(transcription);
    ASSERT_TRUE(lignes.open(QIODevice::ReadOnly));
    const QByteArray texte = lignes.readAll();
    EXPECT_TRUE(texte.contains("CM_STREAM_BIEN_RECU"));
    EXPECT_TRUE(texte.contains("CM_REPONDRE_LOGIN"));
}

// --host-ident 0: the connection number comes alone; the host record only when asked: right after the
// version a client asks for, and on CM_DEMANDER_HOST. The control command switches the mode back for the
// next connections, where the host record follows the connection number and the version comes alone.
TEST_F(ProgrammeTest, LeHostNePartQueSurDemandeAvecHostIdent0) {
    ASSERT_TRUE(
        Demarrer({"--port", "0", "--base", QString::fromStdString(kEchantillon + "/DEMO.flux"), "--users",
                  QString::fromStdString(kEchantillon + "/DEMO.scenario.json"), "--host-ident", "0"}))
        << programme_.readAllStandardError().toStdString();
    {
        TClientMinimal c;
        ASSERT_TRUE(c.Connecter(port_));
        TOrdre o;
        ASSERT_TRUE(c.Lire(o)) << c.Erreur;
        EXPECT_EQ(o.Code, CM_ENVOYER_IDENT_CONNEXION);
        // Asked for the version: the version, then the host record, with the server-profile number the
        // client's login carries (offset 357; the peer's is 1).
        c.Envoyer(CM_DEMANDER_INFOS_VERSION, {});
        ASSERT_TRUE(c.Lire(o)) << c.Erreur;
        EXPECT_EQ(o.Code, CM_ENVOYER_INFOS_VERSION);
        ASSERT_TRUE(c.Lire(o)) << c.Erreur;
        EXPECT_EQ(o.Code, CM_ENVOYER_HOST);
        ASSERT_EQ(o.Donnees.size(), 361u);
        EXPECT_EQ(octets_le::LireI32(o.Donnees.data() + 357), 1);
        // Asked for the host: it comes alone.
        c.Envoyer(CM_DEMANDER_HOST, {});
        ASSERT_TRUE(c.Lire(o)) << c.Erreur;
        EXPECT_EQ(o.Code, CM_ENVOYER_HOST);
        c.Envoyer(CM_DEMANDER_INFOS_VERSION, {});
        ASSERT_TRUE(c.Lire(o)) << c.Erreur;
        EXPECT_EQ(o.Code, CM_ENVOYER_INFOS_VERSION);
        ASSERT_TRUE(c.Lire(o)) << c.Erreur;
        EXPECT_EQ(o.Code, CM_ENVOYER_HOST);
    }
    EXPECT_EQ(Controle(controle_, "host_ident 1"), "ok\n");
    TClientMinimal c;
    ASSERT_TRUE(c.Connecter(port_));
    TOrdre o;
    ASSERT_TRUE(c.Lire(o)) << c.Erreur;
    EXPECT_EQ(o.Code, CM_ENVOYER_IDENT_CONNEXION);
    ASSERT_TRUE(c.Lire(o)) << c.Erreur;
    EXPECT_EQ(o.Code, CM_ENVOYER_HOST);
    // The version asked: the version alone (the server profiles, asked next, are what follows it).
    c.Envoyer(CM_DEMANDER_INFOS_VERSION, {});
    c.Envoyer(CM_DEMANDER_PROFILS_SRV, {});
    ASSERT_TRUE(c.Lire(o)) << c.Erreur;
    EXPECT_EQ(o.Code, CM_ENVOYER_INFOS_VERSION);
    ASSERT_TRUE(c.Lire(o)) << c.Erreur;
    EXPECT_NE(o.Code, CM_ENVOYER_HOST);
}

TEST_F(ProgrammeTest, ArgumentsRefuses) {
    for (const QStringList& arguments :
         {QStringList{"--port", "0"}, QStringList{"--port", "x", "--base", "b", "--users", "u"},
          QStringList{"--port", "0", "--base", "b", "--users", "/nulle/part.json"},
          QStringList{"--inconnu", "1"},
          QStringList{"--port", "0", "--base", "b", "--users", "u", "--host-ident", "2"}}) {
        programme_.start(TV_DBPEER_PROGRAMME, arguments);
        ASSERT_TRUE(programme_.waitForFinished(attente_essais::kPlafondMs));
        EXPECT_EQ(programme_.exitCode(), 2) << arguments.join(' ').toStdString();
    }
}

}  // namespace
}  // namespace essai
