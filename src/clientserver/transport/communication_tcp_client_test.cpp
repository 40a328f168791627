/*
 * Unit tests of the TCP client on a scripted socket and a manual clock, so every byte offered,
 * accepted or refused and every millisecond is chosen by the test. The fixture activates the
 * client, connects the socket and delivers a connection-ident frame, then clears what was
 * recorded, so each test sees only its own traffic. Poster queues actions that run from inside the
 * client's next wait; this is how a test plays the server while a blocking call such as
 * DemanderInfosUtilisateurs or SignalerFermetureBase is in progress, and nested Poster calls put
 * operations inside waits. The tests cover the send pieces and the pending queue, keep-alive,
 * order sizes, the identification and authentication envelopes, the state flags, nested waits and
 * their silence delay, socket errors, address texts and the stream records.
 */
#include "clientserver/transport/communication_tcp_client.h"

#include <gtest/gtest.h>
#include <netdb.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/codec/octets_le.h"
#include "clientserver/transport/essai_transport_test.h"
#include "platform/streams/flux_memoire.h"
#include "platform/interface_utilisateur_enregistreuse.h"

namespace {

using essai_transport::Octets;
using essai_transport::Poster;
using essai_transport::Trame;
using essai_transport::TSocketScripte;

// Connection number put in the ident frame of SetUp and used as the address of every frame the
// tests send or receive.
constexpr std::uint32_t kNumeroConnexion = 7;

// A client on a scripted socket and a manual clock, activated, connected and given its connection number.
class CommunicationTcpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        essai_transport::Application();
        // The client owns the socket; the raw pointer stays valid only as long as client lives.
        auto s = std::make_unique<TSocketScripte>();
        socket = s.get();
        client = std::make_unique<TCommunicationTcpClient>(std::move(s), &horloge);
        client->AdresseServeur = "127.0.0.1";
        client->PortServeur = "49300";
        ASSERT_TRUE(client->Activer());
        socket->Connecter();
        // Ident payload of 8 bytes: the first u32 stays 0 and the second carries the number; a
        // non-zero first u32 is handled differently, as the ident test below shows.
        Octets ab(8);
        octets_le::EcrireU32(&ab[4], kNumeroConnexion);
        socket->Recevoir(Trame(CM_ENVOYER_IDENT_CONNEXION, kNumeroConnexion, ab));
        ASSERT_EQ(client->NumeroConnexion(), kNumeroConnexion);
        socket->emis.clear();  // the host record
        socket->offerts.clear();
    }

    // Byte i is graine + 13·i modulo 256 (graine 1 gives 1, 14, 27, …), so bytes that are lost,
    // repeated or reordered do not compare equal.
    Octets Motif(std::size_t n, std::uint8_t graine) {
        Octets o(n);
        for (std::size_t i = 0; i < n; ++i)
            o[i] = static_cast<std::uint8_t>(graine + i * 13);
        return o;
    }
    // Sends o as one frame addressed to this connection, the only address kind the TCP client puts
    // on its socket.
    void Envoyer(const Octets& o) {
        client->EnvoyerTrame({kNumeroConnexion, kGenreAdresseConnexion}, o.data(),
                             static_cast<std::uint32_t>(o.size()));
    }

    plateforme::TInterfaceUtilisateurEnregistreuse interface;
    THorlogeManuelle horloge;
    TSocketScripte* socket = nullptr;
    std::unique_ptr<TCommunicationTcpClient> client;
};

TEST_F(CommunicationTcpClientTest, AFrameGoesOutInPiecesOf1024) {
    const Octets trame = Motif(3000, 1);
    Envoyer(trame);
    // 3000 bytes are offered as 1024 + 1024 + 952.
    EXPECT_EQ(socket->offerts, (std::vector<std::size_t>{1024, 1024, 952}));
    EXPECT_EQ(socket->emis, trame);
    EXPECT_EQ(client->OctetsEnAttenteEnvoi(), 0u);
}

TEST_F(CommunicationTcpClientTest, WhatTheSocketRefusesWaitsAndTheNextFrameQueuesBehindIt) {
    const Octets a = Motif(3000, 1), b = Motif(100, 2);
    // The socket takes only 500 of its first offer; 3000 − 500 leaves 2500 pending, and the client
    // stops offering until the socket is write-ready.
    socket->acceptes = {500};
    Envoyer(a);
    EXPECT_EQ(socket->offerts, (std::vector<std::size_t>{1024}));
    EXPECT_EQ(client->OctetsEnAttenteEnvoi(), 2500u);
    Envoyer(b);  // no send attempt while bytes wait
    EXPECT_EQ(socket->offerts.size(), 1u);
    // b is appended behind a's remainder: 2500 + 100 = 2600.
    EXPECT_EQ(client->OctetsEnAttenteEnvoi(), 2600u);

    socket->SurEcriture();  // write-ready: the queue leaves in order
    // On write-ready the 2600 queued bytes leave as 1024 + 1024 + 552, after the first offer of
    // 1024.
    EXPECT_EQ(socket->offerts, (std::vector<std::size_t>{1024, 1024, 1024, 552}));
    Octets attendu = a;
    attendu.insert(attendu.end(), b.begin(), b.end());
    EXPECT_EQ(socket->emis, attendu);
    EXPECT_EQ(client->OctetsEnAttenteEnvoi(), 0u);
}

TEST_F(CommunicationTcpClientTest, APartialFlushKeepsExactlyTheBytesNotTaken) {
    socket->accepterRien = true;
    const Octets a = Motif(2000, 3);
    Envoyer(a);
    EXPECT_EQ(client->OctetsEnAttenteEnvoi(), 2000u);
    socket->accepterRien = false;
    // The socket takes 1024 and then only 10 bytes, so this flush stops after its second piece
    // with 2000 − 1034 = 966 pending; the next write-ready sends the rest.
    socket->acceptes = {1024, 10};
    socket->SurEcriture();
    EXPECT_EQ(client->OctetsEnAttenteEnvoi(), 966u);
    socket->SurEcriture();
    EXPECT_EQ(socket->emis, a);
}

