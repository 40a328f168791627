// The TCP and UDP clients against the database-server test peer on loopback: the opening, the login
// exchange built from the transport's senders, a user-base operation during the user download, presence.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clientserver/codec/envoi_host.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/transport/communication_tcp_client.h"
#include "clientserver/transport/communication_udp.h"
#include "clientserver/transport/essai_transport_test.h"
#include "pair.h"
#include "platform/interface_utilisateur_enregistreuse.h"

namespace {

using essai_transport::Octets;
using essai_transport::TournerJusqua;

using TGestion = std::function<bool(std::uint32_t Taille, const std::uint8_t* Donnees)>;

// Fixture that starts the database-server test peer and builds a TCP client aimed at the peer's
// loopback TCP port; each version check the client makes is recorded in version and verifications,
// and the answer it gets is read from accepterVersion.
class PairTcpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        essai_transport::Application();
        pair = dbpeer::DemarrerPairEssai();
        // The first argument is nullptr here, while the scripted-socket tests pass a
        // TSocketScripte; the manual clock is the one the client's timers read.
        client = std::make_unique<TCommunicationTcpClient>(nullptr, &horloge);
        client->AdresseServeur = "127.0.0.1";
        client->PortServeur = std::to_string(pair->PortTcp());
        client->GenreApplication = GP_ServeurHttp;
        // Stores the version the server announced and counts each check; the returned
        // accepterVersion lets a test make the client refuse the server.
        client->OnVerifierVersionServeur = [this](TCommunicationTcpClient&, const TypeVersion& v) {
            version = v;
            ++verifications;
            return accepterVersion;
        };
    }
    // The client is destroyed first, while the peer it talks to still runs.
    void TearDown() override {
        client.reset();
        pair.reset();
    }
    // A handler of the session's orders, for the test.
    void Gerer(std::uint32_t Code, TGestion G) {
        // Adapts a two-argument handler to the registration's signature: the address, the exchange
        // information and the last size argument are dropped, and frames up to kTailleMaxTrame are
        // accepted.
        client->EnregistrerOrdre(
            Code, "",
            [G = std::move(G)](const sockaddr_in&, const TypeInfosEchange&, std::uint32_t t,
                               const std::uint8_t* d, std::uint32_t) { return G(t, d); },
            kTailleMaxTrame, 0);
    }
    // Linear scan of what the peer has received so far; gives the first order with that code, or
    // nullptr when none has arrived yet, so tests poll it inside TournerJusqua.
    const dbpeer::TOrdreRecuPair* Recu(std::uint32_t Code) const {
        for (const auto& r : pair->Recus())
            if (r.Code == Code) return &r;
        return nullptr;
    }
    // Identification, authentication and login of KXF, the cipher states switched as the session does.
    bool SeConnecter() {
        // The handlers below capture these by reference, and they all run inside the TournerJusqua
        // at the end of this function.
        const std::string code = "KXF", identifiant = "superviseur", motDePasse = "secret";
        bool connecte = false;
        Gerer(CM_REPONDRE_IDENTIFICATION, [&, this](std::uint32_t t, const std::uint8_t* d) {
            EXPECT_EQ(t, kTailleRepondreIdentification);
            EXPECT_EQ(d[kPositionStatutIdentification], kStatutAccepte);
            TClassCryptageClientServeur c;
            Octets s;
            // The identification answer carries a 56-byte envelope; it opens under the key text
            // built from code, identifiant, an empty field and the password, and yields the 16
            // identification bytes.
            EXPECT_TRUE(c.Desenvelopper(TexteCleAuthentification(code, identifiant, "", motDePasse),
                                        d + kPositionEnveloppeIdentification, 56, s));
            std::array<std::uint8_t, 16> octets{};
            // If the envelope did not give exactly 16 bytes, the array stays all zero, so nothing
            // is read past the end of s.
            if (s.size() == 16) std::copy(s.begin(), s.end(), octets.begin());
            // The 16 bytes are scattered into the 32-byte block at the positions the client chose,
            // and that block goes into the authentication request.
            const auto bloc = client->PlacerOctetsIdentification(octets);
            client->DemanderAuthentification(bloc.data(), code, identifiant, "", motDePasse);
            return true;
        });
        Gerer(CM_REPONDRE_AUTHENTIFICATION, [&, this](std::uint32_t t, const std::uint8_t* d) {
            EXPECT_EQ(t, kTailleRepondreAuthentification);
            EXPECT_EQ(d[0], kStatutAccepte);
            TClassCryptageClientServeur c;
            Octets cle;
            EXPECT_TRUE(c.Desenvelopper(TexteCleAuthentification(code, identifiant, "", motDePasse),
                                        d + kPositionEnveloppeAuthentification, 56, cle));
            // The unwrapped key becomes the cipher state of both directions at once, so the login
            // below already goes out enciphered.
            const TypeEtatCryptage etat{kModeCrypte, std::string(cle.begin(), cle.end())};
            client->EcrireEtatsCryptage(etat, etat);
            client->EnvoyerLogin(5, 0);
            return true;
        });
        Gerer(CM_REPONDRE_LOGIN, [&](std::uint32_t t, const std::uint8_t* d) {
            // Connected only on a 2-byte login answer whose second byte is 0; any other answer
            // leaves connecte false and TournerJusqua then gives up.
            connecte = t == 2 && d[1] == 0;
            return true;
        });
        // Starts the chain: identification answer, then authentication, then login, each handler
        // sending the next request.
        client->DemanderIdentification(code, identifiant);
        return TournerJusqua([&] { return connecte; });
    }

    plateforme::TInterfaceUtilisateurEnregistreuse interface;
    THorlogeManuelle horloge;
    std::unique_ptr<dbpeer::TPairBaseDonnees> pair;
    std::unique_ptr<TCommunicationTcpClient> client;
    TypeVersion version{};
    int verifications = 0;
    bool accepterVersion = true;
};

