/*
 * Runs TCommunicationUdpClient against a scripted database server (TPairEssai) on the loopback
 * interface, with real UDP sockets but a manual clock for the presence and silence timers. Each
 * test activates the client, then spins the event loop with TournerJusqua until the awaited effect
 * shows up: a host record handed to SurReceptionHostServeur, an order counted by TClientEssai, or
 * a change in the peer table. Time-based rules (the 20,000 ms silence, the 5000 ms presence) are
 * checked by moving THorlogeManuelle forward. Free tests cover the errno-to-code mapping, the
 * error messages and the machine settings read at construction.
 */
#include "clientserver/transport/communication_udp.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <QHostAddress>
#include <QUdpSocket>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/codec/envoi_host.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/transport/essai_transport_test.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "platform/files/magasin_reglages.h"

namespace {

using essai_transport::Octets;
using essai_transport::TournerJusqua;

// A database server's UDP side: answers presence requests and host requests (with a 360- or 361-byte record).
class TPairEssai : public TCommunicationIp {
  public:
    // Port 0 lets the system choose a free port; the fixture then gives that port to the client as
    // PortServeur.
    explicit TPairEssai(const char* adresse = "127.0.0.1") : TCommunicationIp(kGenreUdp) {
        socket.bind(QHostAddress(QString(adresse)), 0, QAbstractSocket::DontShareAddress);
        QObject::connect(&socket, &QUdpSocket::readyRead, [this] {
            while (socket.hasPendingDatagrams()) {
                QHostAddress a;
                quint16 p = 0;
                Octets o(static_cast<std::size_t>(socket.pendingDatagramSize()));
                socket.readDatagram(reinterpret_cast<char*>(o.data()), static_cast<qint64>(o.size()), &a, &p);
                dernier = a;
                dernierPort = p;
                tampon->Ajouter(o.data(), o.size());
                // Every datagram goes into one shared buffer and is parsed with an empty address
                // and a clear cipher state, so order handlers learn who sent it only through
                // dernier and dernierPort.
                TraiterBuffer(tampon, sockaddr_in{}, TypeEtatCryptage{});
            }
        });
        EnregistrerOrdre(
            CM_DEMANDER_PRESENCE, "CM_DEMANDER_PRESENCE",
            [this](const sockaddr_in&, const TypeInfosEchange&, std::uint32_t t, const std::uint8_t* d,
                   std::uint32_t) {
                presences.emplace_back(d, d + t);
                // The answer leaves through the EnvoyerTrame override below, which sends back to
                // the sender of the latest datagram, which here is the client that asked.
                if (repondre) EnvoyerOrdre({0, kGenreAdresseConnexion}, CM_SIGNALER_PRESENCE, kProtocole);
                return true;
            },
            kTailleMaxTrame, 0);
        Activer();
    }
    bool TraiterDemandeHost(const sockaddr_in&, const TypeInfosEchange& i, std::uint32_t, const std::uint8_t*,
                            std::uint32_t) override {
        ++demandesHost;
        adresseDemandeHost = i;
        Octets e(tailleHost);
        EcrireChaineCourte(e.data(), "Serveur central", 50);
        EcrireChaineCourte(e.data() + 51, "Second", 30);
        // The old 360-byte record keeps the TCP port at offset 84; the 361-byte one has it at 83,
        // and the value written at 85 + 256 is read back as the version's major number (2026) in
        // A361ByteHostRecordIsStoredAsItIs.
        if (tailleHost == kTailleEnvoiHostServeurAncien) {
            octets_le::EcrireU16(e.data() + 84, 49300);
        } else {
            octets_le::EcrireU16(e.data() + 83, 49301);
            octets_le::EcrireU32(e.data() + 85 + 256, 2026);
        }
        EnvoyerOrdre({3, kGenreAdresseConnexion}, CM_ENVOYER_HOST, kProtocole, tailleHost, e.data());
        return true;
    }
    // The address argument is ignored: whatever the connection number, each frame goes to the last
    // sender.
    void EnvoyerTrame(const TypeInfosEchange&, const std::uint8_t* t, std::uint32_t n) override {
        socket.writeDatagram(reinterpret_cast<const char*>(t), n, dernier, dernierPort);
    }
    // Raw bytes with no framing of their own, so tests can inject hand-built frames or oversized
    // datagrams straight to the client's port.
    void EnvoyerA(const Octets& o, std::uint16_t port) {
        socket.writeDatagram(reinterpret_cast<const char*>(o.data()), static_cast<qint64>(o.size()),
                             QHostAddress::LocalHost, port);
    }