TEST_F(CommunicationTcpClientTest, ThePendingQueueIsBoundedAt10485760Bytes) {
    std::vector<bool> desactivations;
    client->SurDesactivation = [&](TCommunicationIp&) { desactivations.push_back(true); };
    socket->accepterRien = true;
    // One frame of exactly kTailleMaxTrame fills the queue to its limit without closing the
    // client.
    const Octets grand(kTailleMaxTrame, 0x5A);
    Envoyer(grand);
    EXPECT_EQ(client->OctetsEnAttenteEnvoi(), kTailleMaxTrame);
    EXPECT_TRUE(client->Actif());
    const Octets un(1, 1);
    // A single extra byte goes over the limit: the client deactivates, calls SurDesactivation once
    // and empties its queue.
    Envoyer(un);
    EXPECT_FALSE(client->Actif());
    EXPECT_EQ(desactivations.size(), 1u);
    EXPECT_EQ(client->OctetsEnAttenteEnvoi(), 0u);
    // Closed without a disconnection order.
    EXPECT_TRUE(socket->emis.empty());
}

TEST_F(CommunicationTcpClientTest, AFailingSendClosesTheConnection) {
    int deconnexions = 0;
    client->SurDeconnexionServeur = [&](TCommunicationTcpClient&, std::uint32_t, std::uint32_t) {
        ++deconnexions;
    };
    // The first piece is taken; the second send fails with -1.
    socket->acceptes = {1024, -1};
    Envoyer(Motif(3000, 4));
    EXPECT_FALSE(client->Actif());
    EXPECT_FALSE(socket->connecte);
    EXPECT_EQ(deconnexions, 1);
    EXPECT_EQ(client->OctetsEnAttenteEnvoi(), 0u);
    // Nothing of a later frame goes out.
    Envoyer(Motif(10, 5));
    // Only the 1024 bytes of the first piece ever reached the socket; the later frame was not
    // sent.
    EXPECT_EQ(socket->emis.size(), 1024u);
}

TEST_F(CommunicationTcpClientTest, FramesOfOtherAddressKindsAreNotSent) {
    const Octets a = Motif(10, 6);
    // Frames addressed to every receiver or to UDP broadcast are never offered to the TCP socket.
    client->EnvoyerTrame({kNumeroConnexion, kGenreAdresseTous}, a.data(), 10);
    client->EnvoyerTrame({kNumeroConnexion, kGenreAdresseDiffusionUdp}, a.data(), 10);
    EXPECT_TRUE(socket->offerts.empty());
}

TEST_F(CommunicationTcpClientTest, KeepAliveAfter60SecondsIdleNotAfterTraffic) {
    // Restarts the client so that KeepSocketTcpAlive is already set when it activates.
    client->Desactiver(MDA_Aucun, true);
    client->KeepSocketTcpAlive = true;
    ASSERT_TRUE(client->Activer());
    socket->Connecter();
    socket->emis.clear();

    // 59999 ms of silence sends nothing; the 60000th millisecond sends one keep-alive: an order
    // with code 0 and no data.
    horloge.Avancer(59999);
    EXPECT_TRUE(socket->emis.empty());
    horloge.Avancer(1);
    auto ordres = socket->OrdresEmis();
    ASSERT_EQ(ordres.size(), 1u);
    EXPECT_EQ(ordres[0].Code, 0u);
    EXPECT_TRUE(ordres[0].Donnees.empty());

    // A send and a read each restart the count.
    horloge.Avancer(30000);
    // The login is sent 30000 ms after the keep-alive and restarts the idle count, so 59999 ms
    // later there are still only the keep-alive and the login.
    client->EnvoyerLogin(1, 2);
    horloge.Avancer(59999);
    EXPECT_EQ(socket->OrdresEmis().size(), 2u);
    // A frame received 59999 ms after the login restarts the count in turn; the next keep-alive
    // goes out 60000 ms after that reception.
    socket->Recevoir(Trame(CM_REPONSE_HTTP_VIDE, kNumeroConnexion, {}));
    horloge.Avancer(59999);
    EXPECT_EQ(socket->OrdresEmis().size(), 2u);
    horloge.Avancer(1);
    ordres = socket->OrdresEmis();
    ASSERT_EQ(ordres.size(), 3u);
    EXPECT_EQ(ordres[2].Code, 0u);
}

TEST_F(CommunicationTcpClientTest, NoKeepAliveWithoutTheOption) {
    horloge.Avancer(600000);
    EXPECT_TRUE(socket->emis.empty());
}

TEST_F(CommunicationTcpClientTest, IdentConnexionWithTheCurrentNumberFiresNothing) {
    int evenements = 0;
    client->SurIdentConnexion = [&](TCommunicationTcpClient&, std::uint32_t, std::uint32_t) { ++evenements; };
    client->SurCommunicationPrete = [&](TCommunicationTcpClient&, std::uint32_t, std::uint32_t) {
        ++evenements;
    };
    Octets ab(8);
    octets_le::EcrireU32(&ab[4], kNumeroConnexion);
    // The header says 99 but the payload's second u32 is still 7, the current number, so no event
    // fires and no host record is sent.
    socket->Recevoir(Trame(CM_ENVOYER_IDENT_CONNEXION, 99, ab));
    EXPECT_EQ(evenements, 0);
    EXPECT_EQ(client->NumeroConnexion(), kNumeroConnexion);
    EXPECT_TRUE(socket->emis.empty());
    // A non-zero A keeps the number and sends no host record.
    octets_le::EcrireU32(&ab[0], 3);
    socket->Recevoir(Trame(CM_ENVOYER_IDENT_CONNEXION, 99, ab));
    EXPECT_EQ(evenements, 2);
    EXPECT_EQ(client->NumeroConnexion(), kNumeroConnexion);
    EXPECT_TRUE(socket->emis.empty());
}

