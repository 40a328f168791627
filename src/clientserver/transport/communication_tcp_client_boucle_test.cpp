// The opening of a connection on loopback, against a small server written with the codec.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <string>
#include <vector>

#include "clientserver/codec/envoi_host.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/transport/communication_tcp_client.h"
#include "clientserver/transport/essai_transport_test.h"
#include "platform/interface_utilisateur_enregistreuse.h"

namespace {

using essai_transport::Octets;
using essai_transport::TournerJusqua;

// The connection number this server hands out; it is also the address every frame the server sends
// goes to.
constexpr std::uint32_t kNumero = 7;

// The server's side: gives connection number 7, keeps what the client sends, answers the version request
// as told.
class TServeurEssai : public TCommunicationIp {
  public:
    // Repondre sends a 272-byte version record, Ignorer counts the request and sends nothing, and
    // Expirer moves the manual clock forward so that the client's 180 s wait for the version runs
    // out.
    enum class EVersion { Repondre, Ignorer, Expirer };

    explicit TServeurEssai(THorlogeManuelle& horloge) : TCommunicationIp(kGenreTcp), horloge_(horloge) {
        // Port 0 lets the system pick a free loopback port, which SetUp reads back with
        // serverPort() for the client's PortServeur.
        serveur.listen(QHostAddress::LocalHost, 0);
        // Only the latest accepted connection is kept in socket. The connection number is sent as
        // soon as the client is accepted, before the client has sent anything.
        QObject::connect(&serveur, &QTcpServer::newConnection, [this] {
            socket = serveur.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, [this] {
                const QByteArray o = socket->readAll();
                // Raw mode keeps the bytes without decoding them. The bulk-send test needs it
                // because the bytes it sends are arbitrary rather than frames.
                if (brut) {
                    recu.insert(recu.end(), o.begin(), o.end());
                    return;
                }
                // Bytes go into the one buffer kept across reads, because a frame can arrive split
                // over several readyRead notices. TraiterBuffer then gets an empty peer address
                // and a default cipher state.
                tampon->Ajouter(reinterpret_cast<const std::uint8_t*>(o.constData()),
                                static_cast<std::size_t>(o.size()));
                TraiterBuffer(tampon, sockaddr_in{}, TypeEtatCryptage{});
            });
            QObject::connect(socket, &QTcpSocket::disconnected, [this] { ++deconnexions; });
            // The 8 bytes hold zero in bytes 0 to 3 and the number, little-endian, in bytes 4 to
            // 7. That is why SurIdentConnexion reports "ident 0 7".
            Octets ab(8);
            octets_le::EcrireU32(&ab[4], kNumero);
            EnvoyerOrdre({kNumero, kGenreAdresseConnexion}, CM_ENVOYER_IDENT_CONNEXION, kProtocole, 8,
                         ab.data());
        });
        EnregistrerOrdre(
            CM_DEMANDER_INFOS_VERSION, "CM_DEMANDER_INFOS_VERSION",
            [this](const sockaddr_in&, const TypeInfosEchange&, std::uint32_t, const std::uint8_t*,
                   std::uint32_t) {
                ++demandesVersion;
                if (version == EVersion::Repondre) {
                    // The record holds the name as a short string in bytes 0 to 255, then 2026 at
                    // 256, 1 at 260, nothing at 264 and 5 at 268. The client reads it as
                    // 2026.1.0.5, so the field at 264 is the release.
                    std::uint8_t v[272] = {};
                    EcrireChaineCourte(v, "Serveur", 255);
                    octets_le::EcrireU32(v + 256, 2026);
                    octets_le::EcrireU32(v + 260, 1);
                    octets_le::EcrireU32(v + 268, 5);
                    EnvoyerOrdre({kNumero, kGenreAdresseConnexion}, CM_ENVOYER_INFOS_VERSION, kProtocole, 272,
                                 v);
                } else if (version == EVersion::Expirer) {
                    // Poster defers the clock advance until this handler has returned, so it lands
                    // inside the client's nested wait. Advancing by exactly kDelaiVersionServeurMs
                    // reaches the time-out, and the expiry test checks the clock for that exact
                    // value.
                    essai_transport::Poster([this] { horloge_.Avancer(kDelaiVersionServeurMs); });
                }
                return true;
            },
            0, 0);
        Activer();
    }