    QUdpSocket socket;
    QHostAddress dernier;
    quint16 dernierPort = 0;
    std::shared_ptr<TBufferDynamique> tampon = std::make_shared<TBufferDynamique>();
    std::vector<Octets> presences;
    bool repondre = true;
    std::uint32_t tailleHost = kTailleEnvoiHostServeurAncien;
    int demandesHost = 0;
    TypeInfosEchange adresseDemandeHost;
};

// The client, counting the orders it handles.
class TClientEssai : public TCommunicationUdpClient {
  public:
    using TCommunicationUdpClient::TCommunicationUdpClient;
    // Called before each order is handled; tests wait on the growth of this list to know that a
    // datagram has been processed.
    void AvantTraitementOrdre(const sockaddr_in&, const TypeInfosEchange&, std::uint32_t Code) override {
        ordres.push_back(Code);
    }
    std::vector<std::uint32_t> ordres;
};

class CommunicationUdpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The application must exist before any socket is created or any event loop runs.
        essai_transport::Application();
        pair = std::make_unique<TPairEssai>();
        client = std::make_unique<TClientEssai>(&horloge);
        client->AdresseDiffusion = "127.0.0.1";
        // The configured server is the loopback address the peer is bound to, so with
        // DecouverteServeurs off the peer is still accepted.
        client->AdresseServeur = "127.0.0.1";
        client->AdresseLocale = "127.0.0.1";
        client->PortServeur = std::to_string(pair->socket.localPort());
        client->GenreApplication = GP_ServeurHttp;
        client->NomApplication = "ZR";
        // Each record arrives already in its 361-byte form, whatever size the peer sent.
        client->SurReceptionHostServeur = [this](TCommunicationIp&, std::uint32_t, const std::uint8_t* e) {
            hotes.emplace_back(e, e + kTailleEnvoiHostServeur);
            return true;
        };
        client->SurChangementServeursPresents = [this](TCommunicationUdpClient&) { ++changements; };
        client->SurPerteServeur = [this](TCommunicationUdpClient&, std::uint32_t n) { pertes.push_back(n); };
    }
    void TearDown() override {
        client.reset();
        pair.reset();
    }
    // A host record is the last step of discovery: presence answered, peer added, host requested,
    // record received.
    bool PairTrouve() {
        return TournerJusqua([&] { return !hotes.empty(); });
    }

    plateforme::TInterfaceUtilisateurEnregistreuse interface;
    THorlogeManuelle horloge;
    std::unique_ptr<TPairEssai> pair;
    std::unique_ptr<TClientEssai> client;
    std::vector<Octets> hotes;
    std::vector<std::uint32_t> pertes;
    int changements = 0;
};