TEST_F(CommunicationTcpClientTest, OrdersOfWrongSizesAreIgnored) {
    int reponses = 0;
    client->SurReponseOrdreUtil = [&](TCommunicationTcpClient&, std::uint32_t, std::uint8_t, std::uint32_t) {
        ++reponses;
    };
    // Each of these three frames has a size its order does not accept (4 instead of 5, 7 instead
    // of 8, and 271), so none of them reaches any event.
    socket->Recevoir(Trame(CM_REPONDRE_ORDRE_UTIL, kNumeroConnexion, Octets(4)));
    socket->Recevoir(Trame(CM_ENVOYER_IDENT_CONNEXION, kNumeroConnexion, Octets(7)));
    socket->Recevoir(Trame(CM_ENVOYER_INFOS_VERSION, kNumeroConnexion, Octets(271)));
    EXPECT_EQ(reponses, 0);
    // A 5-byte answer: a first byte of 1, then the u32 2 that NumeroOrdreUtil takes.
    socket->Recevoir(Trame(CM_REPONDRE_ORDRE_UTIL, kNumeroConnexion, Octets{1, 2, 0, 0, 0}));
    EXPECT_EQ(reponses, 1);
    EXPECT_EQ(client->NumeroOrdreUtil(), 2u);
}

TEST_F(CommunicationTcpClientTest, RequestsAndNetworkOrdersReachTheirEvents) {
    std::vector<std::uint32_t> requetes;
    Octets parametre;
    client->ExecuterRequete = [&](TCommunicationTcp&, const sockaddr_in&, std::uint32_t c, std::uint32_t r,
                                  std::uint32_t v, const std::uint8_t* p, std::uint32_t t) {
        requetes = {c, r, v, t};
        parametre.assign(p, p + t);
    };
    // The request header takes the first kTailleEnteteRequete bytes, here 19, since byte 19 is the
    // first byte of the parameter.
    Octets requete(kTailleEnteteRequete + 3);
    octets_le::EcrireU32(&requete[2], 0x1234);
    octets_le::EcrireU32(&requete[11], 55);
    // The announced length is cut to the 3 bytes that follow the header, which is why the event
    // gets t = 3 and only {9, 0, 0}.
    octets_le::EcrireU32(&requete[15], 1000);  // longer than what came: cut to the 3 bytes
    requete[19] = 9;
    socket->Recevoir(Trame(CM_ENVOYER_REQUETE, 4, requete));
    // The first value is the ident of the received frame (4), not the client's connection number.
    EXPECT_EQ(requetes, (std::vector<std::uint32_t>{4, 0x1234, 55, 3}));
    EXPECT_EQ(parametre, (Octets{9, 0, 0}));

    std::string nom;
    client->OnReceptionReponseOrdre = [&](TCommunicationTcp&, const TypeInfosEchange&, const std::string& n,
                                          const std::uint8_t*,
                                          std::uint32_t t) { nom = n + ":" + std::to_string(t); };
    ASSERT_TRUE(
        client->RepondreOrdreReseau({kNumeroConnexion, kGenreAdresseConnexion}, "TOrdreEssai", 2, "ab"));
    const auto ordres = socket->OrdresEmis();
    ASSERT_EQ(ordres.size(), 1u);
    // Sends the bytes of the answer back as a network-order reply; the event gets the order name
    // and the size 2 of "ab".
    socket->Recevoir(Trame(CM_REPONDRE_OrdreReseau, kNumeroConnexion, ordres[0].Donnees));
    EXPECT_EQ(nom, "TOrdreEssai:2");
}

TEST_F(CommunicationTcpClientTest, IdentificationPositionBytesNameSixteenDistinctPositions) {
    // The identification bytes are drawn anew on each request, so 20 rounds check the
    // distinct-position rule on 20 draws.
    for (int essai = 0; essai < 20; ++essai) {
        socket->emis.clear();
        ASSERT_TRUE(client->DemanderIdentification("ABC", "utilisateur"));
        const auto& octets = client->OctetsIdentification();
        bool prises[32] = {};
        for (std::uint8_t o : octets) {
            // The low five bits of each of the 16 bytes name a position from 0 to 31, and no
            // position may be used twice.
            EXPECT_FALSE(prises[o & 31]);
            prises[o & 31] = true;
        }
        // The envelope of the 16 bytes under the identification key text.
        const auto ordres = socket->OrdresEmis();
        ASSERT_EQ(ordres.size(), 1u);
        EXPECT_EQ(ordres[0].Code, CM_DEMANDER_IDENTIFICATION);
        ASSERT_EQ(ordres[0].Donnees.size(), kTailleDemanderIdentification);
        TClassCryptageClientServeur c;
        Octets clair;
        ASSERT_TRUE(c.Desenvelopper(TexteCleIdentification("ABC", "utilisateur"), ordres[0].Donnees.data(),
                                    kTailleDemanderIdentification, clair));
        EXPECT_EQ(clair, Octets(octets.begin(), octets.end()));

        std::array<std::uint8_t, 16> entree;
        for (int k = 0; k < 16; ++k)
            entree[k] = static_cast<std::uint8_t>(200 + k);
        const auto bloc = client->PlacerOctetsIdentification(entree);
        // Entry k lands at position octets[k] & 31 of the 32-byte block; with octets[0] & 31 = 5,
        // for example, bloc[5] is 200.
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(bloc[octets[k] & 31], entree[k]);
    }
}