    bool TraiterEnvoiHost(const sockaddr_in&, const TypeInfosEchange& i, std::uint32_t t,
                          const std::uint8_t* d, std::uint32_t) override {
        // The host record and the address it came with are kept so the first test can check them.
        hote.assign(d, d + t);
        adresseHote = i;
        return true;
    }
    bool TraiterDeconnexion(const sockaddr_in&, const TypeInfosEchange&, std::uint32_t t,
                            const std::uint8_t* d, std::uint32_t) override {
        // The cause is the first data byte when the size is kTailleDeconnexion, and 0xFF
        // otherwise, so a malformed disconnection order still shows up in causes.
        causes.push_back(t == kTailleDeconnexion ? d[0] : 0xFF);
        return false;
    }
    void EnvoyerTrame(const TypeInfosEchange&, const std::uint8_t* Trame, std::uint32_t Taille) override {
        // Frames go straight to the accepted socket; with no client connected yet they are
        // dropped.
        if (socket != nullptr) socket->write(reinterpret_cast<const char*>(Trame), Taille);
    }

    QTcpServer serveur;
    QTcpSocket* socket = nullptr;
    std::shared_ptr<TBufferDynamique> tampon = std::make_shared<TBufferDynamique>();
    EVersion version = EVersion::Repondre;
    bool brut = false;  // keeps the bytes as they come
    Octets recu;
    int demandesVersion = 0;
    int deconnexions = 0;
    Octets hote;
    TypeInfosEchange adresseHote;
    std::vector<std::uint8_t> causes;

  private:
    THorlogeManuelle& horloge_;
};

class OuvertureTcpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The shared application object must exist before any Qt socket or server is created.
        essai_transport::Application();
        serveur = std::make_unique<TServeurEssai>(horloge);
        client = std::make_unique<TCommunicationTcpClient>(nullptr, &horloge);
        // The blanks around the address check that a dotted IPv4 address with blanks is accepted.
        client->AdresseServeur = " 127.0.0.1 ";
        client->PortServeur = std::to_string(serveur->serveur.serverPort());
        client->GenreApplication = GP_ServeurHttp;
        // Every byte is filled with its index. The first test finds Complement[i] equal to 33 + i,
        // so the complement starts 33 bytes into this buffer, and the kind and host name before it
        // are not taken from this fill.
        client->RemplirHost = [](TCommunicationIp&, std::uint8_t* e) {
            for (std::size_t i = 0; i < kTailleEnvoiHostClient; ++i)
                e[i] = static_cast<std::uint8_t>(i);
        };
        client->SurConnexionServeur = [this](TCommunicationTcpClient&, std::uint32_t, std::uint32_t) {
            suite.push_back("connexion");
        };
        client->SurIdentConnexion = [this](TCommunicationTcpClient&, std::uint32_t a, std::uint32_t b) {
            suite.push_back("ident " + std::to_string(a) + " " + std::to_string(b));
        };
        client->SurCommunicationPrete = [this](TCommunicationTcpClient&, std::uint32_t, std::uint32_t) {
            suite.push_back("prete");
        };
        client->OnVerifierVersionServeur = [this](TCommunicationTcpClient&, const TypeVersion& v) {
            suite.push_back("version " + std::to_string(v.Majeur) + "." + std::to_string(v.Mineur) + "." +
                            std::to_string(v.Release) + "." + std::to_string(v.Build));
            // The test sets accepterVersion to make this handler refuse the server's version.
            return accepterVersion;
        };
    }
    void TearDown() override {
        // The client goes first, while the server it is connected to still exists.
        client.reset();
        serveur.reset();
    }

    // The recording interface captures the windows and messages the client shows. As the first
    // member it is destroyed last.
    plateforme::TInterfaceUtilisateurEnregistreuse interface;
    THorlogeManuelle horloge;
    std::unique_ptr<TServeurEssai> serveur;
    std::unique_ptr<TCommunicationTcpClient> client;
    std::vector<std::string> suite;
    bool accepterVersion = true;
};