TEST_F(CommunicationUdpTest, PresenceFindsThePeerAndItsOldHostRecord) {
    ASSERT_TRUE(client->Activer());
    ASSERT_TRUE(PairTrouve());
    ASSERT_EQ(pair->presences.size(), 1u);
    // The 12-byte request built from GenreApplication and NomApplication, the name "ZR" followed
    // by zero padding.
    EXPECT_EQ(pair->presences[0], (Octets{4, 2, 'Z', 'R', 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(pair->demandesHost, 1);
    // The host request is addressed by peer number, and the first peer is numbered 1.
    EXPECT_EQ(pair->adresseDemandeHost.aIdentConnexion, 1u);

    // The 360-byte record arrives as 361 bytes with version 7.0.0.0.
    TypeEnvoiHostServeur h;
    ASSERT_TRUE(LireEnvoiHostServeur(hotes[0].data(), hotes[0].size(), h));
    EXPECT_EQ(h.NomServeur, "Serveur central");
    EXPECT_EQ(h.SecondNom, "Second");
    EXPECT_EQ(h.PortTcp, 49300);
    EXPECT_EQ(h.Version.Majeur, 7u);
    // The fields are unsigned, so a zero sum means all three are zero.
    EXPECT_EQ(h.Version.Mineur + h.Version.Release + h.Version.Build, 0u);
    EXPECT_TRUE(h.Version.Nom().empty());

    const auto pairs = client->Pairs();
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0]->Numero, 1u);
    EXPECT_TRUE(pairs[0]->HostRecu);
    EXPECT_EQ(pairs[0]->PortTcp, 49300);
    EXPECT_EQ(ntohs(pairs[0]->Adresse.sin_port), pair->socket.localPort());
    EXPECT_GE(changements, 3);  // activation, new peer, host record
}

TEST_F(CommunicationUdpTest, A361ByteHostRecordIsStoredAsItIs) {
    pair->tailleHost = kTailleEnvoiHostServeur;
    ASSERT_TRUE(client->Activer());
    ASSERT_TRUE(PairTrouve());
    TypeEnvoiHostServeur h;
    ASSERT_TRUE(LireEnvoiHostServeur(hotes[0].data(), hotes[0].size(), h));
    EXPECT_EQ(h.PortTcp, 49301);
    EXPECT_EQ(h.Version.Majeur, 2026u);
    EXPECT_EQ(client->Pairs()[0]->Version.Majeur, 2026u);
}

// Each datagram from the peer restarts its silence timer; with answers switched off, 19,999 ms
// keep the peer and one more millisecond removes it, reporting number 1 once; the next 60,000 ms
// add no loss because the peer and its timer are gone.
TEST_F(CommunicationUdpTest, ASilentPeerIsDroppedAfter20SecondsOnce) {
    ASSERT_TRUE(client->Activer());
    ASSERT_TRUE(PairTrouve());
    pair->repondre = false;
    horloge.Avancer(19999);
    EXPECT_EQ(client->Pairs().size(), 1u);
    horloge.Avancer(1);
    EXPECT_TRUE(client->Pairs().empty());
    EXPECT_EQ(pertes, (std::vector<std::uint32_t>{1}));
    horloge.Avancer(60000);
    EXPECT_EQ(pertes.size(), 1u);
}

TEST_F(CommunicationUdpTest, APeerAnsweringEvery5SecondsIsKept) {
    ASSERT_TRUE(client->Activer());
    ASSERT_TRUE(PairTrouve());
    for (int tour = 1; tour <= 6; ++tour) {
        const std::size_t traites = client->ordres.size();
        // Firing the presence timer sends a request; waiting for the answer to be handled restarts
        // the silence timer, so six rounds (30,000 ms) exceed 20,000 ms without the peer being
        // dropped.
        horloge.Avancer(kDelaiPresenceMs);
        ASSERT_TRUE(TournerJusqua([&] { return client->ordres.size() > traites; }));
    }
    // Seven requests: one at activation plus one per round.
    EXPECT_EQ(pair->presences.size(), 7u);
    EXPECT_EQ(client->Pairs().size(), 1u);
    EXPECT_TRUE(pertes.empty());
}

TEST_F(CommunicationUdpTest, ItsOwnBroadcastCreatesNoPeer) {
    pair->repondre = false;
    ASSERT_TRUE(client->Activer());
    // Pointing the server port at the client's own port makes EnvoyerPresence reach the client's
    // own socket, from its own address and port, which must be ignored.
    client->PortServeur = std::to_string(client->PortLocalLie());
    client->EnvoyerPresence();  // to itself
    // Then a datagram of the real server: once it is handled, the own one was too.
    pair->EnvoyerA(essai_transport::Trame(CM_SIGNALER_PRESENCE, 0, {}), client->PortLocalLie());
    // Both datagrams reach the same socket in order, so by the time the real server's is handled
    // the client's own has been read and discarded.
    ASSERT_TRUE(PairTrouve());
    const auto pairs = client->Pairs();
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(ntohs(pairs[0]->Adresse.sin_port), pair->socket.localPort());
}

TEST_F(CommunicationUdpTest, OnlyTheConfiguredServerUnlessDiscoveryIsOn) {
    // A second server on another loopback address; it speaks first, yet without discovery it is
    // neither made a peer nor asked for its host record.
    TPairEssai autre("127.0.0.2");
    ASSERT_EQ(autre.socket.state(), QAbstractSocket::BoundState);
    pair->repondre = false;
    ASSERT_TRUE(client->Activer());
    autre.EnvoyerA(essai_transport::Trame(CM_SIGNALER_PRESENCE, 0, {}), client->PortLocalLie());
    pair->EnvoyerA(essai_transport::Trame(CM_SIGNALER_PRESENCE, 0, {}), client->PortLocalLie());
    ASSERT_TRUE(PairTrouve());
    EXPECT_EQ(client->Pairs().size(), 1u);
    EXPECT_EQ(autre.demandesHost, 0);

    client->DecouverteServeurs = true;
    autre.EnvoyerA(essai_transport::Trame(CM_SIGNALER_PRESENCE, 0, {}), client->PortLocalLie());
    // With discovery on, the same datagram now adds a second peer, which is asked for its record
    // and answers.
    ASSERT_TRUE(TournerJusqua([&] { return hotes.size() == 2; }));
    EXPECT_EQ(client->Pairs().size(), 2u);
    EXPECT_EQ(autre.demandesHost, 1);
}

TEST_F(CommunicationUdpTest, OversizedDatagramsAreDroppedAndDisconnectionRemovesThePeer) {
    pair->repondre = false;
    ASSERT_TRUE(client->Activer());
    // 10,242 bytes, one more than the receive buffer, so the whole datagram is dropped and yields
    // no order.
    pair->EnvoyerA(Octets(kTailleMaxDatagramme + 1, 1), client->PortLocalLie());
    pair->EnvoyerA(essai_transport::Trame(CM_SIGNALER_PRESENCE, 0, {}), client->PortLocalLie());
    ASSERT_TRUE(PairTrouve());
    EXPECT_EQ(client->ordres.size(), 2u);  // presence and host record: nothing of the oversized one

    // A host record of another size from the peer: ignored.
    pair->EnvoyerA(essai_transport::Trame(CM_ENVOYER_HOST, 0, Octets(100, 1)), client->PortLocalLie());
    ASSERT_TRUE(TournerJusqua([&] { return client->ordres.size() == 3; }));
    EXPECT_EQ(hotes.size(), 1u);

    Octets deconnexion(kTailleDeconnexion);
    // A disconnection from the peer removes it and reports its number through SurPerteServeur.
    pair->EnvoyerA(essai_transport::Trame(CM_DECONNEXION, 0, deconnexion), client->PortLocalLie());
    ASSERT_TRUE(TournerJusqua([&] { return client->Pairs().empty(); }));
    EXPECT_EQ(pertes, (std::vector<std::uint32_t>{1}));
}

TEST_F(CommunicationUdpTest, OrdersOfOtherAddressKindsAreNotSent) {
    pair->repondre = false;
    ASSERT_TRUE(client->Activer());
    // None of these address kinds produce a datagram, nor does connection 5, which names no peer.
    for (std::uint8_t genre : {kGenreAdresseDiffusion, kGenreAdresseDiffusion2, std::uint8_t{9}})
        client->EnvoyerOrdre({0, genre}, CM_DEMANDER_PRESENCE, kProtocole);
    client->EnvoyerOrdre({5, kGenreAdresseConnexion}, CM_DEMANDER_PRESENCE, kProtocole);  // no such peer
    client->EnvoyerPresence();
    // Two requests: the one at activation and the explicit one.
    ASSERT_TRUE(TournerJusqua([&] { return pair->presences.size() == 2; }));
    pair->EnvoyerA(essai_transport::Trame(CM_SIGNALER_PRESENCE, 0, {}), client->PortLocalLie());
    ASSERT_TRUE(PairTrouve());
    // The later round trip gives any stray datagram time to arrive; the count staying at 2 shows
    // none was sent.
    EXPECT_EQ(pair->presences.size(), 2u);
}

TEST_F(CommunicationUdpTest, DeactivationEmptiesTheTableAndStopsThePresence) {
    ASSERT_TRUE(client->Activer());
    ASSERT_TRUE(PairTrouve());
    ASSERT_TRUE(client->Desactiver(MDA_Aucun, true));
    EXPECT_TRUE(client->Pairs().empty());
    // Both the presence timer and the peer's silence timer are released, so the manual clock has
    // no active timer left.
    EXPECT_EQ(horloge.NombreActifs(), 0u);
}

TEST_F(CommunicationUdpTest, APortInUseShowsItsMessage) {
    ASSERT_TRUE(client->Activer());
    TCommunicationUdpClient second(&horloge);
    second.AdresseLocale = "127.0.0.1";
    // Binding the port the first client already holds must fail with address in use and show one
    // message naming that port.
    second.PortLocal = std::to_string(client->PortLocalLie());
    EXPECT_FALSE(second.Activer());
    EXPECT_EQ(second.DerniereErreur(), kErreurAdresseUtilisee);
    const auto messages = interface.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Impossible d'activer le port udp '" + second.PortLocal +
                               "' car il est utilis\xE9 par une autre application.");
}