TEST_F(CommunicationTcpClientTest, AuthenticationWrapsTheBlockAndSixteenRandomBytes) {
    std::uint8_t bloc[32];
    for (int i = 0; i < 32; ++i)
        bloc[i] = static_cast<std::uint8_t>(i);
    ASSERT_TRUE(client->DemanderAuthentification(bloc, "ABC", "utilisateur", "", "secret"));
    const auto ordres = socket->OrdresEmis();
    ASSERT_EQ(ordres.size(), 1u);
    ASSERT_EQ(ordres[0].Donnees.size(), kTailleDemanderAuthentification);
    TClassCryptageClientServeur c;
    Octets clair;
    ASSERT_TRUE(c.Desenvelopper(TexteCleAuthentification("ABC", "utilisateur", "", "secret"),
                                ordres[0].Donnees.data(), kTailleDemanderAuthentification, clair));
    // The clear text is 48 bytes: the 32-byte block followed by the 16 authentication bytes the
    // client keeps.
    ASSERT_EQ(clair.size(), 48u);
    EXPECT_TRUE(std::equal(bloc, bloc + 32, clair.begin()));
    EXPECT_TRUE(std::equal(client->OctetsAuthentification().begin(), client->OctetsAuthentification().end(),
                           clair.begin() + 32));
}

TEST_F(CommunicationTcpClientTest, StateFlagsOfBothScopes) {
    std::vector<std::string> notes;
    client->SurChangementModeExclusif = [&](TCommunicationTcp&, bool v, std::uint8_t p, std::uint32_t c,
                                            std::uint8_t, TypeActionExclusive, std::uint32_t,
                                            const std::string&) {
        notes.push_back("mode " + std::to_string(v) + std::to_string(p) + " " + std::to_string(c));
    };
    client->SurChangementTraitementLongEnCours = [&](TCommunicationTcp&, bool v, std::uint8_t p,
                                                     std::uint32_t) {
        notes.push_back("long " + std::to_string(v) + std::to_string(p));
    };
    // The notice shows v, then p as a number (GP_Client gives 3), then c; a c of 0 is shown as the
    // connection number 7, which gives "mode 13 7".
    client->ChangerModeExclusif(true, GP_Client, 0);
    client->ChangerModeExclusif(true, GP_Client, 0);  // unchanged: no notice
    // Another scope that changes sends a notice of its own: "mode 12 5", with the 5 passed here.
    client->ChangerModeExclusif(true, GP_Serveur, 5);
    client->ChangerModeExclusif(true, 9, 0);             // another scope: nothing
    // A long-operation change is notified even when it sets false: "long 03".
    client->ChangerTraitementLong(false, GP_Client, 0);  // always notified
    Octets long202(kTailleTraitementLongModifie);
    long202[0] = 1;
    // A received long-operation notice with a first byte of 1 gives "long 12": true, shown with p
    // 2, the server scope.
    socket->Recevoir(Trame(CM_TRAITEMENT_LONG_MODIFIE, kNumeroConnexion, long202));
    EXPECT_EQ(notes, (std::vector<std::string>{"mode 13 7", "mode 12 5", "long 03", "long 12"}));
    EXPECT_TRUE(client->ModeExclusif());
    EXPECT_TRUE(client->ModeExclusifGeneral());
    EXPECT_TRUE(client->TraitementLongGeneral());
    // The logout clears both exclusive-mode flags.
    client->EnvoyerLogout();
    EXPECT_FALSE(client->ModeExclusif());
    EXPECT_FALSE(client->ModeExclusifGeneral());
}

TEST_F(CommunicationTcpClientTest, AnOperationDuringTheUserDownloadCompletesAfterItWithItsOwnResult) {
    std::vector<std::string> suite;
    bool resultatCreation = false;
    std::uint32_t numero = 0;
    // These two callbacks frame the download: marquer when it starts, supprimer only after the
    // nested creation has finished too.
    client->MarquerInfosUtilisateursNonRecues = [&] { suite.push_back("marquer"); };
    client->SupprimerInfosUtilisateursNonRecues = [&] { suite.push_back("supprimer"); };
    // Runs inside the download's wait: it posts the server's side, then starts a creation that
    // first waits for the download to end.
    Poster([&] {
        // Inside the download's wait: a user creation, which first waits for the download to end.
        Poster([&] {
            // The server's end of the download, which the session reports as a failure here.
            suite.push_back("fin telechargement");
            // Ends the download with false; the creation then goes out, and the reply posted next
            // answers it with the number 42.
            client->TerminerAttente(false);
            Poster([&] {
                const auto ordres = socket->OrdresEmis();
                ASSERT_FALSE(ordres.empty());
                EXPECT_EQ(ordres.back().Code, CM_CREER_UTILISATEUR);
                socket->Recevoir(Trame(CM_REPONDRE_ORDRE_UTIL, kNumeroConnexion, Octets{1, 42, 0, 0, 0}));
            });
        });
        resultatCreation = client->CreerUtilisateur("ABC", true, &numero);
        suite.push_back("creation finie");
    });
    const bool resultatTelechargement = client->DemanderInfosUtilisateurs();
    // The download reports the false it was ended with, while the nested creation keeps its own
    // true result and number.
    EXPECT_FALSE(resultatTelechargement);
    EXPECT_TRUE(resultatCreation);
    EXPECT_EQ(numero, 42u);
    EXPECT_EQ(suite,
              (std::vector<std::string>{"marquer", "fin telechargement", "creation finie", "supprimer"}));
    const auto ordres = socket->OrdresEmis();
    ASSERT_EQ(ordres.size(), 2u);
    EXPECT_EQ(ordres[0].Code, CM_DEMANDER_INFOS_UTILISATEURS);
    EXPECT_EQ(ordres[1].Code, CM_CREER_UTILISATEUR);
    // Only one creation order goes out, carrying the name as a length byte followed by its
    // characters.
    EXPECT_EQ(ordres[1].Donnees, (Octets{3, 'A', 'B', 'C'}));
    EXPECT_FALSE(client->AttenteEnCours());
}