TEST_F(PairTcpTest, OpeningGivesTheNumberSendsTheHostRecordAndChecksTheVersion) {
    ASSERT_TRUE(client->Activer());
    // The opening must lead to exactly one version check before anything about the version is
    // read.
    ASSERT_TRUE(TournerJusqua([&] { return verifications == 1; }));
    EXPECT_EQ(version.Majeur, 6u);
    EXPECT_EQ(version.Release, 7u);
    EXPECT_EQ(version.Build, 2u);
    EXPECT_EQ(version.Nom(), "TORVENDALIQUE");
    ASSERT_EQ(pair->Connexions().size(), 1u);
    // The connection number the client was given must be the one the peer assigned to its first
    // connection.
    EXPECT_EQ(client->NumeroConnexion(), pair->Connexions()[0]);
    ASSERT_TRUE(TournerJusqua([&] { return Recu(CM_ENVOYER_HOST) != nullptr; }));
    const auto* hote = Recu(CM_ENVOYER_HOST);
    ASSERT_EQ(hote->Donnees.size(), kTailleEnvoiHostClient);
    // The first byte of the host record is the application kind set in SetUp.
    EXPECT_EQ(hote->Donnees[0], GP_ServeurHttp);
    TypeVersion v;
    EXPECT_TRUE(client->LireVersionServeur(v));
    EXPECT_EQ(v.Majeur, 6u);
}

// The version is asked again at each connection: a server whose version changed while the connection was down
// is checked with its new version, whether or not it sends its host record unasked.
TEST_F(PairTcpTest, EachConnectionAsksTheVersionAgain) {
    // Runs the whole scenario once per peer setting of host_ident, so the version request must not
    // depend on whether the peer sends its host record by itself.
    for (const char* mode : {"host_ident 1", "host_ident 0"}) {
        SCOPED_TRACE(mode);
        // Counts transcription lines naming the version request; comparing against avant keeps the
        // count right over both rounds of the loop.
        const auto demandes = [this] {
            std::size_t n = 0;
            for (const std::string& l : pair->Transcription())
                if (l.find("CM_DEMANDER_INFOS_VERSION") != std::string::npos) ++n;
            return n;
        };
        const std::size_t avant = demandes();
        ASSERT_EQ(pair->Commande(mode), "ok");
        ASSERT_EQ(pair->Commande("version 6.0.7.2"), "ok");
        verifications = 0;
        accepterVersion = true;
        ASSERT_TRUE(client->Activer());
        ASSERT_TRUE(TournerJusqua([&] { return verifications == 1; }));
        EXPECT_EQ(version.Mineur, 0u);
        // The server closes and comes back upgraded.
        ASSERT_EQ(pair->Commande("version 6.1.0.0"), "ok");
        pair->Fermer(0);
        ASSERT_TRUE(TournerJusqua([&] { return !client->Actif(); }));
        accepterVersion = false;
        ASSERT_TRUE(client->Activer());
        ASSERT_TRUE(TournerJusqua([&] { return verifications == 2; }));
        EXPECT_EQ(version.Mineur, 1u);
        ASSERT_TRUE(TournerJusqua([&] { return !client->Actif(); }));
        // Two more version requests per round: one for each of the two connections.
        EXPECT_EQ(demandes(), avant + 2);
    }
}