TEST(ErreursUdpTest, CodesAndMessages) {
    EXPECT_EQ(CodeErreurUdp(EWOULDBLOCK), kErreurOperationBloquante);
    EXPECT_EQ(CodeErreurUdp(EADDRINUSE), kErreurAdresseUtilisee);
    EXPECT_EQ(CodeErreurUdp(ENOENT), kErreurNomIntrouvable);
    EXPECT_FALSE(MessageErreurUdp(kErreurOperationBloquante, "1"));
    EXPECT_EQ(*MessageErreurUdp(kErreurNomIntrouvable, "abc"),
              "R\xE9solution du port udp 'abc' impossible. V\xE9rifier la configuration r\xE9seau.");
    // EACCES has no code of its own and falls back to the general network error text.
    EXPECT_EQ(*MessageErreurUdp(CodeErreurUdp(EACCES), "1"),
              "Une erreur r\xE9seau est survenue sur la communication UDP");
}

}  // namespace

namespace {

TEST(CommunicationUdpReglagesTest, BroadcastAddressAndDiscoveryComeFromTheSettings) {
    namespace fs = std::filesystem;
    const char* ancien = std::getenv(plateforme::kVariableReglagesMachine);
    const std::string sauve = ancien != nullptr ? ancien : "";
    // The process id in the folder name keeps runs in separate processes from sharing the settings
    // store.
    const fs::path dossier = fs::temp_directory_path() / ("reglages_udp_" + std::to_string(getpid()));
    fs::remove_all(dossier);
    setenv(plateforme::kVariableReglagesMachine, dossier.c_str(), 1);
    {
        THorlogeManuelle horloge;
        TCommunicationUdpClient defaut(&horloge);
        EXPECT_EQ(defaut.AdresseDiffusion, "255.255.255.255");
        EXPECT_FALSE(defaut.DecouverteServeurs);
        using plateforme::EPorteeReglages;
        ASSERT_TRUE(plateforme::EcrireTexteReglage(EPorteeReglages::Machine, kCleReglagesProtocole,
                                                   "AdresseDiffusionPresence", "192.168.1.255"));
        ASSERT_TRUE(plateforme::EcrireEntierReglage(EPorteeReglages::Machine, kCleReglagesProtocole,
                                                    "DecouverteServeurs", 1));
        // Settings are read at construction, so only a client built after the writes sees them.
        TCommunicationUdpClient regle(&horloge);
        EXPECT_EQ(regle.AdresseDiffusion, "192.168.1.255");
        EXPECT_TRUE(regle.DecouverteServeurs);
    }
    if (ancien != nullptr)
        setenv(plateforme::kVariableReglagesMachine, sauve.c_str(), 1);
    else
        unsetenv(plateforme::kVariableReglagesMachine);
    fs::remove_all(dossier);
}

}  // namespace