TEST_F(CommunicationTcpClientTest, DeactivationEndsEveryWaitWithFailure) {
    bool resultatInterieur = true;
    Poster([&] {
        // Runs inside the deletion's wait, which is itself inside the wait of
        // SignalerFermetureBase; the deactivation ends both with false.
        Poster([&] { client->Desactiver(MDA_Aucun, true); });
        resultatInterieur = client->SupprimerUtilisateur(3, true);
    });
    EXPECT_FALSE(client->SignalerFermetureBase(1));
    EXPECT_FALSE(resultatInterieur);
    EXPECT_FALSE(client->Actif());
    // An inactive communication does not wait.
    EXPECT_FALSE(client->CreerProfilUtilisateur("profil", true));
}

// A wait without a time-out of its own ends with failure when the server stays silent for DelaiReponseMs
// (SurServeurMuet, then the communication closed as a lost link), and at once when the application stops
// (the communication kept).
class FinAttenteTcp : public CommunicationTcpClientTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FinAttenteTcp, AWaitEndsAtTheServersSilenceOrAtTheStop) {
    // true: the application stops inside the wait; false: the server stays silent until the delay
    // is over.
    const bool arret = GetParam();
    client->DelaiReponseMs = 5000;
    int muets = 0;
    client->SurServeurMuet = [&](TCommunicationTcpClient& c) {
        EXPECT_TRUE(c.Actif());
        ++muets;
    };
    std::unique_ptr<essai_transport::TArretApplication> fin;
    Poster([&] {
        if (arret) {
            // Constructing the stop ends the wait at once; it is destroyed only after the wait has
            // returned.
            fin = std::make_unique<essai_transport::TArretApplication>();
            return;
        }
        // One millisecond short of the delay the server may still answer.
        horloge.Avancer(4999);
        EXPECT_EQ(muets, 0);
        EXPECT_TRUE(client->Actif());
        // The 5000th millisecond of silence calls SurServeurMuet once, while the client is still
        // active, then closes the client.
        horloge.Avancer(1);
    });
    EXPECT_FALSE(client->SignalerFermetureBase(1));
    fin.reset();
    EXPECT_EQ(muets, arret ? 0 : 1);
    // The stop leaves the client active; the silence closes it.
    EXPECT_EQ(client->Actif(), arret);
    client->SurServeurMuet = nullptr;
}

INSTANTIATE_TEST_SUITE_P(SilenceOuArret, FinAttenteTcp, ::testing::Bool());

// The delay counts the server's silence, not the wait: whatever the server sends (a keep-alive, the
// long-operation notices of an operation begun and ended, an order this layer does not handle, the first
// bytes of a frame) starts it again, so a server that keeps talking for longer than the delay is waited for;
// once it falls silent, the wait ends one whole delay after its last word.
TEST_F(CommunicationTcpClientTest, EachWordOfTheServerStartsTheSilenceAgain) {
    Octets debut(kTailleTraitementLongModifie), fin(kTailleTraitementLongModifie);
    debut[0] = 1;
    const Octets debutTrame = Trame(CM_TRAITEMENT_LONG_MODIFIE, kNumeroConnexion, debut);
    const Octets finTrame = Trame(CM_TRAITEMENT_LONG_MODIFIE, kNumeroConnexion, fin);
    const Octets ordreModif = Trame(CM_ENVOYER_ORDRE_MODIF, kNumeroConnexion, Octets(40, 3));
    // Four identical words: at one every 4 s, that is 16 s, over three delays of 5000 ms.
    const auto repete = [](const Octets& o) { return std::vector<Octets>(4, o); };
    // A frame in four pieces, each of one byte at least.
    const auto morceaux = [](const Octets& o) {
        std::vector<Octets> m;
        for (std::size_t i = 0; i < 4; ++i)
            m.emplace_back(o.begin() + static_cast<std::ptrdiff_t>(o.size() * i / 4),
                           o.begin() + static_cast<std::ptrdiff_t>(o.size() * (i + 1) / 4));
        return m;
    };
    struct TCas {
        const char* Nom;
        std::vector<Octets> Paroles;  // what the server sends every 4 s
    };
    const TCas cas[] = {
        {"entretien", repete(Trame(0, kNumeroConnexion, {}))},
        {"traitement long", {debutTrame, finTrame, debutTrame, finTrame}},
        {"ordre de modification", repete(ordreModif)},
        {"morceaux d'une trame", morceaux(ordreModif)},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Each case needs a fresh, connected client, because the previous case ended with its
        // client closed.
        SetUp();
        for (const Octets& parole : c.Paroles)
            ASSERT_FALSE(parole.empty());
        client->DelaiReponseMs = 5000;
        int muets = 0;
        client->SurServeurMuet = [&](TCommunicationTcpClient&) { ++muets; };
        Poster([&] {
            // Over three times the delay, the server saying something every 4 s.
            for (const Octets& parole : c.Paroles) {
                horloge.Avancer(4000);
                // Each word comes 4000 ms after the previous one, before the 5000 ms delay has run
                // out.
                socket->Recevoir(parole);
            }
            EXPECT_EQ(muets, 0);
            EXPECT_TRUE(client->Actif());
            horloge.Avancer(4999);
            EXPECT_EQ(muets, 0);
            EXPECT_TRUE(client->Actif());
            // One whole delay after the last word: SurServeurMuet fires once and the client
            // closes.
            horloge.Avancer(1);
        });
        EXPECT_FALSE(client->SignalerFermetureBase(1));
        EXPECT_EQ(muets, 1);
        EXPECT_FALSE(client->Actif());
        client->SurServeurMuet = nullptr;
    }
}