TEST_F(OuvertureTcpTest, NumberHostRecordAndVersion) {
    ASSERT_TRUE(client->Activer());
    ASSERT_TRUE(TournerJusqua([&] { return suite.size() == 4; }));
    // The ident and ready events come before the version because the version is asked only after
    // the connection number arrives.
    EXPECT_EQ(suite, (std::vector<std::string>{"connexion", "ident 0 7", "prete", "version 2026.1.0.5"}));
    EXPECT_EQ(client->NumeroConnexion(), kNumero);
    EXPECT_EQ(serveur->demandesVersion, 1);

    // The host record: kind, host name, then the 272 bytes of RemplirHost, to the own connection.
    ASSERT_TRUE(TournerJusqua([&] { return !serveur->hote.empty(); }));
    TypeEnvoiHostClient hote;
    ASSERT_TRUE(LireEnvoiHostClient(serveur->hote.data(), serveur->hote.size(), hote));
    EXPECT_EQ(hote.GenreProcess, GP_ServeurHttp);
    char nom[256] = {};
    // Passing one byte less than the array keeps the name terminated even when it is truncated;
    // the record keeps at most 31 characters of it.
    gethostname(nom, sizeof nom - 1);
    EXPECT_EQ(hote.NomHote, std::string(nom).substr(0, 31));
    for (std::size_t i = 0; i < 272; ++i)
        ASSERT_EQ(hote.Complement[i], static_cast<std::uint8_t>(33 + i));
    EXPECT_EQ(serveur->adresseHote.aIdentConnexion, kNumero);
    EXPECT_EQ(serveur->adresseHote.aGenre, kGenreAdresseConnexion);

    // The wait window around the version request, its picture taken away before it is freed.
    using EGenre = plateforme::TInterfaceUtilisateurEnregistreuse::EGenre;
    std::vector<EGenre> fenetre;
    for (const auto& e : interface.Evenements())
        fenetre.push_back(e.Genre);
    EXPECT_EQ(fenetre, (std::vector<EGenre>{EGenre::FenetreCreee, EGenre::FenetreAffichee, EGenre::FenetreMasquee,
                                            EGenre::FenetreImageEffacee, EGenre::FenetreDetruite}));

    // The stored version is answered without any order.
    TypeVersion v;
    // The version stored for this connection is answered without a second request, so
    // demandesVersion stays at 1.
    EXPECT_TRUE(client->LireVersionServeur(v));
    EXPECT_EQ(v.Majeur, 2026u);
    EXPECT_EQ(v.Nom(), "Serveur");
    EXPECT_EQ(serveur->demandesVersion, 1);
    EXPECT_TRUE(client->Actif());
}

TEST_F(OuvertureTcpTest, AHostNameIsResolved) {
    client->AdresseServeur = "localhost";
    ASSERT_TRUE(client->Activer());
    ASSERT_TRUE(TournerJusqua([&] { return suite.size() == 4; }));
    EXPECT_EQ(client->NumeroConnexion(), kNumero);
}