TEST_F(PairTcpTest, ARefusedVersionSendsCause4) {
    accepterVersion = false;
    ASSERT_TRUE(client->Activer());
    ASSERT_TRUE(TournerJusqua([&] { return Recu(CM_DECONNEXION) != nullptr; }));
    ASSERT_EQ(Recu(CM_DECONNEXION)->Donnees.size(), kTailleDeconnexion);
    // The disconnection order's first byte carries the cause, here MDA_VersionsIncompatibles.
    EXPECT_EQ(Recu(CM_DECONNEXION)->Donnees[0], MDA_VersionsIncompatibles);
    EXPECT_FALSE(client->Actif());
}

TEST_F(PairTcpTest, LoginThenAUserCreationDuringTheUserDownload) {
    // Removes the version callback set in SetUp before the opening.
    client->OnVerifierVersionServeur = nullptr;
    ASSERT_TRUE(client->Activer());
    ASSERT_TRUE(TournerJusqua([&] { return client->NumeroConnexion() != 0; }));
    ASSERT_TRUE(SeConnecter());

    // The download's records arrive enciphered; the first one starts a creation, which completes after the
    // download's end.
    bool creationLancee = false, resultatCreation = false;
    std::uint32_t numero = 0;
    std::vector<std::string> suite;
    Gerer(CM_ENVOYER_UTILISATEUR, [&](std::uint32_t, const std::uint8_t*) {
        // Only the first user record starts a creation; later records are taken and ignored.
        if (creationLancee) return true;
        creationLancee = true;
        // With waiting requested, this call blocks inside the download's wait; suite shows its
        // return came only after the end handler below had run.
        resultatCreation = client->CreerUtilisateur("NEW", true, &numero);
        suite.push_back("creation");
        return true;
    });
    Gerer(CM_FIN_ENVOI_INFOS_UTILISATEURS, [&](std::uint32_t, const std::uint8_t*) {
        suite.push_back("fin");
        client->TerminerAttente(true);
        return true;
    });
    EXPECT_TRUE(client->DemanderInfosUtilisateurs());
    EXPECT_TRUE(resultatCreation);
    EXPECT_NE(numero, 0u);
    // "fin" before "creation": the creation's wait only finished once the end of the download had
    // been handled.
    EXPECT_EQ(suite, (std::vector<std::string>{"fin", "creation"}));
    const auto* creation = Recu(CM_CREER_UTILISATEUR);
    ASSERT_NE(creation, nullptr);
    // The creation order carries the name as a length byte followed by its characters: 3, then N,
    // E, W.
    EXPECT_EQ(creation->Donnees, (Octets{3, 'N', 'E', 'W'}));
}

TEST(PairUdpTest, PresenceFindsThePeerAndItsOldHostRecord) {
    essai_transport::Application();
    plateforme::TInterfaceUtilisateurEnregistreuse interface;
    auto pair = dbpeer::DemarrerPairEssai();
    // Makes the peer answer presence with its old-format host record, whose version is expected as
    // 7 with every other part 0.
    pair->Pannes().HostAncien = true;
    THorlogeManuelle horloge;
    TCommunicationUdpClient client(&horloge);
    client.AdresseDiffusion = "127.0.0.1";
    client.AdresseServeur = "127.0.0.1";
    client.AdresseLocale = "127.0.0.1";
    client.PortServeur = std::to_string(pair->PortUdp());
    client.GenreApplication = GP_ServeurHttp;
    client.NomApplication = "ZR";
    std::vector<Octets> hotes;
    // Copies kTailleEnvoiHostServeur bytes of each host record; the record is parsed after the
    // wait.
    client.SurReceptionHostServeur = [&](TCommunicationIp&, std::uint32_t, const std::uint8_t* e) {
        hotes.emplace_back(e, e + kTailleEnvoiHostServeur);
        return true;
    };
    ASSERT_TRUE(client.Activer());
    ASSERT_TRUE(TournerJusqua([&] { return !hotes.empty(); }));
    TypeEnvoiHostServeur h;
    ASSERT_TRUE(LireEnvoiHostServeur(hotes[0].data(), hotes[0].size(), h));
    EXPECT_EQ(h.Version.Majeur, 7u);
    EXPECT_EQ(h.Version.Mineur + h.Version.Release + h.Version.Build, 0u);
    EXPECT_EQ(h.PortTcp, pair->PortTcp());
    // The peer that answered is listed exactly once, with the TCP port it announced.
    ASSERT_EQ(client.Pairs().size(), 1u);
    EXPECT_EQ(client.Pairs()[0]->PortTcp, pair->PortTcp());
    client.Desactiver(MDA_Aucun, true);
}

}  // namespace