// While the server has said that a long operation is in progress, its silence is no fault: a wait (begun
// before the notice or during the operation) outlasts three whole delays of it. The notice of the
// operation's end starts the delay again: the wait ends one whole delay after it. A link that closes or fails
// during the operation ends the wait at once, as a lost link (no silence reported), and the next connection
// does not inherit the operation: its silence is cut after one delay.
TEST_F(CommunicationTcpClientTest, ALongOperationHoldsTheSilenceUntilItEndsOrTheLinkDrops) {
    Octets debut(kTailleTraitementLongModifie), fin(kTailleTraitementLongModifie);
    debut[0] = 1;
    // Closing the link during the operation ends the wait as a lost link, with no silence
    // reported.
    const auto fermer = [&] { socket->Fermer(); };
    // After the end notice, 4999 ms still keep the client open; the 5000th millisecond ends the
    // wait as a silence.
    const auto finAnnoncee = [&] {
        socket->Recevoir(Trame(CM_TRAITEMENT_LONG_MODIFIE, kNumeroConnexion, fin));
        EXPECT_FALSE(client->TraitementLongEnCours());
        horloge.Avancer(4999);
        EXPECT_TRUE(client->Actif());
        horloge.Avancer(1);
    };
    struct TCas {
        const char* Nom;
        bool AvantAttente;           // the operation said begun before the wait starts
        std::function<void()> Fin;   // after three silent delays
        int Muets;                   // SurServeurMuet at the end
        bool Reconnecter;            // then a wait on the next connection
    };
    const TCas cas[] = {
        {"fin annoncee", false, finAnnoncee, 1, false},
        {"commence avant l'attente, fin annoncee", true, finAnnoncee, 1, false},
        {"lien ferme", false, fermer, 0, false},
        {"erreur TCP",
         false,
         [&] {
             int code = 104;
             socket->SurErreur(TErrorEvent::eeReceive, code);
         },
         0, false},
        {"lien ferme, connexion suivante", false, fermer, 0, true},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        SetUp();
        client->DelaiReponseMs = 5000;
        int muets = 0;
        client->SurServeurMuet = [&](TCommunicationTcpClient&) { ++muets; };
        // The begin notice arrives before the wait starts; in the other cases it arrives 1000 ms
        // into the wait.
        if (c.AvantAttente) socket->Recevoir(Trame(CM_TRAITEMENT_LONG_MODIFIE, kNumeroConnexion, debut));
        bool finie = false;
        Poster([&] {
            if (!c.AvantAttente) {
                horloge.Avancer(1000);
                socket->Recevoir(Trame(CM_TRAITEMENT_LONG_MODIFIE, kNumeroConnexion, debut));
            }
            EXPECT_TRUE(client->TraitementLongEnCours());
            // 15000 ms is three whole delays of silence during the operation, and the wait must
            // still be running.
            horloge.Avancer(15000);
            EXPECT_EQ(muets, 0);
            EXPECT_TRUE(client->Actif());
            EXPECT_TRUE(client->AttenteEnCours());
            c.Fin();
            // Ended now, not at a later delay.
            finie = !client->AttenteEnCours();
        });
        EXPECT_FALSE(client->SignalerFermetureBase(1));
        EXPECT_TRUE(finie);
        EXPECT_EQ(muets, c.Muets);
        EXPECT_FALSE(client->Actif());
        // Every case, including a closed link, leaves no long operation marked.
        EXPECT_FALSE(client->TraitementLongEnCours());
        if (c.Reconnecter) {
            ASSERT_TRUE(client->Activer());
            socket->Connecter();
            Octets ab(8);
            octets_le::EcrireU32(&ab[4], kNumeroConnexion);
            socket->Recevoir(Trame(CM_ENVOYER_IDENT_CONNEXION, kNumeroConnexion, ab));
            Poster([&] {
                horloge.Avancer(4999);
                EXPECT_TRUE(client->Actif());
                horloge.Avancer(1);
            });
            EXPECT_FALSE(client->SignalerFermetureBase(1));
            EXPECT_EQ(muets, 1);
            EXPECT_FALSE(client->Actif());
        }
        client->SurServeurMuet = nullptr;
    }
}

// A wait's silence guard may outlive the communication (the session replaced or ended inside the wait): its
// end and its delay then touch nothing of the communication.
TEST_F(CommunicationTcpClientTest, ASilenceGuardOutlivesItsCommunication) {
    client->DelaiReponseMs = 5000;
    // The guard is taken while the client lives and kept after the client is destroyed.
    std::unique_ptr<IMinuteur> garde = client->GarderSilence();
    ASSERT_NE(garde, nullptr);
    client.reset();
    EXPECT_FALSE(garde->Actif());
    // A whole delay of 5000 ms passing on the guard, and then its release, touch nothing of the
    // destroyed client.
    horloge.Avancer(5000);
    garde.reset();
}

// A wait with a time-out of its own (the version asked) keeps it: the server's delay does not apply.
TEST_F(CommunicationTcpClientTest, AWaitWithItsOwnTimeOutKeepsIt) {
    // A response delay of 1 ms would cut any wait using it; the version wait runs its full
    // kDelaiVersionServeurMs instead and fails with the client still active.
    client->DelaiReponseMs = 1;
    Poster([&] { horloge.Avancer(kDelaiVersionServeurMs); });
    TypeVersion v;
    EXPECT_FALSE(client->LireVersionServeur(v));
    EXPECT_TRUE(client->Actif());
}

TEST_F(CommunicationTcpClientTest, AUserOperationWithoutWaitAnswersTrueAndNumberZero) {
    std::uint32_t numero = 99;
    // Without waiting, the call returns true at once and sets the number to 0.
    EXPECT_TRUE(client->CreerUtilisateur("XY", false, &numero));
    EXPECT_EQ(numero, 0u);
    EXPECT_FALSE(client->AttenteEnCours());
    // A refused operation answers False.
    Poster([&] { socket->Recevoir(Trame(CM_REPONDRE_ORDRE_UTIL, kNumeroConnexion, Octets{0, 5, 0, 0, 0})); });
    EXPECT_FALSE(client->CreerUtilisateur("XY", true, &numero));
    EXPECT_EQ(numero, 0u);
}