// After a refusal the server sees one disconnection carrying the incompatible-versions cause. The
// client's own disconnection event is awaited separately after the client has become inactive.
TEST_F(OuvertureTcpTest, ARefusedVersionSendsCause4AndCloses) {
    accepterVersion = false;
    int deconnexions = 0;
    client->SurDeconnexionServeur = [&](TCommunicationTcpClient&, std::uint32_t, std::uint32_t) {
        ++deconnexions;
    };
    ASSERT_TRUE(client->Activer());
    ASSERT_TRUE(TournerJusqua([&] { return serveur->deconnexions == 1 && !serveur->causes.empty(); }));
    EXPECT_EQ(serveur->causes, (std::vector<std::uint8_t>{MDA_VersionsIncompatibles}));
    EXPECT_FALSE(client->Actif());
    ASSERT_TRUE(TournerJusqua([&] { return deconnexions == 1; }));
}

TEST_F(OuvertureTcpTest, NoVersionAnswerWithin180SecondsGivesTheZeroRecord) {
    serveur->version = TServeurEssai::EVersion::Expirer;
    ASSERT_TRUE(client->Activer());
    ASSERT_TRUE(TournerJusqua([&] { return suite.size() == 4; }));
    // When the wait runs out, the zero record is handed to the event and the connection stays
    // active.
    EXPECT_EQ(suite.back(), "version 0.0.0.0");
    EXPECT_TRUE(client->Actif());
    EXPECT_EQ(horloge.Maintenant(), kDelaiVersionServeurMs);
}

TEST_F(OuvertureTcpTest, WhatTheSocketCannotTakeWaitsAndLeavesInOrder) {
    // Without the version check there is no nested wait, so once the host record arrives the
    // connection number is known and raw mode can start.
    client->OnVerifierVersionServeur = nullptr;
    ASSERT_TRUE(client->Activer());
    ASSERT_TRUE(TournerJusqua([&] { return !serveur->hote.empty(); }));
    serveur->brut = true;
    // 9 MB handed over at once: the socket holds 64 KB, the rest waits in the pending queue.
    Octets attendu;
    // 30 pieces of 300,000 bytes make 9,000,000 bytes, below the 10,485,760-byte limit that would
    // close the communication. The pattern changes with i, so bytes from pieces delivered out of
    // order would not match.
    for (int i = 0; i < 30; ++i) {
        Octets morceau(300000);
        for (std::size_t k = 0; k < morceau.size(); ++k)
            morceau[k] = static_cast<std::uint8_t>(k * 7 + i);
        client->EnvoyerTrame({kNumero, kGenreAdresseConnexion}, morceau.data(),
                             static_cast<std::uint32_t>(morceau.size()));
        attendu.insert(attendu.end(), morceau.begin(), morceau.end());
    }
    // At most kTailleMaxSortieSocket bytes can have gone to the socket so far, so at least the
    // total minus that amount must still be pending.
    EXPECT_GT(client->OctetsEnAttenteEnvoi(), attendu.size() - kTailleMaxSortieSocket - 1);
    ASSERT_TRUE(TournerJusqua([&] { return serveur->recu.size() >= attendu.size(); }));
    EXPECT_TRUE(serveur->recu == attendu);
    EXPECT_EQ(client->OctetsEnAttenteEnvoi(), 0u);
    EXPECT_TRUE(client->Actif());
}

TEST_F(OuvertureTcpTest, ARefusedConnectionShowsTheErrorAndDeactivates) {
    const std::uint16_t port = serveur->serveur.serverPort();
    // Destroying the server frees the port, so the connection attempt is refused.
    serveur.reset();  // nothing listens there any more
    client->PortServeur = std::to_string(port);
    // Activer reports only that the attempt has started, so it succeeds even though the connection
    // is later refused.
    ASSERT_TRUE(client->Activer());
    ASSERT_TRUE(TournerJusqua([&] { return !client->Actif(); }));
    // With no SurErreurSocket handler, the refusal is shown as one self-closing message.
    ASSERT_TRUE(TournerJusqua([&] { return interface.Messages().size() == 1; }));
    EXPECT_EQ(client->ErreurEvenement, TErrorEvent::eeConnect);
}

}  // namespace