TEST_F(CommunicationTcpClientTest, SocketErrorsShowASelfClosingMessageExceptOnDisconnect) {
    int code = 10061;
    socket->SurErreur(TErrorEvent::eeConnect, code);
    // The client takes the error and sets the code to 0.
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(socket->connecte);  // disconnected
    EXPECT_FALSE(client->Actif());
    const auto evenements = interface.Evenements();
    ASSERT_EQ(evenements.size(), 1u);
    EXPECT_EQ(evenements[0].Genre, plateforme::TInterfaceUtilisateurEnregistreuse::EGenre::MessageAvecDelai);
    // The message closes by itself after 5000 ms; it is of information type and has no title.
    EXPECT_EQ(evenements[0].Delai, 5000);
    EXPECT_EQ(evenements[0].Type, plateforme::GM_Information);
    EXPECT_TRUE(evenements[0].Titre.empty());

    interface.Vider();
    code = 1;
    // A disconnection error shows no message.
    socket->SurErreur(TErrorEvent::eeDisconnect, code);
    EXPECT_TRUE(interface.Evenements().empty());

    // A handler set takes every error alone.
    int recus = 0;
    // Once this handler is set, it receives the error instead of the message, and the code it
    // writes back is kept in CodeErreur.
    client->SurErreurSocket = [&](TCommunicationTcp&, TErrorEvent, int& c) {
        ++recus;
        c = 77;
    };
    code = 5;
    socket->SurErreur(TErrorEvent::eeGeneral, code);
    EXPECT_EQ(recus, 1);
    EXPECT_EQ(client->CodeErreur, 77);
    EXPECT_TRUE(interface.Evenements().empty());
}

TEST(CommunicationTcpClientAdresseTest, ServerAddressAndPortTexts) {
    essai_transport::Application();
    struct Cas {
        const char* adresse;
        const char* port;
        const char* hote;
        // -1 for a service name: the port is checked only if the system's services list knows it.
        int portAttendu;  // -1: a service the system may lack
    };
    const Cas cas[] = {
        {"  127.0.0.1  ", "49300", "127.0.0.1", 49300},
        {"localhost", "49300", "localhost", 49300},
        {"127.0.0.1", "http", "127.0.0.1", -1},
    };
    for (const Cas& c : cas) {
        auto s = std::make_unique<TSocketScripte>();
        TSocketScripte* socket = s.get();
        THorlogeManuelle horloge;
        TCommunicationTcpClient client(std::move(s), &horloge);
        client.AdresseServeur = c.adresse;
        client.PortServeur = c.port;
        ASSERT_TRUE(client.Activer());
        // Spaces around the address are trimmed before it reaches the socket; a host name is
        // passed as it stands.
        EXPECT_EQ(socket->hote, c.hote);
        if (c.portAttendu >= 0) {
            EXPECT_EQ(socket->port, c.portAttendu);
        } else if (getservbyname(c.port, "tcp") != nullptr) {
            // The port number comes from the system's services list, where http is port 80.
            EXPECT_EQ(socket->port, 80);
        }
    }
}

}  // namespace

namespace {

TEST_F(CommunicationTcpClientTest, ADeactivationWithACauseTellsTheServerFirst) {
    // With a cause, the disconnection order goes out before the socket closes: one CM_DECONNEXION
    // addressed to this connection, with the cause in its first byte.
    ASSERT_TRUE(client->Desactiver(MDA_DeconnexionParAdministrateur, false));
    const auto ordres = socket->OrdresEmis();
    ASSERT_EQ(ordres.size(), 1u);
    EXPECT_EQ(ordres[0].Code, CM_DECONNEXION);
    EXPECT_EQ(ordres[0].Infos.aIdentConnexion, kNumeroConnexion);
    EXPECT_EQ(ordres[0].Infos.aGenre, kGenreAdresseConnexion);
    ASSERT_EQ(ordres[0].Donnees.size(), kTailleDeconnexion);
    EXPECT_EQ(ordres[0].Donnees[0], MDA_DeconnexionParAdministrateur);
    EXPECT_FALSE(socket->connecte);
}

}  // namespace

namespace {

TEST_F(CommunicationTcpClientTest, RecordsOfTheStreamAndLoginSenders) {
    plateforme::TMemoryStream flux;
    const Octets contenu = Motif(5000, 9);
    flux.WriteBuffer(contenu.data(), static_cast<std::int64_t>(contenu.size()));
    // Login: the u32 0x01020304 in little-endian order (4, 3, 2, 1), then 5 as a u32.
    client->EnvoyerLogin(0x01020304, 5);
    client->EnvoyerStreamPret(StreamBase, 9000);
    client->EnvoyerStreamRefuse(StreamInfosUtilisateur);
    client->DemanderStreamSuivant(StreamBase, 4096);
    client->EnvoyerStream(StreamBase, kTailleMorceauStream, 4096, flux);
    client->EnvoyerStreamBienRecu(StreamInfosUtilisateur);
    const auto o = socket->OrdresEmis();
    ASSERT_EQ(o.size(), 6u);
    // 8 bytes: 4, 3, 2, 1 for 0x01020304, then 5 as a little-endian u32.
    EXPECT_EQ(o[0].Donnees, (Octets{4, 3, 2, 1, 5, 0, 0, 0}));
    // The stream kind as a u32, then 9000, which is 0x2328, written as 28 23 00 00.
    EXPECT_EQ(o[1].Donnees, (Octets{0, 0, 0, 0, 0x28, 0x23, 0, 0}));
    EXPECT_EQ(o[2].Donnees, (Octets{1, 0, 0, 0, 0, 0, 0, 0}));
    // 12 bytes: the kind, then 4096 (0x1000, written 00 10 00 00) twice.
    EXPECT_EQ(o[3].Donnees, (Octets{0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0x10, 0, 0}));
    ASSERT_EQ(o[4].Donnees.size(), kTailleEnvoyerStream);
    // 5000 bytes written, sent from offset 4096: 904 bytes are left, and their count is at byte 4.
    EXPECT_EQ(octets_le::LireU32(&o[4].Donnees[4]), 904u);  // what was left from offset 4096
    EXPECT_TRUE(
        std::equal(contenu.begin() + 4096, contenu.end(), o[4].Donnees.begin() + kPositionDonneesStream));
    EXPECT_EQ(o[5].Donnees, (Octets{1}));
    for (const auto& ordre : o)
        EXPECT_EQ(ordre.Infos.aIdentConnexion, kNumeroConnexion);
}

TEST_F(CommunicationTcpClientTest, StreamRequestsAndTheUserInformationHandOver) {
    std::vector<std::string> suite;
    client->SurDebutStreamBase = [&](TCommunicationTcpClient& c) {
        // The flag is already set when the begin event runs.
        suite.push_back(std::string("debut base ") + (c.ReceptionBaseEnCours() ? "1" : "0"));
    };
    client->SurFinStreamInfosUtilisateurs = [&](TCommunicationTcpClient& c) {
        suite.push_back("remise");
        // Asked from inside the hand-over: sent once it has ended, without blocking here.
        c.EnvoyerDemandeStream(StreamInfosUtilisateur);
        suite.push_back("demande rendue " + std::to_string(socket->OrdresEmis().size()));
    };
    client->EnvoyerDemandeStream(StreamBase);
    // Asking for the base stream marks the base reception as in progress until the user
    // information has been received.
    EXPECT_TRUE(client->ReceptionBaseEnCours());
    client->FinReceptionInfosUtilisateurs();
    EXPECT_FALSE(client->ReceptionBaseEnCours());
    EXPECT_FALSE(client->RemiseInfosUtilisateursEnCours());
    // "demande rendue 1": inside the hand-over only the first request had gone out; the second
    // follows after it, giving the 2 orders below.
    EXPECT_EQ(suite, (std::vector<std::string>{"debut base 1", "remise", "demande rendue 1"}));
    const auto o = socket->OrdresEmis();
    ASSERT_EQ(o.size(), 2u);
    EXPECT_EQ(o[0].Code, CM_DEMANDER_STREAM);
    EXPECT_EQ(o[0].Donnees, (Octets{StreamBase}));
    EXPECT_EQ(o[1].Donnees, (Octets{StreamInfosUtilisateur}));
}

TEST_F(CommunicationTcpClientTest, LiberationOfTheSendStreamEndsTheWait) {
    client->CreerStreamEmission(std::make_unique<plateforme::TMemoryStream>());
    // Releasing the send stream from inside the wait ends the wait with true and leaves no send
    // stream.
    Poster([&] { client->LibererStreamEmission(); });
    EXPECT_TRUE(client->EnvoyerEtAttendre(client->AdresseOrdre(0), CM_STREAM_PRET, kProtocole, 0));
    EXPECT_EQ(client->LireStreamEmission(), nullptr);
}

}  // namespace

namespace {

TEST_F(CommunicationTcpClientTest, AWaitStartedInsideAHandlerSeesTheFramesAlreadyReceived) {
    // A handler of a frame starts a synchronous operation while the download's end is already in the buffer
    // behind that frame.
    bool resultatCreation = false;
    std::uint32_t numero = 0;
    client->EnregistrerOrdre(
        CM_ENVOYER_UTILISATEUR, "CM_ENVOYER_UTILISATEUR",
        [&](const sockaddr_in&, const TypeInfosEchange&, std::uint32_t, const std::uint8_t*, std::uint32_t) {
            // The server answers once the creation has gone out.
            std::function<void()> repondre = [&] {
                const auto o = socket->OrdresEmis();
                if (!o.empty() && o.back().Code == CM_CREER_UTILISATEUR)
                    socket->Recevoir(Trame(CM_REPONDRE_ORDRE_UTIL, kNumeroConnexion, Octets{1, 8, 0, 0, 0}));
                else
                    Poster(repondre);
            };
            Poster(repondre);
            // Starts a creation wait from inside this frame's handler, while the end frame still
            // waits behind it in the same buffer.
            resultatCreation = client->CreerUtilisateur("ABC", true, &numero);
            return true;
        },
        kTailleMaxTrame, 0);
    client->EnregistrerOrdre(
        CM_FIN_ENVOI_INFOS_UTILISATEURS, "CM_FIN_ENVOI_INFOS_UTILISATEURS",
        [&](const sockaddr_in&, const TypeInfosEchange&, std::uint32_t, const std::uint8_t*, std::uint32_t) {
            // The end of the download ends the outer wait with true.
            client->TerminerAttente(true);
            return true;
        },
        0, 0);
    Poster([&] {
        // Both frames go into one reception, so the end frame is already received when the user
        // record's handler starts its wait.
        Octets deux = Trame(CM_ENVOYER_UTILISATEUR, kNumeroConnexion, Octets(10));
        const Octets fin = Trame(CM_FIN_ENVOI_INFOS_UTILISATEURS, kNumeroConnexion, {});
        deux.insert(deux.end(), fin.begin(), fin.end());
        socket->Recevoir(deux);
    });
    // Both the download and the creation nested in its handler get their own results: true for
    // each, and number 8.
    EXPECT_TRUE(client->DemanderInfosUtilisateurs());
    EXPECT_TRUE(resultatCreation);
    EXPECT_EQ(numero, 8u);
}

}  // namespace
